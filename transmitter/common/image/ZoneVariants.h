#pragma once
// What the parameter block of each zone-input transmitter looks like: the
// number of zones (16 zones use 2-byte masks and 32 slots, 7 zones 1-byte
// masks and 16 slots), whether the normally-closed mask is inverted, and the
// meaning of each bit of the flag byte.
#include <array>

namespace tx {

enum class FlagSource { Never, PicturesSwapped, ZoneOneDelay, KeyContact, IgnoreRepeat, TwoFrequency, MinVody, Doubler, Sms };

struct ZoneVariant {
  const char* programId;
  int zones;
  bool normallyClosedInverted;
  std::array<FlagSource, 8> flagBits;  // bit 0 first
  // Derived layout.
  int maskBytes() const { return zones > 8 ? 2 : 1; }
  int slotCount() const { return zones > 8 ? 32 : 16; }
  int blockLength() const;
};

// nullptr when the program is not a zone-input transmitter.
const ZoneVariant* findZoneVariant(const char* programId);

}  // namespace tx
