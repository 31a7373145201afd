#pragma once
// Opening a configuration: the one road the window and quellor-cli take from a
// file (or a model, for a new one) to a loaded configuration. Each caller
// tells its user what came of it in its own words.
#include "DeviceCatalogue.h"

#include "core/Result.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace quellor {

class TDevices;

struct OpenedDevice {
  enum class Outcome {
    Opened,
    Unreadable,    // the file cannot be read (too large, not a regular file, no rights): reason says why
    UnknownModel,  // the file names no model of the catalogue
    NoSuchModel,   // a new configuration of an index outside the catalogue
    Damaged,       // the model's parameters cannot be loaded from it
    MapMismatch,   // the model's parameter map does not fit it: reason is the map's text
  };
  Outcome outcome = Outcome::NoSuchModel;
  int index = -1;              // catalogue index, once the model is known
  TDevices* device = nullptr;  // its device object, once the model is known
  QString reason;

  bool opened() const { return outcome == Outcome::Opened; }
};

// Loads the model at a catalogue index into its device and shows (or holds)
// its parameters; a negative value: the configuration cannot be loaded; a
// failure: the model's parameter map does not fit it, and why.
using ParameterLoader = std::function<suite::Result<std::int32_t>(int index, TDevices& device)>;

// Make the catalogue afresh, then open a configuration: from fileName (its
// model found from the file, its device given the name as passed) or a new
// one of the model at index. Its parameters are loaded through load and the
// device marked open.
OpenedDevice openConfigurationFile(TDeviceCatalogue& catalogue, const QString& fileName, const ParameterLoader& load);
OpenedDevice openNewConfiguration(TDeviceCatalogue& catalogue, int index, const ParameterLoader& load);

}  // namespace quellor
