/*
 * Builds the single NoParam category row through the common load skeleton, with no step after the
 * factory image and no refresh armed.
 */
#include "NoParameters.h"

#include "LoadSkeleton.h"

namespace quellor {

void buildNoParameterRows(RowBuilder& b) {
  b.advance(10);
  b.category(nullptr, QStringLiteral("NoParam"), QStringLiteral("Нет редактируемых параметров"));
}

std::int32_t loadWithoutParameters(TInsDevices& builder, InspectorHost& window, TDevices& device) {
  LoadSteps steps;
  steps.buildRows = buildNoParameterRows;
  return loadWithSkeleton(builder, window, device, steps);
}

}  // namespace quellor
