#pragma once
// The inspector of a model without editable parameters: one category row
// "NoParam" saying so. Such configurations are still created, saved and
// programmed like any other.
#include "DeviceModelTable.h"
#include "InsDevices.h"

#include <cstdint>

namespace quellor {

class RowBuilder;

void buildNoParameterRows(RowBuilder& b);

std::int32_t loadWithoutParameters(TInsDevices& builder, InspectorHost& window, TDevices& device);

// The builder of such a model: its SetParameter has no rules, so every value
// is accepted and changes nothing.
class TInsNoParamDevices final : public TInsDevices {
 public:
  explicit TInsNoParamDevices(const ModelInfo& model) : model_(model) {}
  const char* ClassName() const override { return model_.builderClassName; }
  std::int32_t LoadParameters(InspectorHost& window, TDevices& device) override {
    return loadWithoutParameters(*this, window, device);
  }
  SetResult SetParameter(const QString&, const QString&, TDevices&, InspectorHost&) override { return SetResult::ok(); }

 private:
  const ModelInfo& model_;
};

}  // namespace quellor
