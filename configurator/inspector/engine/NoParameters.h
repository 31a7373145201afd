#pragma once
// The inspector of a model without editable parameters: one category row
// "NoParam" saying so. Such configurations are still created, saved and
// programmed like any other.
#include "BuilderNames.h"
#include "InsDevices.h"

#include <cstdint>

namespace quellor {

class RowBuilder;

void buildNoParameterRows(RowBuilder& b);

std::int32_t loadWithoutParameters(TInsDevices& builder, InspectorHost& window, TDevices& device);

// The builder of such a model: its SetParameter has no rules, so every value
// is accepted and changes nothing.
template <ModelId Id>
class TInsNoParamDevices final : public TInsDevices {
 public:
  const char* ClassName() const override { return builderClassName(Id); }
  std::int32_t LoadParameters(InspectorHost& window, TDevices& device) override {
    return loadWithoutParameters(*this, window, device);
  }
  SetResult SetParameter(const QString&, const QString&, TDevices&, InspectorHost&) override { return SetResult::ok(); }
};

}  // namespace quellor
