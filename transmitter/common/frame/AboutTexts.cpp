#include "AboutTexts.h"

namespace tx {

QString unscrambleText(const char16_t* chars, std::size_t size) {
  QString text(static_cast<qsizetype>(size), Qt::Uninitialized);
  std::uint16_t key = kAboutTextSeed;
  for (std::size_t i = 0; i < size; ++i) {
    text[static_cast<qsizetype>(i)] = QChar(static_cast<char16_t>(chars[i] ^ key));
    key = nextAboutKey(key);
  }
  return text;
}

QStringList aboutLines() {
  static constexpr auto kLine1 = scrambleText(u"Программатор радиопередатчиков");
  static constexpr auto kLine2 = scrambleText(u"Параметры передатчика, ключи и запись через программатор");
  static constexpr auto kLine3 = scrambleText(u"Nuvik");
  static constexpr auto kLine4 = scrambleText(u"Закройте это окно, чтобы вернуться к работе");
  return {unscrambleText(kLine1), unscrambleText(kLine2), unscrambleText(kLine3), unscrambleText(kLine4)};
}

}  // namespace tx
