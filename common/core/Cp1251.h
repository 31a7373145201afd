#pragma once
// Windows-1251, the code page of every text file the suite shares with the
// Windows programs. A table of our own keeps the conversion byte-exact and
// independent of which codecs the Qt build carries.
#include <QByteArray>
#include <QString>

namespace suite {

// Every byte maps to one character; the one byte the code page leaves
// undefined (0x98) maps to U+0098 so that it survives a round trip.
QString decodeCp1251(const QByteArray& bytes);

// Characters the code page cannot represent become '?'.
QByteArray encodeCp1251(const QString& text);

// True when every character of text has a Windows-1251 byte.
bool isCp1251Encodable(const QString& text);

}  // namespace suite
