#include "TemplateFile.h"

#include "core/RegularFileReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tx {
namespace {
constexpr int kHeaderSize = 10;
constexpr char kPlaceholderMarker[] = "QUELLOR PLACEHOLDER TEMPLATE";
constexpr int kMarkerOffset = 10;
}  // namespace

std::optional<TransmitterTemplate> checkTemplate(const QByteArray& bytes, int expectedSize,
                                                 const std::uint8_t version[2]) {
  if (bytes.size() != expectedSize || expectedSize < kHeaderSize) return std::nullopt;
  const auto at = [&](int i) { return static_cast<std::uint8_t>(bytes[i]); };
  if (at(8) != version[0] || at(9) != version[1]) return std::nullopt;
  return TransmitterTemplate{bytes, at(6) << 8 | at(7), isPlaceholderTemplate(bytes)};
}

std::optional<TransmitterTemplate> readTemplate(const QString& path, int expectedSize, const std::uint8_t version[2]) {
  // Only a regular file, and the length first: a FIFO never blocks the
  // program, a longer file is never read into the image.
  const suite::ReadResult file = suite::readRegularFile(path, expectedSize);
  if (!file.ok()) return std::nullopt;
  return checkTemplate(file.bytes, expectedSize, version);
}

QByteArray placeholderTemplate(const QString& fileName) {
  QFile file(QStringLiteral(":/transmitter/templates/") + fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

bool isPlaceholderTemplate(const QByteArray& bytes) {
  const QByteArray marker(kPlaceholderMarker);
  return bytes.size() >= kMarkerOffset + marker.size() && bytes.mid(kMarkerOffset, marker.size()) == marker;
}

}  // namespace tx
