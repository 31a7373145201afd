#pragma once
// A profile (INI) file with the rules of the Windows private-profile functions:
// section and key names match without regard to letter case, a value is the
// text after the first "=" with surrounding blanks removed, writing an
// existing key replaces its value in place, a new key is appended to its
// section, a new section to the file. Lines the program never writes (other
// keys, comments, blank lines) are kept byte for byte.
//
// On disk the text is Windows-1251; any line end is accepted when reading,
// and every line is written with CR LF.
#include "core/AtomicFile.h"
#include "core/IniText.h"
#include "core/Result.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quellor {

// A thin layer over the suite's INI engine with the profile rules.
class ProfileFile {
 public:
  // Files above this size are not profile files; they are treated as unreadable.
  static constexpr qint64 kMaxFileSize = suite::kMaxIniFileSize;

  ProfileFile() = default;

  // Parses bytes as they are stored on disk.
  static ProfileFile fromBytes(const QByteArray& bytes);

  // Reads a file. A missing file gives an empty profile with exists() false;
  // a file that cannot be read, is not a regular file or is larger than
  // kMaxFileSize gives the reason for the user.
  static suite::Result<ProfileFile> read(const QString& fileName);

  // The text that stands for a key, or nothing when section or key is missing.
  std::optional<QString> value(const QString& section, const QString& key) const;
  QString readString(const QString& section, const QString& key, const QString& fallback) const;
  // A decimal, "$"-hexadecimal or "0x"-hexadecimal 32-bit number; fallback
  // when the key is missing or its value is no such number.
  qint32 readInteger(const QString& section, const QString& key, qint32 fallback) const;

  void writeString(const QString& section, const QString& key, const QString& value);

  // The file as it is stored: Windows-1251, CR LF after every line.
  QByteArray toBytes() const;

  // Writes the file atomically: on any failure the old file stays as it was.
  // A file that would be larger than kMaxFileSize is refused, as it could
  // not be read back.
  suite::WriteResult save(const QString& fileName) const;

 private:
  explicit ProfileFile(suite::IniText text) : text_(std::move(text)) {}

  suite::IniText text_{suite::IniRules::profile()};
};

// Parses a number as the profile functions' integer reader does: optional
// sign, then decimal digits, or "$" / "0x" followed by up to eight
// hexadecimal digits (taken as a 32-bit pattern). Nothing when not a number.
std::optional<qint32> parseProfileInteger(QStringView text);

}  // namespace quellor
