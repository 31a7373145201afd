#pragma once
// The one road from a template and a program's values to an image, used by
// "Запись", "В файл" and --image alike: the program's template is read and
// checked, the values are laid over it, and the result is the image or the
// reason there is none, with the message that tells it. Nothing here shows
// anything or touches the programmer: the window and the command line say
// the reason each in their own way.
#include "ComposeResult.h"
#include "TemplateSource.h"
#include "TxImage.h"

#include <QString>

#include <functional>
#include <variant>

namespace tx {

struct TxProgramInfo;

enum class ImageStop {
  CheckFailed,       // a check of the form's values failed (before the template)
  TemplateMismatch,  // missing, unreadable, wrong length or version
  BlockSize,         // the parameter block does not end at the template's end
  BadKey,            // a key of the key list is no valid key
  SettingsFailed,    // the object's settings could not be read or saved (before the template)
};

struct ImageRefusal {
  ImageStop stop;
  QString message;  // "Несоответствие версий или не найден файл RVK_Ex.tsk", …
};

using ImageOutcome = std::variant<TxImage, ImageRefusal>;

// True once the template had been read when the road stopped.
bool templateWasRead(ImageStop stop);

// Lays a program's values over its checked template.
using ImageComposer = std::function<ComposeResult(const TransmitterTemplate&)>;

ImageOutcome buildImage(const TxProgramInfo& program, const TemplateSource& templateSource,
                        const ImageComposer& compose);

}  // namespace tx
