#pragma once
// A keyboard code travels to the transmitter as a touch-memory key of family
// 01 whose six serial bytes are the four digit characters of the code and two
// zeros. The form turns the four digits into such a key text, and shows the
// digits back when such a key is picked in the list.
#include <QString>

#include <optional>

namespace tx {

inline const QString& keyboardCodeFormatError() {
  static const QString text = QStringLiteral("Ошибка в формате кода ключа");
  return text;
}

// Exactly four characters 0-9, else nothing. For digits d1 d2 d3 d4 the text
// is the CRC, "0000", the character codes of d4, d3, d2, d1 and "01"; the CRC
// is the key CRC over 01, d1, d2, d3, d4, 00, 00.
std::optional<QString> keyboardCodeKeyText(const QString& code);

// The four digits of a key text that holds a keyboard code (the digit 3 at
// positions 7, 9, 11 and 13, counted from 1), read from positions 14, 12, 10
// and 8; nothing for any other text.
std::optional<QString> keyboardCodeOfKeyText(const QString& text);

}  // namespace tx
