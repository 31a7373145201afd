#pragma once
// What a panel-interface form is made of, as data: its parameter block
// layout (the code layout, where the transmitter builds its messages from
// event codes and a class table, or the record layout of ready-made event
// records), its zones and the rows it shows, its panel objects (partitions)
// and their control names, the boxes it has with their captions and
// settings keys, the flag bits, and the sizes of the code layout's tables.
// A program's row carries its profile; the window builds its controls from
// it and the headless model (restore, save, checks, image) reads it too.
#include "PanelParameters.h"

#include <QString>

#include <array>

namespace tx {

struct TxProgramInfo;

enum class PanelLayout { Code, Record };

// What a bit of the flag byte carries.
enum class PanelFlag { Never, IgnoreRepeat, MinVody, Broadcast, Gsm, Doubler, TwoFrequency, Power, ZoneRestore, Sms };

// A check box of the form: its name, caption, settings key and the value a
// fresh form shows. A profile without the box leaves name empty.
struct PanelBox {
  const char* name = nullptr;
  const char16_t* caption = nullptr;
  const char* key = nullptr;
  bool designDefault = false;
  constexpr bool present() const { return name != nullptr; }
};

// The panel objects: a group of number fields (with a box each on the code
// layout forms).
struct PanelObjects {
  int count = 0;                             // 32, 8 or 2
  const char16_t* group = nullptr;           // "Объекты ПКП", "Объекты панели", ...
  bool boxes = false;                        // a box per partition that enables its number
  bool numberedCaptions = false;             // "1" … "32" instead of "Раздел 1" …
  bool ascendingDefaults = false;            // a fresh form shows 1001, 1002, …; else 1001 each
  bool distinctNumbers = false;              // two checked objects may not share a number
  const char* const* boxNames = nullptr;     // count names
  const char* const* numberNames = nullptr;  // count names
};

// The sizes of the code layout's tables where the programs differ.
struct CodeLayoutSizes {
  int zoneObjectGap = 0;   // 0x00 bytes after the zone object numbers
  int partitionSlots = 8;  // panel object numbers in the block (unused ones 0)
  int eventCodeGap = 0;    // 0xFF bytes after the event codes
  int markZeros = 0;       // zero entries between the zones and the panel objects in the mark table
};

struct PanelFormProfile {
  PanelLayout layout = PanelLayout::Code;
  int zones = 8;                 // Z: zones with settings keys and event lists
  int zonesShown = 8;            // rows the form shows
  bool zoneObjectsShown = true;  // Obj1 … ObjZ beside the rows
  PanelObjects objects{};
  CodeLayoutSizes code{};
  std::array<PanelFlag, 8> flagBits{};
  bool transmissionMode = false;             // "Режим": "Эфир", "Автоном", "GSM" and "2 частоты"
  bool panelChoice = false;                  // "Digiplex" / "Spectra SP-5500", which also names the caption
  const char16_t* spectraCaption = nullptr;  // the product caption with "Spectra SP-5500"
  const char16_t* ignoreRepeatCaption = u"Блокировка повт. событий";
  PanelBox doubler{};
  PanelBox sms{};
  PanelBox power{};
  PanelBox zoneRestore{};
  PanelBox command1{};
  bool minVodyLimitsAutotest = true;  // "МинВоды" 0: only the own object sends autotests

  static constexpr int kDoublerZone = 3;
  // With "Spectra SP-5500" txrnk's panel has two partitions.
  static constexpr int kSpectraPartitions = 2;
  // The record layout carries zones 1-5 only.
  int imageZones() const { return layout == PanelLayout::Record ? 5 : zones; }
  int partitions() const { return objects.count; }
  int blockLength() const;
};

// The values of a fresh form of this profile.
PanelParameters panelFormDefaults(const PanelFormProfile& profile);

// Values as the controls hold them: spin edits keep their ranges, an event
// index outside the list becomes 0, "2 частоты" only with "Эфир", and the
// rows a form lacks hold nothing.
void clampToPanelForm(PanelParameters& p, const PanelFormProfile& profile);

// The caption once the programmer answered: the product caption (txrnk's
// follows its panel choice), the "МинВоды" suffix and the version.
QString panelReadyCaption(const TxProgramInfo& program, const PanelParameters& p);

}  // namespace tx
