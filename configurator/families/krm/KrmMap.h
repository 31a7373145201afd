#pragma once
// The parameter map of the KRM code keypad. Unlike the other families, all
// its parameters live in the EEPROM image: the master code and the access
// codes of the 32 partitions (four BCD digits each), the partitions each of
// the 45 users may open (a 32-bit word per user) and the keypad address.
// The factory values are those of the model's factory EEPROM image.
#include "ParameterMap.h"

#include <cstdint>

namespace quellor::krm {

inline constexpr int kPartitions = 32;
inline constexpr int kUsers = 45;

// EEPROM addresses.
inline constexpr std::uint16_t kAccessCodes = 0x00;  // + 2(n-1): partition n, high byte first
inline constexpr std::uint16_t kUserRights = 0x40;   // + 4(n-1): user n, least significant byte first
inline constexpr std::uint16_t kMasterCode = 0xFE;   // high byte at 0xFE

// The edit mask of the code rows: four digits.
inline constexpr const char* kCodeMask = "0000;1;#";

const ParameterMap& krmMap();

}  // namespace quellor::krm
