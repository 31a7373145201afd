#pragma once
// The notice the window shows once after saving a configuration whose
// shown values the configuration file does not keep (bytes the rules write
// outside the file's keys): which parameters, and that they reach a device
// only when it is programmed before the configuration is closed.
#include <QString>

namespace quellor {

class ParameterTree;
class TDevices;

// Empty when opening the saved file again would show every value as shown.
QString valuesNotKeptNotice(const TDevices& device, const ParameterTree& shown);

}  // namespace quellor
