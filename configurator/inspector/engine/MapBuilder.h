#pragma once
// The builder of every model whose parameters are a map: LoadParameters
// follows the common skeleton and builds the map's sections, SetParameter
// runs the map's rules. Its class name is the builder name of the model's
// row (TInsTarselDevices for the Tarsel panel), and the row's step after the
// factory image runs before the configuration file is read.
#include "DeviceModelTable.h"
#include "InsDevices.h"
#include "ParameterMap.h"

namespace quellor {

class TInsMapDevices final : public TInsDevices {
 public:
  TInsMapDevices(const ModelInfo& model, const ParameterMap& map) : model_(model), map_(map) {}

  const char* ClassName() const override { return model_.builderClassName; }
  const ParameterMap& map() const { return map_; }

  std::int32_t LoadParameters(InspectorHost& window, TDevices& device) override;
  SetResult SetParameter(const QString& name, const QString& value, TDevices& device, InspectorHost& window) override;
  // The map's rule set for the map's own tag.
  const RefreshRuleSet* refreshRules(int tag) const override;

 private:
  const ModelInfo& model_;
  const ParameterMap& map_;
};

}  // namespace quellor
