#include "WindowRead.h"

#include "ModelCatalogue.h"
#include "ScreenFit.h"
#include "TfrmMain.h"

#include "DeviceCatalogue.h"
#include "Devices.h"
#include "ReadImage.h"
#include "ReadTexts.h"
#include "core/PromptService.h"

#include <QInputDialog>
#include <QTemporaryDir>

#include <algorithm>

namespace quellor {

WindowRead::WindowRead(TfrmMain& window, const FactoryImageStore& images, suite::PromptService& prompt, Reader read)
    : window_(window), images_(images), prompt_(prompt), read_(std::move(read)) {}

std::unique_ptr<QInputDialog> candidateDialog(QWidget* parent, const QStringList& captions) {
  auto dialog = std::make_unique<QInputDialog>(parent);
  dialog->setWindowTitle(QStringLiteral("Выбор модели"));
  dialog->setLabelText(
      QStringLiteral("Прошивка в приборе совпадает с заводской прошивкой другой модели.\nМодель прибора:"));
  dialog->setComboBoxItems(captions);
  dialog->setComboBoxEditable(false);
  dialog->setTextValue(captions.value(0));
  placeOnScreen(*dialog, dialog->sizeHint());
  return dialog;
}

std::optional<ModelId> WindowRead::askCandidate(const std::vector<ModelId>& candidates) {
  if (chooseCandidate) return chooseCandidate(candidates);
  QStringList captions;
  for (const ModelId id : candidates) captions << QString::fromUtf8(modelInfo(id).caption);
  const std::unique_ptr<QInputDialog> dialog = candidateDialog(&window_, captions);
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  const qsizetype at = captions.indexOf(dialog->textValue());
  if (at < 0) return std::nullopt;
  return candidates[static_cast<std::size_t>(at)];
}

void WindowRead::run() {
  const std::optional<int> chosen = window_.chooseModel();
  if (!chosen || *chosen < 0 || *chosen >= kModelCount) return;
  ModelId model = modelTable()[static_cast<std::size_t>(*chosen)].id;
  const Family family = modelInfo(model).family;
  const std::optional<ReadImageResult> read = read_(family);
  if (!read) return;
  if (!read->chipIdentified) prompt_.show(suite::MessageType::Warning, isp::text::kChipNotIdentified, suite::Ok);
  if (isEmptyChip(read->image)) {
    prompt_.error(kChipEmpty);
    return;
  }

  // The chosen model unless the firmware read is another model's.
  const ChipKind chip = familyInfo(family).chip;
  const std::optional<MemoryImage> factory = factoryImage(model, images_);
  const bool ownFirmware = factory && sameFirmware(model, read->image, *factory);
  if (!ownFirmware && !matchingModels(chip, read->image, images_).empty()) {
    const std::vector<ModelId> candidates = candidateModels(chip, read->image, images_);
    const std::optional<ModelId> picked = askCandidate(candidates);
    if (!picked) return;
    model = *picked;
  }
  if (judgeReadImage(model, read->image, images_) == ReadVerdict::OtherFirmware)
    prompt_.show(suite::MessageType::Warning, kOtherFirmware, suite::Ok);

  // The parameters read go through a configuration file, so the new
  // configuration is loaded exactly as an opened one (options kept outside
  // the image included).
  QTemporaryDir dir;
  const std::unique_ptr<TDevices> device = createDevice(model, DeviceContext{nullptr, &images_, nullptr});
  if (!dir.isValid() || device->LoadFactoryImage() < 0) {
    prompt_.error(isp::text::kReadAborted);
    return;
  }
  adoptReadImage(*device, read->image, images_);
  device->FileName = dir.filePath(QStringLiteral("read.tlc"));
  if (const suite::Result<void> saved = device->saveConfigurationFile(); !saved) {
    prompt_.error(saved.message());
    return;
  }
  if (window_.openReadConfiguration(static_cast<int>(model), device->FileName) == 0)
    prompt_.show(suite::MessageType::Information, isp::text::kReadSuccess, suite::Ok);
}

}  // namespace quellor
