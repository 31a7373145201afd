// The instruction bytes and waits of the chip classes, recorded on the
// virtual port and the virtual clock.
#include "AtmelChips.h"
#include "IspTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace quellor::isp::test {
namespace {

template <class Chip>
using Action = std::function<void(Chip&)>;

// Tokens of one operation on a freshly constructed chip.
template <class Chip>
QString wire(const Action<Chip>& action) {
  IspWorld world;
  Chip chip(world.environment());
  world.clearTrace();
  action(chip);
  return world.tokens();
}

struct WireCase {
  const char* name;
  std::function<QString()> run;
  const char* expected;
};

template <class Chip>
std::function<QString()> on(Action<Chip> action) {
  return [action] { return wire<Chip>(action); };
}

const WireCase kWireCases[] = {
    // AT89S53: 3-byte instructions, address bits 12..8 in bits 7..3 and bit 13 in bit 2.
    {"89S53 enable", on<TAT89S53>([](auto& c) { c.ProgrammingEnable(); }),
     "RST1 w1500 RST0 w1500 RST1 w10000 AC 53 r w20000"},
    {"89S53 erase", on<TAT89S53>([](auto& c) { c.ChipErase(); }), "AC 04 00 w200000"},
    {"89S53 end", on<TAT89S53>([](auto& c) { c.EndProgramming(); }), "RST0 SCK0 w20000"},
    {"89S53 read 0x2ABC", on<TAT89S53>([](auto& c) { c.ReadCode(0x2ABC); }), "55 BC r"},
    {"89S53 write 0x0000", on<TAT89S53>([](auto& c) { c.WriteCode(0x0000, 0x5A); }), "02 00 5A w2500"},
    {"89S53 write 0x3FFF", on<TAT89S53>([](auto& c) { c.WriteCode(0x3FFF, 0x11); }), "FE FF 11 w2500"},
    // Classic AVR.
    {"4433 enable", on<TAT90LS4433>([](auto& c) { c.ProgrammingEnable(); }),
     "RST0 SCK0 w1500 RST1 w1500 RST0 w25000 AC 53 r 00 w20000"},
    {"4433 erase", on<TAT90LS4433>([](auto& c) { c.ChipErase(); }), "AC 80 00 00 w200000"},
    {"4433 end", on<TAT90LS4433>([](auto& c) { c.EndProgramming(); }), "RST1 SCK0 w20000"},
    {"4433 write word high first", on<TAT90LS4433>([](auto& c) { c.WriteProgramWord(0x0123, 0xBEEF); }),
     "48 01 23 BE w4000 40 01 23 EF w4000"},
    {"4433 read word high first", on<TAT90LS4433>([](auto& c) { c.ReadProgramWord(0x0123); }),
     "28 01 23 r 20 01 23 r"},
    {"4433 write memory", on<TAT90LS4433>([](auto& c) { c.WriteProgramMemory(0, 0x07FF, 0x42); }),
     "40 07 FF 42 w4000"},
    {"4433 write EEPROM", on<TAT90LS4433>([](auto& c) { c.WriteEeprom(0x00FF, 0x77); }), "C0 00 FF 77 w4000"},
    {"4433 read EEPROM", on<TAT90LS4433>([](auto& c) { c.ReadEeprom(0x00FF); }), "A0 00 FF r"},
    {"4433 fuse", on<TAT90LS4433>([](auto& c) { c.WriteFuse(0xA2); }), "AC A2 00 00 w4000"},
    {"4433 fuse keeps five bits", on<TAT90LS4433>([](auto& c) { c.WriteFuse(0xFF); }), "AC BF 00 00 w4000"},
    {"4433 signature", on<TAT90LS4433>([](auto& c) { c.ReadSignature(2); }), "30 00 02 r"},
    {"4433 signature index AND 3", on<TAT90LS4433>([](auto& c) { c.ReadSignature(6); }), "30 00 02 r"},
    {"4433 slower supply", on<TAT90LS4433>([](auto& c) {
       c.SetSupplyVoltage(3.3);
       c.WriteEeprom(0, 1);
     }),
     "C0 00 00 01 w9000"},
    // ATmega8: the only class that waits after reading a signature byte.
    {"mega8 enable", on<TATMEGA8>([](auto& c) { c.ProgrammingEnable(); }), "SCK0 RST0 w25000 AC 53 r 00 w20000"},
    {"mega8 erase", on<TATMEGA8>([](auto& c) { c.ChipErase(); }), "AC 80 00 00 w200000"},
    {"mega8 end", on<TATMEGA8>([](auto& c) { c.EndProgramming(); }), "RST1 SCK0 w20000"},
    {"mega8 signature", on<TATMEGA8>([](auto& c) { c.ReadSignature(1); }), "30 00 01 r w20000"},
    {"mega8 load high", on<TATMEGA8>([](auto& c) { c.LoadProgramPage(1, 0x0123, 0x5A); }), "48 01 23 5A"},
    {"mega8 load low", on<TATMEGA8>([](auto& c) { c.LoadProgramPage(0, 0x0123, 0xA5); }), "40 01 23 A5"},
    {"mega8 page", on<TATMEGA8>([](auto& c) { c.WriteProgramPage(0x0FFF); }), "4C 0F FF 00 w4500"},
    {"mega8 read memory", on<TATMEGA8>([](auto& c) { c.ReadProgramMemory(1, 0x0FFF); }), "28 0F FF r"},
    {"mega8 EEPROM", on<TATMEGA8>([](auto& c) { c.WriteEeprom(0x01FF, 0x77); }), "C0 01 FF 77 w9000"},
    {"mega8 fuse low", on<TATMEGA8>([](auto& c) { c.WriteFuseLow(0x3F); }), "AC A0 00 3F w4500"},
    {"mega8 fuse high", on<TATMEGA8>([](auto& c) { c.WriteFuseHigh(0xDF); }), "AC A8 00 DF w4500"},
    {"mega8 read fuse low", on<TATMEGA8>([](auto& c) { c.ReadFuseLow(); }), "50 00 00 r"},
    {"mega8 read fuse high", on<TATMEGA8>([](auto& c) { c.ReadFuseHigh(); }), "58 08 00 r"},
    // ATmega161.
    {"mega161 enable", on<TATMEGA161>([](auto& c) { c.ProgrammingEnable(); }),
     "SCK0 RST0 w1500 RST1 w1500 RST0 w25000 AC 53 r 00 w20000"},
    {"mega161 end", on<TATMEGA161>([](auto& c) { c.EndProgramming(); }), "SCK0 RST1 w100000"},
    {"mega161 signature", on<TATMEGA161>([](auto& c) { c.ReadSignature(1); }), "30 00 01 r"},
    {"mega161 page", on<TATMEGA161>([](auto& c) { c.WriteProgramPage(0x1FFF); }), "4C 1F FF 00 w18000"},
    {"mega161 EEPROM", on<TATMEGA161>([](auto& c) { c.WriteEeprom(0x01FF, 0x77); }), "C0 01 FF 77 w3400"},
    {"mega161 fuse", on<TATMEGA161>([](auto& c) { c.WriteFuse(0xC5); }), "AC A0 00 C5 w18000"},
    // ATtiny26.
    {"tiny26 enable", on<TATTINY26>([](auto& c) { c.ProgrammingEnable(); }),
     "SCK0 RST0 w1500 RST1 w1500 RST0 w25000 AC 53 r 00 w20000"},
    {"tiny26 end", on<TATTINY26>([](auto& c) { c.EndProgramming(); }), "RST1 SCK0 w20000"},
    {"tiny26 signature", on<TATTINY26>([](auto& c) { c.ReadSignature(2); }), "30 00 02 r"},
    {"tiny26 page", on<TATTINY26>([](auto& c) { c.WriteProgramPage(0x03FF); }), "4C 03 FF 00 w4500"},
    {"tiny26 EEPROM", on<TATTINY26>([](auto& c) { c.WriteEeprom(0x007F, 0x01); }), "C0 00 7F 01 w9000"},
    {"tiny26 fuse low", on<TATTINY26>([](auto& c) { c.WriteFuseLow(0xE1); }), "AC A0 00 E1 w4500"},
    {"tiny26 fuse high", on<TATTINY26>([](auto& c) { c.WriteFuseHigh(0x17); }), "AC A8 00 17 w4500"},
};

TEST(ChipCommands, InstructionBytesAndWaits) {
  for (const WireCase& c : kWireCases) EXPECT_EQ(c.run(), QString::fromLatin1(c.expected)) << c.name;
}

// Construction measures the clock and sets the idle lines; destruction
// restores them (the 8051 and the classic AVR) or leaves them (the others).
template <class Chip>
std::pair<QString, QString> lifetime(int* halfPeriod = nullptr, double* speed = nullptr) {
  IspWorld world;
  std::size_t mark = 0;
  {
    Chip chip(world.environment());
    if (halfPeriod) *halfPeriod = chip.Spi().HalfPeriod;
    if (speed) *speed = chip.Spi().ClockSpeed;
    mark = world.trace.size();
  }
  return {decodeTrace(std::vector(world.trace.begin(), world.trace.begin() + mark)), world.tokens(mark)};
}

TEST(ChipCommands, ConstructorsAndDestructors) {
  struct Case {
    const char* name;
    std::pair<QString, QString> (*run)(int*, double*);
    const char* constructed;
    const char* destroyed;
    int halfPeriod;
  };
  const Case cases[] = {
      {"TAT89S53", lifetime<TAT89S53>, "M SCK0 RST0", "SCK0 RST0", 1},
      {"TAT90S23_44", lifetime<TAT90S23_44>, "M RST1 SCK0", "RST1 SCK0", 0},
      {"TAT90LS4433", lifetime<TAT90LS4433>, "M RST1 SCK0", "RST1 SCK0", 1},
      {"TATMEGA8", lifetime<TATMEGA8>, "M SCK0 RST0", "", 1},
      {"TATMEGA161", lifetime<TATMEGA161>, "M SCK0 RST0", "", 1},
      {"TATTINY26", lifetime<TATTINY26>, "M SCK0 RST0", "", 1},
  };
  for (const Case& c : cases) {
    int halfPeriod = -1;
    double speed = 0;
    const auto [constructed, destroyed] = c.run(&halfPeriod, &speed);
    EXPECT_EQ(constructed, QString::fromLatin1(c.constructed)) << c.name;
    EXPECT_EQ(destroyed, QString::fromLatin1(c.destroyed)) << c.name;
    EXPECT_EQ(halfPeriod, c.halfPeriod) << c.name;
    EXPECT_DOUBLE_EQ(speed, 1000.0 * 1.1) << c.name << ": the measured clock plus 10 %";
  }
}

TEST(ChipCommands, SupplyVoltageSetsTheWriteWait) {
  const std::pair<double, std::uint32_t> table[] = {
      {5.5, 4000}, {5.0, 4000}, {4.99, 6000}, {4.0, 6000}, {3.99, 7000},
      {3.6, 7000}, {3.59, 9000}, {3.2, 9000}, {3.19, 20000}, {1.8, 20000},
  };
  IspWorld world;
  TAT90LS4433 chip(world.environment());
  EXPECT_DOUBLE_EQ(chip.SupplyVoltage, 5.0);
  EXPECT_EQ(chip.Waits.write, 4000u);
  EXPECT_EQ(chip.FuseByte, 0xFF);
  for (const auto& [volts, wait] : table) {
    chip.SetSupplyVoltage(volts);
    EXPECT_EQ(chip.Waits.write, wait) << volts << " V";
    EXPECT_EQ(chip.Waits.erase, 200000u) << volts << " V";
    EXPECT_DOUBLE_EQ(chip.SupplyVoltage, volts);
  }
}

TEST(ChipCommands, ConstructorWaitsAndFuseFields) {
  IspWorld world;
  const TATMEGA8 mega8(world.environment());
  const TATMEGA161 mega161(world.environment());
  const TATTINY26 tiny26(world.environment());
  EXPECT_EQ(mega8.Waits.erase, 200000u);
  EXPECT_EQ(mega8.Waits.eeprom, 9000u);
  EXPECT_EQ(mega8.Waits.page, 4500u);
  EXPECT_EQ(mega8.Waits.fuse, 4500u);
  EXPECT_EQ(mega161.Waits.eeprom, 3400u);
  EXPECT_EQ(mega161.Waits.page, 18000u);
  EXPECT_EQ(mega161.Waits.fuse, 18000u);
  EXPECT_EQ(tiny26.Waits.eeprom, 9000u);
  EXPECT_EQ(tiny26.Waits.page, 4500u);
  EXPECT_EQ(tiny26.Waits.fuse, 4500u);
  EXPECT_EQ(mega8.FuseLow, 0xFF);
  EXPECT_EQ(mega8.FuseHigh, 0xFF);
  EXPECT_EQ(mega161.FuseByte, 0xFF);
  EXPECT_EQ(tiny26.FuseLow, 0xFF);
  EXPECT_EQ(tiny26.FuseHigh, 0xFF);
}

TEST(ChipCommands, Attiny26FuseHighKeepsBitsZeroToTwoAndFour) {
  IspWorld world;
  world.kit.port().stickPin(10, true);  // every bit read is 1
  TATTINY26 tiny(world.environment());
  TATMEGA8 mega(world.environment());
  EXPECT_EQ(tiny.ReadFuseHigh(), 0x17);
  EXPECT_EQ(tiny.ReadFuseLow(), 0xFF);
  EXPECT_EQ(mega.ReadFuseHigh(), 0xFF);
}

TEST(ChipCommands, ResultIsTheByteReadDuringTheInstruction) {
  IspWorld world;
  TAT90LS4433 chip(world.environment());
  world.kit.port().stickPin(10, false);
  EXPECT_EQ(chip.ReadEeprom(3), 0x00);
  EXPECT_EQ(chip.ReadProgramWord(3), 0x0000);
  world.kit.port().stickPin(10, true);
  EXPECT_EQ(chip.ReadEeprom(3), 0xFF);
  EXPECT_EQ(chip.ReadProgramWord(3), 0xFFFF);
}

}  // namespace
}  // namespace quellor::isp::test
