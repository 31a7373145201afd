// The programming series on the simulator: each device a fresh simulated
// chip behind a fresh route, as quellor-cli makes them, with virtual time.
#include "OpenedConfiguration.h"
#include "ProgrammingSeries.h"
#include "RowEdit.h"
#include "SeriesProgramming.h"
#include "FreshChipDevice.h"

#include "Devices.h"
#include "EditRecord.h"
#include "FactoryImageStore.h"
#include "ParameterRow.h"
#include "ParameterTree.h"

#include "core/AtomicFile.h"
#include "core/PromptService.h"

#include <QFile>
#include <QTemporaryDir>

#include <deque>
#include <set>
#include <tuple>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace quellor {
namespace {

using AfterFailure = SeriesDialogue::AfterFailure;

// Records every question and failure, and plays back the queued answers in order, answering Stop
// once none are left; with stopBefore n it declines device n.
struct ScriptedDialogue final : SeriesDialogue {
  bool ready(int device, const QString& parameter, qint64 value) override {
    asked << seriesDeviceText(device, parameter, value);
    return stopBefore == 0 || device < stopBefore;
  }
  AfterFailure failed(int device, const QString& message) override {
    failures << QStringLiteral("%1: %2").arg(device).arg(message);
    const AfterFailure answer = answers.empty() ? AfterFailure::Stop : answers.front();
    if (!answers.empty()) answers.pop_front();
    return answer;
  }
  QStringList asked, failures;
  std::deque<AfterFailure> answers;
  int stopBefore = 0;  // 0: never
};


// Each test opens a new Orvino configuration whose context holds the slot that every fresh-chip
// attempt fills with its driver.
struct Series : ::testing::Test {
  Series() { EXPECT_TRUE(config.create(static_cast<int>(ModelId::Orvino))) << config.error().toStdString(); }

  // A fresh route and chip for each attempt; the devices listed in `missing`
  // have no chip.
  DeviceAttempt program(TDevices& device) {
    ++attempt;
    test::ChipMemory chip;
    // The device number is the count of ready questions so far, so a retried device keeps its
    // number and stays missing on every retry.
    DeviceAttempt result = test::programOnFreshChip(slot, prompt, device, missing.count(deviceNumber()) > 0, &chip);
    // Only written chips are kept, so chips[i] belongs to the (i+1)-th device written.
    if (result.written) chips.push_back(std::move(chip));
    return result;
  }
  int deviceNumber() const { return dialogue.asked.size(); }

  SeriesSummary run(const SeriesPlan& plan, suite::SeriesLog& log) {
    return runSeries(SeriesRun{.config = config,
                               .plan = plan,
                               .log = log,
                               .dialogue = dialogue,
                               .program = [this](TDevices& d) { return program(d); },
                               .subject = QStringLiteral("Орвино"),
                               .target = QStringLiteral("site.tlc")});
  }

  QStringList logLines() const {
    QFile f(logPath);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Log lines end in CRLF; the empty piece after the last terminator is dropped.
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }
  // Result and value columns of each device line.
  QStringList outcomes() const {
    QStringList got;
    // The first line is skipped as the header. Field 4 is the value and field 7 the outcome, which
    // gives entries such as "3 пропущен".
    for (const QString& line : logLines().mid(1)) {
      const QStringList fields = line.split(u';');
      got << fields.value(4) + u' ' + fields.value(7);
    }
    return got;
  }

  suite::RecordingPrompt prompt;
  const FirmwareImageStore images{QStringList{}, true};
  ProgrammerSlot slot;
  OpenedConfiguration config{DeviceContext{&prompt, &images, &slot}};
  ScriptedDialogue dialogue;
  std::set<int> missing;
  int attempt = 0;
  std::vector<test::ChipMemory> chips;
  QTemporaryDir dir;
  QString logPath = dir.filePath(QStringLiteral("series.csv"));
};

TEST_F(Series, AMissingThirdDeviceIsRetriedThenSkippedAndTheOthersDifferOnlyInTheirAddress) {
  // Device 3 fails twice: Retry answers the first failure and Skip the second, so five planned
  // values give 4 written, 2 failed attempts and 1 skip.
  missing = {3};
  dialogue.answers = {AfterFailure::Retry, AfterFailure::Skip};
  suite::Result<suite::SeriesLog> log = suite::SeriesLog::open(logPath);
  ASSERT_TRUE(log);
  const QString before = config.tree().find(QStringLiteral("Addr"))->text();

  const SeriesSummary summary = run(SeriesPlan{.parameter = QStringLiteral("Addr"), .first = 1, .step = 1, .count = 5}, *log);

  EXPECT_EQ(summary.written, 4);
  EXPECT_EQ(summary.failedAttempts, 2);
  EXPECT_EQ(summary.skipped, 1);
  EXPECT_TRUE(summary.stopReason.isEmpty()) << summary.stopReason.toStdString();
  EXPECT_EQ(dialogue.asked, (QStringList{"Подключите прибор 1 (Addr = 1)", "Подключите прибор 2 (Addr = 2)",
                                         "Подключите прибор 3 (Addr = 3)", "Подключите прибор 4 (Addr = 4)",
                                         "Подключите прибор 5 (Addr = 5)"}));
  // Device 3 is logged as an error before its retry and as skipped after it, and device 4 still
  // gets value 4 because a skip advances the value.
  EXPECT_EQ(outcomes(), (QStringList{"1 записан", "2 записан", "3 ошибка", "3 пропущен", "4 записан", "5 записан"}));
  const QStringList lines = logLines();
  ASSERT_EQ(lines.size(), 7);
  for (const QString& line : lines.mid(1)) {
    const QStringList fields = line.split(u';');
    ASSERT_EQ(fields.size(), 9) << line.toStdString();
    EXPECT_EQ(fields[1], QStringLiteral("Орвино"));
    EXPECT_EQ(fields[2], QStringLiteral("site.tlc"));
    EXPECT_EQ(fields[3], QStringLiteral("Addr"));
    EXPECT_EQ(fields[6].size(), 8) << "image CRC-32";
    if (fields[7] == QStringLiteral("записан")) {
      EXPECT_EQ(fields[5], QStringLiteral("?? ?? 07")) << "the signature byte the family tests: " << line.toStdString();
      EXPECT_TRUE(fields[8].isEmpty());
    } else {
      EXPECT_FALSE(fields[8].isEmpty()) << "the failure's reason";
    }
  }

  // The chips differ from each other only in the bytes an Addr edit writes.
  ASSERT_EQ(chips.size(), 4u);
  // A fresh Addr edit supplies the byte positions an Addr change writes, and the chips are
  // compared against that set.
  suite::Result<std::shared_ptr<EditRecord>> edit = applyRowEdit(config, QStringLiteral("Addr"), QStringLiteral("17"));
  ASSERT_TRUE(edit && *edit);
  std::set<std::pair<ImagePart, std::size_t>> addrBytes;
  for (const ByteChange& c : (*edit)->bytes) addrBytes.insert({c.part, static_cast<std::size_t>(c.address)});
  // Each chip is compared with the first: every byte that differs must be an Addr byte, and at
  // least one must differ because the addresses differ.
  for (std::size_t i = 1; i < chips.size(); ++i) {
    int differing = 0;
    for (const auto& [part, a, b] : {std::tuple{ImagePart::Rom, &chips[0].flash, &chips[i].flash},
                                     std::tuple{ImagePart::Eep, &chips[0].eeprom, &chips[i].eeprom}}) {
      ASSERT_EQ(a->size(), b->size());
      for (std::size_t at = 0; at < a->size(); ++at) {
        if ((*a)[at] == (*b)[at]) continue;
        ++differing;
        EXPECT_TRUE(addrBytes.count({part, at})) << "chip " << i << " differs at " << at;
      }
    }
    EXPECT_GT(differing, 0) << "chip " << i;
  }
  // Undoing the probe edit returns Addr to 5, the series' last value.
  static_cast<void>(config.host().undo(**edit));
  EXPECT_EQ(config.tree().find(QStringLiteral("Addr"))->text(), QStringLiteral("5"))
      << "the series leaves its last value; the window runs it on a copy";
  static_cast<void>(before);
}

TEST_F(Series, AStopAfterAFailureOrBeforeADeviceEndsTheSeries) {
  missing = {2};
  // The only answer is Stop, so device 2's failure ends the series with 12 logged as an error, and
  // devices 3 to 5 are never asked for.
  dialogue.answers = {AfterFailure::Stop};
  suite::Result<suite::SeriesLog> log = suite::SeriesLog::open(logPath);
  ASSERT_TRUE(log);
  SeriesSummary summary = run(SeriesPlan{.parameter = QStringLiteral("Addr"), .first = 10, .step = 2, .count = 5}, *log);
  EXPECT_EQ(outcomes(), (QStringList{"10 записан", "12 ошибка"}));
  EXPECT_EQ(summary.written, 1);
  EXPECT_EQ(summary.failedAttempts, 1);

  // Open-ended: runs until the user stops before a device.
  missing.clear();
  // The dialogue is reset so its device count starts over; the same log is reused, and the new
  // lines follow the first two.
  dialogue = ScriptedDialogue{};
  // Declines before device 4, so 20, 21 and 22 are written.
  dialogue.stopBefore = 4;
  summary = run(SeriesPlan{.parameter = QStringLiteral("Addr"), .first = 20, .step = 1, .count = std::nullopt}, *log);
  EXPECT_EQ(summary.written, 3);
  EXPECT_EQ(outcomes().mid(2), (QStringList{"20 записан", "21 записан", "22 записан"})) << "appended";
  EXPECT_TRUE(seriesSummaryText(summary).startsWith(
      QStringLiteral("Серия завершена. Записано приборов: 3, неудачных попыток: 0, пропущено: 0.")));
}

TEST_F(Series, APlanThatCannotRunIsRefusedBeforeAnyDevice) {
  const QString addr = QStringLiteral("Addr");
  const QStringList numeric = seriesParameters(config.tree());
  ASSERT_FALSE(numeric.isEmpty());
  EXPECT_EQ(numeric.first(), addr) << "the network address first";
  QString words;  // a row whose value is a word
  // Looks for the first pick row whose text does not parse as a whole number, the kind of row a
  // plan must refuse as not numeric.
  config.tree().forEachInDisplayOrder([&](const ParameterRow& row, int) {
    bool number = false;
    row.text().toLongLong(&number);
    if (words.isEmpty() && row.kind() == RowKind::Pick && !number) words = row.name();
  });
  ASSERT_FALSE(words.isEmpty());
  // Each case fails at a different check. Step 100000 from 1 gives 100001 for device 2, and an
  // open-ended plan from 1 with step -5 is refused at its second value, -4.
  const struct {
    const char* what;
    SeriesPlan plan;
    const char* says;
  } cases[] = {
      {"no devices", {addr, 1, 1, 0}, "не меньше одного"},
      {"no such row", {QStringLiteral("Nothing"), 1, 1, 3}, "Нет параметра Nothing"},
      {"a row of words", {words, 1, 1, 3}, "не числовой"},
      {"a first value the row refuses", {addr, 100000, 1, 3}, "Значение 100000 для прибора 1 не подходит"},
      {"a step that leaves the range", {addr, 1, 100000, 3}, "Значение 100001 для прибора 2 не подходит"},
      {"open-ended: the second value checked too", {addr, 1, -5, std::nullopt}, "Значение -4 для прибора 2"},
  };
  const QString before = config.tree().find(addr)->text();
  for (const auto& c : cases) {
    const suite::Result<void> checked = checkSeriesPlan(config, c.plan);
    ASSERT_FALSE(checked) << c.what;
    EXPECT_TRUE(checked.message().contains(QString::fromUtf8(c.says))) << c.what << ": " << checked.message().toStdString();
    // A refused plan leaves Addr as it was.
    EXPECT_EQ(config.tree().find(addr)->text(), before) << c.what;
  }
  EXPECT_TRUE(checkSeriesPlan(config, SeriesPlan{addr, 1, 1, 5}));
  EXPECT_EQ(config.tree().find(addr)->text(), before) << "the checks' edits are undone";
  // Checking only edits rows; the program callback was never reached.
  EXPECT_EQ(attempt, 0) << "nothing was programmed";
}

// A write call that fails from the given call on, as a disk that fills up.
int g_writesLeft = 0;
// Once installed through setWriteCallForTesting, it lets g_writesLeft calls through and then fails
// every later one with ENOSPC.
ssize_t writeUntilFull(int fd, const void* data, size_t size) {
  if (g_writesLeft-- <= 0) {
    errno = ENOSPC;
    return -1;
  }
  return ::write(fd, data, size);
}

TEST_F(Series, ALogThatCannotBeWrittenStopsTheSeriesBeforeTheNextDevice) {
  suite::Result<suite::SeriesLog> log = suite::SeriesLog::open(logPath);
  ASSERT_TRUE(log);
  // With two writes allowed, the test expects the lines of devices 1 and 2 to be kept and the
  // third device's line to fail, ending the series before device 4.
  g_writesLeft = 2;
  suite::setWriteCallForTesting(writeUntilFull);
  const SeriesSummary summary = run(SeriesPlan{.parameter = QStringLiteral("Addr"), .first = 1, .step = 1, .count = 5}, *log);
  suite::setWriteCallForTesting(nullptr);
  EXPECT_EQ(attempt, 3) << "the third device was written, its line was not, and no fourth was started";
  // The reason is the log's own message, which names its path.
  EXPECT_TRUE(summary.stopReason.contains(logPath)) << summary.stopReason.toStdString();
  EXPECT_EQ(outcomes(), (QStringList{"1 записан", "2 записан"}));
}

TEST_F(Series, AProcessKilledInTheMiddleLeavesTheLinesOfTheDevicesFinished) {
  // The series runs in a forked child that kills itself with SIGKILL as device 3's programming
  // begins, so nothing in the child gets to tidy up.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    suite::Result<suite::SeriesLog> log = suite::SeriesLog::open(logPath);
    // _exit ends the child without running destructors or the test framework's teardown.
    if (!log) ::_exit(3);
    SeriesRun series{.config = config,
                     .plan = SeriesPlan{.parameter = QStringLiteral("Addr"), .first = 1, .step = 1, .count = 5},
                     .log = *log,
                     .dialogue = dialogue,
                     .program = [this](TDevices& d) {
                       // deviceNumber is 3 once the dialogue has asked about the third device.
                       if (deviceNumber() == 3) ::raise(SIGKILL);
                       return program(d);
                     },
                     .subject = QStringLiteral("Орвино"),
                     .target = QStringLiteral("site.tlc")};
    static_cast<void>(runSeries(series));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  // The parent reads what the child left: complete nine-field lines for the two finished devices,
  // and nothing for device 3.
  EXPECT_EQ(outcomes(), (QStringList{"1 записан", "2 записан"}));
  for (const QString& line : logLines()) EXPECT_EQ(line.split(u';').size(), 9) << line.toStdString();
}

}  // namespace
}  // namespace quellor
