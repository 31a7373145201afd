// The simulated chips behave as their data sheets say: enable echo after a
// long enough reset, signatures, flash that only clears bits, the page
// buffer, erase with and without EESAVE, fuse bits serial programming cannot
// change, and instructions ignored while the chip is busy.
#include "AtmelChips.h"
#include "ChipSimulator.h"
#include "IspTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quellor::isp::test {
namespace {

IspWorld worldWith(ChipKind kind) {
  SimulatedTarget target;
  target.chip = SimulatedTarget::Chip::Fixed;
  target.fixedChip = kind;
  return IspWorld(target);
}

template <class Chip>
void expectEchoAndSignature(ChipKind kind, std::array<std::uint8_t, 3> signature) {
  SCOPED_TRACE(chipModel(kind).name);
  IspWorld world = worldWith(kind);
  Chip chip(world.environment());
  EXPECT_EQ(chip.ProgrammingEnable(), 0x53);
  EXPECT_TRUE(world.kit.chip()->inProgrammingMode());
  for (std::uint8_t i = 0; i < 3; ++i) EXPECT_EQ(chip.ReadSignature(i), signature[i]);
  chip.EndProgramming();
  EXPECT_FALSE(world.kit.chip()->inProgrammingMode());
}

TEST(ChipSimulator, AvrsEchoTheEnableAndGiveTheirSignatures) {
  expectEchoAndSignature<TAT90LS4433>(ChipKind::AT90LS4433, {0x1E, 0x92, 0x03});
  expectEchoAndSignature<TATMEGA8>(ChipKind::ATmega8, {0x1E, 0x93, 0x07});
  expectEchoAndSignature<TATMEGA161>(ChipKind::ATmega161, {0x1E, 0x94, 0x01});
  expectEchoAndSignature<TATTINY26>(ChipKind::ATtiny26, {0x1E, 0x91, 0x09});
}

TEST(ChipSimulator, EnableNeedsTheResetHeldLongEnough) {
  IspWorld world = worldWith(ChipKind::ATmega8);
  TATMEGA8 chip(world.environment());
  chip.EndProgramming();  // running
  TSPI& spi = chip.Spi();
  spi.SetReset(false);    // into reset, and at once the enable instruction
  spi.WriteByte(0xAC);
  spi.WriteByte(0x53);
  EXPECT_NE(spi.ReadByte(), 0x53);
  spi.WriteByte(0x00);
  EXPECT_FALSE(world.kit.chip()->inProgrammingMode());
  EXPECT_EQ(chip.ProgrammingEnable(), 0x53) << "with the 25 ms of the reset sequence";
}

TEST(ChipSimulator, RefusingChipGivesNoEcho) {
  IspWorld world = worldWith(ChipKind::ATtiny26);
  world.kit.chip()->setRefusesProgramming(true);
  TATTINY26 chip(world.environment());
  EXPECT_NE(chip.ProgrammingEnable(), 0x53);
}

TEST(ChipSimulator, PageBufferIsWrittenByPageAndEmptiedAfterwards) {
  IspWorld world = worldWith(ChipKind::ATmega8);
  TATMEGA8 chip(world.environment());
  ASSERT_EQ(chip.ProgrammingEnable(), 0x53);
  chip.ChipErase();
  for (std::uint16_t w = 32; w < 64; ++w) {
    chip.LoadProgramPage(0, w, static_cast<std::uint8_t>(w));
    chip.LoadProgramPage(1, w, static_cast<std::uint8_t>(~w));
  }
  const std::vector<std::uint8_t> before = world.kit.chip()->flash();
  EXPECT_TRUE(std::all_of(before.begin(), before.end(), [](auto b) { return b == 0xFF; }))
      << "loading the buffer does not touch flash";
  chip.WriteProgramPage(63);
  EXPECT_EQ(world.kit.chip()->counters().pageWrites, 1u);
  for (std::uint16_t w = 32; w < 64; ++w) {
    EXPECT_EQ(chip.ReadProgramMemory(0, w), static_cast<std::uint8_t>(w));
    EXPECT_EQ(chip.ReadProgramMemory(1, w), static_cast<std::uint8_t>(~w));
  }
  EXPECT_EQ(chip.ReadProgramMemory(0, 31), 0xFF);
  EXPECT_EQ(chip.ReadProgramMemory(0, 64), 0xFF);
  chip.WriteProgramPage(0);  // the buffer is empty again: nothing changes
  EXPECT_EQ(chip.ReadProgramMemory(0, 0), 0xFF);
}

TEST(ChipSimulator, FlashOnlyClearsBitsUntilErased) {
  IspWorld world = worldWith(ChipKind::AT90LS4433);
  TAT90LS4433 chip(world.environment());
  ASSERT_EQ(chip.ProgrammingEnable(), 0x53);
  chip.WriteProgramWord(5, 0x0F0F);
  chip.WriteProgramWord(5, 0xF0FF);
  EXPECT_EQ(chip.ReadProgramWord(5), 0x000F);
  chip.WriteEeprom(7, 0x0F);
  chip.WriteEeprom(7, 0xF0);
  EXPECT_EQ(chip.ReadEeprom(7), 0xF0) << "EEPROM writes erase the byte first";
  chip.ChipErase();
  EXPECT_EQ(chip.ReadProgramWord(5), 0xFFFF);
  EXPECT_EQ(chip.ReadEeprom(7), 0xFF);
}

TEST(ChipSimulator, At89s53WritesReplaceBytesAtPackedAddresses) {
  IspWorld world = worldWith(ChipKind::AT89S53);
  TAT89S53 chip(world.environment());
  chip.ProgrammingEnable();
  chip.WriteCode(0x2ABC, 0x0F);
  chip.WriteCode(0x2ABC, 0xF0);
  EXPECT_EQ(chip.ReadCode(0x2ABC), 0xF0);
  EXPECT_EQ(world.kit.chip()->flash()[0x2ABC], 0xF0);
  chip.ChipErase();
  EXPECT_EQ(chip.ReadCode(0x2ABC), 0xFF);
}

TEST(ChipSimulator, EraseKeepsEepromWhenEesaveIsProgrammed) {
  IspWorld world = worldWith(ChipKind::ATmega8);
  TATMEGA8 chip(world.environment());
  ASSERT_EQ(chip.ProgrammingEnable(), 0x53);
  chip.WriteEeprom(1, 0x42);
  chip.WriteFuseHigh(0xD1);  // EESAVE (bit 3) programmed
  chip.ChipErase();
  EXPECT_EQ(chip.ReadEeprom(1), 0x42);
  chip.WriteFuseHigh(0xD9);
  chip.ChipErase();
  EXPECT_EQ(chip.ReadEeprom(1), 0xFF);
}

TEST(ChipSimulator, FuseBitsSerialProgrammingCannotChange) {
  IspWorld tinyWorld = worldWith(ChipKind::ATtiny26);
  TATTINY26 tiny(tinyWorld.environment());
  ASSERT_EQ(tiny.ProgrammingEnable(), 0x53);
  tiny.WriteFuseHigh(0xFF);
  EXPECT_EQ(tinyWorld.kit.chip()->fuseHigh(), 0xF7) << "SPIEN stays programmed, bits 7..5 read 1";
  tiny.WriteFuseLow(0xE1);
  EXPECT_EQ(tiny.ReadFuseLow(), 0xE1);

  IspWorld megaWorld = worldWith(ChipKind::ATmega8);
  TATMEGA8 mega(megaWorld.environment());
  ASSERT_EQ(mega.ProgrammingEnable(), 0x53);
  mega.WriteFuseHigh(0xFF);
  EXPECT_EQ(mega.ReadFuseHigh(), 0xDF);
}

TEST(ChipSimulator, InstructionsAreIgnoredWhileAWriteIsInProgress) {
  IspWorld world = worldWith(ChipKind::ATmega8);
  TATMEGA8 chip(world.environment());
  ASSERT_EQ(chip.ProgrammingEnable(), 0x53);
  chip.Waits.eeprom = 1000;  // the chip needs 9 ms
  chip.WriteEeprom(0, 0x11);
  chip.WriteEeprom(1, 0x22);
  EXPECT_EQ(world.kit.chip()->counters().ignoredWhileBusy, 1u);
  EXPECT_EQ(world.kit.chip()->eeprom()[1], 0xFF);
  EXPECT_EQ(chip.ReadEeprom(0), 0xFF) << "reads during the write give nothing useful";
  chip.Spi().Delay(9000);
  EXPECT_EQ(chip.ReadEeprom(0), 0x11);
}

TEST(ChipSimulator, StuckBusyChipNeverTakesASecondWrite) {
  IspWorld world = worldWith(ChipKind::ATtiny26);
  world.kit.chip()->setStuckBusy(true);
  TATTINY26 chip(world.environment());
  ASSERT_EQ(chip.ProgrammingEnable(), 0x53);
  chip.WriteEeprom(0, 0x11);
  chip.WriteEeprom(1, 0x22);
  EXPECT_EQ(world.kit.chip()->eeprom()[1], 0xFF);
}

TEST(ChipSimulator, FlippedBitShowsOnlyOnRead) {
  IspWorld world = worldWith(ChipKind::ATmega161);
  world.kit.chip()->flipOnRead(ChipMemory::Flash, 2 * 100 + 1, 0x04);
  TATMEGA161 chip(world.environment());
  ASSERT_EQ(chip.ProgrammingEnable(), 0x53);
  EXPECT_EQ(chip.ReadProgramMemory(1, 100), 0xFB);
  EXPECT_EQ(chip.ReadProgramMemory(0, 100), 0xFF);
  EXPECT_EQ(world.kit.chip()->flash()[201], 0xFF);
}

TEST(ChipSimulator, InstructionsOutsideProgrammingModeDoNothing) {
  IspWorld world = worldWith(ChipKind::ATmega8);
  TATMEGA8 chip(world.environment());
  chip.WriteEeprom(0, 0x00);  // never enabled
  chip.ChipErase();
  EXPECT_EQ(world.kit.chip()->counters().eepromWrites, 0u);
  EXPECT_EQ(world.kit.chip()->counters().erases, 0u);
  EXPECT_EQ(world.kit.chip()->eeprom()[0], 0xFF);
}

}  // namespace
}  // namespace quellor::isp::test
