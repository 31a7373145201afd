// One model of every family (and the three Orvino panels) in the main window
// under the offscreen platform: new, an edit through the inspector view, save,
// open again, and Start on the simulated cable with the chip the family needs.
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

class FamilyWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { initDataResources(); }

  // Each row names a model, the chip its Start must find on the simulated cable, the inspector row
  // edited, the text typed into it, and where the edit must land in the image. For example,
  // TTarsel with "31" typed into Ipaddr expects the byte 31 at 0x2F20 of the ROM.
  void newEditSaveOpenAndStart_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("row");  // empty: the model has no parameters
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("stored");
    const int rom = int(ImagePart::Rom);
    const int eep = int(ImagePart::Eep);
    QTest::newRow("TOrvino loop 2") << int(ModelId::Orvino) << QStringLiteral("ATmega8") << QStringLiteral("Type_sl2")
                                    << QStringLiteral("Комбинированный пожарный") << rom << 0x56 << 0x22;
    QTest::newRow("TOrvino34 address") << int(ModelId::Orvino34) << QStringLiteral("ATmega8")
                                       << QStringLiteral("Addr") << QStringLiteral("17") << rom << 0x30 << 17;
    QTest::newRow("TOrvinoTech loop 1") << int(ModelId::OrvinoTech) << QStringLiteral("ATmega8")
                                        << QStringLiteral("Type_sl1") << QStringLiteral("Пожарный пассивный") << rom
                                        << 0x56 << 0x04;
    QTest::newRow("TTarsel network address") << int(ModelId::Tarsel) << QStringLiteral("AT89S53")
                                             << QStringLiteral("Ipaddr") << QStringLiteral("31") << rom << 0x2F20
                                             << 31;
    QTest::newRow("TLumedaA address") << int(ModelId::LumedaA) << QStringLiteral("ATmega161")
                                      << QStringLiteral("Addr") << QStringLiteral("31") << rom << 0x55 << 31;
    // The typed text "5678" is checked only through the one byte 0x56 at 0xFE of the EEPROM.
    QTest::newRow("TKRM master code") << int(ModelId::KRM) << QStringLiteral("AT90LS4433")
                                      << QStringLiteral("MasterCode") << QStringLiteral("5678") << eep << 0xFE
                                      << 0x56;
    QTest::newRow("TVX500P001 loop readiness")
        << int(ModelId::VX500P001) << QStringLiteral("ATmega8") << QStringLiteral("TimeReadyFire_sl2")
        << QStringLiteral("30") << rom << 0x88 << 30;
    // Kestra has no parameters, so no edit is made and the address and byte of 0 are never read.
    QTest::newRow("TKestra") << int(ModelId::Kestra) << QStringLiteral("ATtiny26") << QString() << QString() << rom
                             << 0 << 0;
  }
  void newEditSaveOpenAndStart() {
    QFETCH(int, model);
    QFETCH(QString, chip);
    QFETCH(QString, row);
    QFETCH(QString, value);
    QFETCH(int, part);
    QFETCH(int, address);
    QFETCH(int, stored);

    suite::RecordingPrompt prompt;
    FirmwareImageStore images{{}, true};
    // The catalogue gets its first context with no driver, because the driver needs the view, the
    // view needs the window and the window needs the catalogue; the context is set again once the
    // driver exists.
    TDeviceCatalogue catalogue{DeviceContext{&prompt, &images, nullptr}};
    TInsDevicesList builders;
    catalogue.BuildCatalogue();
    builders.BuildList();
    QTemporaryDir dir;
    // The list is read like a command line: the program's name first, then the chip to simulate,
    // taken from the row.
    const isp::SimulationOptions sim = isp::parseSimulationOptions(
        {QStringLiteral("Quellor"), QStringLiteral("--simulate=") + chip, QStringLiteral("--simulate-fast")});
    const auto clock = isp::createClock(sim);
    const auto kit = isp::createPortKit(sim, *clock);
    // The kit must be running before the port setting is loaded and a port accepted.
    QVERIFY(isp::startPortKit(*kit, prompt));
    // The setting is kept in the temporary folder and lives only as long as this row.
    isp::LptPortSetting port(dir.filePath(QStringLiteral("settings.ini")));
    port.load();
    QVERIFY(port.accept(0));

    PortServices services;
    // The window is built with only portUsable set; program is added below once the driver exists,
    // and setPortServices hands over the completed set.
    services.portUsable = [&kit] { return isp::programmingAvailable(*kit); };
    TfrmMain window(catalogue, prompt, services);
    InspectorPresenter inspector(window, [&builders](int i) { return builders.at(i); });
    window.setInspector(&inspector);
    WindowProgrammingView view(window, *kit, port);
    isp::ProgrammingDriver driver(*kit, *clock, prompt, view);
    catalogue.setContext(DeviceContext{&prompt, &images, &driver});
    services.program = [&](int index) {
      driver.devProgramming(*catalogue.at(index), port.number(), view, window.progressSink());
    };
    window.setPortServices(services);
    // Both dialog hooks answer with the front of this queue, so save and open use the same file,
    // which must be queued before the save.
    std::deque<QString> files;
    window.modelDialogHook = [model] { return std::optional<int>(model); };
    window.saveDialogHook = [&files] { return std::optional<QString>(files.front()); };
    window.openDialogHook = [&files] { return std::optional<QString>(files.front()); };
    auto click = [&window](const char* name) {
      window.OnClickMainMenuEvent(window.menuAction(QString::fromLatin1(name)));
    };
    // Null while no configuration is open, which is what the checks after New and Open test.
    auto device = [&]() -> TDevices* {
      const int i = window.documents().IsOpened();
      return i >= 0 ? catalogue.at(i) : nullptr;
    };

    // Reads from whichever device is open at the time of the call, so after Open it reads the
    // image loaded from the file.
    auto byte = [&]() { return int{device()->Image.part(ImagePart(part)).at(address)}; };

    click("mnuNew");
    QVERIFY(device());
    // The refresh armed by loading must run before the edit; the wait is bounded at 2000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(!inspector.host().refresh().armed(), 2000);
    if (!row.isEmpty()) {
      const ParameterRow* edited = inspector.host().inspector()->find(row);
      QVERIFY(edited && edited->editable());
      QVERIFY(inspector.view()->applyEdit(*edited, value));
      QCOMPARE(byte(), stored);
    }

    files.push_back(dir.filePath(QStringLiteral("o.tlc")));
    click("mnuSave");
    // Saving clears the modified flag; the reopened device must then show the same text and hold
    // the same byte, proving the round trip through the file.
    QVERIFY(!device()->Modified);
    click("mnuOpen");
    QVERIFY(device());
    if (!row.isEmpty()) {
      QCOMPARE(inspector.host().inspector()->find(row)->text(), value);
      QCOMPARE(byte(), stored);
    }

    // Emptied so that only the messages of Start are searched; on failure all of them are printed.
    prompt.clear();
    click("btnStart");
    QVERIFY2(prompt.texts().contains(isp::text::kSuccess), qPrintable(prompt.texts().join(u'|')));
    // The inspector is torn down and the kit stopped at the end of each row, since each row starts
    // its own kit.
    inspector.destroyInspector();
    isp::stopPortKit(*kit);
  }
};

QTEST_MAIN(FamilyWindowTest)
#include "FamilyWindowTest.moc"
