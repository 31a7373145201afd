#include "ProfileFile.h"

#include "core/Cp1251.h"
#include "core/RegularFileReader.h"

namespace quellor {
namespace {

// Splits on CR LF, LF or a lone CR. A final line without a line end counts.
std::vector<QByteArray> splitLines(const QByteArray& bytes) {
  std::vector<QByteArray> lines;
  qsizetype start = 0;
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c != '\n' && c != '\r') continue;
    lines.push_back(bytes.mid(start, i - start));
    if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.push_back(bytes.mid(start));
  return lines;
}

int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<qint32> parseProfileInteger(QStringView text) {
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  bool hex = false;
  if (i < text.size() && text[i] == u'$') {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  if (i >= text.size()) return std::nullopt;

  quint64 magnitude = 0;
  for (; i < text.size(); ++i) {
    const int d = hexDigit(text[i]);
    if (d < 0 || (!hex && d > 9)) return std::nullopt;
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<quint64>(d);
    if (magnitude > 0xFFFFFFFFull) return std::nullopt;
  }
  if (hex) {
    const auto pattern = static_cast<quint32>(magnitude);
    return static_cast<qint32>(negative ? 0u - pattern : pattern);
  }
  if (negative) {
    if (magnitude > 0x80000000ull) return std::nullopt;
    return static_cast<qint32>(-static_cast<qint64>(magnitude));
  }
  if (magnitude > 0x7FFFFFFFull) return std::nullopt;
  return static_cast<qint32>(magnitude);
}

QString ProfileFile::fold(const QString& name) { return name.trimmed().toCaseFolded(); }

ProfileFile ProfileFile::fromBytes(const QByteArray& bytes) {
  ProfileFile file;
  file.sections_.push_back(Section{});  // lines above the first header
  for (QByteArray& raw : splitLines(bytes)) {
    const QString text = suite::decodeCp1251(raw).trimmed();
    if (text.startsWith(u'[')) {
      qsizetype end = text.indexOf(u']');
      if (end < 0) end = text.size();
      Section section;
      section.header = raw;
      section.hasHeader = true;
      section.foldedName = fold(text.mid(1, end - 1));
      // The first of sections with the same name is the one that counts.
      if (!file.firstSectionOfName_.contains(section.foldedName))
        file.firstSectionOfName_.insert(section.foldedName, static_cast<int>(file.sections_.size()));
      file.sections_.push_back(std::move(section));
      continue;
    }
    Section& section = file.sections_.back();
    Line line;
    line.raw = std::move(raw);
    const qsizetype eq = text.indexOf(u'=');
    if (eq >= 0) line.key = fold(text.left(eq));
    section.lines.push_back(std::move(line));
    file.indexLine(section, static_cast<int>(section.lines.size()) - 1);
  }
  return file;
}

void ProfileFile::indexLine(Section& section, int lineIndex) {
  const QString& key = section.lines[lineIndex].key;
  if (!key.isEmpty() && section.hasHeader && !section.firstLineOfKey.contains(key))
    section.firstLineOfKey.insert(key, lineIndex);
}

std::optional<ProfileFile> ProfileFile::read(const QString& fileName, QString* failure) {
  const suite::ReadResult file = suite::readRegularFile(fileName, kMaxFileSize);
  if (file.failure == suite::ReadFailure::Missing) return ProfileFile{};
  if (!file.ok()) {
    if (failure) *failure = file.reason;
    return std::nullopt;
  }
  return fromBytes(file.bytes);
}

int ProfileFile::findSection(const QString& name) const {
  return firstSectionOfName_.value(fold(name), -1);
}

std::optional<QString> ProfileFile::value(const QString& section, const QString& key) const {
  const int s = findSection(section);
  if (s < 0) return std::nullopt;
  const Section& sec = sections_[s];
  const auto it = sec.firstLineOfKey.constFind(fold(key));
  if (it == sec.firstLineOfKey.constEnd()) return std::nullopt;
  const Line& line = sec.lines[*it];
  const QString text = line.rewritten ? line.text : suite::decodeCp1251(line.raw);
  return text.mid(text.indexOf(u'=') + 1).trimmed();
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
  if (sections_.empty()) sections_.push_back(Section{});
  int s = findSection(section);
  if (s < 0) {
    Section added;
    added.header = suite::encodeCp1251(u'[' + section + u']');
    added.hasHeader = true;
    added.foldedName = fold(section);
    s = static_cast<int>(sections_.size());
    firstSectionOfName_.insert(added.foldedName, s);
    sections_.push_back(std::move(added));
  }
  Section& sec = sections_[s];
  const QString folded = fold(key);
  const QString text = key + u'=' + value;
  const auto it = sec.firstLineOfKey.constFind(folded);
  if (it != sec.firstLineOfKey.constEnd()) {
    Line& line = sec.lines[*it];
    line.text = text;
    line.rewritten = true;
    return;
  }
  // A new key goes after the last non-blank line of its section, so blank
  // lines that separate it from the next section stay where they are.
  qsizetype at = static_cast<qsizetype>(sec.lines.size());
  while (at > 0 && sec.lines[at - 1].key.isEmpty() && !sec.lines[at - 1].rewritten &&
         sec.lines[at - 1].raw.trimmed().isEmpty())
    --at;
  Line line;
  line.key = folded;
  line.text = text;
  line.rewritten = true;
  sec.lines.insert(sec.lines.begin() + at, std::move(line));
  if (at != static_cast<qsizetype>(sec.lines.size()) - 1) {
    // Positions after the insertion moved: index the section again.
    sec.firstLineOfKey.clear();
    for (int i = 0; i < static_cast<int>(sec.lines.size()); ++i) indexLine(sec, i);
  } else {
    indexLine(sec, static_cast<int>(at));
  }
}

QByteArray ProfileFile::toBytes() const {
  QByteArray out;
  for (const Section& sec : sections_) {
    if (sec.hasHeader) out += sec.header + "\r\n";
    for (const Line& line : sec.lines)
      out += (line.rewritten ? suite::encodeCp1251(line.text) : line.raw) + "\r\n";
  }
  return out;
}

suite::WriteResult ProfileFile::save(const QString& fileName) const {
  const QByteArray bytes = toBytes();
  if (bytes.size() > kMaxFileSize) return {fileName, QStringLiteral("файл слишком большой")};
  return suite::writeFileAtomically(fileName, bytes);
}

}  // namespace quellor
