#pragma once
// "В файл": the first L bytes of the image, without the 0xFF padding.
#include "TxImage.h"
#include "core/Result.h"

#include <QByteArray>
#include <QString>

namespace tx {

// Filter of the save dialog, in Qt's syntax.
QString imageFileFilter();
inline constexpr const char* kImageFileSuffix = "tsk";

// folder + prefix + object number + ".tsk", e.g. ".../RVKEx1001.tsk".
QString defaultImageFileName(const QString& folder, const char* prefix, int objectNumber);

// The bytes a file holds: the first L bytes of the image.
QByteArray imageFileBytes(const TxImage& image);

// Writes atomically; a failure carries the message for the user.
suite::Result<void> saveImageFile(const QString& path, const TxImage& image);

}  // namespace tx
