/*
 * Exercises tx::ProgrammerLink against fake ports and the simulated programmer: reply framing and
 * its two-second window, the DTR reset that detects the chip, retries at start-up, and reading
 * touched keys byte by byte. Time is tx::VirtualClock, advanced by the ports' reads and sleeps, so
 * windows and waits are checked in simulated seconds. ScriptedLink wires one link to a
 * ScriptedPort and counts event pumps; Rig from the test support adds the simulated box and its
 * command log. DeadPort and QueueingPort, defined here, model a port whose every call fails and
 * one whose input queue a purge empties.
 */
#include "KeyCode.h"
#include "Commands.h"
#include "Framing.h"
#include "SilentAbort.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>

namespace {

using txtest::Rig;
using txtest::ScriptedPort;

// Members start in declaration order, so clock, port, prompt and feedback exist before link is
// built from them; the link's pump callback counts into pumps.
struct ScriptedLink {
  tx::VirtualClock clock;
  ScriptedPort port{clock};
  suite::RecordingPrompt prompt;
  tx::RecordingFeedback feedback;
  int pumps = 0;
  tx::ProgrammerLink link{port, clock, prompt, feedback, [this] { ++pumps; }, {}};
};

// One reply scenario: bytes arriving at given seconds, whether ReceiveReply succeeds, the code and
// data it should leave, and whether a data byte is required.
struct ReplyCase {
  const char* name;
  std::vector<std::pair<double, std::uint8_t>> arrivals;
  bool ok;
  std::uint8_t replyByte;
  std::uint8_t replyData;
  tx::ReplyShape shape = tx::ReplyShape::Any;
};

TEST(ReceiveReply, FramingAndTheTwoSecondWindow) {
  // Worked example: 0xE5 then 0x25 gives code 0xE4 and data BitReverse(0xA5), so bit 0 of the
  // first byte becomes bit 7 of the data before reversal; 0xC1 0x00 likewise gives 0xC0 and 0x01.
  // Both bytes must arrive by 2.0 s from the start of the wait, however early the first one came.
  const ReplyCase cases[] = {
      {"pair with bit 7 moved", {{0.0, 0xC1}, {0.0, 0x00}}, true, 0xC0, 0x01},
      {"pair", {{0.3, 0xE4}, {0.35, 0x25}}, true, 0xE4, tx::BitReverse(0x25)},
      {"single byte", {{1.0, 0xF5}}, true, 0xF5, 0},
      {"nothing", {}, false, 0, 0},
      {"first byte without bit 7", {{0.0, 0x41}, {0.0, 0x00}}, false, 0, 0},
      {"data byte with bit 7", {{0.0, 0xC0}, {0.0, 0x80}}, false, 0, 0},
      {"first byte too late", {{2.05, 0xF5}}, false, 0, 0},
      {"second byte within the window", {{1.9, 0xC0}, {1.95, 0x10}}, true, 0xC0, 0x08},
      {"second byte after the window", {{1.9, 0xC0}, {2.05, 0x10}}, false, 0, 0},
      {"second byte late although the first was early", {{0.0, 0xC0}, {2.1, 0x10}}, false, 0, 0},
      // ShiftIn and ProgramByte are answered with a data byte, whatever the
      // reply's code; a lone byte there leaves no data to read.
      {"data due: pair", {{0.0, 0xE5}, {0.0, 0x25}}, true, 0xE4, tx::BitReverse(0xA5), tx::ReplyShape::WithData},
      {"data due: pair with any code", {{0.0, 0xD0}, {0.0, 0x01}}, true, 0xD0, 0x80, tx::ReplyShape::WithData},
      {"data due: lone byte", {{0.0, 0xF5}}, false, 0, 0, tx::ReplyShape::WithData},
      {"data due: lone byte, then a data byte", {{0.0, 0xF4}, {0.0, 0x25}}, false, 0, 0, tx::ReplyShape::WithData},
  };
  for (const ReplyCase& c : cases) {
    ScriptedLink s;
    for (auto [t, b] : c.arrivals) s.port.arrive(t, b);
    EXPECT_EQ(s.link.ReceiveReply(false, c.shape), c.ok) << c.name;
    EXPECT_TRUE(s.prompt.shown().empty()) << c.name;
    // The link services the event queue while it waits, even when the reply is already there.
    EXPECT_GT(s.pumps, 0) << c.name;
    if (c.ok) {
      EXPECT_EQ(s.link.replyByte(), c.replyByte) << c.name;
      // A lone-byte reply carries no data byte, so replyData is left unchecked then.
      if (c.arrivals.size() == 2) {
        EXPECT_EQ(s.link.replyData(), c.replyData) << c.name;
      }
    } else {
      // A failed wait ends shortly after the window instead of reading on.
      EXPECT_LT(s.clock.seconds(), 2.2) << c.name;
    }
  }
}

TEST(ReceiveReply, WithReportAFailureShowsTheMessageAndAbortsSilently) {
  ScriptedLink s;
  // The hourglass is set first so the test can see the failure path put the default cursor back.
  s.feedback.setCursorShape(tx::CursorShape::HourGlass);
  EXPECT_THROW(s.link.ReceiveReply(true), tx::SilentAbort);
  EXPECT_EQ(s.prompt.texts(), QStringList{QStringLiteral("Нет отклика от программатора")});
  EXPECT_EQ(s.prompt.shown()[0].type, suite::MessageType::Error);
  EXPECT_EQ(s.feedback.cursor(), tx::CursorShape::Default);
  // With nothing scripted, the whole two-second window runs out before the message appears.
  EXPECT_GE(s.clock.seconds(), 2.0);
}

// A read answered without its data byte fails with the no-reply message;
// the data of the exchange before must not pass for the byte read.
TEST(ReceiveReply, AReadAnsweredByALoneByteFailsInsteadOfReusingTheLastData) {
  struct Case {
    const char* name;
    std::function<std::uint8_t(tx::ProgrammerLink&)> read;
    std::uint8_t replyCode;
  };
  const Case cases[] = {
      {"ShiftIn", [](tx::ProgrammerLink& l) { return l.readChipByte(); }, 0xE4},
      {"ProgramByte", [](tx::ProgrammerLink& l) { return l.ProgramByte(0x5A); }, 0xD0},
  };
  for (const Case& c : cases) {
    ScriptedLink s;
    s.port.arrive(0.0, c.replyCode);
    s.port.arrive(0.0, 0x25);
    EXPECT_EQ(c.read(s.link), tx::BitReverse(0x25)) << c.name;
    // After a full pair whose data the read returned, a lone 0xF4 must fail under the WithData
    // shape rather than hand back the earlier 0x25 data.
    s.port.arrive(0.0, 0xF4);
    EXPECT_THROW(c.read(s.link), tx::SilentAbort) << c.name;
    EXPECT_EQ(s.prompt.texts(), QStringList{QStringLiteral("Нет отклика от программатора")}) << c.name;
  }
}

TEST(ReceiveReply, ExitRequestEndsTheWaitAtOnceWithoutAMessage) {
  ScriptedLink s;
  // An exit request made before the wait ends it within about one 0.1 s read; with report it still
  // throws SilentAbort but shows no message.
  s.link.requestExit();
  EXPECT_FALSE(s.link.ReceiveReply(false));
  EXPECT_LE(s.clock.seconds(), 0.11);
  EXPECT_THROW(s.link.ReceiveReply(true), tx::SilentAbort);
  EXPECT_TRUE(s.prompt.shown().empty());
}

TEST(WaitSeconds, ServicesTheEventQueueUntilTheTimeHasPassed) {
  ScriptedLink s;
  s.link.WaitSeconds(0.005);
  EXPECT_GE(s.clock.seconds(), 0.005);
  // The upper bound shows the wait stops almost exactly at the requested time; the requested time
  // is also recorded in the stats.
  EXPECT_LT(s.clock.seconds(), 0.0051);
  EXPECT_GE(s.pumps, 1);
  EXPECT_DOUBLE_EQ(s.link.stats().requestedWaitSeconds, 0.005);
}

TEST(ResetProgrammer, PulsesDtrWaitsAndDetectsTheChip) {
  for (tx::WriteMode mode : {tx::WriteMode::Page, tx::WriteMode::Byte}) {
    Rig rig("txrvkex", mode);
    rig.clock.advance(3.0);
    ASSERT_TRUE(rig.link.ResetProgrammer(true));
    const auto& log = rig.box.log();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0].kind, tx::sim::LogEntry::DtrLow);
    EXPECT_EQ(log[1].kind, tx::sim::LogEntry::DtrHigh);
    // DTR stays low for 0.2 s, then 1.2 s pass after it goes high before the next logged event.
    EXPECT_NEAR(log[1].time - log[0].time, 0.2, 1e-6);
    EXPECT_NEAR(log[2].time - log[1].time, 1.2, 1e-6);
    // Pairs are command and data byte as the box logged them, -1 where no data byte follows. The
    // two modes differ only in the middle set-up words: Page sends 0xC6 0x60 and then 0xC4 0x7F
    // again, Byte sends 0xC6 0xA7 and 0xC6 0x67.
    const std::vector<std::pair<int, int>> page = {{0xC4, 0x7F}, {0xF3, -1}, {0xC6, 0x60}, {0xC4, 0x7F}, {0xC0, 0x3F}};
    const std::vector<std::pair<int, int>> byte = {{0xC4, 0x7F}, {0xF3, -1}, {0xC6, 0xA7}, {0xC6, 0x67}, {0xC0, 0x3F}};
    EXPECT_EQ(rig.commands(), mode == tx::WriteMode::Page ? page : byte);
    if (mode == tx::WriteMode::Page) {
      // In Page mode, 5 ms pass between log entries 4 and 5.
      EXPECT_NEAR(log[5].time - log[4].time, 0.005, 1e-6);
    }
    EXPECT_EQ(rig.link.replyByte(), 0xC0);
    EXPECT_TRUE(rig.prompt.shown().empty());
  }
}

TEST(ResetProgrammer, NoChipGivesTheChipMessageOfTheProgram) {
  const std::pair<const char*, const char16_t*> cases[] = {
      {"txrvkex", u"Микросхема AT89C2051 не обнаружена"},
      {"txrlk", u"Микросхема AT89C2051 не обнаружена"},
      {"txrsk", u"Микросхема AT89LP4052 не обнаружена"},
      {"txspec", u"Микросхема AT89LP4052 не обнаружена"},
  };
  for (auto [id, text] : cases) {
    Rig rig(id);
    // With the chip removed, the message follows the program's chip type: two rows each for
    // AT89C2051 and AT89LP4052.
    rig.box.removeChip();
    rig.feedback.setCursorShape(tx::CursorShape::HourGlass);
    EXPECT_THROW(rig.link.ResetProgrammer(true), tx::SilentAbort) << id;
    EXPECT_EQ(rig.prompt.texts(), QStringList{QString::fromUtf16(text)}) << id;
    // The failure path restores the default cursor before the abort.
    EXPECT_EQ(rig.feedback.cursor(), tx::CursorShape::Default);
    // The set-up words of step 7 are not sent after the message.
    EXPECT_EQ(rig.commands().back(), (std::pair<int, int>{0xF3, -1})) << id;
  }
}

TEST(ResetProgrammer, WithoutReportFailuresGiveFalseAndTheSetUpWordsStillGoOut) {
  {
    Rig rig;
    rig.box.removeChip();  // the box answers 0xF0 alone: a reply, but not 0xC0
    EXPECT_FALSE(rig.link.ResetProgrammer(false));
    EXPECT_EQ(rig.link.replyByte(), 0xF0);
    // A reply that comes but is not 0xC0 still lets the set-up words, ending with 0xC0 0x3F, go
    // out.
    EXPECT_EQ(rig.commands().back(), (std::pair<int, int>{0xC0, 0x3F}));
  }
  {
    Rig rig;
    // A silent box gives no reply at all: the reset returns false with no prompt after one full
    // try.
    rig.box.faults().silent = true;
    EXPECT_FALSE(rig.link.ResetProgrammer(false));
    EXPECT_TRUE(rig.prompt.shown().empty());
    // One try: 0.2 + 1.2 s of reset, 2 s of waiting, 5 ms after the set-up word.
    EXPECT_NEAR(rig.clock.seconds(), 3.405, 0.11);
  }
}

// A port whose every call fails, like one that did not open.
class DeadPort final : public tx::SerialPort {
 public:
  // Holds the clock by reference, so the clock must outlive the port.
  explicit DeadPort(tx::VirtualClock& clock) : clock_(clock) {}
  bool purge() override { return false; }
  bool purgeInput() override { return false; }
  bool drain() override { return false; }
  bool setDtr(bool) override { return false; }
  bool write(const std::uint8_t*, std::size_t) override { return false; }
  // Each read advances the virtual clock by 0.1 s, so the link's two-second window runs out after
  // about twenty reads.
  std::optional<std::uint8_t> readByte() override {
    clock_.sleep(0.1);
    return std::nullopt;
  }

 private:
  tx::VirtualClock& clock_;
};

TEST(ResetProgrammer, FailingPortCallsAreCountedAndDoNotStopTheProgram) {
  tx::VirtualClock clock;
  DeadPort port(clock);
  suite::RecordingPrompt prompt;
  tx::NullFeedback feedback;
  tx::ProgrammerLink link(port, clock, prompt, feedback, {}, {});
  EXPECT_FALSE(link.ResetProgrammer(false));
  EXPECT_EQ(link.stats().purgeFailures, 1);
  EXPECT_EQ(link.stats().inputPurgeFailures, 1);
  EXPECT_EQ(link.stats().drainFailures, 3);  // before the two DTR waits and the pause after 0x60
  EXPECT_EQ(link.stats().dtrFailures, 2);
  // One failing write is counted for each of the five commands of a reset.
  EXPECT_EQ(link.stats().writeFailures, 5);
  EXPECT_TRUE(prompt.shown().empty());
  // With report, the same failures end in the no-reply message and SilentAbort.
  EXPECT_THROW(link.ResetProgrammer(true), tx::SilentAbort);
  EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Нет отклика от программатора")});
}

// A line with the kernel's input queue: scripted bytes arrive at their
// times and wait there until read; a purge of either kind drops the bytes
// that have arrived. Records the order of purges and writes.
class QueueingPort final : public tx::SerialPort {
 public:
  explicit QueueingPort(tx::VirtualClock& clock) : clock_(clock) {}
  void arrive(double time, std::uint8_t b) { arrivals_.push_back({time, b}); }  // in time order
  bool purge() override {
    calls.push_back("purge");
    dropArrived();
    return true;
  }
  bool purgeInput() override {
    calls.push_back("purge input");
    dropArrived();
    return true;
  }
  bool setDtr(bool) override { return true; }
  bool write(const std::uint8_t* data, std::size_t) override {
    // Logs only the first byte in lowercase hex, e.g. 0xF3 as "write f3", which the retry test
    // searches for.
    calls.push_back(QStringLiteral("write %1").arg(static_cast<int>(data[0]), 2, 16).toStdString());
    return true;
  }
  // If the front byte is due within the next 0.1 s, sleeps until its time and returns it;
  // otherwise sleeps the full 0.1 s and returns nothing, like a read time-out. For example, at
  // 3.95 s a byte due at 4.0 s is returned with the clock at 4.0 s.
  std::optional<std::uint8_t> readByte() override {
    const double now = clock_.seconds();
    if (arrivals_.empty() || arrivals_.front().first > now + 0.1) {
      clock_.sleep(0.1);
      return std::nullopt;
    }
    if (arrivals_.front().first > now) clock_.sleep(arrivals_.front().first - now);
    const std::uint8_t b = arrivals_.front().second;
    arrivals_.pop_front();
    return b;
  }
  std::vector<std::string> calls;

 private:
  // Only bytes whose time has passed are dropped, so a purge cannot remove a byte that arrives
  // later.
  void dropArrived() {
    while (!arrivals_.empty() && arrivals_.front().first <= clock_.seconds()) arrivals_.pop_front();
  }
  tx::VirtualClock& clock_;
  std::deque<std::pair<double, std::uint8_t>> arrivals_;
};

// The first try's answer comes after its 2-second window and lands while
// the second try waits after its DTR pulse (after that try's purge). Read
// then, it would answer the second QueryChip with "no chip".
TEST(ResetProgrammer, AnAnswerLeftFromTheLastTryIsNotTakenForTheNextOne) {
  tx::VirtualClock clock;
  QueueingPort port(clock);
  suite::RecordingPrompt prompt;
  tx::NullFeedback feedback;
  tx::ProgrammerLink link(port, clock, prompt, feedback, {}, {tx::WriteMode::Byte, tx::ChipType::AT89C2051, false});
  // Try 1: QueryChip at 1.4 s, its window ends at 3.4 s (3.5 s at the most,
  // reads take 100 ms). Try 2: purge at 3.5 s at the latest, QueryChip 1.4 s later.
  port.arrive(4.0, 0xF0);
  // The 0xF0 at 4.0 s is try 1's late answer; the 0xC0 0x00 pair at 5.2 s answers try 2's
  // QueryChip.
  port.arrive(5.2, 0xC0);
  port.arrive(5.2, 0x00);
  EXPECT_FALSE(link.ResetProgrammer(false));
  // Try 2 succeeds only because the 0xF0 was dropped by a purge before its QueryChip, not read as
  // that command's reply.
  EXPECT_TRUE(link.ResetProgrammer(false));
  EXPECT_EQ(link.replyByte(), 0xC0);
  // The input is purged right before the command whose reply is awaited.
  const auto query = std::find(port.calls.begin(), port.calls.end(), "write f3");
  ASSERT_NE(query, port.calls.end());
  // The call right before "write f3" must be the input purge.
  EXPECT_EQ(*(query - 1), "purge input");
}

TEST(ResetProgrammer, StartUpKeepsTryingUntilTheProgrammerAnswersOrTheUserGivesUp) {
  Rig rig;
  rig.box.faults().silent = true;
  int tries = 0;
  // The callback is asked after each failed try. Returning true on its third call gives up with
  // false after three tries of about 3.405 s each.
  EXPECT_FALSE(rig.link.waitForProgrammer([&] { return ++tries == 3; }));
  EXPECT_EQ(tries, 3);
  EXPECT_NEAR(rig.clock.seconds(), 3 * 3.405, 0.4);

  rig.box.faults().silent = false;
  tries = 0;
  EXPECT_TRUE(rig.link.waitForProgrammer([&] { return ++tries == 3; }));
  // When the box answers, the first try succeeds and the callback is never called.
  EXPECT_EQ(tries, 0);

  Rig exiting;
  exiting.box.faults().silent = true;
  // The pump hook requests exit once the clock passes 5 s, during the second try. With no callback
  // given, only that request ends the waiting.
  exiting.onPump = [&] {
    if (exiting.clock.seconds() > 5.0) exiting.link.requestExit();
  };
  EXPECT_FALSE(exiting.link.waitForProgrammer({}));
  EXPECT_LT(exiting.clock.seconds(), 7.0);
}

TEST(KeyReading, EightRawBytesMakeOneKeyWithTheFamilyCodeLast) {
  Rig rig;
  std::vector<QString> received;
  std::vector<bool> attachments;
  rig.link.setKeyReceiver([&](const QString& key) { received.push_back(key); });
  rig.link.setKeyReadingListener([&](bool on) { attachments.push_back(on); });
  rig.link.StartKeyReading();
  EXPECT_TRUE(rig.link.keyReadingAttached());
  EXPECT_TRUE(rig.box.keyReading());
  const auto sent = rig.commands();
  const auto tail = std::vector<std::pair<int, int>>(sent.end() - 2, sent.end());
  // Starting key reading ends with 0xC0 0xFF and then 0xF8.
  EXPECT_EQ(tail, (std::vector<std::pair<int, int>>{{0xC0, 0xFF}, {0xF8, -1}}));

  const auto rom = tx::sim::keyRom(0x01, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
  ASSERT_TRUE(rig.box.touchKey(rom, rig.clock.seconds()));
  // Each poll takes one byte and returns false while the key is incomplete.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(rig.link.PollKeyByte());
  EXPECT_EQ(rig.link.keyByteCount(), 3);
  // Each byte's hex is put in front of the buffer, so 01, 11 and 22 arriving in that order read as
  // "221101".
  EXPECT_EQ(rig.link.keyBuffer(), QStringLiteral("221101"));
  for (int i = 0; i < 5; ++i) rig.link.PollKeyByte();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], tx::keyTextOfRom(rom));
  // After eight bytes the key is handed over and the buffer empties. From index 2 on, it is the
  // six serial bytes in reverse order and then family code 01; the last byte read fills the first
  // two characters.
  EXPECT_EQ(received[0].mid(2), QStringLiteral("66554433221101"));
  EXPECT_EQ(rig.link.keyByteCount(), 0);
  EXPECT_EQ(rig.link.keyBuffer(), QString());

  // Polling with nothing touched takes the read time-out and finds nothing.
  const double t = rig.clock.seconds();
  rig.link.PollKeyByte();
  // An empty poll costs exactly one 0.1 s read time-out.
  EXPECT_NEAR(rig.clock.seconds() - t, 0.1, 1e-6);

  // A reset detaches the handler; only StartKeyReading attaches it again.
  rig.link.ResetProgrammer(true);
  EXPECT_FALSE(rig.link.keyReadingAttached());
  EXPECT_FALSE(rig.box.keyReading());
  EXPECT_EQ(attachments, (std::vector<bool>{true, false}));
}

TEST(KeyReading, PartialKeyWaitsForTheNextBytesAndKeyContactModeReadsNothing) {
  Rig rig;
  bool keyContact = false;
  std::vector<QString> received;
  rig.link.setKeyContactSelected([&] { return keyContact; });
  rig.link.setKeyReceiver([&](const QString& key) { received.push_back(key); });
  rig.link.StartKeyReading();
  const auto first = tx::sim::keyRom(0x01, {1, 2, 3, 4, 5, 6});
  const auto second = tx::sim::keyRom(0x01, {9, 8, 7, 6, 5, 4});
  rig.box.touchKey(first, rig.clock.seconds());
  for (int i = 0; i < 5; ++i) rig.link.PollKeyByte();
  keyContact = true;
  // While key-contact mode is selected, polls read nothing, so the count stays at five.
  for (int i = 0; i < 10; ++i) rig.link.PollKeyByte();
  EXPECT_EQ(rig.link.keyByteCount(), 5);
  keyContact = false;
  rig.box.touchKey(second, rig.clock.seconds());
  // The first three of these polls complete the first key, the next eight make the second key, and
  // the rest find nothing.
  for (int i = 0; i < 16; ++i) rig.link.PollKeyByte();
  // The three bytes left of the first key complete it, then the second key comes whole.
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0], tx::keyTextOfRom(first));
  EXPECT_EQ(received[1], tx::keyTextOfRom(second));
  EXPECT_EQ(rig.link.keyByteCount(), 0);

  // Starting key reading again empties a partial key.
  rig.box.touchKey(first, rig.clock.seconds());
  for (int i = 0; i < 4; ++i) rig.link.PollKeyByte();
  EXPECT_EQ(rig.link.keyByteCount(), 4);
  // Starting key reading again drops the four bytes already collected.
  rig.link.StartKeyReading();
  EXPECT_EQ(rig.link.keyByteCount(), 0);
  EXPECT_EQ(rig.link.keyBuffer(), QString());
}

}  // namespace
