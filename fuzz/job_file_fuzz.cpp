// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Any bytes as a job file and as a room list: no crash or hang; a refusal is
// one non-empty line in both wordings; an accepted job writes a file that
// reads back to the same job and writes the very same bytes again; accepted
// rooms fit a job and survive the same round trip.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "job/job_file.h"
#include "job/job_text.h"
#include "job/room_csv.h"

namespace {

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

void check_refusal(const file_refusal& refused) {
    for (const std::string& message : {refused.english, refused.chinese}) {
        check(message.size() > std::string("f.ostrivane: ").size());
        check(message.find_first_of("\r\n") == std::string::npos);
    }
}

void check_round_trip(const home_job& job) {
    const std::string written = job_file_text(job);
    const auto again = job_from_bytes(written, "f.ostrivane");
    check(std::holds_alternative<home_job>(again));
    check(std::get<home_job>(again) == job);
    check(job_file_text(std::get<home_job>(again)) == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const auto job = job_from_bytes(bytes, "f.ostrivane");
    if (const auto* refused = std::get_if<file_refusal>(&job)) {
        check_refusal(*refused);
    } else {
        check(std::get<home_job>(job).rooms.size() <= max_job_rooms);
        check_round_trip(std::get<home_job>(job));
    }

    const auto rooms = rooms_from_csv(bytes, "f.ostrivane");
    if (const auto* refused = std::get_if<file_refusal>(&rooms)) {
        check_refusal(*refused);
    } else {
        home_job imported;
        imported.rooms = std::get<std::vector<job_room>>(rooms);
        check(imported.rooms.size() <= max_job_rooms);
        check_round_trip(imported);
    }
    return 0;
}
