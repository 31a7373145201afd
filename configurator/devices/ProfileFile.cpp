#include "ProfileFile.h"

namespace quellor {

std::optional<qint32> parseProfileInteger(QStringView text) {
  return suite::parseIniInteger(text, suite::IniNumbers::DecimalOrHex);
}

ProfileFile ProfileFile::fromBytes(const QByteArray& bytes) {
  // The profile rules keep a line above the first header, so parsing never fails.
  return ProfileFile(*suite::IniText::parse(bytes, suite::IniRules::profile()));
}

suite::Result<ProfileFile> ProfileFile::read(const QString& fileName) {
  const suite::ReadResult file = suite::readIniFile(fileName);
  if (file.failure == suite::ReadFailure::Missing) return ProfileFile{};
  if (!file.ok()) return suite::failure(file.reason);
  return fromBytes(file.bytes);
}

std::optional<QString> ProfileFile::value(const QString& section, const QString& key) const {
  return text_.value(section, key);
}

QString ProfileFile::readString(const QString& section, const QString& key, const QString& fallback) const {
  return value(section, key).value_or(fallback);
}

qint32 ProfileFile::readInteger(const QString& section, const QString& key, qint32 fallback) const {
  const std::optional<QString> text = value(section, key);
  if (!text) return fallback;
  return parseProfileInteger(*text).value_or(fallback);
}

void ProfileFile::writeString(const QString& section, const QString& key, const QString& value) {
  text_.write(section, key, value);
}

QByteArray ProfileFile::toBytes() const { return text_.toBytes(); }

suite::WriteResult ProfileFile::save(const QString& fileName) const {
  const QByteArray bytes = toBytes();
  if (bytes.size() > kMaxFileSize) return {fileName, QStringLiteral("файл слишком большой")};
  return suite::writeFileAtomically(fileName, bytes);
}

}  // namespace quellor
