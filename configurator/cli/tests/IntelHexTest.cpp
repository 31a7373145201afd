#include "IntelHex.h"

#include "DeviceTestSupport.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace quellor {
namespace {

std::vector<std::uint8_t> sample(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  std::mt19937 rng(3);
  for (auto& b : bytes) b = rng() & 0xFF;
  return bytes;
}

TEST(IntelHex, RecordsAndChecksums) {
  const QByteArray text = toIntelHex({0x01, 0x02, 0x03});
  EXPECT_EQ(text, QByteArray(":03000000010203F7\r\n:00000001FF\r\n"));
  // Above 64 KiB an extended linear address record comes first.
  const QByteArray big = toIntelHex(std::vector<std::uint8_t>(0x10010, 0xAA));
  EXPECT_TRUE(big.contains(":020000040001F9\r\n:10000000AAAA"));
}

TEST(IntelHex, ReadsBackWhatItWritesAndRejectsDamage) {
  for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{2048}, std::size_t{12288},
                              std::size_t{16384}, std::size_t{70000}}) {
    const auto image = sample(n);
    EXPECT_EQ(fromIntelHex(toIntelHex(image)), image) << n;
  }
  QByteArray text = toIntelHex(sample(64));
  text[12] = text[12] == '0' ? '1' : '0';  // a data digit: the checksum no longer fits
  EXPECT_FALSE(fromIntelHex(text));
  EXPECT_FALSE(fromIntelHex(":0300000001020"));             // cut short
  EXPECT_FALSE(fromIntelHex(":03000000010203F7\r\n"));      // no end record
}

TEST(IntelHex, AgreesWithObjcopy) {
  const QString objcopy = QStandardPaths::findExecutable(QStringLiteral("objcopy"));
  if (objcopy.isEmpty()) GTEST_SKIP() << "objcopy is not installed";
  QTemporaryDir dir;
  const auto image = sample(12288);
  const QString hex = dir.filePath(QStringLiteral("a.hex"));
  const QString bin = dir.filePath(QStringLiteral("a.bin"));
  test::writeFile(hex, toIntelHex(image));
  ASSERT_EQ(QProcess::execute(objcopy, {QStringLiteral("-I"), QStringLiteral("ihex"), QStringLiteral("-O"),
                                        QStringLiteral("binary"), hex, bin}),
            0);
  const QByteArray back = test::readFile(bin);
  EXPECT_EQ(std::vector<std::uint8_t>(back.begin(), back.end()), image);
}

}  // namespace
}  // namespace quellor
