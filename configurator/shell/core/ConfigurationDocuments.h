#pragma once
// The document commands of the configurator: New, Open, Save, Save as and
// Close, with the unsaved-change prompt, the overwrite prompt and ".BAK"
// backup, and the window caption. One configuration is open at a time: the
// catalogue object whose IsOpen is set.
#include "DocumentServices.h"

#include "DeviceCatalogue.h"
#include "core/EditorLock.h"
#include "core/FileStamp.h"
#include "core/PromptService.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace quellor {

inline const QString kApplicationTitle = QStringLiteral("Конфигуратор");

class ConfigurationDocuments {
 public:
  enum class OpenMode { Open, New };
  enum SaveMode : unsigned { SaveFlag = 1, NameFlag = 2 };

  ConfigurationDocuments(TDeviceCatalogue& catalogue, DocumentDialogs& dialogs, ParameterHost& parameters,
                         suite::PromptService& prompt);

  // Catalogue index of the open configuration, -1 when none.
  std::int32_t IsOpened() const;
  // New: -1 when the previous configuration stayed open, else 0.
  std::int32_t CreateNewF();
  // 0 loaded; -1 cancelled; -2 the file names no known model; -5 not loadable
  // (the user has been shown why).
  std::int32_t devOpen(OpenMode mode, std::int32_t index);
  // Result of devSave and OnlyFileName when the file cannot be written; the
  // user has been shown why, and the configuration stays modified.
  static constexpr std::int32_t kNotWritten = -2;

  // 1 saved (or nothing to do); -1 cancelled; kNotWritten.
  std::int32_t devSave(unsigned mode, std::int32_t index);
  // 2 no such file; 1 it existed and the user agreed to replace it; -1 refused;
  // kNotWritten when it is not a regular file.
  std::int32_t OnlyFileName(const QString& path);
  // 3 nothing open; 1 closed without saving; 2 saved and closed; -1 cancelled
  // or not saved, and still open.
  std::int32_t devClose();

  // Asks what to do when the open configuration's file now holds other
  // contents than this window last read or wrote (another program saved
  // it); asked once for each such change. The window calls it when it
  // regains focus; a save asks before it writes.
  void checkFileChanged();
  // Opens a recovered configuration (the text of `modelClass`'s configuration
  // file) as an unsaved, modified document of documentFile (none: a new one).
  // 0 opened; otherwise as devOpen.
  std::int32_t openRecovered(const QString& modelClass, const QByteArray& text, const QString& documentFile);
  // Whether the open file is only read here (another window edits it).
  bool readOnly() const { return readOnly_; }

  // The window caption for the current state.
  QString caption() const { return caption_; }
  // Called whenever the caption changes.
  std::function<void(const QString&)> onCaptionChanged;

 private:
  void setCaption(const QString& caption);
  QString captionOf(const TDevices& device) const;
  // Opens fileName (already chosen; the previous configuration closed).
  std::int32_t openFile(const QString& fileName);
  // The lock and stamp of the file a configuration now has; false when
  // another window edits it and the user did not take it read-only.
  bool takeFile(const QString& fileName, bool askReadOnly);
  void forgetFile();
  // Reloads the open configuration's file, dropping the edits made here.
  void reload();
  // Writes the open configuration; 1 or kNotWritten.
  std::int32_t write(TDevices& device);

  TDeviceCatalogue& catalogue_;
  DocumentDialogs& dialogs_;
  ParameterHost& parameters_;
  suite::PromptService& prompt_;
  QString caption_ = kApplicationTitle;
  suite::EditorLock lock_;     // of the open file, while this window edits it
  suite::FileStamp stamp_;     // the open file as this window last read or wrote it
  suite::FileStamp declined_;  // a change on disk the user chose to leave for now
  bool readOnly_ = false;
  QString readOnlyHolder_;
  bool asking_ = false;
};

// The backup name of a path: its file name with the extension replaced by
// ".BAK" (appended to a name without extension), in the same folder.
QString backupFileName(const QString& path);

}  // namespace quellor
