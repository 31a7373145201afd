#include "StreamPrompt.h"

#include <array>

namespace quellor {

suite::MessageButton StreamPrompt::show(suite::MessageType type, const QString& text, suite::MessageButtons buttons) {
  const QString shown = suite::withLineBreaks(text);
  const char* prefix = type == suite::MessageType::Error     ? "Ошибка: "
                       : type == suite::MessageType::Warning ? "Внимание: "
                                                             : "";
  err_ << QString::fromUtf8(prefix) << shown << Qt::endl;
  const bool question = (buttons & ~suite::Ok) != 0;
  if (!question) return suite::Ok;
  static constexpr std::array<suite::MessageButton, 2> kYes = {suite::Yes, suite::Ok};
  static constexpr std::array<suite::MessageButton, 2> kNo = {suite::Cancel, suite::No};
  for (const suite::MessageButton b : assumeYes_ ? kYes : kNo) {
    if (buttons & b) {
      err_ << (b == suite::Yes || b == suite::Ok ? QStringLiteral("Ответ: да") : QStringLiteral("Ответ: нет"))
           << Qt::endl;
      return b;
    }
  }
  return suite::firstButtonOf(buttons);
}

}  // namespace quellor
