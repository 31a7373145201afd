#pragma once
// The engine's edge for building a configuration's inspector: what the
// session and the window call instead of a builder's LoadParameters. A map
// that does not fit its model throws MapError inside the engine; here it
// becomes a failure with the map's text, so no exception leaves the library.
#include "core/Result.h"

#include <cstdint>

namespace quellor {

class InspectorHost;
class TDevices;
class TInsDevices;

// builder.LoadParameters(host, device): its own result as the value (0 when
// the rows were built, else the first negative result of the device's load
// operations), or the text of a map that does not fit.
suite::Result<std::int32_t> loadInspector(TInsDevices& builder, InspectorHost& host, TDevices& device);

}  // namespace quellor
