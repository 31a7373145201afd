/*
 * Runs a builder's LoadParameters and turns a MapError thrown during loading into a failed Result
 * with the map's text.
 */
#include "LoadedInspector.h"

#include "InsDevices.h"
#include "MapError.h"

namespace quellor {

suite::Result<std::int32_t> loadInspector(TInsDevices& builder, InspectorHost& host, TDevices& device) {
  try {
    return builder.LoadParameters(host, device);
  } catch (const MapError& error) {
    return suite::failure(error.text());
  }
}

}  // namespace quellor
