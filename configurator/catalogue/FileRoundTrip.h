#pragma once
// What a configuration file keeps of an open configuration: the file is
// written to a scratch folder exactly as Save writes it and opened again as
// Open does (factory image, the file's keys, the builder's load steps), and
// the result is compared with the configuration as it is. Bytes that the
// rules write outside the file's keys come back from the factory image, so
// such values reach a device only when it is programmed before the
// configuration is closed.
#include "RuleFootprint.h"

#include <QStringList>

namespace quellor {

class ParameterTree;
class TDevices;

struct FileRoundTrip {
  bool done = false;       // false when the scratch file could not be written or read
  ParameterArea lostBits;  // bits of the image that the reopened file does not bring back
  QStringList lostRows;    // rows of shown (creation order) whose text the reopened file does not show
  bool keepsEverything() const { return done && lostRows.isEmpty() && !hasLostBits(); }
  bool hasLostBits() const;
};

// The device's factory images come from its own context; shown may be null
// (no row comparison then).
FileRoundTrip reopenSaved(const TDevices& device, const ParameterTree* shown);

}  // namespace quellor
