/*
 * Implements the shared test helpers. These look up a program's zone form and its defaults, and
 * build the Rig that wires the simulated box, port, virtual clock and recording services into one
 * ProgrammerLink. They also provide a port that releases scripted bytes at virtual times, plus a
 * valid key text and a patterned image.
 */
#include "TestSupport.h"

#include "WriteCommand.h"
#include "KeyCode.h"
#include "SilentAbort.h"
#include "ZoneFormProfile.h"

namespace txtest {

const tx::ZoneFormProfile& zoneForm(const char* programId) { return *tx::findTxProgram(programId)->zoneForm(); }

tx::ZoneParameters zoneDefaults(const char* programId) { return tx::zoneFormDefaults(zoneForm(programId)); }

Rig::Rig(const char* programId, tx::sim::SimulatorOptions options)
    : Rig(programId, tx::findTxProgram(programId)->writeMode, options) {}

// Members are built in declaration order and link comes last, so every reference handed to it
// already exists.
Rig::Rig(const char* programId, tx::WriteMode mode, tx::sim::SimulatorOptions options)
    : program(*tx::findTxProgram(programId)),
      box(mode, options),
      port(box, clock),
      link(port, clock, prompt, feedback,
           [this] {
             // onPump is read at each pump, so a test may set it after the Rig is built.
             ++pumps;
             if (onPump) onPump();
           },
           [&] {
             // The table's link settings are used, but the mode passed in replaces the table's, so
             // a test can force a write mode.
             tx::LinkConfig c = tx::linkConfigFor(program);
             c.mode = mode;
             return c;
           }()) {}

std::optional<tx::WriteOutcome> Rig::write(const tx::TxImage& image) {
  tx::WriteServices s = services();
  // Only SilentAbort turns into nullopt; any other exception still reaches the test.
  try {
    return tx::writeToChip(s, image);
  } catch (const tx::SilentAbort&) {
    return std::nullopt;
  }
}

std::vector<std::pair<int, int>> Rig::commands() const {
  std::vector<std::pair<int, int>> list;
  for (const tx::sim::LogEntry& e : box.log())
    if (e.kind == tx::sim::LogEntry::Command) list.emplace_back(e.code, e.data);
  return list;
}

std::optional<std::uint8_t> ScriptedPort::readByte() {
  const double now = clock_.seconds();
  // The first listed arrival that is due wins, with 1e-12 of slack for rounding, and it is erased
  // so it is delivered once.
  for (auto it = arrivals_.begin(); it != arrivals_.end(); ++it) {
    if (it->first <= now + 1e-12) {
      const std::uint8_t b = it->second;
      arrivals_.erase(it);
      return b;
    }
  }
  double next = -1;
  for (const auto& a : arrivals_)
    if (next < 0 || a.first < next) next = a.first;
  // A byte due within 0.1 s is waited for exactly and then delivered: at 1.0 with an arrival at
  // 1.03, it sleeps 0.03. An arrival at 1.5 costs a full 0.1 s sleep and returns nothing.
  if (next >= 0 && next - now <= 0.1) {
    clock_.sleep(next - now);
    return readByte();
  }
  clock_.sleep(0.1);
  return std::nullopt;
}

QString keyText(const std::array<std::uint8_t, 6>& serial) { return tx::keyTextOfRom(tx::sim::keyRom(0x01, serial)); }

tx::TxImage patternImage() {
  tx::TxImage image;
  // Byte i is the low 8 bits of (i*37+11) XOR (i>>8); i=0 gives 11, i=1 gives 48, i=256 gives 10.
  for (int i = 0; i < tx::TxImage::kSize; ++i) image.append(static_cast<std::uint8_t>((i * 37 + 11) ^ (i >> 8)));
  image.finish();
  return image;
}

}  // namespace txtest
