#include "engines/enginenavigator.h"

#include <string>

namespace qs {

bool TNavigatorButtons::Enabled(TNavCommand command) const {
  switch (command) {
    case TNavCommand::First:
      return first;
    case TNavCommand::Prior:
      return prior;
    case TNavCommand::Next:
      return next;
    case TNavCommand::Last:
      return last;
    case TNavCommand::Insert:
      return insert;
    case TNavCommand::Delete:
      return remove;
    case TNavCommand::Edit:
      return edit;
    case TNavCommand::Post:
      return post;
    case TNavCommand::Cancel:
      return cancel;
    case TNavCommand::Refresh:
      return refresh;
  }
  return false;
}

bool TEngineNavigator::Editing() const {
  const TDataSetState s = table_.State();
  return s == TDataSetState::Edit || s == TDataSetState::Insert;
}

bool TEngineNavigator::RecordShown() const {
  return table_.Active() && (!table_.IsEmpty() || table_.State() == TDataSetState::Insert);
}

TNavigatorButtons TEngineNavigator::Buttons() const {
  const bool active = table_.Active();
  const bool editing = Editing();
  const bool record = active && !table_.IsEmpty();
  TNavigatorButtons b;
  b.first = b.prior = b.next = b.last = record;
  b.insert = active && !editing;
  b.remove = record && !editing;
  b.edit = record && !editing;
  b.post = editing;
  b.cancel = editing;
  b.refresh = active;
  return b;
}

bool TEngineNavigator::ChangesLines(TNavCommand command) const {
  switch (command) {
    case TNavCommand::Post:
    case TNavCommand::Delete:
    case TNavCommand::Refresh:
      return true;
    case TNavCommand::Cancel:
    case TNavCommand::Insert:
    case TNavCommand::Edit:
      return false;
    case TNavCommand::First:
    case TNavCommand::Prior:
    case TNavCommand::Next:
    case TNavCommand::Last:
      return Editing();  // a move posts the record being edited
  }
  return false;
}

void TEngineNavigator::Command(TNavCommand command) {
  switch (command) {
    case TNavCommand::First:
      table_.First();
      break;
    case TNavCommand::Prior:
      table_.Prior();
      break;
    case TNavCommand::Next:
      table_.Next();
      break;
    case TNavCommand::Last:
      table_.Last();
      break;
    case TNavCommand::Insert:
      table_.Insert();
      break;
    case TNavCommand::Delete:
      table_.Delete();
      break;
    case TNavCommand::Edit:
      table_.Edit();
      break;
    case TNavCommand::Post:
      table_.Post();
      break;
    case TNavCommand::Cancel:
      table_.Cancel();
      break;
    case TNavCommand::Refresh:
      table_.Refresh();
      break;
  }
}

void TEngineNavigator::GoToLine(int line) {
  if (Editing()) {
    table_.GotoBookmark(table_.LineTag(line));
    return;
  }
  table_.GotoLine(line);
}

bool TEngineNavigator::Find(std::string_view name) {
  if (name.empty()) return false;
  const int before = table_.CurrentLine();
  bool found = false;
  try {
    // A prefix is enough: the user types the beginning of a name they remember.
    found =
        table_.Locate("e_name", {std::string(name)}, {.partialKey = true, .caseInsensitive = true});
  } catch (...) {
    table_.GotoLine(before);
    throw;
  }
  if (!found) table_.GotoLine(before);
  return found;
}

void TEngineNavigator::EditField(int field, std::string_view text) {
  if (field < 0) return;
  if (table_.State() == TDataSetState::Browse) {
    if (table_.IsEmpty()) return;
    table_.Edit();
  }
  table_.SetFieldText(field, text);
}

}  // namespace qs
