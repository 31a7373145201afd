#pragma once
// The steps every builder's LoadParameters follows: the factory image, the
// configuration file, "Загрузка параметров" with the progress bar, the rows of
// the family, all categories folded, the inspector shown, and for two
// families the dependent-row refresh armed.
#include "RowBuilder.h"

#include <cstdint>
#include <functional>

namespace quellor {

class InspectorHost;
class TDevices;
class TInsDevices;

struct LoadSteps {
  // A family's own step between the factory image and the configuration file.
  std::function<void(TDevices&)> afterFactoryImage;
  // Builds the family's rows.
  std::function<void(RowBuilder&)> buildRows;
  // The refresh tag armed once the inspector is shown; 0 for none.
  int refreshTag = 0;
};

std::int32_t loadWithSkeleton(TInsDevices& builder, InspectorHost& host, TDevices& device, const LoadSteps& steps);

}  // namespace quellor
