#pragma once
// The form values of a zone-input transmitter that the image and the
// settings file carry. Slot s (1-32) is stored at s-1:
// slot 2k-1 is the closing event of zone k, slot 2k its opening event.
#include <QStringList>

#include <array>

namespace tx {

struct ZoneSlot {
  int event = 0;  // event list index; 0 = not used
  bool siren = false;
  bool operator==(const ZoneSlot&) const = default;
};

struct ZoneParameters {
  int startCode = 1;
  int objectNumber = 1001;
  int autotestHours = 4;
  int autotestMinutes = 0;
  int debounceMs = 500;
  bool ignoreRepeat = false;
  int repeatCount = 3;
  int sirenSeconds = 120;
  std::array<bool, 16> normallyClosed{};  // zone k at k-1
  std::array<bool, 16> allDay{};          // 24-hour zone k at k-1; zone 1 has none
  std::array<ZoneSlot, 32> slots{};
  bool keyContact = false;      // the key-contact device instead of the key reader
  bool redLedInArming = true;   // false: the indicator pictures are swapped
  int armDelay = 0;             // zone 1, seconds
  int disarmDelay = 0;
  bool armOnOpening = false;    // key contact arms on opening (else on closing)
  bool disarmOnOpening = false;
  bool twoFrequency = false;
  bool doubler = false;
  bool sms = false;
  bool minVody = false;         // the "Common" switch "МинВоды"
  QStringList keys;             // key list, 16 hexadecimal digits each

  ZoneSlot& closing(int zone) { return slots[static_cast<std::size_t>(2 * zone - 2)]; }
  ZoneSlot& opening(int zone) { return slots[static_cast<std::size_t>(2 * zone - 1)]; }
  const ZoneSlot& closing(int zone) const { return slots[static_cast<std::size_t>(2 * zone - 2)]; }
  const ZoneSlot& opening(int zone) const { return slots[static_cast<std::size_t>(2 * zone - 1)]; }
  bool& normallyClosedZone(int zone) { return normallyClosed[static_cast<std::size_t>(zone - 1)]; }
  bool normallyClosedZone(int zone) const { return normallyClosed[static_cast<std::size_t>(zone - 1)]; }
  bool& allDayZone(int zone) { return allDay[static_cast<std::size_t>(zone - 1)]; }
  bool allDayZone(int zone) const { return allDay[static_cast<std::size_t>(zone - 1)]; }
};

}  // namespace tx
