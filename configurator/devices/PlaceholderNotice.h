#pragma once
// What the user is told when a configuration rests on a placeholder image
// instead of the device's factory firmware: its parameter values outside the
// file are generated, not the device's own.
#include <QString>

namespace quellor {

class TDevices;

// A short text for the status bar; empty when the image is real.
QString placeholderStatus(const TDevices& device);
// The full notice, naming the missing image files and the folder where they
// belong; empty when the image is real.
QString placeholderNotice(const TDevices& device);

}  // namespace quellor
