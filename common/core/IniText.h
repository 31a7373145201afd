#pragma once
// The text of an INI file with the rules the Windows profile functions share:
// section and key names match without regard to letter case, the first of
// duplicate sections and of duplicate keys is the one that counts, a value is
// the text after the first "=", Windows-1251 on disk, any line end accepted
// when reading (CR LF, LF, a lone CR; a last line without an end counts) and
// CR LF written after every line. Lines the caller never writes are kept byte
// for byte and in order.
//
// The suite's two kinds of INI files differ in a few rules; IniRules names
// them, and each kind passes its own set.
#include "core/RegularFileReader.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace suite {

// An INI file holds a few hundred lines; a file above this size is refused
// (treated as unreadable) rather than read into memory.
inline constexpr qint64 kMaxIniFileSize = 4 * 1024 * 1024;

// Reads a whole INI file: only a regular file (a FIFO would block the
// program) of at most kMaxIniFileSize bytes.
ReadResult readIniFile(const QString& path);

enum class IniNumbers {
  DecimalOnly,   // optional sign, then decimal digits
  DecimalOrHex,  // also "$" or "0x" and up to eight hexadecimal digits (a 32-bit pattern)
};

// Parses a whole text as a 32-bit integer: nothing when it is no such number
// (blanks, an empty text, a lone sign, out of range).
std::optional<qint32> parseIniInteger(QStringView text, IniNumbers numbers);

struct IniRules {
  // true: a line is read with its surrounding blanks removed, a header is a
  // line starting with "[" named up to the first "]", and names and values
  // lose their surrounding blanks. false: lines are taken as they stand, a
  // header is a line that starts with "[" and ends with "]", and a blank is
  // part of a name or value.
  bool trimBlanks = true;
  // A line above the first header makes the file unreadable (parse gives
  // nothing) rather than belonging to no section.
  bool refuseLinesAboveFirstHeader = false;
  // Writing an existing key keeps the name as stored rather than the
  // caller's spelling.
  bool keepStoredKeyName = false;
  // Writing an empty value to an existing key removes its line.
  bool emptyValueRemovesKey = false;
  // A new key goes after the last non-blank line of its section, so blank
  // lines separating it from the next section stay where they are; else it
  // goes at the very end of the section.
  bool newKeyBeforeTrailingBlankLines = true;
  IniNumbers numbers = IniNumbers::DecimalOrHex;

  // The Windows private-profile functions: the configuration files.
  static constexpr IniRules profile() { return {}; }
  // Names and values taken as they stand, a damaged file refused: the
  // transmitter programmers' settings files.
  static constexpr IniRules verbatim() {
    return {.trimBlanks = false,
            .refuseLinesAboveFirstHeader = true,
            .keepStoredKeyName = true,
            .emptyValueRemovesKey = true,
            .newKeyBeforeTrailingBlankLines = false,
            .numbers = IniNumbers::DecimalOnly};
  }
};

class IniText {
 public:
  explicit IniText(const IniRules& rules = IniRules::profile());

  // Parses bytes as they are stored on disk. Nothing when the rules refuse a
  // line above the first header; strayLine (when given) then holds its
  // number, counted from 1.
  static std::optional<IniText> parse(const QByteArray& bytes, const IniRules& rules, qsizetype* strayLine = nullptr);

  const IniRules& rules() const { return rules_; }

  // The text that stands for a key, or nothing when section or key is missing.
  std::optional<QString> value(const QString& section, const QString& key) const;
  bool hasSection(const QString& section) const;
  bool hasKey(const QString& section, const QString& key) const { return lineOf(section, key).has_value(); }

  // Sets a key (adding its section at the end of the file when missing).
  void write(const QString& section, const QString& key, const QString& value);
  // Removes the first line of a key; false when there is none.
  bool remove(const QString& section, const QString& key);

  // The file as it is stored: Windows-1251, CR LF after every line.
  QByteArray toBytes() const;

 private:
  struct Line {
    QByteArray raw;   // the line as read, written back while unchanged
    QString text;     // decoded (or as set by the program)
    QString key;      // the compared form of the key of an entry line
    bool entry = false;
    bool rewritten = false;
  };
  struct Section {
    QByteArray header;  // raw header line; empty for the lines above the first header
    QString name;       // compared form
    bool hasHeader = false;
    std::vector<Line> lines;
    QHash<QString, int> firstLineOfKey;
  };
  struct Position {
    int section;
    int line;
  };

  QString nameForm(QStringView name) const;
  Line entryLine(const QString& key, const QString& value) const;
  void addLine(Section& section, QByteArray raw);
  int findSection(const QString& name) const;
  std::optional<Position> lineOf(const QString& section, const QString& key) const;
  bool indexed(const Line& line) const;
  void indexLast(Section& section) const;
  void indexSection(Section& section) const;
  bool isBlank(const Line& line) const;

  IniRules rules_;
  std::vector<Section> sections_;
  QHash<QString, int> firstSectionOfName_;
};

}  // namespace suite
