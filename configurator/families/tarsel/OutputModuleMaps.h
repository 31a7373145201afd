#pragma once
// The parameter maps of the Tarsel output modules (modifications 8A, 8Б, 8C
// and 9) and of the valve control unit built on the panel. All five show the
// panel's own rows of the four executive outputs and of the network address
// (taken from the panel's description, so each is written once); the
// modules add the devices on channel 2, the valve unit its four valves.
// None arms the dependent-row refresh.
#include "DeviceModelTable.h"
#include "ParameterMap.h"
#include "TarselSections.h"

#include <optional>
#include <vector>

namespace quellor::tarsel {

struct OutputModuleDescription {
  // The top-level sections, in display order.
  enum class Part { Outputs, Architecture, Valves };
  std::vector<Part> parts;
  OutputRows outputs;              // "Nachrel" and the timing categories of К1 to К4
  ArchitectureRows architecture;   // "Ipaddr" and, for the modules, the devices on channel 2
  Category valveCategory = {};
  std::optional<Numbered> valves;  // "Klapan"1 to 4
};

// The description of model id (Tarsel8A, Tarsel8B, Tarsel8C, Tarsel9 or
// BUKTarsel); any other model throws MapError.
OutputModuleDescription outputModuleDescription(ModelId id);

// The map of a description: its sections, and its rules in the order
// "Ipaddr", "Nachrel", "Zad_rel", "Dl_rel", "Dl_paus", then "Adr" or "Klapan".
ParameterMap outputModuleMap(const OutputModuleDescription& d);

// The map of model Id, made once.
template <ModelId Id>
const ParameterMap& outputModuleMap() {
  static const ParameterMap map = outputModuleMap(outputModuleDescription(Id));
  return map;
}

}  // namespace quellor::tarsel
