#pragma once
// Builders whose parameter maps are not built yet. LoadParameters loads
// nothing, creates no inspector and answers kParametersNotAvailable, so a
// configuration of such a model cannot be opened by mistake; SetParameter
// writes nothing and does not accept the value.
#include "BuilderNames.h"
#include "InsDevices.h"

namespace quellor {

template <ModelId Id>
class TInsPendingDevices final : public TInsDevices {
 public:
  const char* ClassName() const override { return builderClassName(Id); }
  std::int32_t LoadParameters(InspectorHost&, TDevices&) override { return kParametersNotAvailable; }
  SetResult SetParameter(const QString&, const QString&, TDevices&, InspectorHost&) override {
    return SetResult::refused(QString());
  }
};

}  // namespace quellor
