#include "settings/TSimpleIniFile.h"

#include "core/AtomicFile.h"
#include "core/Cp1251.h"
#include "core/RegularFileReader.h"
#include "settings/SettingsError.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

namespace tx {
namespace {

bool isHeader(const QString& line) {
  return line.size() >= 2 && line.front() == u'[' && line.back() == u']';
}

// A line's name is the text before its first "="; a line without "=" has none.
bool lineHasKey(const QString& line, const QString& key) {
  const qsizetype eq = line.indexOf(u'=');
  if (eq < 0) return false;
  return QStringView(line).left(eq).compare(key, Qt::CaseInsensitive) == 0;
}

qsizetype findKeyLine(const QStringList& lines, const QString& key) {
  for (qsizetype i = 0; i < lines.size(); ++i)
    if (lineHasKey(lines[i], key)) return i;
  return -1;
}

// CR LF, LF and CR all end a line; a final line without an end still counts.
QStringList splitLines(const QString& text) {
  QStringList lines;
  QString current;
  bool pending = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      lines << current;
      current.clear();
      pending = false;
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      current += c;
      pending = true;
    }
  }
  if (pending) lines << current;
  return lines;
}

QString fileLabel(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

bool parseDecimalInt(const QString& text, int* value) {
  if (text.isEmpty()) return false;
  qsizetype i = 0;
  bool negative = false;
  if (text[0] == u'+' || text[0] == u'-') {
    negative = text[0] == u'-';
    i = 1;
  }
  if (i == text.size()) return false;
  long long result = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return false;
    result = result * 10 + (c - u'0');
    if (result > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return false;
  }
  if (negative) result = -result;
  if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min()) return false;
  *value = static_cast<int>(result);
  return true;
}

TSimpleIniFile::TSimpleIniFile(QString fileName, const QString& readFallback) : fileName_(std::move(fileName)) {
  if (QFileInfo::exists(fileName_))
    load(fileName_);
  else if (!readFallback.isEmpty() && QFileInfo::exists(readFallback))
    load(readFallback);
}

void TSimpleIniFile::load(const QString& path) {
  const suite::ReadResult file = suite::readRegularFile(path, kMaxFileSize);
  if (!file.ok())
    throw SettingsError(QStringLiteral("Не удалось прочитать файл настроек %1: %2").arg(fileLabel(path), file.reason));
  const QStringList lines = splitLines(suite::decodeCp1251(file.bytes));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    if (isHeader(line)) {
      sections_.push_back({line, {}});
    } else if (sections_.empty()) {
      throw SettingsError(QStringLiteral("Файл настроек %1 повреждён: строка %2 стоит перед первым "
                                         "заголовком раздела. Исправьте или удалите файл.")
                              .arg(fileLabel(path))
                              .arg(i + 1));
    } else {
      sections_.back().lines << line;
    }
  }
}

TSimpleIniFile::Section* TSimpleIniFile::findSection(const QString& section) {
  const QString header = u'[' + section + u']';
  for (Section& s : sections_)
    if (s.header.compare(header, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

const TSimpleIniFile::Section* TSimpleIniFile::findSection(const QString& section) const {
  return const_cast<TSimpleIniFile*>(this)->findSection(section);
}

QByteArray TSimpleIniFile::toBytes() const {
  QString text;
  for (const Section& s : sections_) {
    text += s.header;
    text += QLatin1String("\r\n");
    for (const QString& line : s.lines) {
      text += line;
      text += QLatin1String("\r\n");
    }
  }
  return suite::encodeCp1251(text);
}

void TSimpleIniFile::save() {
  if (!modified_) return;
  const QFileInfo info(fileName_);
  if (!QDir().mkpath(info.absolutePath()))
    throw SettingsError(QStringLiteral("Не удалось создать папку %1 для файла настроек")
                            .arg(fileLabel(info.absolutePath())));
  const suite::WriteResult written = suite::writeFileAtomically(fileName_, toBytes());
  if (!written.ok())
    throw SettingsError(
        QStringLiteral("Не удалось записать файл настроек %1: %2").arg(fileLabel(fileName_), written.reason));
  modified_ = false;
}

void TSimpleIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  modified_ = true;
  Section* s = findSection(section);
  if (!s) {
    sections_.push_back({u'[' + section + u']', {key + u'=' + value}});
    return;
  }
  const qsizetype i = findKeyLine(s->lines, key);
  if (i < 0) {
    s->lines << key + u'=' + value;
  } else if (value.isEmpty()) {
    s->lines.removeAt(i);
  } else {
    const QString name = s->lines[i].left(s->lines[i].indexOf(u'='));
    s->lines[i] = name + u'=' + value;
  }
}

void TSimpleIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void TSimpleIniFile::WriteByte(const QString& section, const QString& key, int value) {
  WriteInteger(section, key, value & 0xFF);
}

QString TSimpleIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
  if (key.startsWith(u';')) return defaultValue;
  const Section* s = findSection(section);
  if (!s) return defaultValue;
  const qsizetype i = findKeyLine(s->lines, key);
  if (i < 0) return defaultValue;
  return s->lines[i].mid(s->lines[i].indexOf(u'=') + 1);
}

int TSimpleIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
  const QString text = ReadString(section, key, QString::number(defaultValue));
  int value = 0;
  if (!parseDecimalInt(text, &value))
    throw SettingsError(QStringLiteral("Ошибка в файле настроек %1: значение \"%2\" ключа %3 в разделе [%4] "
                                       "не является целым числом")
                            .arg(fileLabel(fileName_), text, key, section));
  return value;
}

int TSimpleIniFile::ReadByte(const QString& section, const QString& key, int defaultValue) const {
  return ReadInteger(section, key, defaultValue);
}

void TSimpleIniFile::DeleteKey(const QString& section, const QString& key) {
  if (!ValueExists(section, key)) return;
  Section* s = findSection(section);
  s->lines.removeAt(findKeyLine(s->lines, key));
  modified_ = true;
}

bool TSimpleIniFile::SectionExists(const QString& section) const { return findSection(section) != nullptr; }

bool TSimpleIniFile::ValueExists(const QString& section, const QString& key) const {
  const Section* s = findSection(section);
  return s && findKeyLine(s->lines, key) >= 0;
}

void runSettingsTask(const QString& fileName, const QString& readFallback,
                     const std::function<void(TSimpleIniFile&)>& task) {
  TSimpleIniFile ini(fileName, readFallback);
  task(ini);
  ini.save();
}

}  // namespace tx
