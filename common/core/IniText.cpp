#include "core/IniText.h"

#include "core/Cp1251.h"

namespace suite {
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

ReadResult readIniFile(const QString& path) { return readRegularFile(path, kMaxIniFileSize); }

std::optional<qint32> parseIniInteger(QStringView text, IniNumbers numbers) {
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  bool hex = false;
  if (numbers == IniNumbers::DecimalOrHex) {
    if (i < text.size() && text[i] == u'$') {
      hex = true;
      ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
      hex = true;
      i += 2;
    }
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

IniText::IniText(const IniRules& rules) : rules_(rules) {
  sections_.push_back(Section{});  // the lines above the first header
}

QString IniText::nameForm(QStringView name) const {
  return (rules_.trimBlanks ? name.trimmed() : name).toString().toCaseFolded();
}

std::optional<IniText> IniText::parse(const QByteArray& bytes, const IniRules& rules, qsizetype* strayLine) {
  IniText file(rules);
  qsizetype number = 0;
  for (QByteArray& raw : splitLines(bytes)) {
    ++number;
    const QString decoded = decodeCp1251(raw);
    const QStringView text = rules.trimBlanks ? QStringView(decoded).trimmed() : QStringView(decoded);
    const bool header = rules.trimBlanks ? text.startsWith(u'[')
                                         : text.size() >= 2 && text.front() == u'[' && text.back() == u']';
    if (header) {
      qsizetype end = rules.trimBlanks ? text.indexOf(u']') : text.size() - 1;
      if (end < 0) end = text.size();
      Section section;
      section.header = raw;
      section.hasHeader = true;
      section.name = file.nameForm(text.mid(1, end - 1));
      if (!file.firstSectionOfName_.contains(section.name))
        file.firstSectionOfName_.insert(section.name, static_cast<int>(file.sections_.size()));
      file.sections_.push_back(std::move(section));
      continue;
    }
    if (rules.refuseLinesAboveFirstHeader && file.sections_.size() == 1) {
      if (strayLine) *strayLine = number;
      return std::nullopt;
    }
    file.addLine(file.sections_.back(), std::move(raw));
  }
  return file;
}

void IniText::addLine(Section& section, QByteArray raw) {
  Line line;
  line.text = decodeCp1251(raw);
  line.raw = std::move(raw);
  const QStringView text = rules_.trimBlanks ? QStringView(line.text).trimmed() : QStringView(line.text);
  const qsizetype eq = text.indexOf(u'=');
  if (eq >= 0) {
    line.entry = true;
    line.key = nameForm(text.left(eq));
  }
  section.lines.push_back(std::move(line));
  indexLast(section);
}

bool IniText::indexed(const Line& line) const {
  // Under the profile rules a line with a blank name is no entry anyone can ask for.
  return line.entry && !(rules_.trimBlanks && line.key.isEmpty());
}

void IniText::indexLast(Section& section) const {
  const Line& line = section.lines.back();
  if (section.hasHeader && indexed(line) && !section.firstLineOfKey.contains(line.key))
    section.firstLineOfKey.insert(line.key, static_cast<int>(section.lines.size()) - 1);
}

void IniText::indexSection(Section& section) const {
  section.firstLineOfKey.clear();
  if (!section.hasHeader) return;
  for (int i = 0; i < static_cast<int>(section.lines.size()); ++i) {
    const Line& line = section.lines[i];
    if (indexed(line) && !section.firstLineOfKey.contains(line.key)) section.firstLineOfKey.insert(line.key, i);
  }
}

int IniText::findSection(const QString& name) const { return firstSectionOfName_.value(nameForm(name), -1); }

std::optional<IniText::Position> IniText::lineOf(const QString& section, const QString& key) const {
  const int s = findSection(section);
  if (s < 0) return std::nullopt;
  const auto it = sections_[s].firstLineOfKey.constFind(nameForm(key));
  if (it == sections_[s].firstLineOfKey.constEnd()) return std::nullopt;
  return Position{s, *it};
}

std::optional<QString> IniText::value(const QString& section, const QString& key) const {
  const std::optional<Position> at = lineOf(section, key);
  if (!at) return std::nullopt;
  const QString& text = sections_[at->section].lines[at->line].text;
  const QString value = text.mid(text.indexOf(u'=') + 1);
  return rules_.trimBlanks ? value.trimmed() : value;
}

bool IniText::hasSection(const QString& section) const { return findSection(section) >= 0; }

IniText::Line IniText::entryLine(const QString& key, const QString& value) const {
  Line line;
  line.text = key + u'=' + value;
  line.key = nameForm(key);
  line.entry = true;
  line.rewritten = true;
  return line;
}

bool IniText::isBlank(const Line& line) const { return !line.rewritten && line.raw.trimmed().isEmpty(); }

void IniText::write(const QString& section, const QString& key, const QString& value) {
  if (const std::optional<Position> at = lineOf(section, key)) {
    if (value.isEmpty() && rules_.emptyValueRemovesKey) {
      remove(section, key);
      return;
    }
    Line& line = sections_[at->section].lines[at->line];
    const QString name = rules_.keepStoredKeyName ? line.text.left(line.text.indexOf(u'=')) : key;
    line.text = name + u'=' + value;
    line.rewritten = true;
    return;
  }
  int s = findSection(section);
  if (s < 0) {
    Section added;
    added.header = encodeCp1251(u'[' + section + u']');
    added.hasHeader = true;
    added.name = nameForm(section);
    s = static_cast<int>(sections_.size());
    firstSectionOfName_.insert(added.name, s);
    sections_.push_back(std::move(added));
  }
  Section& sec = sections_[s];
  auto at = static_cast<qsizetype>(sec.lines.size());
  if (rules_.newKeyBeforeTrailingBlankLines)
    while (at > 0 && isBlank(sec.lines[at - 1])) --at;
  const bool atEnd = at == static_cast<qsizetype>(sec.lines.size());
  sec.lines.insert(sec.lines.begin() + at, entryLine(key, value));
  if (atEnd)
    indexLast(sec);
  else
    indexSection(sec);  // positions after the insertion moved
}

bool IniText::remove(const QString& section, const QString& key) {
  const std::optional<Position> at = lineOf(section, key);
  if (!at) return false;
  Section& sec = sections_[at->section];
  sec.lines.erase(sec.lines.begin() + at->line);
  indexSection(sec);
  return true;
}

QByteArray IniText::toBytes() const {
  QByteArray out;
  for (const Section& sec : sections_) {
    if (sec.hasHeader) out += sec.header + "\r\n";
    for (const Line& line : sec.lines) out += (line.rewritten ? encodeCp1251(line.text) : line.raw) + "\r\n";
  }
  return out;
}

}  // namespace suite
