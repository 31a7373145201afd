#pragma once
// What the parameter block of a zone-input transmitter looks like: the
// number of zones (16 zones use 2-byte masks and 32 slots, 7 zones 1-byte
// masks and 16 slots), whether the normally-closed mask is inverted, and the
// meaning of each bit of the flag byte. Each program's row carries one.
#include <array>

namespace tx {

enum class FlagSource { Never, PicturesSwapped, ZoneOneDelay, KeyContact, IgnoreRepeat, TwoFrequency, MinVody, Doubler, Sms };

struct ZoneVariant {
  int zones = 16;
  bool normallyClosedInverted = false;  // bit set when the zone is NOT normally closed
  std::array<FlagSource, 8> flagBits{};  // bit 0 first
  // Derived layout.
  constexpr int maskBytes() const { return zones > 8 ? 2 : 1; }
  constexpr int slotCount() const { return zones > 8 ? 32 : 16; }
  constexpr int blockLength() const {
    const int slots = slotCount();
    return 4                   // autotest hours, minutes, debounce, flags
           + 3 * maskBytes()   // normally-closed, zone-use and 24-hour masks
           + 5                 // delays, key-contact mode, repeat count, siren time
           + slots             // siren bytes
           + 4 * slots         // event records
           + 20 + 4            // fixed records, autotest record
           + 64 + 64           // arming and disarming key records
           + slots             // class bytes
           + 4 + 2 + 32        // power-record classes, classes of 251 and 1, key-record classes
           + 1;                // key count
  }
};

}  // namespace tx
