#include "DataResources.h"

#include <QtCore/qglobal.h>

// Outside any namespace, as the resource initializer requires.
static void initResourcesOfData() {
#ifdef QUELLOR_HAS_DATA_RESOURCES
  Q_INIT_RESOURCE(data);
#endif
}

namespace quellor {
void initDataResources() { initResourcesOfData(); }
}  // namespace quellor
