#pragma once
// What the configuration documents need from the window: the model dialog,
// the file dialogs, and the parameter inspector that loads and shows a
// configuration. The window implements them with real dialogs; tests script
// them.
#include "core/Result.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace quellor {

class TDevices;

class DocumentDialogs {
 public:
  virtual ~DocumentDialogs() = default;
  // The model dialog: the chosen catalogue index, nothing when cancelled.
  virtual std::optional<int> chooseModel() = 0;
  // The open dialog: the chosen full path, nothing when cancelled.
  virtual std::optional<QString> chooseFileToOpen() = 0;
  // The save dialog: the chosen full path, nothing when cancelled.
  virtual std::optional<QString> chooseFileToSave() = 0;

  // "Файл F изменён другой программой.": reload it (the edits here are
  // dropped), save over it, or leave both as they are for now.
  enum class ChangedFileAnswer { Reload, Overwrite, Cancel };
  virtual ChangedFileAnswer askFileChanged(const QString& path) {
    static_cast<void>(path);
    return ChangedFileAnswer::Cancel;
  }
  // The file is being edited in another window (`holder`): true to open it
  // read-only, false to leave it.
  virtual bool askOpenReadOnly(const QString& path, const QString& holder) {
    static_cast<void>(path);
    static_cast<void>(holder);
    return false;
  }
};

class ParameterHost {
 public:
  virtual ~ParameterHost() = default;
  // Loads the configuration of the model at index into device and shows its
  // parameters; a negative value means it cannot be loaded, a failure that
  // the model's parameter map does not fit it.
  virtual suite::Result<std::int32_t> loadParameters(int index, TDevices& device) = 0;
  // Removes the inspector of the closed configuration.
  virtual void destroyInspector() = 0;
};

}  // namespace quellor
