// "Порт программатора…" through the settings file: which port the choice
// opens with, and what OK leaves in the "Common" section, for a file of an
// older program, an on-board port chosen, a USB adapter chosen and a saved
// port that is gone; and which port the connection opens: --port before
// "PortDevice" before "ComPort".
#include "CommonSettings.h"
#include "FormFeedback.h"
#include "PortChoice.h"
#include "ProgrammerConnection.h"
#include "TSimpleIniFile.h"
#include "TxProgramTable.h"
#include "core/PromptService.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using suite::connection::SerialPortInfo;

const QString kCh340Link = QStringLiteral("/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0");

SerialPortInfo com(int n) {
  return {QStringLiteral("/dev/ttyS%1").arg(n - 1), suite::connection::comPortName(n), n, {}};
}
SerialPortInfo ch340(int usb = 0) {
  const QString node = QStringLiteral("/dev/ttyUSB%1").arg(usb);
  return {node, QStringLiteral("QinHeng Electronics USB Serial (%1)").arg(node), 0, kCh340Link};
}
SerialPortInfo acm0() { return {QStringLiteral("/dev/ttyACM0"), QStringLiteral("/dev/ttyACM0"), 0, {}}; }

struct ChoiceCase {
  const char* name;
  QByteArray before;  // the settings file
  std::vector<SerialPortInfo> present;
  QString first;      // the item the choice opens with, first in the list
  bool firstMissing;
  int choose;         // the item OK is pressed on
  QByteArray after;   // the file after OK
};

const QByteArray kCh340Line = "PortDevice=" + kCh340Link.toLatin1() + "\r\n";

const ChoiceCase kCases[] = {
    {"a file of an older program: its ComPort, unchanged by OK", "[Common]\r\nComPort=2\r\n",
     {com(1), com(2), ch340()}, QStringLiteral("COM2 (/dev/ttyS1)"), false, 0, "[Common]\r\nComPort=2\r\n"},
    {"an on-board port chosen: ComPort, and PortDevice gone",
     "[Common]\r\nComPort=1\r\n" + kCh340Line + "[Tx7]\r\nObj=7\r\n", {com(1), com(2), ch340()},
     QStringLiteral("QinHeng Electronics USB Serial (/dev/ttyUSB0)"), false, 2,
     "[Common]\r\nComPort=2\r\n[Tx7]\r\nObj=7\r\n"},
    {"a USB adapter chosen: its by-id link, ComPort kept", "[Common]\r\nComPort=1\r\n", {com(1), ch340()},
     QStringLiteral("COM1 (/dev/ttyS0)"), false, 1, "[Common]\r\nComPort=1\r\n" + kCh340Line},
    {"an adapter without a by-id link: its node", "[Common]\r\nComPort=1\r\n", {com(1), acm0()},
     QStringLiteral("COM1 (/dev/ttyS0)"), false, 1, "[Common]\r\nComPort=1\r\nPortDevice=/dev/ttyACM0\r\n"},
    {"the saved COM port gone: shown first, OK keeps it", "[Common]\r\nComPort=3\r\n", {com(1), ch340()},
     QStringLiteral("COM3 (/dev/ttyS2) — не найден"), true, 0, "[Common]\r\nComPort=3\r\n"},
    {"the saved adapter gone: shown first, OK keeps it", "[Common]\r\nComPort=1\r\n" + kCh340Line, {com(1)},
     kCh340Link + QStringLiteral(" — не найден"), true, 0, "[Common]\r\nComPort=1\r\n" + kCh340Line},
    {"the saved adapter back under another node", "[Common]\r\nComPort=1\r\n" + kCh340Line, {com(1), ch340(1)},
     QStringLiteral("QinHeng Electronics USB Serial (/dev/ttyUSB1)"), false, 0,
     "[Common]\r\nComPort=1\r\n" + kCh340Line},
};

QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::optional<tx::CommonSettings> readCommon(const QString& path) {
  tx::CommonSettings common;
  if (!tx::runSettingsTask(path, {}, [&](tx::TSimpleIniFile& ini) { common = tx::readCommonSettings(ini, false); }).ok())
    return std::nullopt;
  return common;
}

TEST(PortChoice, TheSavedPortComesFirstAndOkStoresTheChoice) {
  for (const ChoiceCase& c : kCases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RVK_Ex.dat"));
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.before);
    }
    const std::optional<tx::CommonSettings> common = readCommon(path);
    ASSERT_TRUE(common);
    EXPECT_EQ(contents(path), c.before) << "reading the port writes nothing new";

    const std::vector<tx::PortChoiceItem> items = tx::portChoiceItems(c.present, *common);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().text, c.first);
    EXPECT_EQ(items.front().missing, c.firstMissing);
    // Every port present is offered once; only the saved one can be missing.
    ASSERT_EQ(items.size(), c.present.size() + (c.firstMissing ? 1 : 0));
    for (const SerialPortInfo& port : c.present)
      EXPECT_EQ(std::count_if(items.begin(), items.end(), [&](const tx::PortChoiceItem& i) { return i.text == port.name; }),
                1)
          << port.name.toStdString();

    const tx::PortChoiceItem& chosen = items[static_cast<std::size_t>(c.choose)];
    const std::optional<tx::CommonSettings> stored = tx::withPortChoice(*common, chosen);
    EXPECT_EQ(stored.has_value(), !chosen.missing);
    if (stored) {
      ASSERT_TRUE(tx::runSettingsTask(path, {}, [&](tx::TSimpleIniFile& ini) { tx::storePortChoice(ini, *stored); }).ok());
    }
    EXPECT_EQ(contents(path), c.after);

    // The next start reads the port chosen.
    const std::optional<tx::CommonSettings> again = readCommon(path);
    ASSERT_TRUE(again);
    const tx::CommonSettings expected = stored.value_or(*common);
    EXPECT_EQ(again->comPort, expected.comPort);
    EXPECT_EQ(again->portDevice, expected.portDevice);
  }
}

// The open messages name the port the connection tried: the precedence shows
// in them (none of these devices exists).
TEST(PortChoice, TheCommandLinePortComesBeforeTheSavedDeviceBeforeTheComNumber) {
  const tx::TxProgramInfo& program = *tx::findTxProgram("txrvkex");
  struct Case {
    QStringList arguments;
    QString savedDevice;
    QString opened;       // the port of the first open message
    bool choiceLocked;
  };
  const Case cases[] = {
      {{"txrvkex"}, {}, QStringLiteral("COM200"), false},
      {{"txrvkex"}, QStringLiteral("/dev/no-such-saved-tty"), QStringLiteral("/dev/no-such-saved-tty"), false},
      {{"txrvkex", "--port", "/dev/no-such-cli-tty"}, QStringLiteral("/dev/no-such-saved-tty"),
       QStringLiteral("/dev/no-such-cli-tty"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(u' ').toStdString() + " saved " + c.savedDevice.toStdString());
    suite::RecordingPrompt prompt;
    tx::RecordingFeedback feedback;
    tx::ProgrammerConnection connection(program, tx::parseLinkOptions(c.arguments), nullptr, prompt, feedback, {});
    connection.open(200, c.savedDevice);
    ASSERT_FALSE(prompt.texts().isEmpty());
    // The open's own line; the connection check's line for the port follows it.
    EXPECT_EQ(prompt.texts().front().section(u'\r', 0, 0), c.opened + QStringLiteral(" Open error"));
    EXPECT_EQ(connection.portLabel(), c.opened);
    EXPECT_EQ(!connection.portChoiceLockedReason().isEmpty(), c.choiceLocked);

    // Another port chosen: the old one closed, the new one tried at once
    // (the command-line port stays for the run).
    prompt.clear();
    connection.reopen(201, QStringLiteral("/dev/no-such-chosen-tty"));
    ASSERT_FALSE(prompt.texts().isEmpty());
    const QString reopened = c.choiceLocked ? c.opened : QStringLiteral("/dev/no-such-chosen-tty");
    EXPECT_EQ(prompt.texts().front().section(u'\r', 0, 0), reopened + QStringLiteral(" Open error"));
  }

  suite::RecordingPrompt prompt;
  tx::RecordingFeedback feedback;
  tx::ProgrammerConnection simulated(program, tx::parseLinkOptions({"txrvkex", "--simulate"}), nullptr, prompt,
                                     feedback, {});
  EXPECT_TRUE(simulated.portChoiceLockedReason().contains(QStringLiteral("--simulate")));
}

}  // namespace
