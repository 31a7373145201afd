#pragma once
// The parameter builders of the seven VX500 modules. Only the P001 has
// parameters (readiness of its two fire loops, reset time of the fire
// detectors); the others show that there is nothing to edit.
#include "InsDevices.h"
#include "NoParameters.h"

namespace quellor {

class TInsVX500P001Devices final : public TInsDevices {
 public:
  const char* ClassName() const override { return "TInsVX500P001Devices"; }
  std::int32_t LoadParameters(InspectorHost& window, TDevices& device) override;
  SetResult SetParameter(const QString& name, const QString& value, TDevices& device, InspectorHost& window) override;
};

using TInsVX500P002Devices = TInsNoParamDevices<ModelId::VX500P002>;
using TInsVX500P003Devices = TInsNoParamDevices<ModelId::VX500P003>;
using TInsVX500U001Devices = TInsNoParamDevices<ModelId::VX500U001>;
using TInsVX500U002Devices = TInsNoParamDevices<ModelId::VX500U002>;
using TInsVX500U003Devices = TInsNoParamDevices<ModelId::VX500U003>;
using TInsVX500U004Devices = TInsNoParamDevices<ModelId::VX500U004>;

}  // namespace quellor
