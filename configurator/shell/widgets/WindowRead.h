#pragma once
// The "Считать из прибора" command of the main window: the model dialog, the
// read, and a new configuration holding the parameters read. An empty chip
// gives no configuration; when the firmware read is another model's factory
// firmware, a dialog restricted to the models of the chip (those with that
// firmware first) lets the user take the right one; other firmware is
// warned about.
#include "DeviceModelTable.h"
#include "MemoryImage.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QInputDialog;
class QWidget;

namespace suite {
class PromptService;
}

namespace quellor {

class FactoryImageStore;
class TfrmMain;

struct ReadImageResult {
  MemoryImage image;
  bool chipIdentified;
};

// The dialog that lets the user take one of the models whose factory
// firmware the device holds, placed on the screen.
std::unique_ptr<QInputDialog> candidateDialog(QWidget* parent, const QStringList& captions);

class WindowRead {
 public:
  // Reads the device of a family; nothing when the read failed (its message
  // has been shown).
  using Reader = std::function<std::optional<ReadImageResult>(Family)>;

  WindowRead(TfrmMain& window, const FactoryImageStore& images, suite::PromptService& prompt, Reader read);

  void run();

  // The dialog restricted to the candidates (in the order given); tests
  // replace it. Nothing when cancelled.
  std::function<std::optional<ModelId>(const std::vector<ModelId>& candidates)> chooseCandidate;

 private:
  std::optional<ModelId> askCandidate(const std::vector<ModelId>& candidates);

  TfrmMain& window_;
  const FactoryImageStore& images_;
  suite::PromptService& prompt_;
  Reader read_;
};

}  // namespace quellor
