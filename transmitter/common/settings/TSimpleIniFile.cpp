#include "TSimpleIniFile.h"

#include "core/AtomicFile.h"
#include "SettingsError.h"
#include "SettingsLocation.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace tx {
namespace {

QString fileLabel(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

bool parseDecimalInt(const QString& text, int* value) {
  const std::optional<qint32> parsed = suite::parseIniInteger(text, suite::IniNumbers::DecimalOnly);
  if (!parsed) return false;
  *value = *parsed;
  return true;
}

TSimpleIniFile::TSimpleIniFile(QString fileName, const QString& readFallback) : fileName_(std::move(fileName)) {
  if (QFileInfo::exists(fileName_))
    load(fileName_);
  else if (!readFallback.isEmpty() && QFileInfo::exists(readFallback))
    load(readFallback);
}

void TSimpleIniFile::load(const QString& path) {
  const suite::ReadResult file = suite::readIniFile(path);
  if (!file.ok())
    throw SettingsError(QStringLiteral("Не удалось прочитать файл настроек %1: %2").arg(fileLabel(path), file.reason));
  qsizetype strayLine = 0;
  std::optional<suite::IniText> text = suite::IniText::parse(file.bytes, suite::IniRules::verbatim(), &strayLine);
  if (!text)
    throw SettingsError(QStringLiteral("Файл настроек %1 повреждён: строка %2 стоит перед первым "
                                       "заголовком раздела. Исправьте или удалите файл.")
                            .arg(fileLabel(path))
                            .arg(strayLine));
  text_ = std::move(*text);
}

QByteArray TSimpleIniFile::toBytes() const { return text_.toBytes(); }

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
  text_.write(section, key, value);
}

void TSimpleIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void TSimpleIniFile::WriteByte(const QString& section, const QString& key, int value) {
  WriteInteger(section, key, value & 0xFF);
}

QString TSimpleIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
  // A key written as a comment is never read.
  if (key.startsWith(u';')) return defaultValue;
  return text_.value(section, key).value_or(defaultValue);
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
  if (text_.remove(section, key)) modified_ = true;
}

bool TSimpleIniFile::SectionExists(const QString& section) const { return text_.hasSection(section); }

bool TSimpleIniFile::ValueExists(const QString& section, const QString& key) const {
  return text_.hasKey(section, key);
}

namespace {

// Runs body; a SettingsError it throws becomes the failure's message.
suite::Result<void> settingsTask(const std::function<void()>& body) {
  try {
    body();
  } catch (const SettingsError& e) {
    return suite::failure(e.message());
  }
  return {};
}

}  // namespace

suite::Result<void> runSettingsTask(const QString& fileName, const QString& readFallback,
                                    const std::function<void(TSimpleIniFile&)>& task) {
  return settingsTask([&] {
    TSimpleIniFile ini(fileName, readFallback);
    task(ini);
    ini.save();
  });
}

suite::Result<void> runSettingsTask(const SettingsPlace& place, const std::function<void(TSimpleIniFile&)>& task) {
  if (!place.readOnly()) return runSettingsTask(place.path, place.readFallback, task);
  return settingsTask([&] {
    TSimpleIniFile ini(place.path, place.readFallback);
    task(ini);
  });
}

suite::Result<void> readSettingsTask(const QString& fileName, const QString& readFallback,
                                     const std::function<void(const TSimpleIniFile&)>& task) {
  return settingsTask([&] {
    const TSimpleIniFile ini(fileName, readFallback);
    task(ini);
  });
}

}  // namespace tx
