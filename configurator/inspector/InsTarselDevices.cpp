#include "InsTarselDevices.h"

#include "LoadSkeleton.h"
#include "RefreshRules.h"
#include "TarselRows.h"
#include "TarselRules.h"

namespace quellor {

std::int32_t TInsTarselDevices::LoadParameters(InspectorHost& window, TDevices& device) {
  LoadSteps steps;
  steps.buildRows = tarsel::buildPanelRows;
  steps.refreshTag = kControlPanelRefresh;
  return loadWithSkeleton(*this, window, device, steps);
}

SetResult TInsTarselDevices::SetParameter(const QString& name, const QString& value, TDevices& device,
                                          InspectorHost& window) {
  return tarsel::panelRules().dispatch(name, value, device, window);
}

}  // namespace quellor
