// Quellor, the device configurator.
#include "BuilderList.h"
#include "CpuSpeed.h"
#include "DataResources.h"
#include "DeviceCatalogue.h"
#include "FactoryImageStore.h"
#include "InspectorPresenter.h"
#include "CableChoice.h"
#include "ChipRoute.h"
#include "LptPortSetting.h"
#include "widgets/MessageBoxPrompt.h"
#include "PortKitStartup.h"
#include "ProductInfo.h"
#include "QuellorApplication.h"
#include "DeviceReader.h"
#include "ProgrammingDriver.h"
#include "SeriesProgramming.h"
#include "SimulationOptions.h"
#include "StartupReport.h"
#include "TfrmMain.h"
#include "TfrmSelectPort.h"
#include "WindowProgrammingView.h"
#include "WindowRead.h"
#include "WindowSeries.h"
#include "WindowReport.h"
#include "core/HelpManual.h"
#include "core/ProgramStart.h"
#include "core/StartupOptions.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QTimer>
#include <QStandardPaths>
#include <QUrl>

#include <cstdio>
#include <optional>

using namespace quellor;

namespace {

const suite::ProgramFacts kFacts{
    QStringLiteral("Quellor"), QStringLiteral("конфигуратор приборов"), kProductVersion,
    QStringLiteral("  Quellor [admin] [--simulate] [--simulate-chip=ЧИП] [--simulate-no-cable] [--simulate-fast]\n"
                   "  admin                 без проверок при запуске, второй экземпляр разрешён\n"
                   "  --simulate            имитация порта LPT с кабелем и микросхемой\n"
                   "  --simulate-chip=ЧИП   ATmega8, AT89S53, AT90LS4433, ATmega161, ATtiny26 или none\n"
                   "  --simulate-no-cable   имитация без кабеля программирования\n"
                   "  --simulate-fast       ожидания без задержек\n"
                   "  --chip-image ROM.bin  (с --simulate) содержимое памяти программ микросхемы\n"
                   "  --chip-eep EEP.bin    (с --simulate) содержимое ее EEPROM; без них микросхема стерта\n")};

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer sinceMain;
  sinceMain.start();
  if (const std::optional<int> code = suite::answerBeforeWindow(suite::argumentList(argc, argv), kFacts)) return *code;
  QApplication app(argc, argv);
  setUpQuellorApplication();

  const QStringList arguments = QCoreApplication::arguments();
  const StartupOptions options = parseStartupOptions(arguments);
  const isp::SimulationOptions simulation = isp::parseSimulationOptions(arguments);
  if (!simulation.error.isEmpty()) {
    std::fprintf(stderr, "%s\n", simulation.error.toLocal8Bit().constData());
    return 2;
  }
  // Without the admin option a second instance ends at once, silently.
  std::unique_ptr<SingleInstanceGuard> guard;
  if (!options.admin) {
    guard = std::make_unique<SingleInstanceGuard>();
    if (!guard->isFirstInstance()) return 0;
  }

  suite::MessageBoxPrompt prompt;
  const FirmwareImageStore images;

  // The route to the chip, the port kit first: without it the program offers
  // edit-only mode.
  ChipRoute route(simulation);
  isp::Clock* const clock = &route.clock();
  isp::PortKit* const kit = &route.kit();
  if (!isp::startPortKit(*kit, prompt)) return 0;
  isp::LptPortSetting port;
  port.load();
  const isp::CableSetting cableSetting;

  // The window, then the catalogue and the builder list in catalogue order.
  std::unique_ptr<isp::ProgrammingDriver> driver;
  TDeviceCatalogue catalogue(DeviceContext{&prompt, &images, nullptr});
  TInsDevicesList builders;
  PortServices services;
  RecoveryStore recovery;  // outlives the window, which keeps its copy up to date
  TfrmMain window(catalogue, prompt, services);
  WindowProgrammingView view(window, *kit, port);
  driver = std::make_unique<isp::ProgrammingDriver>(*kit, *clock, prompt, view,
                                                    [] { QCoreApplication::processEvents(); });
  catalogue.setContext(DeviceContext{&prompt, &images, driver.get()});
  catalogue.BuildCatalogue();
  builders.BuildList();
  prompt.setParent(&window);

  InspectorPresenter inspector(window, [&builders](int index) { return builders.at(index); });
  window.setInspector(&inspector);
  window.setEditHost(&inspector.host());
  services.portUsable = [&kit, &cableSetting] {
    return isp::programmingAvailable(*kit) || cableSetting.load().isUsb();
  };
  services.selectPort = [&] { LPTSetting(*kit, port, &window); };
  // Programming and reading go through the cable chosen in the port dialog,
  // made again when the choice changes; false (after its message) when it
  // cannot be made.
  auto useChosenCable = [&]() -> bool {
    QString error;
    if (!route.useCable(cableSetting.load(), cableSetting.loadPins(), error)) {
      prompt.error(error);
      return false;
    }
    driver->setCable(route.usbCable());
    return true;
  };
  services.program = [&](int index) {
    TDevices* device = catalogue.at(index);
    if (!device || !useChosenCable()) return;
    driver->devProgramming(*device, port.number(), view, window.progressSink());
  };
  // A series programs a copy of the open configuration through a driver of
  // its own, whose messages go to the series' questions and log.
  SeriesPrompt seriesPrompt(prompt);
  isp::ProgrammingDriver seriesDriver(*kit, *clock, seriesPrompt, view, [] { QCoreApplication::processEvents(); });
  WindowSeries series(window, images, prompt,
                      SeriesRoad{.programmer = &seriesDriver,
                                 .prepare =
                                     [&] {
                                       if (!useChosenCable()) return false;
                                       seriesDriver.setCable(route.usbCable());
                                       return true;
                                     },
                                 .program =
                                     [&](TDevices& device) {
                                       return programSeriesDevice(seriesDriver, seriesPrompt, device, port.number(),
                                                                  view, window.progressSink());
                                     }});
  services.series = [&](int index) {
    if (const TDevices* device = catalogue.at(index)) series.run(*device);
  };
  isp::DeviceReader reader(*driver, *kit, *clock, prompt, view, [] { QCoreApplication::processEvents(); });
  WindowRead reading(window, images, prompt, [&](Family family) -> std::optional<ReadImageResult> {
    if (!useChosenCable()) return std::nullopt;
    std::optional<isp::DeviceRead> read = reader.devReading(family, port.number(), view, window.progressSink());
    if (!read) return std::nullopt;
    return ReadImageResult{std::move(read->image), read->chipIdentified};
  });
  services.read = [&reading] { reading.run(); };
  WindowReport report(window, catalogue, inspector);
  services.report = [&report] { report.run(); };
  services.processorClockText = isp::formatCpuMHz(clock->MeasureCpuMHz());
  window.setPortServices(services);

  const HelpManual manual;
  window.manualPath = manual.path();
  window.openUrl = [](const QUrl& url) {
    // Without a desktop opener the request would vanish without a trace.
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty() && QDesktopServices::openUrl(url);
  };
  // Unsaved edits are kept aside while they last; those a crash left are
  // offered once the window is up.
  window.keepRecoveryCopies(recovery);
  reportWindowShown(&window, sinceMain);
  window.show();
  QTimer::singleShot(0, &window, [&window, &recovery] { window.offerRecoveredWork(recovery); });
  const int code = QApplication::exec();
  inspector.destroyInspector();
  builders.FreeList();
  catalogue.FreeCatalogue();
  isp::stopPortKit(*kit);
  return code;
}
