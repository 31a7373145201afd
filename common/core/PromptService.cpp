#include "core/PromptService.h"

#include <QStringList>

namespace suite {

QString withLineBreaks(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

MessageButton firstButtonOf(MessageButtons buttons) {
  for (MessageButton b : {Ok, Yes, No, Cancel, Abort, Retry, Ignore})
    if (buttons & b) return b;
  return NoButton;
}

MessageButton defaultButtonOf(MessageButtons buttons) {
  const MessageButtons named = buttons >> kDefaultButtonShift;
  return (named & buttons) != 0 ? firstButtonOf(named & buttons) : NoButton;
}

MessageButton RecordingPrompt::show(MessageType type, const QString& text, MessageButtons buttons) {
  shown_.push_back({type, text, buttons});
  if (answers_.empty()) return firstButtonOf(buttons);
  const MessageButton answer = answers_.front();
  answers_.pop_front();
  return answer;
}

QStringList RecordingPrompt::texts() const {
  QStringList list;
  for (const Shown& s : shown_) list << s.text;
  return list;
}

}  // namespace suite
