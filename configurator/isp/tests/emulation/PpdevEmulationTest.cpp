// The port kit a real installation runs (PpdevPortKit, PpdevRegisters and the
// host's open/ioctl/close) against a parallel port emulated with umockdev:
// the programming driver writes and verifies a device model's image in every
// chip family through /dev/parport0, and the faults of a real port (claimed
// by another process, unplugged mid-write, answers that never show the chip)
// end the run with the message the user needs and nothing reported written.
//
// Each ioctl crosses a socket, so a run covers the first flash page(s) and
// the first EEPROM bytes of the image (MemoryWindow), not the whole memory:
// the road through driver, port kit and ioctls is the same for every byte.
#include "ModelCatalogue.h"
#include "PpdevBench.h"

#include "DeviceCatalogue.h"
#include "FamilyRecipes.h"
#include "PpdevRegisters.h"
#include "ProgrammingResults.h"
#include "ProgrammingTexts.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <linux/ppdev.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

namespace quellor::isp::test {
namespace {

// One model of each chip family, and how much of its image a run covers:
// two flash pages where the family writes pages (one of Lumeda's 64-word
// pages), 64 bytes where it writes word by word or byte by byte.
struct FamilyCase {
  ModelId model;
  ChipKind chip;
  std::size_t romBytes;
  std::size_t eepBytes;
};

const FamilyCase kFamilies[] = {
    {ModelId::KRM, ChipKind::AT90LS4433, 64, 8},      {ModelId::Tarsel9, ChipKind::AT89S53, 64, 0},
    {ModelId::Orvino34, ChipKind::ATmega8, 64, 8},    {ModelId::LumedaN, ChipKind::ATmega161, 128, 8},
    {ModelId::Kestra, ChipKind::ATtiny26, 64, 8},
};

void PrintTo(const FamilyCase& c, std::ostream* os) { *os << modelInfo(c.model).className; }

const FamilyCase& familyCase(ModelId model) {
  return *std::find_if(std::begin(kFamilies), std::end(kFamilies),
                       [model](const FamilyCase& c) { return c.model == model; });
}

QByteArray bytes(const std::vector<std::uint8_t>& v) {
  return {reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size())};
}

// The bench with the model's factory images in its store and the run
// shortened to the case's window.
std::unique_ptr<TDevices> preparedDevice(PpdevBench& bench, const FamilyCase& c) {
  const ModelInfo& m = modelInfo(c.model);
  const FamilyInfo& f = familyInfo(m.family);
  const unsigned seed = static_cast<unsigned>(m.id) + 1;
  bench.images.put(QString::fromLatin1(m.romImage), bytes(randomBytes(f.romSize, seed)));
  if (m.eepImage) bench.images.put(QString::fromLatin1(m.eepImage), bytes(randomBytes(f.eepSize, seed + 100)));
  auto device = createDevice(c.model, bench.context);
  device->LoadFactoryImage();
  bench.driver.setMemoryWindow({c.romBytes, c.eepBytes});
  return device;
}

// How far `memory` holds `image`: the length of their common beginning.
std::size_t sameFor(const std::vector<std::uint8_t>& memory, const std::vector<std::uint8_t>& image) {
  const std::size_t n = std::min(memory.size(), image.size());
  return static_cast<std::size_t>(std::mismatch(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(n),
                                                 memory.begin())
                                       .first -
                                   image.begin());
}

bool erasedFrom(const std::vector<std::uint8_t>& memory, std::size_t from) {
  return std::all_of(memory.begin() + static_cast<std::ptrdiff_t>(std::min(from, memory.size())), memory.end(),
                     [](std::uint8_t b) { return b == 0xFF; });
}

// What the chip holds after a run that wrote `romBytes`/`eepBytes` of the
// image: those, and the erased rest.
::testing::AssertionResult holdsWindow(const ChipSimulator& chip, const MemoryImage& image, std::size_t romBytes,
                                       std::size_t eepBytes) {
  if (sameFor(chip.flash(), image.rom) < romBytes)
    return ::testing::AssertionFailure() << "flash differs from the image at " << sameFor(chip.flash(), image.rom);
  if (!erasedFrom(chip.flash(), romBytes)) return ::testing::AssertionFailure() << "flash written past the window";
  if (sameFor(chip.eeprom(), image.eep) < eepBytes)
    return ::testing::AssertionFailure() << "EEPROM differs from the image at " << sameFor(chip.eeprom(), image.eep);
  if (!erasedFrom(chip.eeprom(), eepBytes)) return ::testing::AssertionFailure() << "EEPROM written past the window";
  return ::testing::AssertionSuccess();
}

// The requests the port kit may send: the claim, the registers, the release.
// No mode is ever set or asked for: the cable needs only the port's
// compatibility (SPP) registers.
::testing::AssertionResult onlyPlainRegisterRequests(const EmulatedParport& port) {
  if (port.unknownRequests() != 0)
    return ::testing::AssertionFailure() << port.unknownRequests() << " unknown requests";
  if (port.count(PPGETMODES) != 0) return ::testing::AssertionFailure() << "the modes were asked for";
  return ::testing::AssertionSuccess();
}

class EveryChipFamily : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(EveryChipFamily, IsProgrammedAndVerifiedThroughTheRealPortKit) {
  const FamilyCase& c = GetParam();
  PpdevBench bench(c.chip);
  auto device = preparedDevice(bench, c);

  ASSERT_EQ(bench.run(*device), kRunSucceeded) << bench.prompt.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(bench.prompt.texts(), QStringList{text::kSuccess});
  EXPECT_EQ(bench.view.sounds, 1);
  bench.parport.inspectChip([&](const ChipSimulator* chip) {
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(holdsWindow(*chip, device->Image, c.romBytes, c.eepBytes));
    EXPECT_GT(chip->counters().erases, 0u);
    // The AVR families set their fuses (and read them back themselves).
    EXPECT_EQ(chip->counters().fuseWrites > 0, c.chip != ChipKind::AT89S53);
    EXPECT_FALSE(chip->inProgrammingMode()) << "the run ends programming";
  });

  // The port was taken exclusively and driven forward, and every register
  // request went through it; closing the kit gives it back.
  EXPECT_GE(bench.parport.count(PPEXCL), 1);
  EXPECT_EQ(bench.parport.count(PPCLAIM), bench.parport.count(PPEXCL));
  EXPECT_EQ(bench.parport.dataDirection(), 0);
  EXPECT_GT(bench.parport.count(PPWDATA), 1000);
  EXPECT_GT(bench.parport.count(PPRSTATUS), 100);
  EXPECT_TRUE(onlyPlainRegisterRequests(bench.parport));
  EXPECT_TRUE(bench.parport.claimed());
  EXPECT_TRUE(bench.parport.exclusive());
  bench.kit.CloseTVicPort();
  EXPECT_FALSE(bench.parport.claimed());
  EXPECT_EQ(bench.parport.count(PPRELEASE), bench.parport.count(PPCLAIM));
}

INSTANTIATE_TEST_SUITE_P(PpdevEmulation, EveryChipFamily, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<FamilyCase>& info) {
                           return std::string(modelInfo(info.param.model).className);
                         });

// A port whose hardware knows only the PC-style SPP registers (no EPP, ECP or
// bidirectional mode) programs as well: the kit makes no mode call at all.
TEST(PpdevEmulation, APortWithOnlyTheSppModeProgramsTheChip) {
  const FamilyCase& c = familyCase(ModelId::Kestra);
  PpdevBench bench(c.chip, PARPORT_MODE_PCSPP);
  auto device = preparedDevice(bench, c);
  ASSERT_EQ(bench.run(*device), kRunSucceeded) << bench.prompt.texts().join(QLatin1Char('|')).toStdString();
  bench.parport.inspectChip(
      [&](const ChipSimulator* chip) { EXPECT_TRUE(holdsWindow(*chip, device->Image, c.romBytes, c.eepBytes)); });
  EXPECT_TRUE(onlyPlainRegisterRequests(bench.parport));
}

// The port's own name and base address as the port dialog shows them.
TEST(PpdevEmulation, TheKitFindsTheEmulatedPortAndItsBaseAddress) {
  PpdevBench bench(std::nullopt);
  EXPECT_TRUE(bench.kit.IsDriverOpened());
  EXPECT_EQ(bench.kit.ports(), QStringList{QStringLiteral("/dev/parport0")});
  EXPECT_EQ(bench.kit.GetLPTNumPorts(), 1);
  EXPECT_EQ(bench.kit.GetLPTBasePort(), 0x378);
  EXPECT_EQ(bench.parport.count(PPCLAIM), 0) << "the search does not claim the port";
}

// The emulated device itself follows ppdev: registers only after PPCLAIM,
// unknown requests refused.
TEST(PpdevEmulation, TheEmulatedPortAnswersAsPpdevDoes) {
  PpdevBench bench(std::nullopt);
  const int fd = ::open("/dev/parport0", O_RDWR);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  unsigned char byte = 0;
  EXPECT_EQ(::ioctl(fd, PPRSTATUS, &byte), -1);
  EXPECT_EQ(errno, EINVAL) << "registers before the claim";
  int mode = IEEE1284_MODE_EPP;
  EXPECT_EQ(::ioctl(fd, PPSETMODE, &mode), -1);
  EXPECT_EQ(errno, ENOTTY);
  EXPECT_EQ(::ioctl(fd, PPCLAIM), 0);
  EXPECT_EQ(::ioctl(fd, PPCLAIM), -1) << "claimed twice";
  byte = 0x03;  // both cable drive lines high: the loop-back shows them on status
  EXPECT_EQ(::ioctl(fd, PPWDATA, &byte), 0);
  EXPECT_EQ(::ioctl(fd, PPRSTATUS, &byte), 0);
  EXPECT_EQ(byte & 0xA0, 0x20) << "pin 12 high, pin 11 high (BUSY inverted)";
  unsigned int modes = 0;
  EXPECT_EQ(::ioctl(fd, PPGETMODES, &modes), 0);
  EXPECT_EQ(modes, EmulatedParport::kPcModes);
  EXPECT_EQ(::ioctl(fd, PPRELEASE), 0);
  ::close(fd);
  EXPECT_FALSE(bench.parport.claimed());
}

// --- Faults -------------------------------------------------------------------

struct FaultCase {
  const char* name;
  ModelId model;
  std::function<void(PpdevBench&)> setUp;
  // The run's last message, whole.
  std::function<QString()> message;
  // What the chip holds afterwards, given the image.
  std::function<::testing::AssertionResult(const ChipSimulator&, const MemoryImage&)> chip;
};

::testing::AssertionResult untouched(const ChipSimulator& chip, const MemoryImage&) {
  const ChipCounters& n = chip.counters();
  if (n.enables + n.erases + n.pageWrites + n.flashWrites + n.eepromWrites + n.fuseWrites != 0)
    return ::testing::AssertionFailure() << "the chip was reached";
  return ::testing::AssertionSuccess();
}

// Nothing of the image written (the AT89S53's write test byte is erased again).
::testing::AssertionResult nothingWritten(const ChipSimulator& chip, const MemoryImage&) {
  const ChipCounters& n = chip.counters();
  if (n.pageWrites + n.eepromWrites + n.fuseWrites != 0)
    return ::testing::AssertionFailure() << "memory was written";
  if (!erasedFrom(chip.flash(), 0) || !erasedFrom(chip.eeprom(), 0))
    return ::testing::AssertionFailure() << "the chip holds data";
  return ::testing::AssertionSuccess();
}

// Unplugged while the EEPROM was being written: the bytes written before are
// there, nothing after them, the flash still erased, no fuse set.
::testing::AssertionResult cutOffInTheEeprom(const ChipSimulator& chip, const MemoryImage& image) {
  const ChipCounters& n = chip.counters();
  if (n.erases == 0 || n.eepromWrites == 0 || n.pageWrites != 0 || n.fuseWrites != 0)
    return ::testing::AssertionFailure() << "erases " << n.erases << ", EEPROM writes " << n.eepromWrites
                                         << ", page writes " << n.pageWrites << ", fuse writes " << n.fuseWrites;
  if (sameFor(chip.eeprom(), image.eep) < n.eepromWrites || !erasedFrom(chip.eeprom(), n.eepromWrites))
    return ::testing::AssertionFailure() << "the EEPROM does not hold exactly the bytes written";
  if (!erasedFrom(chip.flash(), 0)) return ::testing::AssertionFailure() << "flash written";
  return ::testing::AssertionSuccess();
}

// Unplugged while the flash was being written word by word: the EEPROM and
// the words written before are there, nothing after them, no fuse set.
::testing::AssertionResult cutOffInTheFlash(const ChipSimulator& chip, const MemoryImage& image) {
  const ChipCounters& n = chip.counters();
  if (n.flashWrites == 0 || n.fuseWrites != 0)
    return ::testing::AssertionFailure() << "flash writes " << n.flashWrites << ", fuse writes " << n.fuseWrites;
  if (sameFor(chip.flash(), image.rom) < n.flashWrites || !erasedFrom(chip.flash(), n.flashWrites))
    return ::testing::AssertionFailure() << "the flash does not hold exactly the " << n.flashWrites << " bytes written";
  if (sameFor(chip.eeprom(), image.eep) < n.eepromWrites || !erasedFrom(chip.eeprom(), n.eepromWrites))
    return ::testing::AssertionFailure() << "the EEPROM does not hold exactly the bytes written";
  return ::testing::AssertionSuccess();
}

// Unplugs the port (Testbed::unplug) at the run's `step`-th progress step;
// the KRM family steps at every EEPROM byte and every program word.
std::function<void(PpdevBench&)> unplugAtStep(int step) {
  return [step](PpdevBench& b) {
    b.onPump = [&b, step, steps = 0]() mutable {
      if (++steps == step) b.unplug();
    };
  };
}

// Data lines written per instruction: eight bits of three line changes each,
// four bytes.
constexpr int kWritesPerInstruction = 4 * 8 * 3;

// The message of a failed port call: which port, which call, the system's
// reason and what the user can do about it, then the end of the run.
QString portMessage(const char* call, int error, const char* advice) {
  return QStringLiteral("Ошибка обмена с LPT портом /dev/parport0 (%1):\r%2\r%3\r")
             .arg(QLatin1String(call), QString::fromLocal8Bit(std::strerror(error)), QString::fromUtf8(advice)) +
         text::kRunAborted;
}

// What the connection check says about the port, at the end of the message.
constexpr const char* kBusyAdvice =
    "Параллельный порт /dev/parport0: порт занят другой программой или драйвером принтера. Что сделать: закройте "
    "программу, которая работает с портом, или выгрузите драйвер принтера: sudo modprobe -r lp";
constexpr const char* kGoneAdvice =
    "Параллельный порт /dev/parport0: нет устройства /dev/parport0. Что сделать: проверьте, что адаптер параллельного "
    "порта подключен, и выберите порт, который есть (Настройка ▸ Конфигурация)";

TEST(PpdevEmulation, FaultsOfTheRealPortEndTheRunWithTheirMessage) {
  const FaultCase cases[] = {
      {"another process holds the port (PPEXCL busy)", ModelId::Orvino34,
       [](PpdevBench& b) { b.parport.failRequest(PPEXCL, EBUSY); },
       [] { return portMessage("PPEXCL", EBUSY, kBusyAdvice); }, untouched},
      {"another process holds the port (PPCLAIM busy)", ModelId::KRM,
       [](PpdevBench& b) { b.parport.failRequest(PPCLAIM, EBUSY); },
       [] { return portMessage("PPCLAIM", EBUSY, kBusyAdvice); }, untouched},
      {"the port goes as it is claimed", ModelId::KRM, [](PpdevBench& b) { b.parport.vanishOn(PPDATADIR); },
       [] { return portMessage("PPDATADIR", ENODEV, kGoneAdvice); }, untouched},
      {"the port vanishes while the EEPROM is written", ModelId::Orvino34,
       [](PpdevBench& b) {
         // The cable check, enable, signature and erase take about a dozen
         // instructions; 24 in, the EEPROM is being written.
         b.parport.vanishAfterDataWrites(24 * kWritesPerInstruction);
       },
       [] { return portMessage("PPWDATA", ENODEV, kGoneAdvice); }, cutOffInTheEeprom},
      {"the port is unplugged while the flash is written", ModelId::KRM, unplugAtStep(8 + 10),
       [] { return portMessage("PPWDATA", ENODEV, kGoneAdvice); }, cutOffInTheFlash},
      {"the status register never shows the chip's answer (MISO high)", ModelId::Kestra,
       [](PpdevBench& b) { b.parport.forceStatus(0x40, 0x00); }, [] { return text::kCannotStart; }, nothingWritten},
      {"the status register never shows the chip's answer (MISO low)", ModelId::LumedaN,
       [](PpdevBench& b) { b.parport.forceStatus(0x00, 0x40); }, [] { return text::kCannotStart; }, nothingWritten},
      {"the AT89S53 never answers its write test", ModelId::Tarsel9,
       [](PpdevBench& b) { b.parport.forceStatus(0x40, 0x00); }, [] { return text::kCannotStart; }, nothingWritten},
      {"the status register reads all ones (no cable loop-back)", ModelId::KRM,
       [](PpdevBench& b) { b.parport.forceStatus(0xFF, 0x00); }, [] { return text::kCheckCable; }, untouched},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    PpdevBench bench(familyCase(c.model).chip);
    auto device = preparedDevice(bench, familyCase(c.model));
    c.setUp(bench);

    EXPECT_EQ(bench.run(*device), kRunFailed);
    ASSERT_FALSE(bench.prompt.shown().empty());
    EXPECT_EQ(bench.prompt.shown().back().text, c.message());
    EXPECT_EQ(bench.prompt.shown().back().type, suite::MessageType::Error);
    EXPECT_FALSE(bench.prompt.texts().contains(text::kSuccess));
    EXPECT_EQ(bench.view.sounds, 0);
    EXPECT_EQ(bench.view.elapsed.last(), text::kNoElapsedTime);
    EXPECT_NE(bench.driver.lastProgramResult(), familyRecipe(device->info().family).successCode);
    bench.parport.inspectChip([&](const ChipSimulator* chip) { EXPECT_TRUE(c.chip(*chip, device->Image)); });
    EXPECT_TRUE(onlyPlainRegisterRequests(bench.parport));
    if (c.message().startsWith(QStringLiteral("Ошибка обмена")) && !bench.parport.vanished()) {
      EXPECT_FALSE(bench.parport.claimed()) << "a failed port is given up at once";
    }
    bench.kit.CloseTVicPort();
    if (!bench.parport.vanished()) {
      EXPECT_FALSE(bench.parport.claimed());
    }
  }
}

// After the port has gone, the next run says so again instead of pretending,
// and the node is gone from /dev.
TEST(PpdevEmulation, ARunAfterThePortWasUnpluggedReportsItMissing) {
  const FamilyCase& c = familyCase(ModelId::KRM);
  PpdevBench bench(c.chip);
  auto device = preparedDevice(bench, c);
  unplugAtStep(3)(bench);
  ASSERT_EQ(bench.run(*device), kRunFailed);
  ASSERT_TRUE(bench.unplugged());
  bench.prompt.clear();

  EXPECT_EQ(bench.run(*device), kRunFailed);
  ASSERT_FALSE(bench.prompt.shown().empty());
  EXPECT_EQ(bench.prompt.shown().back().text, portMessage("open", ENOENT, kGoneAdvice));
  EXPECT_FALSE(bench.kit.OpenTVicPort() && bench.kit.GetLPTNumPorts() > 0) << "the port is no longer offered";
}

}  // namespace
}  // namespace quellor::isp::test
