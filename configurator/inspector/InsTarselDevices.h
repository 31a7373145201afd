#pragma once
// The parameter builder of the Tarsel control panel (model key "Tarsel").
#include "InsDevices.h"

namespace quellor {

class TInsTarselDevices final : public TInsDevices {
 public:
  const char* ClassName() const override { return "TInsTarselDevices"; }
  std::int32_t LoadParameters(InspectorHost& window, TDevices& device) override;
  SetResult SetParameter(const QString& name, const QString& value, TDevices& device, InspectorHost& window) override;
};

}  // namespace quellor
