// The record navigator of an engine table: which of its commands the table's state allows,
// the commands themselves, leaving a record for another, the search by engine name and the
// typing that starts an edit. The Database page shows one per table and forwards to it what
// the user does; failures are exceptions for the caller's command boundary.
#pragma once

#include <string_view>

#include "store/sdfdataset.h"

namespace qs {

// The navigator's commands, in the order of their buttons.
enum class TNavCommand { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };

// Which commands the table's state allows.
struct TNavigatorButtons {
  bool first = false, prior = false, next = false, last = false;
  bool insert = false;
  bool remove = false;  // Delete
  bool edit = false, post = false, cancel = false;
  bool refresh = false;

  bool Enabled(TNavCommand command) const;
  bool operator==(const TNavigatorButtons&) const = default;
};

class TEngineNavigator {
 public:
  explicit TEngineNavigator(TSdfDataSet& table) : table_(table) {}

  TNavigatorButtons Buttons() const;
  // A record is being edited or inserted.
  bool Editing() const;
  // There is a record for the editor to show: the current one, or the one being inserted.
  bool RecordShown() const;

  // Whether the command, run now, changes the table's lines (a post, a delete, a refresh, or
  // a move that posts the record being edited) rather than only moving the cursor. Asked
  // before the command runs; it holds even when the command then fails.
  bool ChangesLines(TNavCommand command) const;
  // Delete deletes at once, without asking.
  void Command(TNavCommand command);

  // Makes the record on `line` current. A record being edited is posted first, which may
  // move the lines, so the move goes by the chosen record's tag (Editing() before the call
  // tells whether the lines may have changed).
  void GoToLine(int line);

  // Makes current the first record the view shows whose engine name begins with `name`,
  // letter case ignored; without one the current record stays. False for an empty name.
  bool Find(std::string_view name);

  // The user typed a field's new value: on a record being browsed this starts an edit. On an
  // empty table, or for an unknown field (-1), nothing happens.
  void EditField(int field, std::string_view text);

 private:
  TSdfDataSet& table_;
};

}  // namespace qs
