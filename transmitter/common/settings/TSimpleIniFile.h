#pragma once
// The transmitter programmers' settings file: the whole file held as lines,
// section by section, every line kept exactly and in order, Windows-1251 on
// disk. Section and key names are compared without letter case.
//
// One object serves one task (start-up, save of one transmitter, restore of
// one transmitter). The task ends with save(), which writes the file only
// when something was written or deleted. An object dropped because the task
// failed writes nothing, so a failed task leaves the file as it was. The
// layer's callers go through runSettingsTask() and readSettingsTask(), which
// give both behaviours in one call and return why a task failed: the
// SettingsError the object and the readers of the forms throw stays inside
// the task.
//
// A thin layer over the suite's INI engine with its verbatim rules: names and
// values as they stand, an empty value deletes the key, a line above the first
// header makes the file damaged, integers are decimal only.
#include "core/IniText.h"
#include "core/Result.h"

#include <QString>

#include <functional>

namespace tx {

struct SettingsPlace;

class TSimpleIniFile {
 public:
  // A settings file holds a few hundred bytes per transmitter; a larger file
  // than this is refused rather than read into memory.
  static constexpr qint64 kMaxFileSize = suite::kMaxIniFileSize;

  // Loads fileName; when it does not exist but readFallback does, loads that
  // one instead (a copy shipped beside an installed program). A missing file
  // gives an empty object. Throws SettingsError for a line above the first
  // section header, and for a file that cannot be read, is larger than
  // kMaxFileSize or is not a regular file (a FIFO would block the program).
  explicit TSimpleIniFile(QString fileName, const QString& readFallback = {});

  TSimpleIniFile(const TSimpleIniFile&) = delete;
  TSimpleIniFile& operator=(const TSimpleIniFile&) = delete;

  // Writes the file atomically when modified. Throws SettingsError.
  void save();

  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteByte(const QString& section, const QString& key, int value);
  QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
  // Throws SettingsError when the stored text is not a decimal integer.
  int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
  int ReadByte(const QString& section, const QString& key, int defaultValue) const;
  void DeleteKey(const QString& section, const QString& key);
  bool ValueExists(const QString& section, const QString& key) const;
  // The section's header is in the file (even with no line under it).
  bool SectionExists(const QString& section) const;

  bool modified() const { return modified_; }
  const QString& fileName() const { return fileName_; }
  // The bytes save() writes: every header followed by its lines, CR LF after each.
  QByteArray toBytes() const;

 private:
  void load(const QString& path);

  QString fileName_;
  bool modified_ = false;
  suite::IniText text_{suite::IniRules::verbatim()};
};

// Creates the object, runs task on it and saves. A file that cannot be read
// or written, or a SettingsError from the task, ends it: the file is left as
// it was and the failure is the message to show.
suite::Result<void> runSettingsTask(const QString& fileName, const QString& readFallback,
                                    const std::function<void(TSimpleIniFile&)>& task);
// The same over a program's own settings file. Where another program writes
// it (SettingsPlace::readOnly) the task runs on the file as read, with the
// same failures, but nothing is saved.
suite::Result<void> runSettingsTask(const SettingsPlace& place, const std::function<void(TSimpleIniFile&)>& task);
// Creates the object and runs a task that only reads it; nothing is written.
// Fails as runSettingsTask does.
suite::Result<void> readSettingsTask(const QString& fileName, const QString& readFallback,
                                     const std::function<void(const TSimpleIniFile&)>& task);

// Parses a whole text as a decimal 32-bit integer with an optional sign.
bool parseDecimalInt(const QString& text, int* value);

}  // namespace tx
