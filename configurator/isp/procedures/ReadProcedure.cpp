#include "ReadProcedure.h"

#include "AtmelChips.h"
#include "ChipSession.h"
#include "FamilyRecipes.h"
#include "ProgrammingResults.h"
#include "ReadTexts.h"

#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

namespace quellor::isp {
namespace {

template <class Chip>
concept PagedFlash = requires(Chip chip) { chip.WriteProgramPage(std::uint16_t{}); };

constexpr std::uint8_t kEnableEcho = 0x53;

struct Reading {
  const FamilyRecipe& recipe;
  ProgressDisplay& display;
  std::uint16_t port;
  MemoryImage& image;

  void stepAt(std::uint32_t address) const {
    if ((address & recipe.stepMask) == recipe.stepMask) display.step();
  }
};

std::uint32_t stepsIn(std::size_t count, std::uint16_t mask) {
  std::uint32_t steps = 0;
  for (std::uint32_t a = 0; a < count; ++a)
    if ((a & mask) == mask) ++steps;
  return steps;
}

void claim(TAtmelChip& chip, std::uint16_t port) {
  // A failed claim has shown its own message; the enable that follows then
  // fails and ends the read. A USB cable has nothing to claim.
  const std::int32_t claimed = chip.ClaimLine(port);
  if (claimed != 0) qInfo("port claim returned %d; the read goes on", claimed);
}

// Reads `target.size()` bytes with one read instruction, in runs of the
// transport's batch size (one by one on the parallel port, many per round
// trip on a USB cable that carries them). Instruction i reads the byte that
// goes to target[i ^ swap] (swap 1: the classic AVR reads the high byte of a
// word first); the display steps after each byte whose step address
// (i / perStep) is one the family steps at.
void readMemory(TAtmelChip& chip, Operation operation, Operands (*operandsAt)(std::size_t), std::size_t swap,
                std::size_t perStep, std::vector<std::uint8_t>& target, const Reading& run) {
  const std::size_t count = target.size();
  std::vector<Operands> operands;
  for (std::size_t first = 0; first < count;) {
    const std::size_t n = std::min(std::max<std::size_t>(chip.batchLimit(), 1), count - first);
    operands.clear();
    for (std::size_t i = first; i < first + n; ++i) operands.push_back(operandsAt(i));
    const std::vector<std::uint8_t> bytes = chip.readRun(operation, operands);
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = first + k;
      target[i ^ swap] = bytes[k];
      if ((i + 1) % perStep == 0) run.stepAt(static_cast<std::uint32_t>(i / perStep));
    }
    first += n;
  }
}

Operands byteAt(std::size_t index) { return {static_cast<std::uint16_t>(index), 0, 0}; }
// Paged AVRs: low byte (H = 0), then high byte of each word.
Operands lowThenHigh(std::size_t index) {
  return {static_cast<std::uint16_t>(index / 2), 0, static_cast<std::uint8_t>(index % 2)};
}
// Classic AVR words: high byte (H = 1) first.
Operands highThenLow(std::size_t index) {
  return {static_cast<std::uint16_t>(index / 2), 0, static_cast<std::uint8_t>(1 - index % 2)};
}

template <class Chip>
std::int32_t avrRead(Chip& chip, const Reading& run) {
  claim(chip, run.port);
  if (chip.ProgrammingEnable() != kEnableEcho) return kNoProgrammingMode;
  for (std::uint8_t i = 0; i < 3; ++i) {
    if (run.recipe.signature[i] < 0) continue;
    if (chip.ReadSignature(i) != run.recipe.signature[i]) return kWrongChip;
  }
  readMemory(chip, Operation::ReadEeprom, byteAt, 0, 1, run.image.eep, run);
  if constexpr (PagedFlash<Chip>) {
    readMemory(chip, Operation::ReadProgramMemory, lowThenHigh, 0, 2, run.image.rom, run);
  } else {
    readMemory(chip, Operation::ReadProgramMemory, highThenLow, 1, 2, run.image.rom, run);
  }
  return kReadComplete;
}

std::int32_t tarselRead(TAT89S53& chip, const Reading& run) {
  // The enable gives no usable echo and the only test of programming mode
  // writes into the chip: the code memory is read as it answers.
  claim(chip, run.port);
  chip.ProgrammingEnable();
  readMemory(chip, Operation::ReadCode, byteAt, 0, 1, run.image.rom, run);
  return kReadComplete;
}

template <class Chip, class Steps>
std::int32_t withChip(const IspEnvironment& environment, Family family, const Reading& run, Steps steps) {
  auto chip = std::make_unique<Chip>(environment);
  run.display.setPumpOnStep(run.recipe.pumpOnStep);
  run.display.begin(readProgressMaximum(family));
  if (environment.label) environment.label->setText(text::kReading);
  return runThenEndProgramming(std::move(chip), run.display, [&](Chip& c) { return steps(c, run); });
}

}  // namespace

int readProgressMaximum(Family family) {
  const FamilyInfo& info = familyInfo(family);
  const FamilyRecipe& recipe = familyRecipe(family);
  if (recipe.chip == ChipClass::AT89S53) return static_cast<int>(stepsIn(info.romSize, recipe.stepMask));
  return static_cast<int>(stepsIn(info.eepSize, recipe.stepMask) + stepsIn(info.romSize / 2, recipe.stepMask));
}

ReadOutcome runReadProcedure(const IspEnvironment& environment, ProgressDisplay& display, Family family,
                             std::uint16_t port) {
  const FamilyInfo& info = familyInfo(family);
  const FamilyRecipe& recipe = familyRecipe(family);
  ReadOutcome outcome{0, MemoryImage(info.romSize, info.eepSize), recipe.chip != ChipClass::AT89S53};
  const Reading run{recipe, display, port, outcome.image};
  switch (recipe.chip) {
    case ChipClass::AT89S53: outcome.code = withChip<TAT89S53>(environment, family, run, tarselRead); break;
    case ChipClass::AT90S23_44:
      outcome.code = withChip<TAT90LS4433>(environment, family, run, avrRead<TAT90LS4433>);
      break;
    case ChipClass::ATMEGA8: outcome.code = withChip<TATMEGA8>(environment, family, run, avrRead<TATMEGA8>); break;
    case ChipClass::ATMEGA161:
      outcome.code = withChip<TATMEGA161>(environment, family, run, avrRead<TATMEGA161>);
      break;
    case ChipClass::ATTINY26:
      outcome.code = withChip<TATTINY26>(environment, family, run, avrRead<TATTINY26>);
      break;
  }
  return outcome;
}

}  // namespace quellor::isp
