// The roads the window and quellor-cli share, with a scripted parameter
// loader: what opening a configuration comes to, and when the route to the
// chip makes its cable again.
#include "ChipRoute.h"
#include "ConfigurationOpening.h"
#include "Devices.h"

#include "core/PromptService.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quellor {
namespace {

using Outcome = OpenedDevice::Outcome;

struct Opening : ::testing::Test {
  QString file(const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  ParameterLoader loader(suite::Result<std::int32_t> result) {
    return [this, result](int index, TDevices&) {
      loadedIndex = index;
      return result;
    };
  }

  suite::RecordingPrompt prompt;
  TDeviceCatalogue catalogue{DeviceContext{&prompt, nullptr, nullptr}};
  QTemporaryDir dir;
  int loadedIndex = -1;
};

TEST_F(Opening, AFileComesToItsModelOrSaysWhyNot) {
  const QString fifo = dir.filePath(QStringLiteral("fifo.tlc"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  struct Case {
    const char* name;
    QString path;
    suite::Result<std::int32_t> loaded;
    Outcome outcome;
    bool modelKnown;
  };
  const QString tarsel = file("tarsel.tlc", "[DEVICES]\r\nType=TTarsel\r\n");
  const Case cases[] = {
      {"a known model loads and is open", tarsel, 0, Outcome::Opened, true},
      {"a known model whose parameters do not load", tarsel, -1, Outcome::Damaged, true},
      {"a known model whose map does not fit it", tarsel, suite::failure(QStringLiteral("Адрес 0x3000 вне образа")),
       Outcome::MapMismatch, true},
      {"a file of no known model", file("other.tlc", "[DEVICES]\r\nType=TNothing\r\n"), 0, Outcome::UnknownModel,
       false},
      {"a missing file names no model", dir.filePath(QStringLiteral("missing.tlc")), 0, Outcome::UnknownModel, false},
      {"a FIFO is not read", fifo, 0, Outcome::Unreadable, false},
  };
  for (const Case& c : cases) {
    loadedIndex = -1;
    const OpenedDevice opened = openConfigurationFile(catalogue, c.path, loader(c.loaded));
    EXPECT_EQ(opened.outcome, c.outcome) << c.name;
    EXPECT_EQ(opened.device != nullptr, c.modelKnown) << c.name;
    EXPECT_EQ(loadedIndex, c.modelKnown ? catalogue.indexOfClassName(QStringLiteral("TTarsel")) : -1) << c.name;
    EXPECT_EQ(opened.reason.isEmpty(), c.outcome != Outcome::Unreadable && c.outcome != Outcome::MapMismatch) << c.name;
    if (!c.loaded.ok()) {
      EXPECT_EQ(opened.reason, c.loaded.message()) << c.name;
    }
    if (opened.device) {
      EXPECT_EQ(opened.device, catalogue.at(opened.index)) << c.name;
      EXPECT_EQ(opened.device->FileName, c.path) << c.name;
      EXPECT_EQ(opened.device->IsOpen, c.outcome == Outcome::Opened) << c.name;
    }
  }
}

TEST_F(Opening, ANewConfigurationIsOfTheModelChosenAndTheCatalogueIsMadeAfresh) {
  const int index = 3;
  OpenedDevice first = openNewConfiguration(catalogue, index, loader(0));
  ASSERT_TRUE(first.opened());
  EXPECT_EQ(loadedIndex, index);
  EXPECT_EQ(first.device->FileName, kDefaultFileName);
  const OpenedDevice second = openNewConfiguration(catalogue, index, loader(0));
  // Nothing of the previous configuration stays open.
  for (int i = 0; i < catalogue.count(); ++i) EXPECT_EQ(catalogue.at(i)->IsOpen, i == index) << i;
  EXPECT_TRUE(second.opened());

  loadedIndex = -1;
  const OpenedDevice none = openNewConfiguration(catalogue, catalogue.count(), loader(0));
  EXPECT_EQ(none.outcome, Outcome::NoSuchModel);
  EXPECT_EQ(loadedIndex, -1);
}

TEST(ChipRouteTest, TheUsbCableIsMadeAgainOnlyWhenTheChoiceChanges) {
  isp::SimulationOptions simulation;
  simulation.simulate = true;
  simulation.fastClock = true;
  ChipRoute route(simulation);
  const isp::FtdiPinMap pins;
  QString error;
  ASSERT_TRUE(route.useCable(isp::CableChoice{}, pins, error)) << error.toStdString();
  EXPECT_EQ(route.usbCable(), nullptr);

  const isp::CableChoice usbasp{isp::CableChoice::Kind::Usbasp};
  ASSERT_TRUE(route.useCable(usbasp, pins, error)) << error.toStdString();
  isp::UsbCable* const made = route.usbCable();
  ASSERT_NE(made, nullptr);
  ASSERT_TRUE(route.useCable(usbasp, pins, error));
  EXPECT_EQ(route.usbCable(), made);  // the simulated chip stays

  const isp::CableChoice ftdi{isp::CableChoice::Kind::Ftdi};
  ASSERT_TRUE(route.useCable(ftdi, pins, error)) << error.toStdString();
  EXPECT_NE(route.usbCable(), nullptr);
  ASSERT_TRUE(route.useCable(isp::CableChoice{}, pins, error));
  EXPECT_EQ(route.usbCable(), nullptr);
}

TEST(ChipRouteTest, ARunOverTheParallelPortStartsTheKitAndTakesTheRememberedPortWhereNoneIsGiven) {
  isp::SimulationOptions simulation;
  simulation.simulate = true;
  simulation.fastClock = true;
  ChipRoute route(simulation);
  suite::RecordingPrompt prompt;
  QString error;
  ASSERT_EQ(route.openForRun(isp::CableChoice{}, isp::FtdiPinMap{}, prompt, error), ChipRoute::Opened::Ready);
  EXPECT_TRUE(error.isEmpty());
  EXPECT_EQ(portOfRun(2), 2);
  EXPECT_GE(portOfRun(0), 1);
}

}  // namespace
}  // namespace quellor
