#include "window/recalculation.h"

#include "core/estimate.h"
#include "plan/laying_plan.h"

void doit(job_state& job, const input_snapshot& inputs, plan_canvas& canvas,
          const result_cells& cells) {
    readdata(job, inputs);
    // Four separate tests, each on the record as the one before left it: the
    // stagger plans flip pattern while drawing and return it positive, so
    // exactly one plan runs.
    if (job.direction == 1 && job.pattern == 1) {
        Puzy(job, job.pattern, canvas);
    }
    if (job.direction == 0 && job.pattern == 1) {
        Puzx(job, job.pattern, canvas);
    }
    if (job.direction == 1 && job.pattern > 1) {
        Puy(job, job.pattern, canvas);
    }
    if (job.direction == 0 && job.pattern > 1) {
        Pux(job, job.pattern, canvas);
    }
    ar(job, job.pattern);
    output(job, job.pattern, cells);
}
