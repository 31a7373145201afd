#include "WriteCommand.h"

#include "FormFeedback.h"
#include "ProgrammerLink.h"
#include "core/PromptService.h"
#include "TxProgramModel.h"

namespace tx {
namespace {

void holdKeyReading(ProgrammerLink& link) { link.detachKeyReading(); }

void giveBackKeyReading(ProgrammerLink& link) {
  if (link.config().keyList) link.StartKeyReading();
}

}  // namespace

std::optional<TxImage> takeImage(const ImageOutcome& outcome, WriteServices& services) {
  if (const TxImage* image = std::get_if<TxImage>(&outcome)) {
    holdKeyReading(services.link);
    return *image;
  }
  const ImageRefusal& refusal = std::get<ImageRefusal>(outcome);
  if (refusal.stop == ImageStop::TemplateMismatch) {
    services.feedback.setStatusColour(StatusColour::Red);
    services.feedback.setStatusText(QStringLiteral("Ошибка!!!"));
    services.feedback.repaint();
  }
  if (templateWasRead(refusal.stop)) holdKeyReading(services.link);
  services.prompt.error(refusal.message);
  if (refusal.stop == ImageStop::BadKey) giveBackKeyReading(services.link);
  return std::nullopt;
}

WriteOutcome writeToChip(WriteServices& services, const TxImage& image) {
  const WriteOutcome outcome = writeImage(services, image);
  giveBackKeyReading(services.link);
  return outcome;
}

void runWriteCommand(TxProgramModel& model, const SettingsPlace& settings, const TemplateSource& templateSource,
                     WriteServices& services, const ImageDelivery& delivery, WriteCommandReport* report) {
  WriteCommandReport ignored;
  WriteCommandReport& r = report ? *report : ignored;
  const std::optional<TxImage> image = takeImage(imageForWrite(model, settings, templateSource), services);
  if (!image) return;
  if (delivery.askForPlaceholder && !placeholderAccepted(services.prompt, model.program(), *image, delivery.use)) {
    r.declined = true;
    if (delivery.use == ImageUse::Chip) giveBackKeyReading(services.link);
    return;
  }
  r.image = image;
  if (delivery.deliver) delivery.deliver(*image);
  if (delivery.use != ImageUse::Chip) return;
  // The outcome is known before key reading is given back, which may fail
  // on its own.
  try {
    r.outcome = writeImage(services, *image);
  } catch (...) {
    r.chip = services.link.detectedChip();
    throw;
  }
  r.chip = services.link.detectedChip();
  giveBackKeyReading(services.link);
}

}  // namespace tx
