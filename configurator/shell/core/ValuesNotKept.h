#pragma once
// The notice the window shows once after saving a configuration whose
// shown values the configuration file does not keep (bytes the rules write
// outside the file's keys): which parameters, and that they reach a device
// only when it is programmed before the configuration is closed.
#include <QString>

namespace quellor {

class ParameterTree;
class TDevices;

struct ValuesNotKeptNotice {
  QString brief;  // for the status bar: fits a narrow panel's start
  QString full;   // the whole sentence (the panel's tip)
  bool empty() const { return full.isEmpty(); }
};

// Empty when opening the saved file again would show every value as shown.
ValuesNotKeptNotice valuesNotKeptNotice(const TDevices& device, const ParameterTree& shown);

}  // namespace quellor
