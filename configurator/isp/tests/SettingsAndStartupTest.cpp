// The remembered port, the port dialog's items, the port kit's start-up
// and edit-only rule, the simulator options and the success sound.
#include "FakePpdev.h"
#include "IspTestSupport.h"
#include "LptPortSetting.h"
#include "PortKitStartup.h"
#include "PpdevPortKit.h"
#include "RealClock.h"
#include "ProgrammingTexts.h"
#include "SimulationOptions.h"
#include "SuccessSound.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace quellor::isp::test {
namespace {

TEST(LptPortSetting, RemembersTheNumberConfirmedInTheDialog) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("quellor.ini"));
  LptPortSetting setting(file);
  EXPECT_EQ(setting.load(), -1) << "no value: none chosen";
  EXPECT_EQ(setting.selectedIndex(), -1);

  EXPECT_TRUE(setting.accept(2));
  EXPECT_EQ(setting.number(), 3);
  LptPortSetting reread(file);
  EXPECT_EQ(reread.load(), 3);
  EXPECT_EQ(reread.selectedIndex(), 2);

  EXPECT_TRUE(reread.accept(-1));
  EXPECT_EQ(LptPortSetting(file).load(), 0) << "nothing selected stores 0";

  QSettings(file, QSettings::IniFormat).setValue(QStringLiteral("LptPort"), QStringLiteral("LPT1"));
  EXPECT_EQ(LptPortSetting(file).load(), -1);
}

TEST(LptPortSetting, LivesInTheUsersOstrivoQuellorSettings) {
  QTemporaryDir dir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
  LptPortSetting setting;
  EXPECT_TRUE(setting.accept(0));
  QFile file(QDir(dir.path()).filePath(QStringLiteral("Ostrivo/Quellor.conf")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("LptPort=1"));
  EXPECT_EQ(LptPortSetting().load(), 1);
}

TEST(PortItems, VirtualPortAndNoPort) {
  VirtualClock clock;
  VirtualPortKit kit(clock);
  EXPECT_TRUE(LptPortSetting::portItems(kit).isEmpty()) << "a closed kit lists nothing";
  kit.OpenTVicPort();
  EXPECT_EQ(LptPortSetting::portItems(kit), QStringList{QStringLiteral("Порт 0378H")});
  EXPECT_EQ(portItemText(0xBC), QStringLiteral("Порт 00BCH"));
  EXPECT_EQ(portItemText(0xFFFF), QStringLiteral("Порт FFFFH"));
}

TEST(PortKitStartup, OpenKitShowsNothing) {
  VirtualClock clock;
  VirtualPortKit kit(clock);
  suite::RecordingPrompt prompt;
  EXPECT_TRUE(startPortKit(kit, prompt));
  EXPECT_TRUE(prompt.shown().empty());
  EXPECT_TRUE(programmingAvailable(kit));
  stopPortKit(kit);
  stopPortKit(kit);
  EXPECT_FALSE(programmingAvailable(kit));
}

TEST(PortKitStartup, NoDriverOffersEditOnlyMode) {
  for (const bool goOn : {true, false}) {
    VirtualClock clock;
    VirtualPortKit kit(clock);
    kit.setDriverMissing(true);
    suite::RecordingPrompt prompt;
    prompt.queueAnswer(suite::Ok);
    prompt.queueAnswer(goOn ? suite::Ok : suite::Cancel);
    EXPECT_EQ(startPortKit(kit, prompt), goOn);
    ASSERT_EQ(prompt.shown().size(), 2u);
    EXPECT_EQ(prompt.shown()[0].text, QStringLiteral("Невозможно открыть драйвер LPT порта"));
    EXPECT_EQ(prompt.shown()[0].type, suite::MessageType::Error);
    EXPECT_EQ(prompt.shown()[1].text, QStringLiteral("Возможен только режим редактирования.\rПродолжить"));
    EXPECT_EQ(prompt.shown()[1].type, suite::MessageType::Warning);
    EXPECT_EQ(prompt.shown()[1].buttons, suite::Ok | suite::Cancel);
    EXPECT_FALSE(programmingAvailable(kit));
  }
}

TEST(PortKitStartup, NoAccessTellsTheUserWhatToDo) {
  QTemporaryDir dir;
  const QString device = dir.filePath(QStringLiteral("dev/parport0"));
  QDir().mkpath(dir.filePath(QStringLiteral("dev")));
  QFile(device).open(QIODevice::WriteOnly);
  FakePpdev calls;
  calls.openErrors[device.toStdString()] = EACCES;
  PpdevPortKit kit({dir.filePath(QStringLiteral("dev")), dir.filePath(QStringLiteral("proc")),
                    dir.filePath(QStringLiteral("module"))},
                   calls);
  suite::RecordingPrompt prompt;
  EXPECT_TRUE(startPortKit(kit, prompt));
  ASSERT_EQ(prompt.shown().size(), 2u);
  EXPECT_TRUE(prompt.shown()[0].text.startsWith(QStringLiteral("Невозможно открыть драйвер LPT порта\rНет доступа")));
  EXPECT_TRUE(prompt.shown()[0].text.contains(QStringLiteral("adduser")));
}

TEST(PortKitStartup, MachineWithoutParallelPortIsEditOnlyWithoutMessages) {
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath(QStringLiteral("module")));
  FakePpdev calls;
  PpdevPortKit kit({dir.filePath(QStringLiteral("dev")), dir.filePath(QStringLiteral("proc")),
                    dir.filePath(QStringLiteral("module"))},
                   calls);
  suite::RecordingPrompt prompt;
  EXPECT_TRUE(startPortKit(kit, prompt));
  EXPECT_TRUE(prompt.shown().empty());
  EXPECT_FALSE(programmingAvailable(kit));
  EXPECT_TRUE(LptPortSetting::portItems(kit).isEmpty());
}

TEST(SimulationOptions, Parse) {
  struct Case {
    QStringList args;
    bool simulate;
    SimulatedTarget::Chip chip;
    ChipKind fixed;
    bool cable;
    bool error;
  };
  using C = SimulatedTarget::Chip;
  const Case cases[] = {
      {{QStringLiteral("Quellor")}, false, C::FollowConfiguration, ChipKind::ATmega8, true, false},
      {{QStringLiteral("--simulate")}, true, C::FollowConfiguration, ChipKind::ATmega8, true, false},
      {{QStringLiteral("--simulate-chip=attiny26")}, true, C::Fixed, ChipKind::ATtiny26, true, false},
      {{QStringLiteral("--simulate"), QStringLiteral("--simulate-chip=AT89S53")}, true, C::Fixed, ChipKind::AT89S53,
       true, false},
      {{QStringLiteral("--simulate-chip=none")}, true, C::None, ChipKind::ATmega8, true, false},
      {{QStringLiteral("--simulate-no-cable")}, true, C::FollowConfiguration, ChipKind::ATmega8, false, false},
      {{QStringLiteral("--simulate-chip=8051")}, true, C::FollowConfiguration, ChipKind::ATmega8, true, true},
  };
  for (const Case& c : cases) {
    const SimulationOptions o = parseSimulationOptions(c.args);
    const std::string args = c.args.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(o.simulate, c.simulate) << args;
    EXPECT_EQ(o.target.chip, c.chip) << args;
    if (c.chip == C::Fixed) {
      EXPECT_EQ(o.target.fixedChip, c.fixed) << args;
    }
    EXPECT_EQ(o.target.cable, c.cable) << args;
    EXPECT_EQ(!o.error.isEmpty(), c.error) << args;
  }
  VirtualClock clock;
  EXPECT_TRUE(createPortKit(parseSimulationOptions({QStringLiteral("--simulate")}), clock)->isSimulated());
  EXPECT_FALSE(createPortKit(parseSimulationOptions({}), clock)->isSimulated());

  const SimulationOptions fast = parseSimulationOptions({QStringLiteral("--simulate-fast")});
  EXPECT_TRUE(fast.simulate);
  auto fastClock = createClock(fast);
  EXPECT_NE(dynamic_cast<VirtualClock*>(fastClock.get()), nullptr);
  fastClock->DelayMicroseconds(200'000, 1100.0);
  EXPECT_EQ(static_cast<VirtualClock*>(fastClock.get())->events().size(), 0u) << "nothing is kept";
  EXPECT_NE(dynamic_cast<RealClock*>(createClock(parseSimulationOptions({QStringLiteral("--simulate")})).get()),
            nullptr);
}

TEST(SuccessSound, ShortMono8BitWavAt11025) {
  const QByteArray& wav = successSoundWav();
  ASSERT_GT(wav.size(), 44);
  const auto* p = reinterpret_cast<const uchar*>(wav.constData());
  EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
  EXPECT_EQ(qFromLittleEndian<quint32>(p + 4), static_cast<quint32>(wav.size() - 8));
  EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
  EXPECT_EQ(qFromLittleEndian<quint16>(p + 20), 1) << "PCM";
  EXPECT_EQ(qFromLittleEndian<quint16>(p + 22), 1) << "mono";
  EXPECT_EQ(qFromLittleEndian<quint32>(p + 24), 11025u);
  EXPECT_EQ(qFromLittleEndian<quint16>(p + 34), 8) << "bits per sample";
  EXPECT_EQ(wav.mid(36, 4), QByteArray("data"));
  const quint32 samples = qFromLittleEndian<quint32>(p + 40);
  EXPECT_EQ(samples, static_cast<quint32>(wav.size() - 44));
  EXPECT_LT(samples, 11025u) << "under a second";
  EXPECT_GT(samples, 1000u);
}

}  // namespace
}  // namespace quellor::isp::test
