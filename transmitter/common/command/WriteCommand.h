#pragma once
// "Запись" and "В файл" as the window runs them, and the one owner of key
// reading around them. Key reading is the programmer box's work between
// commands; it is stopped here once a command has read its template (the box
// is the write's from then on) and started again here when the command gives
// the box back: after a write, after a refused key (so that the key can be
// read anew) and when a placeholder image is kept off the chip. A template
// that does not fit stops nothing; a block that does not fit, or an image
// put in a file, leaves key reading stopped until the window's retry starts
// it again.
#include "ImageBuild.h"
#include "LinkConfig.h"
#include "TransmitterWriter.h"
#include "WriteRoad.h"

#include <functional>
#include <optional>

namespace tx {

struct SettingsPlace;

// The image road's outcome on the form: a stop shows its message, a
// template that does not fit "Ошибка!!!" in red before it; key reading
// stops once the template has been read and starts again after a refused
// key. The image, or nothing after a stop whose message has been shown.
std::optional<TxImage> takeImage(const ImageOutcome& outcome, WriteServices& services);

// The write of "Запись", key reading given back afterwards (its message and
// SilentAbort when it cannot start again).
WriteOutcome writeToChip(WriteServices& services, const TxImage& image);

// How the image of a command is used.
struct ImageDelivery {
  ImageUse use = ImageUse::Chip;
  // Ask before an image from a placeholder is used (not for the simulated chip).
  bool askForPlaceholder = true;
  // File: the save dialog and the file. Chip: what the form does before the write.
  std::function<void(const TxImage&)> deliver;
};

// How far a command got, for a caller that keeps a record of it (a series
// log). Filled as the command goes, so it holds what happened even when the
// command ends by an exception.
struct WriteCommandReport {
  std::optional<TxImage> image;          // the image was built (and accepted where asked)
  bool declined = false;                 // the user kept a placeholder image from its use
  std::optional<WriteOutcome> outcome;   // the chip's write ran to this outcome
  // The chip the write's reset found, taken before key reading resets the
  // box again.
  std::optional<ChipType> chip;
};

// The whole command after the form's own checks.
void runWriteCommand(TxProgramModel& model, const SettingsPlace& settings, const TemplateSource& templateSource,
                     WriteServices& services, const ImageDelivery& delivery, WriteCommandReport* report = nullptr);

}  // namespace tx
