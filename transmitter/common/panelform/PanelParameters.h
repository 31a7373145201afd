#pragma once
// The form values of a panel-interface transmitter that the settings file
// and the image carry. Slot s (1-16) is stored at s-1: slot 2z-1 is the
// closing event of zone z, slot 2z its opening event. Partition k (1-32) is
// stored at k-1; programs without partition boxes keep every partition on.
#include <array>

namespace tx {

// The transmission mode of the radio buttons "Эфир", "Автоном" and "GSM".
// Each button is its own value, as on the form: restoring a file that sets
// none of them leaves none chosen.
struct TransmissionMode {
  bool broadcast = true;  // "Эфир"
  bool alone = false;     // "Автоном"
  bool gsm = false;       // "GSM"
  bool operator==(const TransmissionMode&) const = default;
};

struct PanelParameters {
  static constexpr int kMaxZones = 8;
  static constexpr int kMaxPartitions = 32;

  int startCode = 1;
  int objectNumber = 1001;  // the transmitter's own object number
  int autotestHours = 4;
  int autotestMinutes = 0;
  int debounceMs = 500;
  std::array<int, 2 * kMaxZones> events{};   // event list index per slot; 0 = not used
  std::array<int, kMaxZones> zoneObjects{};  // object number zone z reports under, at z-1
  std::array<int, kMaxPartitions> partitionObjects{};
  std::array<bool, kMaxPartitions> partitionOn{};  // the partition's box is checked
  bool ignoreRepeat = false;
  TransmissionMode mode;
  bool twoFrequency = false;  // "2 частоты", only with "Эфир"
  bool doubler = false;       // "Работа с GSM-дублером"
  bool sms = false;
  bool power = false;        // the panel's power monitor box
  bool zoneRestore = false;  // the zone-restore box
  bool command1 = false;     // "Ком1"
  bool spectra = false;      // txrnk's panel choice "Spectra SP-5500" (not saved)
  bool minVody = false;      // the "Common" switch "МинВоды"

  int& closing(int zone) { return events[static_cast<std::size_t>(2 * zone - 2)]; }
  int& opening(int zone) { return events[static_cast<std::size_t>(2 * zone - 1)]; }
  int closing(int zone) const { return events[static_cast<std::size_t>(2 * zone - 2)]; }
  int opening(int zone) const { return events[static_cast<std::size_t>(2 * zone - 1)]; }
  bool zoneUsed(int zone) const { return closing(zone) != 0 || opening(zone) != 0; }
  int& zoneObject(int zone) { return zoneObjects[static_cast<std::size_t>(zone - 1)]; }
  int zoneObject(int zone) const { return zoneObjects[static_cast<std::size_t>(zone - 1)]; }
  int& partitionObject(int k) { return partitionObjects[static_cast<std::size_t>(k - 1)]; }
  int partitionObject(int k) const { return partitionObjects[static_cast<std::size_t>(k - 1)]; }
  // The partition's number as the panel objects use it: 0 while unchecked.
  int partitionInUse(int k) const { return partitionOn[static_cast<std::size_t>(k - 1)] ? partitionObject(k) : 0; }
  bool noAutotest() const { return autotestHours == 255 && autotestMinutes == 59; }

  bool operator==(const PanelParameters&) const = default;
};

}  // namespace tx
