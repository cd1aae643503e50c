// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
#include "side_windows/job_steps.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

// Steps that may merge share this id; QUndoStack asks mergeWith only then.
constexpr int typing_id = 1;

// A room's values, in job_room's order, with the names the windows give them.
// A value job_room gains needs its line here for its steps to be named and
// for typing in it to merge.
struct room_field {
    const char* caption;
    bool (*differs)(const job_room&, const job_room&);
};
constexpr std::array<room_field, 10> room_fields{{
    {"名称", [](const job_room& a, const job_room& b) { return a.name != b.name; }},
    {"房间长度",
     [](const job_room& a, const job_room& b) { return a.room_length != b.room_length; }},
    {"房间宽度", [](const job_room& a, const job_room& b) { return a.room_width != b.room_width; }},
    {"门的个数", [](const job_room& a, const job_room& b) { return a.doors != b.doors; }},
    {"地板宽度",
     [](const job_room& a, const job_room& b) { return a.board_width != b.board_width; }},
    {"地板长度",
     [](const job_room& a, const job_room& b) { return a.board_length != b.board_length; }},
    {"拼装方向", [](const job_room& a, const job_room& b) { return a.horizontal != b.horizontal; }},
    {"错缝", [](const job_room& a, const job_room& b) { return a.pattern != b.pattern; }},
    {"铺法", [](const job_room& a, const job_room& b) { return a.layout != b.layout; }},
    {"轮廓", [](const job_room& a, const job_room& b) { return a.outline != b.outline; }},
}};
static_assert(std::string_view(room_fields[9].caption) == "轮廓" && room_outline_field == 1u << 9);

} // namespace

// Copied whole and emptied, so that every value the job gains beside its
// rooms is kept without a word here.
home_job header_of(const home_job& job) {
    home_job header = job;
    header.rooms = {};
    return header;
}

void put_header(home_job& job, const home_job& header) {
    std::vector<job_room> rooms = std::move(job.rooms);
    job = header;
    job.rooms = std::move(rooms);
}

unsigned changed_room_fields(const job_room& before, const job_room& after) {
    unsigned fields = 0;
    for (std::size_t i = 0; i < room_fields.size(); ++i) {
        if (room_fields[i].differs(before, after)) {
            fields |= 1u << i;
        }
    }
    return fields;
}

QString room_field_caption(unsigned fields) {
    for (std::size_t i = 0; i < room_fields.size(); ++i) {
        if (fields == 1u << i) {
            return QString::fromUtf8(room_fields[i].caption);
        }
    }
    return {};
}

job_step::job_step(const QString& text, job_edit edit, std::optional<typing_place> place,
                   selection selected, applier apply)
    : edit_(std::move(edit)), place_(place), selected_(selected), apply_(std::move(apply)) {
    setText(text);
}

void job_step::redo() {
    apply_(edit_, false, selected_.after);
}

void job_step::undo() {
    apply_(edit_, true, selected_.before);
}

int job_step::id() const {
    return place_ ? typing_id : -1;
}

bool job_step::mergeWith(const QUndoCommand* other) {
    // Only job steps are pushed onto a job's history.
    const auto& later = static_cast<const job_step&>(*other);
    if (later.place_ != place_ || later.edit_.index() != edit_.index()) {
        return false;
    }
    std::visit(
        [&](auto& mine) {
            mine.after = std::get<std::decay_t<decltype(mine)>>(later.edit_).after;
            setObsolete(mine.before == mine.after);
        },
        edit_);
    selected_.after = later.selected_.after;
    setText(later.text());
    return true;
}
