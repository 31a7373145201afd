#pragma once
// The network controllers Lumeda A (above Orvino panels) and Lumeda PT (above
// Tarsel fire-suppression panels) as one description: Lumeda PT is the
// description of Lumeda A with its differences, without the loops of the
// panels and the security partitions. The rows and the rules of a map follow
// from the description, each parameter written once.
#include "LumedaFields.h"
#include "MapParameters.h"
#include "ParameterMap.h"

#include <optional>

namespace quellor::lumeda {

// The relay and buzzer events that a controller reacts to (bit e - 1).
struct EventRows {
  Family relays;  // "MaskRel"r_e
  Category buzzerCategory;
  Family buzzers;  // "Summer"e
};

// The loops and partitions of the Orvino panels (Lumeda A only).
struct PartitionRows {
  Family loopType;      // "TypeSl"P_L
  Family blockDisarm;   // "BlockReGuard"P_L
  Family blockArm;      // "BlockGuard"P_L
  Family places;        // "Place"k_m
  Family specialPlaces; // "Part90Place"N
};

struct ControllerDescription {
  Item address;           // "Addr"
  Family subscribers;     // "Abon"1..63, the last one the upper-level subscriber
  std::optional<PartitionRows> partitions;
  Family relayState;      // "OutsRelState"r
  Family relayDelay;      // "RelDelay"r
  EventRows events;
  Family alarmMessages;   // "AlarmMessage"n
  Category zoneCategory;
  Family zoneNames;       // "CaptionZone"N
  Family programmedMessages;  // "UserMessageProg"n
};

ControllerDescription lumedaADescription();
ControllerDescription lumedaPTDescription();

// The map of a description: its sections and its rules, in the order Addr,
// Abon, TypeSl, BlockReGuard, BlockGuard, OutsRelState, MaskRel, RelDelay,
// Place, Part90Place, Summer, AlarmMessage, CaptionZone, UserMessageProg
// (those of the partitions only where the description has them).
ParameterMap controllerMap(const ControllerDescription& d);

const ParameterMap& lumedaAMap();
const ParameterMap& lumedaPTMap();

}  // namespace quellor::lumeda
