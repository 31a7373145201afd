// The USB cables on their simulated devices: every family programs through
// each cable that can drive its chip with the same chip contents and the
// same waits as through the parallel port (the USBasp's firmware keeps the
// waits of the blocks it writes); the FTDI cable carries many instructions
// per USB round trip; the USBasp refuses the AT89S53 before
// sending anything; faults end the run with a message.
#include "CableChoice.h"
#include "CableList.h"
#include "DeviceBench.h"
#include "FamilyRecipes.h"
#include "FtdiTransport.h"
#include "ProgrammingResults.h"
#include "ProgrammingTexts.h"
#include "SimulatedFtdiPort.h"
#include "SimulatedUsbasp.h"
#include "UsbCableTexts.h"
#include "UsbaspTransport.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>


namespace quellor::isp::test {
namespace {

using Kind = CableChoice::Kind;

// Pairs the cable under test with a non-owning pointer to the simulated USB device behind it, so a
// test can still inspect the chip and count transfers after the transport has taken ownership of
// the port or link.
struct SimCable {
  std::unique_ptr<UsbCable> cable;
  SimulatedUsbDevice* device = nullptr;
};

// Builds an FTDI cable for Kind::Ftdi and a USBasp cable for any other kind, both on the caller's
// clock. The device pointer is taken before the port or link is moved into the transport, because
// after the move only the transport holds it. The pin map reaches only the FTDI path, where the
// simulated port and the transport get the same map.
SimCable makeCable(Kind kind, Clock& clock, SimulatedTarget target = {}, UsbSimulation simulation = {},
                   FtdiPinMap pins = {}) {
  SimCable made;
  if (kind == Kind::Ftdi) {
    auto port = std::make_unique<SimulatedFtdiPort>(clock, target, simulation, pins);
    made.device = &port->device();
    made.cable = std::make_unique<FtdiTransport>(std::move(port), clock, pins, true);
  } else {
    auto link = std::make_unique<SimulatedUsbasp>(clock, target, simulation);
    made.device = &link->device();
    made.cable = std::make_unique<UsbaspTransport>(std::move(link), clock, true);
  }
  return made;
}

// Seeds 11 and 12 give flash and EEPROM fixed contents that differ from each other, so every run
// of a family writes the same image and a swap of the two memories would show.
MemoryImage imageOf(Family family) {
  const FamilyInfo& info = familyInfo(family);
  MemoryImage image(info.romSize, info.eepSize);
  image.rom = randomBytes(info.romSize, 11);
  image.eep = randomBytes(info.eepSize, 12);
  return image;
}

// The mandated waits of a run, in order.
std::vector<std::uint32_t> delays(const VirtualClock& clock) {
  // Only Delay events are kept; any other clock event is left out, so two runs compare only the
  // waits they asked for.
  std::vector<std::uint32_t> us;
  for (const ClockEvent& e : clock.events())
    if (e.kind == ClockEvent::Kind::Delay) us.push_back(e.amount);
  return us;
}

// Indexed by the enum's underlying value, so this table's order must follow Family's enumerators;
// the names only label the traces.
const char* familyName(Family f) {
  static const char* names[] = {"KRM", "Tarsel", "Orvino", "Lumeda", "VX500", "Kestra"};
  return names[static_cast<int>(f)];
}

const Family kFamilies[] = {Family::KRM, Family::Tarsel, Family::Orvino, Family::Lumeda, Family::VX500, Family::Kestra};

// Each family first runs on a parallel-port bench, which is the reference for both the chip
// contents and the list of waits.
TEST(UsbCables, EveryFamilyProgramsOnEachCableLikeOnTheParallelPort) {
  for (const Family family : kFamilies) {
    const MemoryImage image = imageOf(family);
    DeviceBench lpt;
    ASSERT_EQ(lpt.driver.programFamily(family, image, false, lpt.progress, 1), familyRecipe(family).successCode);
    const ChipSimulator& expected = lpt.chip();

    for (const Kind kind : {Kind::Ftdi, Kind::Usbasp}) {
      // The USBasp is skipped for the AT89S53, which it refuses before sending anything
      // (UsbaspRefusesTheAt89s53BeforeSendingAnything).
      if (kind == Kind::Usbasp && familyInfo(family).chip == ChipKind::AT89S53) continue;
      SCOPED_TRACE(std::string(familyName(family)) + (kind == Kind::Ftdi ? " FTDI" : " USBasp"));
      // A fresh bench for each cable, so its clock events and prompts hold nothing from the
      // previous run.
      DeviceBench bench;
      SimCable usb = makeCable(kind, bench.clock);
      // The driver only borrows the cable; usb keeps it alive until the end of this iteration,
      // past the programFamily call.
      bench.driver.setCable(usb.cable.get());
      EXPECT_EQ(bench.driver.programFamily(family, image, false, bench.progress, 1),
                familyRecipe(family).successCode);
      // Asserted before the dereference below; on failure it ends the whole test, not just this
      // cable.
      ASSERT_NE(usb.device->chip(), nullptr);
      const ChipSimulator& chip = *usb.device->chip();
      EXPECT_EQ(chip.flash(), expected.flash());
      EXPECT_EQ(chip.eeprom(), expected.eeprom());
      EXPECT_EQ(chip.fuseLow(), expected.fuseLow());
      EXPECT_EQ(chip.fuseHigh(), expected.fuseHigh());
      // A command the chip ignored while busy would mean a wait fell short once the transfer time
      // was added around it.
      EXPECT_EQ(chip.counters().ignoredWhileBusy, 0u) << "every wait still long enough after a round trip";
      EXPECT_FALSE(chip.inProgrammingMode()) << "the chip runs after the run";
      // The USBasp's firmware keeps the waits of the blocks it writes
      // (UsbaspBlockTest); the FTDI cable sends the single instructions.
      if (kind == Kind::Ftdi) {
        EXPECT_EQ(delays(bench.clock), delays(lpt.clock)) << "the same waits in the same order";
      }
      // No prompt at all: the run showed neither an error nor a question.
      EXPECT_TRUE(bench.prompt.shown().empty());
    }
  }
}

TEST(UsbCables, FtdiRunsWithAnyPinMap) {
  // sck on 7, mosi on 4, miso on 0, reset on 5 (the field order of the pin-map parsing test
  // below): no line keeps its default pin, so any mix-up in the transport would garble the data.
  const FtdiPinMap pins{7, 4, 0, 5};
  DeviceBench bench;
  SimCable usb = makeCable(Kind::Ftdi, bench.clock, {}, {}, pins);
  bench.driver.setCable(usb.cable.get());
  const MemoryImage image = imageOf(Family::Tarsel);
  EXPECT_EQ(bench.driver.programFamily(Family::Tarsel, image, false, bench.progress, 1),
            familyRecipe(Family::Tarsel).successCode);
  // Compares only the image's length of flash, from address 0.
  EXPECT_TRUE(std::equal(image.rom.begin(), image.rom.end(), usb.device->chip()->flash().begin()));
}

TEST(FtdiCable, OneRoundTripCarriesAPageAndARunOfReads) {
  VirtualClock clock;
  SimCable usb = makeCable(Kind::Ftdi, clock, fixedChip(ChipKind::ATmega8));
  usb.cable->open();
  // Reset is set and held for 30 ms before Programming Enable (0xAC 0x53) goes out.
  usb.cable->setReset(false);
  usb.cable->delay(30'000);
  // The mask 0b0100 marks answer byte 2, the one checked here; the reads below use 0b1000 for byte
  // 3.
  const SpiAnswer enable = usb.cable->transfer({{0xAC, 0x53, 0, 0}, 4, 0b0100});
  EXPECT_EQ(enable[2], 0x53) << "the chip is in step";

  const std::uint64_t before = usb.device->transfers();
  // 64 Load Program Memory Page instructions: 0x40 loads the low byte and 0x48 (bit 3 set) the
  // high byte of word i/2, with data i, so 32 words fill a 64-byte page.
  for (std::uint8_t i = 0; i < 64; ++i)
    usb.cable->post({{static_cast<std::uint8_t>(0x40 | ((i & 1) << 3)), 0, static_cast<std::uint8_t>(i / 2), i}, 4, 0});
  // post only queues; no USB transfer happens until something needs an answer.
  EXPECT_EQ(usb.device->transfers(), before) << "page loads wait in the queue";
  // 0x4C, Write Program Memory Page, needs an answer, so it carries the 64 queued loads with it in
  // a single round trip.
  usb.cable->transfer({{0x4C, 0, 0, 0}, 4, 0});
  EXPECT_EQ(usb.device->transfers(), before + 1) << "the loads and the page write went out together";
  // The wait lets the page write finish before the reads.
  usb.cable->delay(5'000);

  std::vector<SpiInstruction> reads;
  // Read Program Memory, 0x20 for the low byte and 0x28 for the high byte of word i/2; answer byte
  // 3 must give back i.
  for (std::uint8_t i = 0; i < 64; ++i)
    reads.push_back({{static_cast<std::uint8_t>(0x20 | ((i & 1) << 3)), 0, static_cast<std::uint8_t>(i / 2), 0}, 4,
                     0b1000});
  const std::uint64_t beforeReads = usb.device->transfers();
  const std::vector<SpiAnswer> answers = usb.cable->transferAll(reads);
  const std::size_t limit = usb.cable->batchLimit();
  ASSERT_GT(limit, 1u);
  // Round trips are the reads divided by the batch limit, rounded up: with a limit of 16, (64 +
  // 15) / 16 = 4 transfers.
  EXPECT_EQ(usb.device->transfers() - beforeReads, (reads.size() + limit - 1) / limit);
  for (std::uint8_t i = 0; i < 64; ++i) EXPECT_EQ(answers[i][3], i) << "byte " << int{i};
}

// One injected USB fault: the cable, the fault, text the error prompt must contain, and whether a
// second run on the same bench then succeeds.
struct FaultCase {
  const char* what;
  Kind kind;
  UsbFaults faults;
  QString message;
  bool secondRunSucceeds;
};

TEST(UsbCables, FaultsEndTheRunWithAMessageAndLeaveTheDriverReady) {
  // Index 40 places each FTDI fault, and the USBasp's unplug and I/O failure, well inside the run
  // rather than at its start.
  const FaultCase cases[] = {
      {"FTDI unplugged", Kind::Ftdi, {.unplugAt = 40}, text::kUsbCableGone.arg(QStringLiteral("FT232R/FT232H")), false},
      {"FTDI transfer fails", Kind::Ftdi, {.failAt = 40}, QStringLiteral("LIBUSB_ERROR_IO"), true},
      {"FTDI short read", Kind::Ftdi, {.shortReadAt = 40}, QStringLiteral("получено"), true},
      {"USBasp unplugged", Kind::Usbasp, {.unplugAt = 40}, text::kUsbCableGone.arg(QStringLiteral("USBasp")), false},
      {"USBasp transfer fails", Kind::Usbasp, {.failAt = 40}, QStringLiteral("LIBUSB_ERROR_IO"), true},
      // Transfer 3 reads the signature; transfer 40 carries a block.
      {"USBasp short read", Kind::Usbasp, {.shortReadAt = 3}, QStringLiteral("получено 2 байт из 4"), true},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceBench bench;
    // 1000 µs of latency per transfer, so the chip's waits must hold up with slow round trips
    // between them.
    SimCable usb = makeCable(c.kind, bench.clock, {}, {.latencyUs = 1000, .faults = c.faults});
    bench.driver.setCable(usb.cable.get());
    auto device = bench.device(ModelId::Orvino);
    EXPECT_EQ(bench.run(*device), kRunFailed);
    // Exactly one prompt: the fault is reported once and the run ends, without further questions.
    ASSERT_EQ(bench.prompt.shown().size(), 1u);
    EXPECT_TRUE(bench.prompt.shown().front().text.contains(c.message)) << bench.prompt.shown().front().text.toStdString();
    EXPECT_TRUE(bench.prompt.shown().front().text.contains(text::kRunAborted));
    // The driver has left its running state, so the bench can start another run at once.
    EXPECT_FALSE(bench.driver.isRunning());

    // Cleared so the second run's prompts are counted on their own.
    bench.prompt.clear();
    EXPECT_EQ(bench.run(*device), c.secondRunSucceeds ? kRunSucceeded : kRunFailed);
    // A cable that was unplugged stays gone, so the second run only reports that it is not found.
    if (!c.secondRunSucceeds) {
      ASSERT_EQ(bench.prompt.shown().size(), 1u);
      EXPECT_TRUE(bench.prompt.shown().front().text.contains(QStringLiteral("не найден")));
    }
  }
}

// The Tarsel model's chip is the AT89S53, as the message check below shows.
TEST(UsbCables, UsbaspRefusesTheAt89s53BeforeSendingAnything) {
  DeviceBench bench;
  SimCable usb = makeCable(Kind::Usbasp, bench.clock);
  bench.driver.setCable(usb.cable.get());
  auto device = bench.device(ModelId::Tarsel);
  EXPECT_EQ(bench.run(*device), kRunFailed);
  // Zero transfers proves the refusal comes before any USB traffic.
  EXPECT_EQ(usb.device->transfers(), 0u);
  ASSERT_EQ(bench.prompt.shown().size(), 1u);
  EXPECT_TRUE(bench.prompt.shown().front().text.contains(QStringLiteral("AT89S53")));
  // The message names the chip and the FTDI cables, which can program it.
  EXPECT_TRUE(bench.prompt.shown().front().text.contains(QStringLiteral("FT232R/FT232H")));
}

TEST(UsbCables, MissingCableIsReportedNotProgrammed) {
  for (const Kind kind : {Kind::Ftdi, Kind::Usbasp}) {
    DeviceBench bench;
    SimulatedTarget unplugged;
    // With the cable absent from the simulated target, both cable kinds must report "не найден"
    // and send nothing to a chip.
    unplugged.cable = false;
    SimCable usb = makeCable(kind, bench.clock, unplugged);
    bench.driver.setCable(usb.cable.get());
    auto device = bench.device(ModelId::Orvino);
    EXPECT_EQ(bench.run(*device), kRunFailed);
    ASSERT_EQ(bench.prompt.shown().size(), 1u);
    EXPECT_TRUE(bench.prompt.shown().front().text.contains(QStringLiteral("не найден")));
  }
}

TEST(CableChoice, ParsesTheCableForms) {
  struct Case {
    const char* text;
    std::optional<CableChoice> expected;
  };
  // Accepted: a bare name, lpt with a port number, an FTDI serial, any letter case. Rejected: port
  // 0, a non-numeric port, an empty serial, a suffix on usbasp, unknown names and empty text.
  const Case cases[] = {
      {"lpt", CableChoice{}},
      {"lpt:2", CableChoice{Kind::Lpt, 2, {}}},
      {"LPT:1", CableChoice{Kind::Lpt, 1, {}}},
      {"ftdi", CableChoice{Kind::Ftdi, 0, {}}},
      {"ftdi:A50285BI", CableChoice{Kind::Ftdi, 0, QStringLiteral("A50285BI")}},
      {"usbasp", CableChoice{Kind::Usbasp, 0, {}}},
      {"lpt:0", std::nullopt},
      {"lpt:x", std::nullopt},
      {"ftdi:", std::nullopt},
      {"usbasp:1", std::nullopt},
      {"com1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<CableChoice> parsed = parseCableChoice(QString::fromLatin1(c.text));
    EXPECT_EQ(parsed, c.expected);
    // Each parsed choice must survive text() and a second parse unchanged.
    if (parsed) { EXPECT_EQ(parseCableChoice(parsed->text()), parsed) << "text() reads back"; }
  }
}

TEST(CableChoice, PinMapsParseOnlyWhenEveryLineHasItsOwnPin) {
  // The default map is sck 0, mosi 1, miso 2, reset 3; keys may come in any order and case, with
  // spaces after the commas.
  EXPECT_EQ(parseFtdiPinMap(QStringLiteral("sck=0,mosi=1,miso=2,reset=3")), FtdiPinMap{});
  EXPECT_EQ(parseFtdiPinMap(QStringLiteral("reset=7, MISO=6, mosi=5, sck=4")), (FtdiPinMap{4, 5, 6, 7}));
  // Rejected in order: two lines on one pin, a missing line, pin 8, a repeated key, an unknown key
  // and empty text.
  for (const char* bad : {"sck=0,mosi=0,miso=2,reset=3", "sck=0,mosi=1,miso=2", "sck=0,mosi=1,miso=2,reset=8",
                          "sck=0,sck=1,miso=2,reset=3", "sck=0,mosi=1,miso=2,rst=3", ""})
    EXPECT_EQ(parseFtdiPinMap(QString::fromLatin1(bad)), std::nullopt) << bad;
  EXPECT_EQ(parseFtdiPinMap(formatFtdiPinMap({3, 2, 1, 0})), (FtdiPinMap{3, 2, 1, 0}));
}

TEST(CableChoice, TheSettingRemembersTheCableAndThePins) {
  // A new temporary directory has no ini yet, so load falls back to the default choice.
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("quellor.ini"));
  CableSetting setting(ini);
  EXPECT_EQ(setting.load(), CableChoice{}) << "the parallel port until something else is chosen";
  const CableChoice ftdi{Kind::Ftdi, 0, QStringLiteral("FT1234")};
  ASSERT_TRUE(setting.store(ftdi));
  ASSERT_TRUE(setting.storePins({1, 2, 3, 4}));
  // Fresh CableSetting objects read the file, proving store and storePins wrote to it rather than
  // only to the object.
  EXPECT_EQ(CableSetting(ini).load(), ftdi);
  EXPECT_EQ(CableSetting(ini).loadPins(), (FtdiPinMap{1, 2, 3, 4}));
}

TEST(CableChoice, ThePortDialogListsPortsThenUsbCablesAndRemembersTheChoice) {
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("quellor.ini"));
  VirtualClock clock;
  VirtualPortKit kit(clock);
  kit.OpenTVicPort();
  // The opened port kit offers one parallel port at 0378H; the offered USB cables follow the
  // ports.
  const std::vector<CableItem> items = cableItems(kit, offeredUsbCables(kit));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, QStringLiteral("Порт 0378H"));
  EXPECT_EQ(items[0].choice, (CableChoice{Kind::Lpt, 1, {}}));
  EXPECT_EQ(items[1].choice.kind, Kind::Ftdi);
  EXPECT_EQ(items[2].choice.kind, Kind::Usbasp);

  // The third argument is the remembered parallel port number: port 1 is item 0, port 2 isn't
  // listed and gives -1.
  EXPECT_EQ(selectedCableItem(items, CableChoice{}, 1), 0);
  EXPECT_EQ(selectedCableItem(items, CableChoice{}, 2), -1) << "a port that is not there";
  EXPECT_EQ(selectedCableItem(items, CableChoice{Kind::Usbasp, 0, {}}, 1), 2);
  // Two FTDI adapters told apart only by serial.
  const std::vector<CableItem> serials{{QStringLiteral("a"), {Kind::Ftdi, 0, QStringLiteral("A")}},
                                       {QStringLiteral("b"), {Kind::Ftdi, 0, QStringLiteral("B")}}};
  EXPECT_EQ(selectedCableItem(serials, {Kind::Ftdi, 0, QStringLiteral("B")}, 1), 1);
  EXPECT_EQ(selectedCableItem(serials, {Kind::Ftdi, 0, {}}, 1), 0) << "any adapter: the first";
  EXPECT_EQ(selectedCableItem(serials, {Kind::Ftdi, 0, QStringLiteral("C")}, 1), -1);

  LptPortSetting port(ini);
  const CableSetting cable(ini);
  // Accepting item 2 stores the USBasp; accepting the port item stores the default choice and the
  // port number.
  ASSERT_TRUE(acceptCableItem(items, 2, port, cable));
  EXPECT_EQ(cable.load().kind, Kind::Usbasp);
  ASSERT_TRUE(acceptCableItem(items, 0, port, cable));
  EXPECT_EQ(cable.load(), CableChoice{}) << "back to the parallel port";
  EXPECT_EQ(LptPortSetting(ini).load(), 1);
}

// A remembered cable or port that is not there now comes first, marked as
// missing, and is selected; OK on it keeps the remembered choice as it was.
TEST(CableChoice, ARememberedCableThatIsNotThereIsShownFirstAndOkKeepsIt) {
  // Two found FTDI cables, each with its serial and the name shown in the list.
  const FoundUsbCable ft232r{{Kind::Ftdi, 0, QStringLiteral("A50285BI")}, QStringLiteral("FT232R A50285BI")};
  const FoundUsbCable ft232h{{Kind::Ftdi, 0, QStringLiteral("FT9XK1")}, QStringLiteral("FT232H FT9XK1")};
  struct Case {
    const char* name;
    const char* cable;      // "Cable"; nullptr: none
    const char* cableName;  // "CableName"; nullptr: none
    int lptPort;            // "LptPort"; -1: none
    std::vector<FoundUsbCable> plugged;
    std::vector<QString> texts;  // the items, in order
    int selected;
    int lptAfterOk;         // "LptPort" after OK on the selected item
  };
  const Case cases[] = {
      {"FT232R remembered, only an FT232H plugged in", "ftdi:A50285BI", "FT232R A50285BI", 1, {ft232h},
       {QStringLiteral("FT232R A50285BI — не подключен"), QStringLiteral("Порт 0378H"), QStringLiteral("FT232H FT9XK1")},
       0, 1},
      {"FTDI cable remembered by an older program, without its name", "ftdi:A50285BI", nullptr, 1, {},
       {QStringLiteral("FT232R/FT232H A50285BI — не подключен"), QStringLiteral("Порт 0378H")}, 0, 1},
      {"a name left from another cable is not used", "ftdi:A50285BI", "FT232H FT9XK1", 1, {},
       {QStringLiteral("FT232R/FT232H A50285BI — не подключен"), QStringLiteral("Порт 0378H")}, 0, 1},
      {"USBasp remembered, not plugged in", "usbasp", nullptr, -1, {ft232r},
       {QStringLiteral("USBasp — не подключен"), QStringLiteral("Порт 0378H"), QStringLiteral("FT232R A50285BI")}, 0,
       -1},
      {"LPT port 2 remembered, the machine has one", "lpt", nullptr, 2, {},
       {QStringLiteral("LPT порт 2 — не найден"), QStringLiteral("Порт 0378H")}, 0, 2},
      {"LPT port 1 remembered and there", nullptr, nullptr, 1, {ft232r},
       {QStringLiteral("Порт 0378H"), QStringLiteral("FT232R A50285BI")}, 0, 1},
      {"FT232R remembered and plugged in", "ftdi:A50285BI", "FT232R A50285BI", 1, {ft232h, ft232r},
       {QStringLiteral("Порт 0378H"), QStringLiteral("FT232H FT9XK1"), QStringLiteral("FT232R A50285BI")}, 2, 1},
      {"nothing remembered: nothing selected, OK stores port 0 as before", nullptr, nullptr, -1, {},
       {QStringLiteral("Порт 0378H")}, -1, 0},
  };
  VirtualClock clock;
  VirtualPortKit kit(clock);
  kit.OpenTVicPort();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("quellor.ini"));
    {
      // In its own scope, so QSettings is destroyed and writes the ini before the settings classes
      // below open the same file.
      QSettings settings(ini, QSettings::IniFormat);
      if (c.cable) settings.setValue(QStringLiteral("Cable"), QString::fromLatin1(c.cable));
      if (c.cableName) settings.setValue(QStringLiteral("CableName"), QString::fromLatin1(c.cableName));
      if (c.lptPort >= 0) settings.setValue(QStringLiteral("LptPort"), c.lptPort);
    }
    LptPortSetting port(ini);
    // load fills port.number(), which rememberedCableItem takes below.
    port.load();
    const CableSetting cable(ini);
    const CableChoice remembered = cable.load();

    std::vector<CableItem> items = cableItems(kit, c.plugged);
    // Puts an item for a remembered choice that isn't present at the front of the list and returns
    // the index to select, -1 for none.
    const int selected = rememberedCableItem(items, remembered, port.number(), cable.loadName());
    std::vector<QString> texts;
    for (const CableItem& item : items) texts.push_back(item.text);
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(selected, c.selected);
    // An item is flagged missing exactly when its text carries the " — не " marker.
    for (std::size_t i = 0; i < items.size(); ++i)
      EXPECT_EQ(items[i].missing, items[i].text.contains(QStringLiteral(" — не "))) << i;

    // OK on the selected item, even -1, must leave the remembered cable and name as they were;
    // with nothing remembered it stores port 0.
    ASSERT_TRUE(acceptCableItem(items, selected, port, cable));
    EXPECT_EQ(CableSetting(ini).load(), remembered);
    EXPECT_EQ(CableSetting(ini).loadName(), QString::fromLatin1(c.cableName));
    EXPECT_EQ(LptPortSetting(ini).load(), c.lptAfterOk);
  }

  // OK on a cable plugged in remembers it with its name.
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("quellor.ini"));
  LptPortSetting port(ini);
  const CableSetting cable(ini);
  std::vector<CableItem> items = cableItems(kit, {ft232h});
  // A fresh ini remembers nothing, so nothing is selected.
  ASSERT_EQ(rememberedCableItem(items, cable.load(), port.load(), cable.loadName()), -1);
  // Item 1 is the FT232H, after the parallel port; accepting it stores its choice together with
  // its display name.
  ASSERT_TRUE(acceptCableItem(items, 1, port, cable));
  EXPECT_EQ(cable.load(), ft232h.choice);
  EXPECT_EQ(cable.loadName(), QStringLiteral("FT232H FT9XK1"));
  // Accepting the parallel port resets the cable to the default and clears the stored name.
  ASSERT_TRUE(acceptCableItem(items, 0, port, cable));
  EXPECT_EQ(cable.load(), CableChoice{});
  EXPECT_EQ(cable.loadName(), QString()) << "the parallel port has no cable name";
}

}  // namespace
}  // namespace quellor::isp::test
