#pragma once
// TInsDevices, the base of the 23 parameter builders: one per device model,
// kept in catalogue order. A builder lays its model's memory image out as
// inspector rows (LoadParameters) and checks and encodes one edited value at
// a time (SetParameter). It holds no data of its own.
#include "RefreshRules.h"
#include "SetResult.h"

#include <QString>

#include <cstdint>

namespace quellor {

class InspectorHost;
class TDevices;

class TInsDevices {
 public:
  virtual ~TInsDevices() = default;

  virtual const char* ClassName() const = 0;

  // Fills the device's memory image (factory image, then its configuration
  // file unless FileName is "default.xxx") and builds the inspector in
  // window. Returns the first negative result of the device's load
  // operations unchanged, or 0 when the rows were built.
  virtual std::int32_t LoadParameters(InspectorHost& window, TDevices& device) = 0;

  // Checks one edited value of the row called name and, when acceptable,
  // writes it into the device's memory image at once. A name that matches
  // no rule is accepted and changes nothing. Some rules also arm the
  // dependent-row refresh or change other rows of window's inspector.
  virtual SetResult SetParameter(const QString& name, const QString& value, TDevices& device,
                                 InspectorHost& window) = 0;

  // The dependent-row refresh that tag names for this model's rows; null
  // when the model has none of that tag.
  virtual const RefreshRuleSet* refreshRules(int tag) const {
    (void)tag;
    return nullptr;
  }
};

}  // namespace quellor
