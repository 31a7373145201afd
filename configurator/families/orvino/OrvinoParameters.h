#pragma once
// The Orvino panels' parameters: low bytes of program words in the ROM image
// (even byte addresses), the encoding of each, and the families numbered by
// output and loop. The three Orvino maps take what they show from here, so
// an address or an encoding is written once for rows and rules alike.
#include "MapParameters.h"
#include "MapRules.h"
#include "OrvinoEncodings.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace quellor {
class ParameterRow;
class RowBuilder;
}  // namespace quellor

namespace quellor::orvino {

inline constexpr int kLoops = 2;
inline constexpr int kOutputs = 4;

inline constexpr std::uint16_t kDeviceAddress = 0x30;  // AND 0x1F: 1..31
inline constexpr std::uint16_t kLoopTypes = 0x56;      // both loops' type patterns, interleaved
inline constexpr std::uint16_t kOutput1Purpose = 0x78;  // bit 0: external siren
// Bit 0: output 2 drives the lock; bit 1: the lock opens on fire.
inline constexpr std::uint16_t kOutput2Purpose = 0x76;
inline constexpr std::uint16_t kNotification = 0x98;  // bit 0 outputs 1 (3, 4), bit 2 outputs 1, 2

// The detector timing words that the Apollo detectors need other values in.
inline constexpr std::array<std::uint16_t, 4> kDetectorTiming = {0x32, 0x34, 0x36, 0x38};
inline constexpr std::array<std::uint8_t, 4> kApolloTiming = {0xF0, 0x56, 0x2A, 0x0C};

// One item of a loop-type list and the pattern it stands for.
struct LoopTypeItem {
  const char* text;
  std::uint8_t pattern;
};

// A family numbered by output n and loop m: rows prefix n "_sl" m, each
// output's rows under a category prefix n captioned "Выход №"n. The rule
// takes the output numbers first..last and the loops 1..loops; other
// numbers name no parameter and write nothing.
struct OutputLoops {
  QString prefix;
  int first = 1;
  int last = kOutputs;
  int loops = kLoops;
  std::function<Encoding(int n, int m)> encoding;

  QString name(int n, int m) const;
};

std::function<QString(int)> loopCaption();    // "Шлейф №"n
std::function<QString(int)> outputCaption();  // "Выход №"n

Param deviceAddress();
// The loop-type rows 1..loops of a list; a text that is no item stores otherPattern.
Numbered loopType(const std::vector<LoopTypeItem>& list, std::uint8_t otherPattern, int loops = kLoops);
Numbered fireRequery(int loops = kLoops);  // "Replay_sl"
Numbered tamperSensor();                   // "Tamper_sensor"
Numbered entryDelay();                     // "Zadvh_sl"
Numbered armingDelay();                    // "Zadpos_sl"
Numbered readiness(int loops = kLoops);    // "TimeReadyFire_sl"
Param resetTime();                         // "TimeResetFire"

Numbered initialState();                          // "Nachsost"
Numbered switchDelay();                           // "Zadvkl"
Numbered switchDuration(const QString& special);  // "Dlitvkl"
Numbered pause();                                 // "Dlpause"
Numbered tamperActivation(int first = 1);         // "Acttamper", bit 7 of the alarm bytes
OutputLoops alarmActivation();                    // "Acttrv", bit m-1
OutputLoops faultActivation(int first = 1);       // "Actneis", bit m-1
OutputLoops fireActivation();                     // "Actposh", bit m+1
OutputLoops armedActivation();                    // "Actohr", bit m+5

// The category and, under it, the rows of the family whose
// numbers are listed (all of first..last when none are).
ParameterRow* familySection(RowBuilder& b, ParameterRow* parent, const Category& category, const Numbered& family,
                            const std::vector<int>& numbers = {});
// The category, then per listed output its category and the rows of loops 1..loops.
void outputLoopSection(RowBuilder& b, ParameterRow* parent, const Category& category, const OutputLoops& family,
                       const std::vector<int>& outputs, int loops = kLoops);
// The category "Type_sl" and the loop-type rows, with their longer drop-down list.
ParameterRow* loopTypeSection(RowBuilder& b, ParameterRow* parent, const Numbered& family);
// A row that offers one fixed text and stores nothing (a purpose the model fixes).
ParameterRow* fixedRow(RowBuilder& b, ParameterRow* parent, const QString& name, const QString& caption,
                       const QString& text);

// "^(prefix){1}(\d{1})(_sl){1}(\d{1})$".
Rule outputLoopRule(const OutputLoops& family);

}  // namespace quellor::orvino
