/*
 * Adapts a ParameterMap to the builder interface. Loading hands the model's after-image step and
 * the map's sections and refresh tag to the common load skeleton. Edits go straight to the map's
 * ordered rules.
 */
#include "MapBuilder.h"

#include "LoadSkeleton.h"

namespace quellor {

std::int32_t TInsMapDevices::LoadParameters(InspectorHost& window, TDevices& device) {
  LoadSteps steps;
  steps.afterFactoryImage = model_.afterFactoryImage;
  steps.buildRows = [this](RowBuilder& rows) {
    for (const Section& section : map_.sections) section(rows);
  };
  steps.refreshTag = map_.refreshTag;
  return loadWithSkeleton(*this, window, device, steps);
}

SetResult TInsMapDevices::SetParameter(const QString& name, const QString& value, TDevices& device,
                                       InspectorHost& window) {
  return map_.rules.dispatch(name, value, device, window);
}

// Tag 0 never matches, even when the map's own refreshTag is 0, so a map without a refresh returns
// null.
const RefreshRuleSet* TInsMapDevices::refreshRules(int tag) const {
  return tag != 0 && tag == map_.refreshTag ? map_.refreshRules : nullptr;
}

}  // namespace quellor
