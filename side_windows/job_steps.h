// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Changes of a job as steps of its undo history, each holding only the part of
// the job it replaced and what replaced it (rooms at a row, or the job's own
// values beside its rooms), never a copy of the whole job. Showing a step in
// the windows is the job window's part, through the function each step is given.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include <QString>
#include <QUndoCommand>

#include "job/home_job.h"

// The rooms from row on that were there before, and those in their place
// after: an addition replaces none, a removal puts none back, an edit
// replaces one room, a move two.
struct rooms_splice {
    std::size_t row = 0;
    std::vector<job_room> before;
    std::vector<job_room> after;
};

// The job's own values beside its rooms (its name, its terms); the room lists
// of both are left empty.
struct header_edit {
    home_job before;
    home_job after;
};

using job_edit = std::variant<rooms_splice, header_edit>;

// The job without its rooms, and the job's own values put back from one.
home_job header_of(const home_job& job);
void put_header(home_job& job, const home_job& header);

// Which field a step types into: consecutive steps into the same field of
// the same room, or of the job, make one step, as a burst of typing is one.
struct typing_place {
    unsigned fields = 0; // room_fields bits, or one of the job's fields below
    std::size_t row = 0; // the room's; 0 for the job's own fields
    friend bool operator==(const typing_place&, const typing_place&) = default;
};
// A room's outline among room_fields' bits: its size follows it, but typing
// in it is typing in the outline.
inline constexpr unsigned room_outline_field = 1u << 9;
inline constexpr unsigned job_name_field = 1u << 16;
// The terms' fields, each its own bit from here up, in term_fields' order.
inline constexpr unsigned job_terms_field = 1u << 17;

// A bit for each of a room's values that differs, in job_room's order.
unsigned changed_room_fields(const job_room& before, const job_room& after);
// The name of the one field of the bits, as the windows label it; empty for
// none or several.
QString room_field_caption(unsigned fields);

class job_step final : public QUndoCommand {
  public:
    // Puts the edit into the job and the windows, or when undoing takes it
    // out again; then selects the room given, if one is.
    using applier =
        std::function<void(const job_edit& edit, bool undoing, std::optional<int> select)>;
    // The room selected before and after the step; nullopt leaves the selection.
    struct selection {
        std::optional<int> before;
        std::optional<int> after;
    };

    job_step(const QString& text, job_edit edit, std::optional<typing_place> place,
             selection selected, applier apply);

    void redo() override;
    void undo() override;
    int id() const override;
    // Takes a later step at the same place into this one; a burst that ends
    // where it began leaves no step.
    bool mergeWith(const QUndoCommand* other) override;

  private:
    job_edit edit_;
    std::optional<typing_place> place_;
    selection selected_;
    applier apply_;
};
