// The panel-interface forms of the program table: txrsk, txrnk, txdig and
// txspec (code layout) and txrk and txfm (record layout).
#include "PanelFormProfile.h"
#include "PanelForms.h"

namespace tx {
namespace {

using PF = PanelFlag;

constexpr const char* kPcb0[] = {
    "Pcb0",  "Pcb1",  "Pcb2",  "Pcb3",  "Pcb4",  "Pcb5",  "Pcb6",  "Pcb7",  "Pcb8",  "Pcb9",  "Pcb10",
    "Pcb11", "Pcb12", "Pcb13", "Pcb14", "Pcb15", "Pcb16", "Pcb17", "Pcb18", "Pcb19", "Pcb20", "Pcb21",
    "Pcb22", "Pcb23", "Pcb24", "Pcb25", "Pcb26", "Pcb27", "Pcb28", "Pcb29", "Pcb30", "Pcb31"};
constexpr const char* kPkp0[] = {
    "Pkp0",  "Pkp1",  "Pkp2",  "Pkp3",  "Pkp4",  "Pkp5",  "Pkp6",  "Pkp7",  "Pkp8",  "Pkp9",  "Pkp10",
    "Pkp11", "Pkp12", "Pkp13", "Pkp14", "Pkp15", "Pkp16", "Pkp17", "Pkp18", "Pkp19", "Pkp20", "Pkp21",
    "Pkp22", "Pkp23", "Pkp24", "Pkp25", "Pkp26", "Pkp27", "Pkp28", "Pkp29", "Pkp30", "Pkp31"};
// Partitions 1-8 of the panel forms, boxes and numbers.
constexpr const char* kPcb1[] = {"Pcb1", "Pcb2", "Pcb3", "Pcb4", "Pcb5", "Pcb6", "Pcb7", "Pcb8"};
constexpr const char* kPartitionNumbers[] = {"SpinEdit7", "SpinEdit8",  "SpinEdit2",  "SpinEdit3",
                                             "SpinEdit4", "SpinEdit6", "SpinEdit10", "SpinEdit12"};

constexpr PanelBox kDoubler{.name = "Doubler", .caption = u"Работа с GSM-дублером", .key = "Doubler"};
constexpr PanelBox kSms{.name = "SMS", .caption = u"SMS", .key = "SMS"};

}  // namespace

// 5 zones and 32 panel objects that may not share a number; the mode group.
constexpr PanelFormProfile kRskPanelForm{
    .layout = PanelLayout::Code,
    .zones = 5,
    .zonesShown = 5,
    .zoneObjectsShown = false,
    .objects = {.count = 32, .group = u"Объекты ПКП", .boxes = true, .numberedCaptions = true,
                .ascendingDefaults = true, .distinctNumbers = true, .boxNames = kPcb0, .numberNames = kPkp0},
    .code = {.zoneObjectGap = 6, .partitionSlots = 32, .eventCodeGap = 6, .markZeros = 3},
    .flagBits = {PF::IgnoreRepeat, PF::MinVody, PF::Broadcast, PF::Gsm, PF::Doubler, PF::TwoFrequency, PF::Never,
                 PF::Never},
    .transmissionMode = true,
    .doubler = kDoubler,
};

// 8 zones (7 shown), 8 partitions, Digiplex or Spectra SP-5500.
constexpr PanelFormProfile kRnkPanelForm{
    .layout = PanelLayout::Code,
    .zones = 8,
    .zonesShown = 7,
    .objects = {.count = 8, .group = u"Объекты панели", .boxes = true, .boxNames = kPcb1,
                .numberNames = kPartitionNumbers},
    .code = {.partitionSlots = 8},
    .flagBits = {PF::IgnoreRepeat, PF::Power, PF::MinVody, PF::Doubler, PF::ZoneRestore, PF::Never, PF::Never,
                 PF::Never},
    .panelChoice = true,
    .spectraCaption = u"Зефра РЗК",
    .doubler = kDoubler,
    .power = {.name = "DigiPower", .caption = u"Вкл. монитор питания панели", .key = "DigiPower"},
    .zoneRestore = {.name = "ZoneRestore", .caption = u"Разр. передачи \"Восст. зоны\"", .key = "ZoneRestore"},
};

constexpr std::array<PanelFlag, 8> kDigiplexFlags{PF::Sms,         PF::IgnoreRepeat, PF::Power, PF::MinVody,
                                                  PF::ZoneRestore, PF::Never,        PF::Never, PF::Never};

constexpr PanelFormProfile kDigPanelForm{
    .layout = PanelLayout::Code,
    .zones = 8,
    .zonesShown = 8,
    .objects = {.count = 8, .group = u"Объекты панели Digiplex", .boxes = true, .boxNames = kPcb1,
                .numberNames = kPartitionNumbers},
    .code = {.partitionSlots = 8},
    .flagBits = kDigiplexFlags,
    .sms = kSms,
    .power = {.name = "DigiPower", .caption = u"Вкл. монитор питания Digiplex", .key = "DigiPower",
              .designDefault = true},
    .zoneRestore = {.name = "ZoneRestore", .caption = u"Разреш. передачи Восст. зоны", .key = "ZoneRestore"},
};

// Two partitions in the eight places of the Digiplex block.
constexpr PanelFormProfile kSpecPanelForm{
    .layout = PanelLayout::Code,
    .zones = 8,
    .zonesShown = 8,
    .objects = {.count = 2, .group = u"Объекты панели Spectra 5500", .boxes = true, .boxNames = kPcb1,
                .numberNames = kPartitionNumbers},
    .code = {.partitionSlots = 8},
    .flagBits = kDigiplexFlags,
    .sms = kSms,
    .power = {.name = "DigiPower", .caption = u"Вкл. монитор питания панели", .key = "DigiPower",
              .designDefault = true},
    .zoneRestore = {.name = "ZoneRest", .caption = u"Разреш. передачи Восст. зоны", .key = "ZoneRest"},
};

constexpr PanelObjects kSpectra1738Objects{.count = 2, .group = u"Объекты панели Spectra 1738",
                                           .numberNames = kPartitionNumbers};
constexpr PanelBox kCommand1{.name = "CheckBox1", .caption = u"Ком1", .key = "Command1", .designDefault = true};
constexpr PanelBox kSpectraPower{.name = "CheckPwr", .caption = u"Вкл. монитор питания Spectra", .key = "CheckPwr"};
constexpr PanelBox kRecordZoneRestore{
    .name = "ZoneRestore", .caption = u"Разрешение передачи восстановления зоны", .key = "ZoneRestore"};

// 8 zones (5 shown), two partitions without boxes, ready-made records.
constexpr PanelFormProfile kRkPanelForm{
    .layout = PanelLayout::Record,
    .zones = 8,
    .zonesShown = 5,
    .objects = kSpectra1738Objects,
    .flagBits = {PF::IgnoreRepeat, PF::Doubler, PF::MinVody, PF::Never, PF::Never, PF::Never, PF::Never, PF::Never},
    .ignoreRepeatCaption = u"Блокировка повторных событий",
    .doubler = kDoubler,
    .power = kSpectraPower,
    .zoneRestore = kRecordZoneRestore,
    .command1 = kCommand1,
};

// As txrk with "SMS" and without the doubler; every distinct object sends
// autotests whatever "МинВоды" says.
constexpr PanelFormProfile kFmPanelForm{
    .layout = PanelLayout::Record,
    .zones = 8,
    .zonesShown = 5,
    .objects = kSpectra1738Objects,
    .flagBits = {PF::Sms, PF::IgnoreRepeat, PF::Never, PF::Never, PF::Never, PF::Never, PF::Never, PF::Never},
    .ignoreRepeatCaption = u"Блокировка повторных событий",
    .sms = kSms,
    .power = kSpectraPower,
    .zoneRestore = kRecordZoneRestore,
    .command1 = kCommand1,
    .minVodyLimitsAutotest = false,
};

}  // namespace tx
