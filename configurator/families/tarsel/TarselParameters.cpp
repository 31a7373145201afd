/*
 * Defines the encoding of each Tarsel panel parameter. Each function takes a 1-based loop, output
 * or partition index and returns an encoding at a header address plus an offset. The choice lists
 * are function-local statics, built on first use and shared by every later call. eventMaskAddress
 * finds an event mask byte by a linear search of the table.
 */
#include "TarselParameters.h"

#include "ItemLists.h"

#include <array>

namespace quellor::tarsel {
namespace {

using Store = BitChoice::Store;

// The sum is narrowed to 16 bits and wraps modulo 65536. For example, at(kReadiness, 7) is 0x2F30,
// the byte for loop 8.
std::uint16_t at(std::uint16_t base, int offset) { return static_cast<std::uint16_t>(base + offset); }

// Both literals are read as UTF-8, so the Cyrillic texts survive the conversion.
QStringList pair(const char* first, const char* second) {
  return {QString::fromUtf8(first), QString::fromUtf8(second)};
}

// The two-item lists, made once.
const QStringList& loopPurposeItems() {
  static const QStringList items = pair("Охранный", "Пожарный");
  return items;
}
const QStringList& detectorTypeItems() {
  static const QStringList items = pair("Пассивный", "Активный");
  return items;
}
// Output К1 lists the active state first; bit 0 set means К1 passive.
const QStringList& initialStateItems(int n) {
  // Both lists hold the same two texts in opposite order, so for К1 a given text sits at the other
  // index and stands for the opposite bit value.
  static const QStringList first = pair("Активен", "Пассивен");
  static const QStringList others = pair("Пассивен", "Активен");
  return n == 1 ? first : others;
}
const QStringList& disarmKindItems() {
  static const QStringList items = pair("Выключить", "Включить");
  return items;
}
const QStringList& operatingModeItems() {
  static const QStringList items = pair("Автономный", "В составе сети \"Тавила\"");
  return items;
}
const QStringList& segmentRoleItems() {
  static const QStringList items = pair("Ведомый в сегменте", "Ведущий в сегменте");
  return items;
}
const QStringList& buzzerItems() {
  static const QStringList items = pair("Запретить", "Разрешить");
  return items;
}
const QStringList& sirenModeItems() {
  static const QStringList items =
      pair("Звучит заданное время один раз до сброса", "Включается с учетом времени реакции на повторное вторжение");
  return items;
}
const QStringList& armingBeepItems() {
  static const QStringList items = pair("Нет звучания сирены", "Короткий писк сирены");
  return items;
}

const QStringList& noDelayItems() {
  static const QStringList& items = leadThenNumbers(QStringLiteral("Нет задержки"), 255);
  return items;
}

// One row of the event mask table: the output number 1..4, the kind code and the byte that holds
// that group.
struct EventMask {
  int output;
  const char* kind;
  std::uint16_t address;
};

// Which byte holds which event group of which output.
constexpr std::array<EventMask, 27> kEventMasks = {{
    {1, "vn", 0x2F33},    {1, "p", 0x2F34},     {1, "tr", 0x2F35},   {1, "neis", 0x2F36},  {1, "prz", 0x2F37},
    {1, "pogd", 0x2F38},  {1, "trevd", 0x2F39}, {2, "vn", 0x2F3E},   {2, "p", 0x2F3F},     {2, "tr", 0x2F40},
    {2, "neis", 0x2F41},  {2, "trevd", 0x2F42}, {2, "pogd", 0x2F43}, {2, "oxr", 0x2F44},   {3, "vn", 0x2F45},
    {3, "p", 0x2F46},     {3, "tr", 0x2F47},    {3, "neis", 0x2F48}, {3, "neisd", 0x2F49}, {3, "trevd", 0x2F4A},
    {3, "prz", 0x2F4B},   {4, "vn", 0x2F4C},    {4, "p", 0x2F4D},    {4, "tr", 0x2F4E},    {4, "neis", 0x2F4F},
    {4, "neisd", 0x2F50}, {4, "sos", 0x2F51},
}};

}  // namespace

// Rules compare row values with these texts, so each must match the list item exactly. For
// example, standaloneText is both the first operating mode item and the lead item of the network
// address list.
QString standaloneText() { return QStringLiteral("Автономный"); }
QString networkedText() { return QStringLiteral("В составе сети \"Тавила\""); }
QString masterText() { return QStringLiteral("Ведущий в сегменте"); }
QString securityLoopText() { return QStringLiteral("Охранный"); }
QString activeText() { return QStringLiteral("Активен"); }
QString switchOffText() { return QStringLiteral("Выключить"); }

// Loop n is bit n - 1 of a single byte, so loop 8 is bit 7.
BitChoice loopPurpose(int n) { return {kLoopPurpose, n - 1, loopPurposeItems(), Store::FirstClears}; }
BitChoice detectorType(int n) { return {kDetectorType, n - 1, detectorTypeItems(), Store::FirstClears}; }
NumberChoice powerOffTime() { return {kPowerOffTime, 1, 30, true}; }
NumberChoice readiness(int n) { return {at(kReadiness, n - 1), 1, 60, true}; }
// The arming and entry delays interleave in pairs: loop 1 uses 0x2F5E and 0x2F5F, and loop 8 uses
// 0x2F6C and 0x2F6D, just below kDisarmReaction.
IndexedChoice armingDelay(int n) { return {at(kArmingDelay, 2 * (n - 1)), noDelayItems()}; }
IndexedChoice entryDelay(int n) { return {at(kEntryDelay, 2 * (n - 1)), noDelayItems()}; }
BitChoice initialState(int n) { return {kInitialState, n - 1, initialStateItems(n), Store::FirstClears}; }
BitCheck repeatedEvent(int n) { return {kRepeatedEvent, n - 1}; }
// The fire-suppression map drops the disarm-reaction rows and keeps its automation flags in this
// same byte, 0x2F6E.
BitCheck disarmReaction(int n) { return {kDisarmReaction, n - 1}; }
BitChoice disarmKind(int n) { return {kDisarmKind, n - 1, disarmKindItems(), Store::SecondSets}; }
BitCheck specialMode(int n) { return {kSpecialModes, n - 1}; }
// There is one byte per output, so outputs 1..4 use 0x2F52..0x2F55, right below the switch
// durations at 0x2F56.
IndexedChoice switchDelay(int e) { return {at(kSwitchDelay, e - 1), noDelayItems()}; }

IndexedChoice switchDuration(int e) {
  static const QStringList& items = leadThenNumbers(QStringLiteral("Без выключения, выключение по сбросу"), 255);
  return {at(kSwitchDuration, e - 1), items};
}

IndexedChoice pause(int e) {
  static const QStringList& items = leadThenNumbers(QStringLiteral("Нет импульсного периодического включения"), 255);
  return {at(kPause, e - 1), items};
}

// The byte is 0x2E80 + 2s + h and the bit is g - 1. For example, s = 63 and h = 1 give 0x2EFF, the
// last byte before kDevices.
BitCheck partitionLoop(int s, int h, int g) { return {at(kPartitions, 2 * s + h), g - 1}; }

// The lead item "Автономный" is stored as 255, and it is followed by the addresses 1 to 31.
NumberWithSpecial networkAddress() {
  static const QStringList& items = leadThenNumbers(standaloneText(), 31);
  return {kNetworkAddress, items, 255};
}

// Both share byte 0x2F71: the operating mode is bit 1 and the segment role is bit 0.
BitChoice operatingMode() { return {kNetworkMode, 1, operatingModeItems()}; }
BitChoice segmentRole() { return {kNetworkMode, 0, segmentRoleItems()}; }
// The offset is n rather than n - 1, and the stored value is n itself. Device 1 is therefore at
// 0x2F01 and device 11 at 0x2F0B, and no row uses 0x2F00.
PresenceCheck channelDevice(int n) { return {at(kDevices, n), static_cast<std::uint8_t>(n)}; }

NumberWithSpecial sirenDuration(int last) {
  return {kSirenDuration, leadThenNumbers(QStringLiteral("Непрерывно"), last), 0};
}

BitChoice buzzer() { return {kBuzzer, 0, buzzerItems(), Store::FirstClears, true}; }
BitChoice sirenMode() { return {kSirenMode, 0, sirenModeItems(), Store::SecondSets, true}; }
BitChoice armingBeep() { return {kArmingBeep, 0, armingBeepItems(), Store::SecondSets, true}; }
// k runs from 1 to 4 and is added without subtracting 1, so the groups take 0x2F3A..0x2F3D.
BitCheck attentionGroupLoop(int k, int g) { return {at(kAttentionGroups, k), g - 1}; }

SumChoice reactionTime() { return {kReactionSum, kSirenDuration, 1, 30}; }

// The first row whose output and kind both match wins. An unknown output or kind yields nullopt,
// so callers must check the result before dereferencing it.
std::optional<std::uint16_t> eventMaskAddress(int output, std::string_view kind) {
  for (const EventMask& mask : kEventMasks)
    if (mask.output == output && kind == mask.kind) return mask.address;
  return std::nullopt;
}

}  // namespace quellor::tarsel
