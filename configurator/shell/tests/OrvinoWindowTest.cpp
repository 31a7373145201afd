// The three Orvino panels in the main window under the offscreen platform:
// new, an edit through the inspector view, save, open again, and Start on
// the simulated cable with the ATmega8 the family needs.
#include "BuilderList.h"
#include "DataResources.h"
#include "DeviceCatalogue.h"
#include "FactoryImageStore.h"
#include "InspectorPresenter.h"
#include "InspectorView.h"
#include "LptPortSetting.h"
#include "PortKitStartup.h"
#include "ProgrammingDriver.h"
#include "ProgrammingTexts.h"
#include "SimulationOptions.h"
#include "TfrmMain.h"
#include "WindowProgrammingView.h"

#include <QTemporaryDir>
#include <QtTest>

#include <deque>

using namespace quellor;

// Runs one test for each Orvino model through the whole path of the window: new, inspector edit,
// save, open, and Start.
class OrvinoWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { initDataResources(); }

  // Each row gives the model, the row name, the value typed into it, the ROM address it writes and
  // the byte expected there.
  void newEditSaveOpenAndStart_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("stored");
    QTest::newRow("TOrvino loop 2") << int(ModelId::Orvino) << QStringLiteral("Type_sl2")
                                    << QStringLiteral("Комбинированный пожарный") << 0x56 << 0x22;
    QTest::newRow("TOrvino34 address") << int(ModelId::Orvino34) << QStringLiteral("Addr") << QStringLiteral("17")
                                       << 0x30 << 17;
    QTest::newRow("TOrvinoTech loop 1") << int(ModelId::OrvinoTech) << QStringLiteral("Type_sl1")
                                        << QStringLiteral("Пожарный пассивный") << 0x56 << 0x04;
  }
  void newEditSaveOpenAndStart() {
    QFETCH(int, model);
    QFETCH(QString, row);
    QFETCH(QString, value);
    QFETCH(int, address);
    QFETCH(int, stored);

    suite::RecordingPrompt prompt;
    FirmwareImageStore images{{}, true};
    TDeviceCatalogue catalogue{DeviceContext{&prompt, &images, nullptr}};
    TInsDevicesList builders;
    catalogue.BuildCatalogue();
    builders.BuildList();
    QTemporaryDir dir;
    // Options are parsed as a command line, the program name first, so the kit and clock simulate
    // the ATmega8 cable.
    const isp::SimulationOptions sim = isp::parseSimulationOptions(
        {QStringLiteral("Quellor"), QStringLiteral("--simulate=ATmega8"), QStringLiteral("--simulate-fast")});
    const auto clock = isp::createClock(sim);
    const auto kit = isp::createPortKit(sim, *clock);
    // The kit must be started before the port setting, the driver and the window's Start use it.
    QVERIFY(isp::startPortKit(*kit, prompt));
    isp::LptPortSetting port(dir.filePath(QStringLiteral("settings.ini")));
    port.load();
    QVERIFY(port.accept(0));

    // These services are filled in two steps: the program call needs the driver, which needs the
    // window and view, so it is set only afterwards and handed over again with setPortServices.
    PortServices services;
    services.portUsable = [&kit] { return isp::programmingAvailable(*kit); };
    TfrmMain window(catalogue, prompt, services);
    InspectorPresenter inspector(window, [&builders](int i) { return builders.at(i); });
    window.setInspector(&inspector);
    WindowProgrammingView view(window, *kit, port);
    isp::ProgrammingDriver driver(*kit, *clock, prompt, view);
    // The catalogue was built without a driver; it gets one here, once the driver exists.
    catalogue.setContext(DeviceContext{&prompt, &images, &driver});
    services.program = [&](int index) {
      driver.devProgramming(*catalogue.at(index), port.number(), view, window.progressSink());
    };
    window.setPortServices(services);
    // Both the save and the open hook return the front path, so Open reads back the file Save just
    // wrote; a path must be pushed before either is clicked.
    std::deque<QString> files;
    window.modelDialogHook = [model] { return std::optional<int>(model); };
    window.saveDialogHook = [&files] { return std::optional<QString>(files.front()); };
    window.openDialogHook = [&files] { return std::optional<QString>(files.front()); };
    auto click = [&window](const char* name) {
      window.OnClickMainMenuEvent(window.menuAction(QString::fromLatin1(name)));
    };
    // Gives the device of the open configuration, or null when none is open.
    auto device = [&]() -> TDevices* {
      const int i = window.documents().IsOpened();
      return i >= 0 ? catalogue.at(i) : nullptr;
    };

    click("mnuNew");
    QVERIFY(device());
    // Waits, up to 2 s, until the inspector has no refresh pending, so the row is found among the
    // new model's rows.
    QTRY_VERIFY_WITH_TIMEOUT(!inspector.host().refresh().armed(), 2000);
    const ParameterRow* edited = inspector.host().inspector()->find(row);
    QVERIFY(edited && edited->editable());
    QVERIFY(inspector.view()->applyEdit(*edited, value));
    QCOMPARE(int{device()->Image.rom.at(address)}, stored);

    files.push_back(dir.filePath(QStringLiteral("o.tlc")));
    click("mnuSave");
    QVERIFY(!device()->Modified);
    click("mnuOpen");
    QVERIFY(device());
    // The value and its byte must both come back from the file.
    QCOMPARE(inspector.host().inspector()->find(row)->text(), value);
    QCOMPARE(int{device()->Image.rom.at(address)}, stored);

    // Cleared so that the success text can only come from Start.
    prompt.clear();
    click("btnStart");
    QVERIFY2(prompt.texts().contains(isp::text::kSuccess), qPrintable(prompt.texts().join(u'|')));
    // The inspector goes first, then the kit is stopped.
    inspector.destroyInspector();
    isp::stopPortKit(*kit);
  }
};

QTEST_MAIN(OrvinoWindowTest)
#include "OrvinoWindowTest.moc"
