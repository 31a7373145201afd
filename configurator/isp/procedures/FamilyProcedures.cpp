#include "FamilyProcedures.h"

#include "AtmelChips.h"
#include "ChipSession.h"
#include "FamilyRecipes.h"
#include "ProgrammingResults.h"

#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <memory>
#include <stdexcept>
#include <utility>

namespace quellor::isp {
namespace {

template <class Chip>
concept PagedFlash = requires(Chip chip) { chip.WriteProgramPage(std::uint16_t{}); };

template <class Chip>
concept FuseLowAndHigh = requires(Chip chip) { chip.WriteFuseHigh(std::uint8_t{}); };

constexpr std::uint8_t kEnableEcho = 0x53;

struct Run {
  const FamilyRecipe& recipe;
  const MemoryImage& image;
  ProgressDisplay& display;
  std::uint16_t port;
  std::size_t romBytes;  // of image.rom, written and verified
  std::size_t eepBytes;  // of image.eep
  SignatureRead* signature;

  bool stepsAt(std::uint32_t address) const { return (address & recipe.stepMask) == recipe.stepMask; }
  std::uint16_t word(std::uint32_t w) const {
    return static_cast<std::uint16_t>(image.rom[2 * w] | (image.rom[2 * w + 1] << 8));
  }
  std::uint32_t words() const { return static_cast<std::uint32_t>(romBytes / 2); }
};

// The bytes of a read-back, fetched as the comparison asks for them: one
// instruction at a time over a cable that sends one per transfer (so a
// difference stops the reading where it is found), in runs of the cable's
// batch size over one that carries many in a round trip.
class ReadBack {
 public:
  using OperandsAt = Operands (*)(std::size_t index);
  ReadBack(TAtmelChip& chip, Operation operation, std::size_t count, OperandsAt operandsAt)
      : chip_(chip), operation_(operation), count_(count), operandsAt_(operandsAt) {}

  // Byte `index` of the read-back; indexes only increase.
  std::uint8_t at(std::size_t index) {
    if (index < first_ || index >= first_ + fetched_.size()) fetch(index);
    return fetched_[index - first_];
  }

 private:
  void fetch(std::size_t index) {
    const std::size_t n = std::min(std::max<std::size_t>(chip_.batchLimit(), 1), count_ - index);
    std::vector<Operands> operands;
    operands.reserve(n);
    for (std::size_t i = index; i < index + n; ++i) operands.push_back(operandsAt_(i));
    fetched_ = chip_.readRun(operation_, operands);
    first_ = index;
  }

  TAtmelChip& chip_;
  Operation operation_;
  std::size_t count_;
  OperandsAt operandsAt_;
  std::size_t first_ = 0;
  std::vector<std::uint8_t> fetched_;
};

Operands byteAt(std::size_t index) { return {static_cast<std::uint16_t>(index), 0, 0}; }
// Paged AVRs: low byte (H = 0), then high byte of each word.
Operands lowThenHigh(std::size_t index) {
  return {static_cast<std::uint16_t>(index / 2), 0, static_cast<std::uint8_t>(index % 2)};
}
// Classic AVR words: high byte (H = 1) first.
Operands highThenLow(std::size_t index) {
  return {static_cast<std::uint16_t>(index / 2), 0, static_cast<std::uint8_t>(1 - index % 2)};
}

// Writes a whole memory with the cable's block requests when it has them
// (false: nothing sent). The display steps as the single instructions would
// step it: for each unit of `unitBytes` (a byte, a word) that `stepsAt`,
// once the cable reports it written.
template <class StepsAt>
bool writeInBlocks(TAtmelChip& chip, BlockMemory memory, std::span<const std::uint8_t> bytes, std::size_t unitBytes,
                   const Run& run, StepsAt stepsAt) {
  std::uint32_t unit = 0;
  return chip.writeBlock(memory, bytes, [&](std::size_t written) {
    for (; (unit + 1) * unitBytes <= written; ++unit)
      if (stepsAt(unit)) run.display.step();
  });
}

void claim(TAtmelChip& chip, std::uint16_t port) {
  // A failed claim has shown its own message; the enable that follows then
  // fails and ends the run.
  const std::int32_t claimed = chip.ClaimLine(port);
  if (claimed != 0) qInfo("port claim returned %d; the run goes on", claimed);
}

template <class Chip>
bool reenter(Chip& chip) {
  chip.EndProgramming();
  return chip.ProgrammingEnable() == kEnableEcho;
}

template <class Chip>
bool eraseAndReenter(Chip& chip) {
  chip.ChipErase();
  return reenter(chip);
}

template <class Chip>
std::int32_t avrSteps(Chip& chip, const Run& run) {
  const FamilyRecipe& recipe = run.recipe;
  claim(chip, run.port);
  if (chip.ProgrammingEnable() != kEnableEcho) return kNoProgrammingMode;

  for (std::uint8_t i = 0; i < 3; ++i) {
    if (recipe.signature[i] < 0) continue;
    const std::uint8_t read = chip.ReadSignature(i);
    if (run.signature) (*run.signature)[i] = read;
    if (read != recipe.signature[i]) {
      run.display.reset();
      return kWrongChip;
    }
  }

  switch (recipe.erase) {
    case EraseRule::EraseAndReenter:
      if (!eraseAndReenter(chip)) return kNoProgrammingMode;
      break;
    case EraseRule::ReenterThenEraseTwice:
      if (!reenter(chip)) return kNoProgrammingMode;
      for (int i = 0; i < 2; ++i)
        if (!eraseAndReenter(chip)) return kNoProgrammingMode;
      break;
    case EraseRule::EraseOnly:
      chip.ChipErase();
      break;
    case EraseRule::WriteTest:
      throw std::logic_error("write test erase rule on an AVR family");
  }

  const std::vector<std::uint8_t>& eep = run.image.eep;
  const std::span<const std::uint8_t> eepWindow(eep.data(), run.eepBytes);
  if (!writeInBlocks(chip, BlockMemory::Eeprom, eepWindow, 1, run, [&](std::uint32_t a) { return run.stepsAt(a); })) {
    for (std::uint32_t a = 0; a < run.eepBytes; ++a) {
      chip.WriteEeprom(static_cast<std::uint16_t>(a), eep[a]);
      if (run.stepsAt(a)) run.display.step();
    }
  }

  // The display steps where the single instructions write a page (paged
  // chips) or after every word.
  const auto flashStepsAt = [&](std::uint32_t w) {
    return !PagedFlash<Chip> || (w & recipe.pageMask) == recipe.pageMask;
  };
  const std::span<const std::uint8_t> romWindow(run.image.rom.data(), run.romBytes);
  if (!writeInBlocks(chip, BlockMemory::Flash, romWindow, 2, run, flashStepsAt)) {
    for (std::uint32_t w = 0; w < run.words(); ++w) {
      const auto address = static_cast<std::uint16_t>(w);
      if constexpr (PagedFlash<Chip>) {
        chip.LoadProgramPage(0, address, run.image.rom[2 * w]);
        chip.LoadProgramPage(1, address, run.image.rom[2 * w + 1]);
        if ((w & recipe.pageMask) == recipe.pageMask) {
          chip.WriteProgramPage(address);
          run.display.step();
        }
      } else {
        chip.WriteProgramWord(address, run.word(w));
        run.display.step();
      }
    }
  }

  run.display.verifying();
  ReadBack eepBack(chip, Operation::ReadEeprom, run.eepBytes, byteAt);
  for (std::uint32_t a = 0; a < run.eepBytes; ++a) {
    if (eepBack.at(a) != eep[a]) {
      chip.ChipErase();
      return kReadBackDiffers;
    }
    if (run.stepsAt(a)) run.display.step();
  }
  ReadBack romBack(chip, Operation::ReadProgramMemory, 2 * std::size_t{run.words()},
                   PagedFlash<Chip> ? lowThenHigh : highThenLow);
  for (std::uint32_t w = 0; w < run.words(); ++w) {
    bool same = false;
    if constexpr (PagedFlash<Chip>) {
      same = romBack.at(2 * w) == run.image.rom[2 * w] && romBack.at(2 * w + 1) == run.image.rom[2 * w + 1];
    } else {
      const std::uint8_t high = romBack.at(2 * w);
      const std::uint8_t low = romBack.at(2 * w + 1);
      same = static_cast<std::uint16_t>(high * 256 + low) == run.word(w);
    }
    if (!same) {
      chip.ChipErase();
      return kReadBackDiffers;
    }
    if (run.stepsAt(w)) run.display.step();
  }

  if constexpr (FuseLowAndHigh<Chip>) {
    chip.FuseLow = recipe.fuseLow;
    chip.FuseHigh = recipe.fuseHigh.value_or(0xFF);
    chip.WriteFuseLow(chip.FuseLow);
    chip.WriteFuseHigh(chip.FuseHigh);
    const std::uint8_t low = chip.ReadFuseLow();
    const std::uint8_t high = chip.ReadFuseHigh();
    if (low != chip.FuseLow || high != chip.FuseHigh) {
      chip.ChipErase();
      return kReadBackDiffers;
    }
  } else {
    chip.FuseByte = recipe.fuseLow;  // written, not read back
    chip.WriteFuse(chip.FuseByte);
  }
  return recipe.successCode;
}

std::int32_t tarselSteps(TAT89S53& chip, const Run& run) {
  constexpr std::uint8_t kTestByte = 0xA5;
  claim(chip, run.port);
  chip.ProgrammingEnable();  // the AT89S53 gives no usable echo: the write test below decides
  chip.ChipErase();
  chip.EndProgramming();
  chip.ProgrammingEnable();

  chip.WriteCode(0, kTestByte);
  chip.Delay(5'000);
  const std::uint8_t test = chip.ReadCode(0);
  chip.ChipErase();
  if (test != kTestByte) {
    run.display.reset();
    return kNoProgrammingMode;
  }
  chip.EndProgramming();
  chip.ProgrammingEnable();

  const std::vector<std::uint8_t>& rom = run.image.rom;
  for (std::uint32_t a = 0; a < run.romBytes; ++a) {
    chip.WriteCode(static_cast<std::uint16_t>(a), rom[a]);
    run.display.step();
  }
  run.display.verifying(run.recipe.progressMaximum, static_cast<int>(rom.size()) - 1);
  ReadBack romBack(chip, Operation::ReadCode, run.romBytes, byteAt);
  for (std::uint32_t a = 0; a < run.romBytes; ++a) {
    if (romBack.at(a) != rom[a]) {
      chip.ChipErase();
      return kReadBackDiffers;
    }
    run.display.step();
  }
  return run.recipe.successCode;
}

// The common frame: chip object, display, steps, and the final block.
template <class Chip, class Steps>
std::int32_t withChip(const IspEnvironment& environment, const Run& run, Steps steps) {
  auto chip = std::make_unique<Chip>(environment);
  run.display.setPumpOnStep(run.recipe.pumpOnStep);
  run.display.begin(run.recipe.progressMaximum);
  return runThenEndProgramming(std::move(chip), run.display, [&](Chip& c) { return steps(c, run); });
}

}  // namespace

std::int32_t runFamilyProcedure(const IspEnvironment& environment, ProgressDisplay& display, Family family,
                                const MemoryImage& image, std::uint16_t port, MemoryWindow window,
                                SignatureRead* signature) {
  if (signature) signature->fill(-1);
  const FamilyInfo& info = familyInfo(family);
  if (image.rom.size() != info.romSize || image.eep.size() != info.eepSize)
    throw std::invalid_argument("memory image does not have the family's sizes");

  const FamilyRecipe& recipe = familyRecipe(family);
  const std::size_t romBytes = std::min(window.romBytes, image.rom.size());
  const std::size_t eepBytes = std::min(window.eepBytes, image.eep.size());
  // A page is the block of words up to the next power of two above the page
  // mask (Lumeda's 0x2F writes its 64-word pages in two goes).
  const std::size_t pageBytes =
      recipe.chip == ChipClass::AT89S53 ? 1 : 2 * std::bit_ceil(std::size_t{recipe.pageMask} + 1);
  if (romBytes % pageBytes != 0 && romBytes != image.rom.size())
    throw std::invalid_argument("a shortened run must end on a flash page");
  const Run run{recipe, image, display, port, romBytes, eepBytes, signature};
  switch (recipe.chip) {
    case ChipClass::AT89S53: return withChip<TAT89S53>(environment, run, tarselSteps);
    case ChipClass::AT90S23_44: return withChip<TAT90LS4433>(environment, run, avrSteps<TAT90LS4433>);
    case ChipClass::ATMEGA8: return withChip<TATMEGA8>(environment, run, avrSteps<TATMEGA8>);
    case ChipClass::ATMEGA161: return withChip<TATMEGA161>(environment, run, avrSteps<TATMEGA161>);
    case ChipClass::ATTINY26: return withChip<TATTINY26>(environment, run, avrSteps<TATTINY26>);
  }
  throw std::logic_error("unknown chip class");
}

QString signatureText(const SignatureRead& signature) {
  if (std::all_of(signature.begin(), signature.end(), [](std::int16_t byte) { return byte < 0; })) return {};
  QStringList bytes;
  for (const std::int16_t byte : signature)
    bytes << (byte < 0 ? QStringLiteral("??") : QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper());
  return bytes.join(u' ');
}

}  // namespace quellor::isp
