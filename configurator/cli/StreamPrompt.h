#pragma once
// The prompt service of the command line: every message goes to standard
// error; a question is answered yes when the user said so (--yes) and is
// otherwise answered no (Cancel where it is offered), so a script never
// does something it did not ask for.
#include "core/PromptService.h"

#include <QTextStream>

namespace quellor {

class StreamPrompt final : public suite::PromptService {
 public:
  StreamPrompt(QTextStream& err, bool assumeYes) : err_(err), assumeYes_(assumeYes) {}
  suite::MessageButton show(suite::MessageType type, const QString& text, suite::MessageButtons buttons) override;

 private:
  QTextStream& err_;
  bool assumeYes_;
};

}  // namespace quellor
