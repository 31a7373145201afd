#pragma once
// The parameter maps of the Orvino family, each run by the map builder:
// the full panel (TOrvino, with the Apollo-detector option and the
// dependent-row refresh of its outputs and loops), the smoke-extraction
// variant with fire loops only (TOrvino34) and the variant for process
// equipment (TOrvinoTech).
#include "ParameterMap.h"

namespace quellor {
class TDevices;
}

namespace quellor::orvino {

const ParameterMap& panelMap();
const ParameterMap& smokeExtractionMap();
const ParameterMap& processEquipmentMap();

// The panel's step between the factory image and the configuration file:
// the Apollo option off and the factory detector timing kept, so that
// switching the option off later brings the factory bytes back.
void keepFactoryTiming(TDevices& device);

}  // namespace quellor::orvino
