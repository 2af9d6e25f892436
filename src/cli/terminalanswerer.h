// Messages and questions on the terminal: the text goes to the error stream; a question
// reads its answer from the input stream, and no answer (end of input) counts as a closed
// window.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "base/dialogs.h"

namespace qs {

class TTerminalAnswerer : public IDialogs {
 public:
  TTerminalAnswerer(std::istream& in, std::ostream& err, std::string applicationTitle)
      : in_(&in), err_(err), title_(std::move(applicationTitle)) {}
  // Every question answered alike (a command's --yes, or No without it), shown as a typed
  // answer would be: the question, its choices, and the answer taken. A question that does
  // not offer that answer is closed.
  TTerminalAnswerer(TMsgDlgBtn answer, std::ostream& err, std::string applicationTitle)
      : answer_(answer), err_(err), title_(std::move(applicationTitle)) {}

  int Show(const std::string& text, TMsgDlgType type, int helpContext,
           TMsgDlgButtons buttons) override;

  // The message as plain text: "<br>" becomes a line break, other tags are dropped and the
  // entities of escaped text (&lt; &gt; &quot; &amp;) are the characters again.
  static std::string PlainText(const std::string& html);

 private:
  std::istream* in_ = nullptr;
  std::optional<TMsgDlgBtn> answer_;
  std::ostream& err_;
  std::string title_;
};

}  // namespace qs
