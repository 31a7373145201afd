#include "core/Cp1251.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {

QByteArray allBytes() {
  QByteArray bytes;
  for (int b = 0; b < 256; ++b) bytes.append(static_cast<char>(b));
  return bytes;
}

TEST(Cp1251, EveryByteSurvivesARoundTrip) {
  const QByteArray bytes = allBytes();
  EXPECT_EQ(suite::encodeCp1251(suite::decodeCp1251(bytes)), bytes);
}

TEST(Cp1251, AgreesWithTheSystemCodecWhereThatOneKnowsTheCodePage) {
  QStringDecoder system("windows-1251");
  if (!system.isValid()) GTEST_SKIP() << "this Qt build has no windows-1251 codec";
  const QByteArray bytes = allBytes();
  const QString ours = suite::decodeCp1251(bytes);
  const QString theirs = system.decode(bytes);
  ASSERT_EQ(ours.size(), theirs.size());
  for (int b = 0; b < 256; ++b) {
    if (b == 0x98) continue;  // undefined in the code page; codecs differ
    EXPECT_EQ(ours.at(b), theirs.at(b)) << "byte " << b;
  }
}

TEST(Cp1251, RussianTextAndUnmappableCharacters) {
  const QString text = QStringLiteral("Нет изменяемых параметров ё№");
  const QByteArray bytes = suite::encodeCp1251(text);
  EXPECT_EQ(bytes.toHex(' '),
            QByteArray("cd e5 f2 20 e8 e7 ec e5 ed ff e5 ec fb f5 20 ef e0 f0 e0 ec e5 f2 f0 ee e2 20 b8 b9"));
  EXPECT_TRUE(suite::isCp1251Encodable(text));
  EXPECT_FALSE(suite::isCp1251Encodable(QStringLiteral("日")));
  EXPECT_EQ(suite::encodeCp1251(QStringLiteral("a日b")), QByteArray("a?b"));
}

}  // namespace
