#pragma once
// The builder of every model whose parameters are a map: LoadParameters
// follows the common skeleton and builds the map's sections, SetParameter
// runs the map's rules. Its class name is the model's builder name
// (TInsTarselDevices for the Tarsel panel).
#include "BuilderNames.h"
#include "InsDevices.h"
#include "ParameterMap.h"

namespace quellor {

class TInsMapDevices final : public TInsDevices {
 public:
  TInsMapDevices(ModelId id, const ParameterMap& map) : id_(id), map_(map) {}

  const char* ClassName() const override { return builderClassName(id_); }
  const ParameterMap& map() const { return map_; }

  std::int32_t LoadParameters(InspectorHost& window, TDevices& device) override;
  SetResult SetParameter(const QString& name, const QString& value, TDevices& device, InspectorHost& window) override;

 private:
  ModelId id_;
  const ParameterMap& map_;
};

}  // namespace quellor
