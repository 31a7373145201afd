#include "Commands.h"
#include "Framing.h"
#include "ChipInstructions.h"
#include "TransmitterWriter.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using txtest::Rig;
using Commands = std::vector<std::pair<int, int>>;

const QString kNoReply = QStringLiteral("Нет отклика от программатора");

bool flashHolds(Rig& rig, const tx::TxImage& image) {
  const auto& cells = rig.box.chip()->flash().cells();
  return std::equal(cells.begin(), cells.end(), image.bytes().begin());
}

// Where `needle` first occurs in `hay` at or after `from`, or -1.
long findSequence(const Commands& hay, const Commands& needle, std::size_t from = 0) {
  const auto it = std::search(hay.begin() + static_cast<long>(from), hay.end(), needle.begin(), needle.end());
  return it == hay.end() ? -1 : it - hay.begin();
}

// A chip byte as the page-mode write sends it.
Commands chipByte(int b) { return {{0xC2, tx::BitReverse(static_cast<std::uint8_t>(b))}, {0xF1, -1}}; }
Commands chipBytes(std::initializer_list<int> bytes) {
  Commands list;
  for (int b : bytes)
    for (auto c : chipByte(b)) list.push_back(c);
  return list;
}
Commands operator+(Commands a, const Commands& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(PageModeWrite, WritesVerifiesAndEndsInOkWithTheChipHoldingTheImage) {
  Rig rig("txrvkex");
  const tx::TxImage image = txtest::patternImage();
  ASSERT_EQ(rig.write(image), tx::WriteOutcome::Ok);
  EXPECT_TRUE(flashHolds(rig, image));
  EXPECT_TRUE(rig.prompt.shown().empty());
  EXPECT_EQ(rig.feedback.history(),
            (std::vector<QString>{"colour:red", "text:Стирание", "text:Запись", "colour:green", "text:Ok!"}));
  EXPECT_EQ(rig.feedback.cursor(), tx::CursorShape::Default);
  EXPECT_EQ(rig.progress.minimum, 0);
  EXPECT_EQ(rig.progress.maximum, 127);
  ASSERT_EQ(rig.progress.positions.size(), 129u);
  EXPECT_EQ(rig.progress.positions.back(), 127);
  EXPECT_TRUE(rig.link.keyReadingAttached());
  EXPECT_TRUE(rig.box.keyReading());
  EXPECT_EQ(rig.box.protocolErrors(), 0);
}

TEST(PageModeWrite, SendsTheEraseAndPageSequencesExactly) {
  Rig rig("txrvkex");
  const tx::TxImage image = txtest::patternImage();
  ASSERT_EQ(rig.write(image), tx::WriteOutcome::Ok);
  const Commands sent = rig.commands();
  const Commands reset = {{0xC4, 0x7F}, {0xF3, -1}, {0xC6, 0x60}, {0xC4, 0x7F}, {0xC0, 0x3F}};
  const Commands erase = Commands{{0xC6, 0x20}, {0xC6, 0x00}} + chipBytes({0xAA, 0xAC, 0x53}) +
                         Commands{{0xC6, 0x20}, {0xC6, 0x00}} + chipBytes({0xAA, 0x8A}) + Commands{{0xC6, 0x20}};
  ASSERT_EQ(findSequence(sent, reset + erase), 0);
  std::size_t at = reset.size() + erase.size();
  for (int page = 0; page < 128; ++page) {
    const int high = page >> 3, low = (page * 32) & 0xFF;
    Commands expected = Commands{{0xC6, 0x00}} + chipBytes({0xAA, 0x50, high, low});
    for (int i = 0; i < 32; ++i) expected = expected + chipByte(image[page * 32 + i]);
    expected = expected + Commands{{0xC6, 0x20}, {0xC6, 0x00}} + chipBytes({0xAA, 0x30, high}) +
               Commands{{0xC2, tx::BitReverse(static_cast<std::uint8_t>(low))}, {0xC4, 0xFF}, {0xC2, 0xFF}, {0xC4, 0x7F}};
    for (int i = 0; i < 32; ++i) expected = expected + Commands{{0xF5, -1}, {0xF1, -1}};
    expected = expected + Commands{{0xC6, 0x20}};
    ASSERT_EQ(findSequence(sent, expected, at), static_cast<long>(at)) << "page " << page;
    at += expected.size();
  }
  // Clean-up, then key reading again.
  const Commands end = Commands{{0xC6, 0x60}, {0xC0, 0xFF}} + reset + Commands{{0xC0, 0xFF}, {0xF8, -1}};
  EXPECT_EQ(Commands(sent.begin() + static_cast<long>(at), sent.end()), end);
}

TEST(PageModeWrite, EveryMandatedWaitFollowsItsInstruction) {
  Rig rig("txrvkex");
  ASSERT_EQ(rig.write(txtest::patternImage()), tx::WriteOutcome::Ok);
  // The gap after each SetControl word until the next command: in order,
  // 1 ms, 1 ms and 10 ms around the erase, then for every page 5 ms after
  // the write and 1 ms after the read; 1 ms after every select (0x00).
  const auto& log = rig.box.log();
  std::vector<std::size_t> words;
  for (std::size_t i = 0; i < log.size(); ++i)
    if (log[i].kind == tx::sim::LogEntry::Command && log[i].code == 0xC6) words.push_back(i);
  // Between the reset's 0x60 and the clean-up's 0x60.
  ASSERT_EQ(log[words.front()].data, 0x60);
  std::size_t last = 1;
  while (log[words[last]].data != 0x60) ++last;
  int deselects = 0, longest = 0;
  for (std::size_t w = 1; w < last; ++w) {
    const std::size_t i = words[w];
    const double gap = log[i + 1].time - log[i].time;
    double mandated = 0.001;
    if (log[i].data == 0x20) {
      if (deselects == 2) mandated = 0.010;
      else if (deselects > 2 && (deselects - 3) % 2 == 0) mandated = 0.005;
      ++deselects;
    }
    EXPECT_GE(gap, mandated - 1e-9) << "word " << w;
    if (mandated > 0.001) ++longest;
  }
  EXPECT_EQ(deselects, 3 + 2 * 128);
  EXPECT_EQ(longest, 1 + 128);
  // Two resets (1.405 s each), the erase (14 ms) and 128 pages of 8 ms.
  EXPECT_NEAR(rig.link.stats().requestedWaitSeconds, 2 * 1.405 + 0.014 + 128 * 0.008, 1e-9);
}

TEST(PageModeWrite, AnImageOfMostly0xFFStillWritesAndVerifiesEveryPage) {
  Rig rig("txrvkex");
  tx::TxImage image;
  image.append(0x12);
  image.finish();
  ASSERT_EQ(rig.write(image), tx::WriteOutcome::Ok);
  const Commands sent = rig.commands();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), std::pair<int, int>{0xF5, -1}), 128 * 32);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), std::pair<int, int>{0xC2, tx::BitReverse(0x50)}), 128);
  EXPECT_TRUE(flashHolds(rig, image));
}

TEST(ByteModeWrite, WritesVerifiesAndEndsInOkWithTheChipHoldingTheImage) {
  Rig rig("txrlk");
  const tx::TxImage image = txtest::patternImage();
  ASSERT_EQ(rig.write(image), tx::WriteOutcome::Ok);
  EXPECT_TRUE(flashHolds(rig, image));
  EXPECT_TRUE(rig.prompt.shown().empty());
  EXPECT_EQ(rig.feedback.statusText(), QStringLiteral("Ok!"));
  EXPECT_EQ(rig.feedback.statusColour(), tx::StatusColour::Green);
  EXPECT_EQ(rig.progress.maximum, 4095);
  ASSERT_EQ(rig.progress.positions.size(), 1u + 256u);
  EXPECT_EQ(rig.progress.positions[1], 15);
  EXPECT_EQ(rig.progress.positions.back(), 4095);

  const Commands sent = rig.commands();
  const Commands reset = {{0xC4, 0x7F}, {0xF3, -1}, {0xC6, 0xA7}, {0xC6, 0x67}, {0xC0, 0x3F}};
  Commands expected = reset + Commands{{0xC6, 0x33}, {0xC6, 0x13}, {0xC6, 0x33}, {0xC6, 0x73}} + reset;
  for (int a = 0; a < 4096; ++a) expected.push_back({0xD0, tx::BitReverse(image[a])});
  expected = expected + Commands{{0xC0, 0xFF}} + reset + Commands{{0xC0, 0xFF}, {0xF8, -1}};
  EXPECT_EQ(sent, expected);
  // The erase pulse lasts the 10 ms wait.
  const auto& log = rig.box.log();
  for (std::size_t i = 0; i + 1 < log.size(); ++i)
    if (log[i].code == 0xC6 && log[i].data == 0x13) {
      EXPECT_GE(log[i + 1].time - log[i].time, 0.010 - 1e-9);
    }
}

TEST(ByteModeWrite, ProgramsWithoutKeyListLeaveTheProgrammerAfterItsResetOnly) {
  Rig rig("txorv");
  ASSERT_EQ(rig.write(txtest::patternImage()), tx::WriteOutcome::Ok);
  EXPECT_EQ(rig.commands().back(), (std::pair<int, int>{0xC0, 0xFF}));
  EXPECT_FALSE(rig.box.keyReading());
}

TEST(WriteVerify, MismatchQuestionText) {
  EXPECT_EQ(tx::mismatchQuestion(0x01A3, 0xFF, 0x12), QStringLiteral("Адрес 01A3: Считано FF, ожидается 12. Продолжить?"));
  EXPECT_EQ(tx::mismatchQuestion(0x0FFF, 0x0A, 0xB0), QStringLiteral("Адрес 0FFF: Считано 0A, ожидается B0. Продолжить?"));
}

// "Да" lets the write go on to the end, but the chip then holds a byte that
// is not the image's: the final status says so, in red, never "Ok!".
TEST(WriteVerify, ABitThatReadsBackWrongAsksAndYesGoesOnToAStatusThatTheChipDiffers) {
  for (const char* id : {"txrvkex", "txrlk"}) {
    Rig rig(id);
    const tx::TxImage image = txtest::patternImage();
    rig.box.chip()->flash().setReadFault(0x01A3, 0x04);
    rig.prompt.queueAnswer(suite::Yes);
    ASSERT_EQ(rig.write(image), tx::WriteOutcome::Differs) << id;
    ASSERT_EQ(rig.prompt.shown().size(), 1u) << id;
    EXPECT_EQ(rig.prompt.shown()[0].type, suite::MessageType::Error);
    EXPECT_EQ(rig.prompt.shown()[0].buttons, suite::Yes | suite::No);
    EXPECT_EQ(rig.prompt.texts()[0], tx::mismatchQuestion(0x01A3, image[0x01A3] ^ 0x04, image[0x01A3]));
    EXPECT_EQ(rig.feedback.statusText(), QStringLiteral("Микросхема отличается от образа!")) << id;
    EXPECT_EQ(rig.feedback.statusColour(), tx::StatusColour::Red) << id;
    const auto& history = rig.feedback.history();
    EXPECT_EQ(std::count(history.begin(), history.end(), QStringLiteral("text:Ok!")), 0) << id;
    EXPECT_EQ(std::count(history.begin(), history.end(), QStringLiteral("colour:green")), 0) << id;
    // Everything after the byte was still written, and the clean-up ran.
    EXPECT_EQ(rig.box.chip()->flash().cells()[0x0FFF], image[0x0FFF]) << id;
    EXPECT_EQ(rig.feedback.cursor(), tx::CursorShape::Default);
    EXPECT_TRUE(rig.link.keyReadingAttached()) << id;
  }
}

TEST(WriteVerify, NoStopsTheWriteWithErrorStatusAndCleanUp) {
  for (const char* id : {"txrvkex", "txrlk"}) {
    Rig rig(id);
    rig.box.chip()->flash().setReadFault(0x0105, 0x80);
    rig.prompt.queueAnswer(suite::No);
    ASSERT_EQ(rig.write(txtest::patternImage()), tx::WriteOutcome::Failed) << id;
    EXPECT_EQ(rig.prompt.shown().size(), 1u);
    EXPECT_EQ(rig.feedback.statusText(), QStringLiteral("Ошибка!!!"));
    EXPECT_EQ(rig.feedback.statusColour(), tx::StatusColour::Red);
    EXPECT_EQ(rig.feedback.cursor(), tx::CursorShape::Default);
    EXPECT_TRUE(rig.link.keyReadingAttached()) << id;
    // Nothing after the refused byte was written.
    const auto& cells = rig.box.chip()->flash().cells();
    EXPECT_EQ(cells[0x0FFF], 0xFF) << id;
    if (rig.program.writeMode == tx::WriteMode::Page) EXPECT_EQ(cells[0x0120], 0xFF);  // the next page
    else {
      EXPECT_EQ(cells[0x0106], 0xFF);
    }
  }
}

struct FaultCase {
  const char* name;
  const char* program;
  std::function<void(Rig&)> inject;
  QStringList messages;
  bool cleanUpReturns;  // false: the final StartKeyReading failed too
  bool erased;          // the write got past the reset
  Commands cleanUp;     // the clean-up words the box heard after the failure
};

TEST(WriteVerify, InjectedFaultsEndAsTheProcedureSays) {
  const QString lpMissing = QStringLiteral("Микросхема AT89LP4052 не обнаружена");
  const QString c2051Missing = QStringLiteral("Микросхема AT89C2051 не обнаружена");
  const FaultCase cases[] = {
      {"no chip, key list", "txrvkex", [](Rig& r) { r.box.removeChip(); }, {c2051Missing, c2051Missing}, false, false, {{0xC6, 0x60}, {0xC0, 0xFF}}},
      {"no chip, no key list", "txrsk", [](Rig& r) { r.box.removeChip(); }, {lpMissing}, true, false, {{0xC6, 0x60}, {0xC0, 0xFF}}},
      {"no chip, byte mode", "txrk", [](Rig& r) { r.box.removeChip(); }, {c2051Missing}, true, false, {{0xC0, 0xFF}}},
      {"no programmer", "txrlk", [](Rig& r) { r.box.faults().silent = true; }, {kNoReply, kNoReply}, false, false, {}},
      {"malformed first byte", "txrvkex",
       [](Rig& r) { r.box.faults().malformedReply = 5; }, {kNoReply}, true, true, {{0xC6, 0x60}, {0xC0, 0xFF}}},
      {"malformed data byte", "txzefra",
       [](Rig& r) {
         r.box.faults().malformedReply = 700;
         r.box.faults().malformedKind = tx::sim::MalformedKind::DataByteBit7Set;
       },
       {kNoReply}, true, true, {{0xC0, 0xFF}}},
      {"malformed detection reply", "txrsk", [](Rig& r) { r.box.faults().malformedReply = 0; }, {kNoReply}, true, false,
       {{0xC6, 0x60}, {0xC0, 0xFF}}},
      // A read answered by a lone byte has no data: a failed command, not
      // the data of the byte before.
      {"ShiftIn answered without its data byte", "txrvkex",
       [](Rig& r) {
         r.box.faults().malformedReply = 5;
         r.box.faults().malformedKind = tx::sim::MalformedKind::WithoutData;
       },
       {kNoReply}, true, true, {{0xC6, 0x60}, {0xC0, 0xFF}}},
      {"ProgramByte answered without its data byte", "txrlk",
       [](Rig& r) {
         r.box.faults().malformedReply = 700;
         r.box.faults().malformedKind = tx::sim::MalformedKind::WithoutData;
       },
       {kNoReply}, true, true, {{0xC0, 0xFF}}},
  };
  for (const FaultCase& c : cases) {
    Rig rig(c.program);
    c.inject(rig);
    const std::optional<tx::WriteOutcome> outcome = rig.write(txtest::patternImage());
    EXPECT_EQ(rig.prompt.texts(), c.messages) << c.name;
    EXPECT_EQ(rig.feedback.statusText(), QStringLiteral("Ошибка!!!")) << c.name;
    EXPECT_EQ(rig.feedback.cursor(), tx::CursorShape::Default) << c.name;
    EXPECT_EQ(outcome.has_value(), c.cleanUpReturns) << c.name;
    if (outcome) {
      EXPECT_EQ(*outcome, tx::WriteOutcome::Failed) << c.name;
    }
    const Commands sent = rig.commands();
    const bool erased = std::find(sent.begin(), sent.end(), std::pair<int, int>{0xC6, rig.program.writeMode == tx::WriteMode::Page ? 0x00 : 0x13}) != sent.end();
    EXPECT_EQ(erased, c.erased) << c.name;
    EXPECT_EQ(rig.feedback.history().back(), QStringLiteral("text:Ошибка!!!")) << c.name;
    if (!c.cleanUp.empty()) {
      EXPECT_GE(findSequence(sent, c.cleanUp), 0) << c.name;
    }
  }
}

// A reply that comes twice leaves a whole reply behind. Each read purges
// the input before its command, so the next read gets its own byte and the
// verify stays in step with the chip.
TEST(WriteVerify, AReplySentTwiceIsNotTakenForTheNextRead) {
  for (auto [id, reply] : {std::pair{"txrvkex", 40}, std::pair{"txrlk", 40}}) {
    Rig rig(id);
    rig.box.faults().repeatedReply = reply;
    const tx::TxImage image = txtest::patternImage();
    EXPECT_EQ(rig.write(image), tx::WriteOutcome::Ok) << id;
    EXPECT_EQ(rig.prompt.texts(), QStringList{}) << id;
    EXPECT_TRUE(flashHolds(rig, image)) << id;
  }
}

// The real line: written bytes wait in the port's output queue until sent
// (about 95 us each). Every command still reaches the box, also the ones a
// purge follows at once (the byte-mode erase words before the reset, the
// clean-up words before key reading starts again), and every pause the chip
// needs is measured at the box from the end of the command before it.
TEST(WriteVerify, OnTheRealLineEveryCommandArrivesAndEveryPauseHoldsAtTheBox) {
  for (const char* id : {"txrvkex", "txrlk"}) {
    Rig rig(id, {.lineByteSeconds = tx::sim::kLineByteSeconds});
    Rig instant(id);
    const tx::TxImage image = txtest::patternImage();
    EXPECT_EQ(rig.write(image), tx::WriteOutcome::Ok) << id;
    ASSERT_EQ(instant.write(image), tx::WriteOutcome::Ok) << id;
    rig.port.drain();  // the last words of key reading may still be on their way
    EXPECT_TRUE(rig.prompt.shown().empty()) << id;
    EXPECT_TRUE(flashHolds(rig, image)) << id;
    // The same commands as on a line without delay, none lost.
    EXPECT_EQ(rig.commands(), instant.commands()) << id;
    if (rig.program.writeMode == tx::WriteMode::Byte) {
      const Commands erase = {{0xC6, 0x33}, {0xC6, 0x13}, {0xC6, 0x33}, {0xC6, 0x73}, {0xC4, 0x7F}, {0xF3, -1}};
      EXPECT_GE(findSequence(rig.commands(), erase), 0) << id;
    }
    EXPECT_EQ(rig.commands().back(), (std::pair<int, int>{0xF8, -1})) << id;
    // Each pause after a control word, as the box saw it.
    const auto& log = rig.box.log();
    const auto& waits = instant.box.log();
    EXPECT_EQ(log.size(), waits.size()) << id;
    for (std::size_t i = 0; i + 1 < std::min(log.size(), waits.size()); ++i) {
      const double planned = waits[i + 1].time - waits[i].time;
      EXPECT_GE(log[i + 1].time - log[i].time, planned - 1e-9) << id << " entry " << i;
    }
  }
}

TEST(WriteVerify, PullingTheCableEndsWithNoReplyWithinTwoSecondsOfTheLastByte) {
  for (auto [id, bytes] : {std::pair{"txrvkex", 20000}, std::pair{"txrlk", 5000}}) {
    Rig rig(id);
    rig.box.faults().pullCableAfterBytes = static_cast<std::uint64_t>(bytes);
    std::vector<double> lastByteAtMessage;
    rig.prompt.onShow = [&] { lastByteAtMessage.push_back(rig.box.lastReceiveTime()); };
    EXPECT_FALSE(rig.write(txtest::patternImage())) << id;
    // The write's message, then the same from the key-reading restart of the clean-up.
    EXPECT_EQ(rig.prompt.texts(), (QStringList{kNoReply, kNoReply})) << id;
    EXPECT_EQ(rig.feedback.statusText(), QStringLiteral("Ошибка!!!"));
    EXPECT_TRUE(rig.box.cablePulled());
    EXPECT_FALSE(rig.link.keyReadingAttached());
    // The 2-second window, measured in reads of the 100 ms time-out.
    const double delay = rig.prompt.times[0] - lastByteAtMessage[0];
    EXPECT_GE(delay, 2.0 - 1e-9) << id;
    EXPECT_LE(delay, 2.1 + 1e-9) << id;
  }
}

}  // namespace
