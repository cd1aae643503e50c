#include "cutting/saving_layout.h"
cut_plan saving_layout(const job_state&, const fitter_rules&) {
    return {};
}
