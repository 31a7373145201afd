#pragma once
// The Tarsel control panel's parameters in its configuration area
// 0x2E80..0x2F73 of program memory: addresses and the encoding of every
// parameter, shared by the rows (display) and the rules (storage).
#include "Encodings.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace quellor::tarsel {

inline constexpr std::uint16_t kPartitions = 0x2E80;      // 2 bytes per partition 0..63
inline constexpr std::uint16_t kDevices = 0x2F00;         // + n: device n on channel 2
inline constexpr std::uint16_t kNetworkAddress = 0x2F20;  // 1..31, 255 standalone
inline constexpr std::uint16_t kSirenMode = 0x2F21;
inline constexpr std::uint16_t kSirenDuration = 0x2F22;  // minutes, 0 continuous
inline constexpr std::uint16_t kReactionSum = 0x2F23;    // siren duration + re-intrusion reaction
inline constexpr std::uint16_t kArmingBeep = 0x2F24;
inline constexpr std::uint16_t kBuzzer = 0x2F25;
inline constexpr std::uint16_t kLoopPurpose = 0x2F26;
inline constexpr std::uint16_t kDetectorType = 0x2F27;
inline constexpr std::uint16_t kPowerOffTime = 0x2F28;
inline constexpr std::uint16_t kReadiness = 0x2F29;  // + n-1
inline constexpr std::uint16_t kInitialState = 0x2F31;
inline constexpr std::uint16_t kRepeatedEvent = 0x2F32;
inline constexpr std::uint16_t kAttentionGroups = 0x2F39;  // + k, k = 1..4
inline constexpr std::uint16_t kSwitchDelay = 0x2F52;      // + e-1
inline constexpr std::uint16_t kSwitchDuration = 0x2F56;   // + e-1
inline constexpr std::uint16_t kPause = 0x2F5A;            // + e-1
inline constexpr std::uint16_t kArmingDelay = 0x2F5E;      // + 2(n-1)
inline constexpr std::uint16_t kEntryDelay = 0x2F5F;       // + 2(n-1)
inline constexpr std::uint16_t kDisarmReaction = 0x2F6E;
inline constexpr std::uint16_t kDisarmKind = 0x2F6F;
inline constexpr std::uint16_t kSpecialModes = 0x2F70;
inline constexpr std::uint16_t kNetworkMode = 0x2F71;  // bit 0 master, bit 1 networked
inline constexpr std::uint16_t kRoleCode = 0x2F72;     // 2 master or standalone, 3 slave

inline constexpr int kLoops = 8;
inline constexpr int kOutputs = 4;
inline constexpr int kPartitionCount = 64;
inline constexpr int kChannelDevices = 11;
inline constexpr int kAttentionGroupCount = 4;
// Output К4 works for "Русский ПЦН" (bit 3 of the special modes).
inline constexpr int kSpecialModeOutput = 4;
inline constexpr std::uint8_t kRoleMaster = 2;
inline constexpr std::uint8_t kRoleSlave = 3;

// Texts that rules compare with.
QString standaloneText();    // "Автономный"
QString networkedText();     // "В составе сети \"Тавила\""
QString masterText();        // "Ведущий в сегменте"
QString securityLoopText();  // "Охранный"
QString activeText();        // "Активен"
QString switchOffText();     // "Выключить"

BitChoice loopPurpose(int n);
BitChoice detectorType(int n);
NumberChoice powerOffTime();
NumberChoice readiness(int n);
IndexedChoice armingDelay(int n);
IndexedChoice entryDelay(int n);
BitChoice initialState(int n);
BitCheck repeatedEvent(int n);
BitCheck disarmReaction(int n);
BitChoice disarmKind(int n);
BitCheck specialMode(int n);
IndexedChoice switchDelay(int e);
IndexedChoice switchDuration(int e);
IndexedChoice pause(int e);
// Loop g (1..8) of partition s (0..63): h = 0 own loops, h = 1 additional loops.
BitCheck partitionLoop(int s, int h, int g);
NumberWithSpecial networkAddress();
BitChoice operatingMode();
BitChoice segmentRole();
PresenceCheck channelDevice(int n);
// "Непрерывно" (stored as 0), then "1" to "last" minutes.
NumberWithSpecial sirenDuration(int last);
BitChoice buzzer();
BitChoice sirenMode();
BitChoice armingBeep();
// Loop g of attention group k of output К1.
BitCheck attentionGroupLoop(int k, int g);
// The re-intrusion reaction time, 1 to 30 minutes, stored as its sum with
// the siren duration.
SumChoice reactionTime();

// The event mask byte of output c (1..4) for an event kind ("vn", "p", "tr",
// "neis", "pogd", "trevd", "oxr", "prz", "neisd", "sos"); nothing when the
// output has no group of that kind.
std::optional<std::uint16_t> eventMaskAddress(int output, std::string_view kind);

}  // namespace quellor::tarsel
