// The main window under the offscreen platform: commands, enable rules,
// documents and the inspector view, with scripted dialogs and prompts.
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
#include "WindowProgrammingView.h"
#include "TfrmAbout.h"
#include "TfrmMain.h"
#include "TfrmSelect.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <deque>

using namespace quellor;

namespace {

// One window with its catalogue, builders and inspector, as main() makes it.
struct Window {
  // Records each message the window shows, which tests read back with texts() and shown(), and
  // answers questions from the queue filled by queueAnswer.
  suite::RecordingPrompt prompt;
  // The placeholder-image test depends on this store: a Window has only the images built into the
  // program, so a new configuration sits on a placeholder.
  FirmwareImageStore images{{}, true};
  // The context has no programming driver. startProgramsTheSimulatedChipAndShowsTheTime installs
  // one later through setContext.
  TDeviceCatalogue catalogue{DeviceContext{&prompt, &images, nullptr}};
  TInsDevicesList builders;
  // The lambda at 53 reads this field whenever the window asks. Changing it takes effect only when
  // the enable rules are next computed, as the test at 105-107 shows.
  bool portUsable = false;
  std::unique_ptr<TfrmMain> window;
  std::unique_ptr<InspectorPresenter> inspector;
  // These are the scripted answers for the model, save and open dialogs, one entry per dialog
  // shown. An entry or an empty queue that gives nullopt acts as a cancelled dialog.
  std::deque<std::optional<int>> models;
  std::deque<std::optional<QString>> saves, opens;

  // The catalogue and builder list are built before the window is made from them. The presenter
  // needs the finished window, and only then is the window given the presenter.
  Window() {
    catalogue.BuildCatalogue();
    builders.BuildList();
    PortServices ports;
    ports.portUsable = [this] { return portUsable; };
    window = std::make_unique<TfrmMain>(catalogue, prompt, ports);
    // The builder for a row index is looked up only when the presenter asks for it, through the
    // index passed in.
    inspector = std::make_unique<InspectorPresenter>(*window, [this](int i) { return builders.at(i); });
    window->setInspector(inspector.get());
    // Each hook replaces a modal dialog and pops the front of its queue, so a test queues answers
    // before the click that opens the dialog.
    window->modelDialogHook = [this] { return take(models); };
    window->saveDialogHook = [this] { return take(saves); };
    window->openDialogHook = [this] { return take(opens); };
  }
  // Fixed teardown order: the presenter's view goes first, then the window. The presenter object
  // itself is destroyed last, with the other members.
  ~Window() {
    inspector->destroyInspector();
    window.reset();
  }
  template <class T>
  static T take(std::deque<T>& q) {
    T v{};
    if (!q.empty()) {
      v = std::move(q.front());
      q.pop_front();
    }
    return v;
  }
  // Goes through the same handler the menu uses, looking the action up by its object name.
  void click(const char* name) { window->OnClickMainMenuEvent(window->menuAction(QString::fromLatin1(name))); }
  bool enabled(const char* name) const { return window->menuAction(QString::fromLatin1(name))->isEnabled(); }
  // IsOpened gives the catalogue index of the open configuration, or a negative value when none is
  // open. The catalogue and the document list share that index space.
  TDevices* open() const {
    const int i = window->documents().IsOpened();
    return i >= 0 ? catalogue.at(i) : nullptr;
  }
  // The model id is queued before the click so that the model dialog opened by New returns it.
  void newModel(ModelId id) {
    models.push_back(static_cast<int>(id));
    click("mnuNew");
  }
};

}  // namespace

class QuellorWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // QtTest calls initTestCase once, before any test function.
  void initTestCase() { initDataResources(); }

  // With nothing open, every document command is off and only New, Open and the port setting are
  // on.
  void enableRulesFollowTheConfigurationAndThePort() {
    Window w;
    // The action name is the failure message, so a failing check names the action.
    for (const char* name : {"mnuSave", "btnSave", "mnuSaveAs", "mnuClose", "btnClose", "mnuStart", "btnReport"})
      QVERIFY2(!w.enabled(name), name);
    QVERIFY(w.enabled("mnuNew") && w.enabled("mnuOpen") && w.enabled("mnuLPT"));

    w.newModel(ModelId::VX500P001);
    QVERIFY(w.open());
    QVERIFY(w.enabled("mnuSave") && w.enabled("btnSave") && w.enabled("mnuSaveAs") && w.enabled("btnClose"));
    // A configuration is open but the port is not usable, so the programming commands stay off.
    QVERIFY(!w.enabled("mnuStart") && !w.enabled("btnStart") && !w.enabled("mnuReport"));  // edit-only

    w.portUsable = true;
    // Setting the flag alone changes nothing. Handing the handler a menu title, a QMenu rather
    // than an action, makes the window recompute its enable rules.
    w.window->OnClickMainMenuEvent(w.window->findChild<QMenu*>(QStringLiteral("mnuFile")));  // a menu title
    QVERIFY(w.enabled("mnuStart") && w.enabled("btnStart"));
    QVERIFY(!w.enabled("btnReport"));  // this build has no report

    QTemporaryDir dir;
    // The save dialog will answer with this path. After saving, the configuration is unmodified,
    // so Save is off while Save As stays on.
    w.saves.push_back(dir.filePath(QStringLiteral("p.tlc")));
    w.click("btnSave");
    QVERIFY(!w.enabled("mnuSave"));
    QVERIFY(w.enabled("mnuSaveAs"));
    // The title is built as "Конфигуратор. <model>. <path>".
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Конфигуратор. VX500P001. ") + dir.filePath(QStringLiteral("p.tlc")));
  }

  void commandsArriveWhileOneRunsAreIgnored() {
    Window w;
    int nested = -1;
    bool running = false;
    // This hook runs while New is still running. It records the running flag, tries a nested About
    // and notes whether anything opened.
    w.window->modelDialogHook = [&]() -> std::optional<int> {
      running = w.window->commandRunning();
      w.click("mnuAbout");  // would block on a modal window if it ran
      nested = w.window->documents().IsOpened();
      return std::nullopt;
    };
    w.click("mnuNew");
    QVERIFY(running);
    // -1 shows the nested command did nothing and no configuration is open while the model dialog
    // is up.
    QCOMPARE(nested, -1);
    // The flag is cleared again once New returns, even after a cancelled dialog.
    QVERIFY(!w.window->commandRunning());

    // Closing the window from outside while a command runs waits for it.
    bool closed = true;
    w.window->show();
    w.window->modelDialogHook = [&]() -> std::optional<int> {
      // close() called from inside a running command is refused: it returns false and the window
      // stays visible.
      closed = w.window->close();
      return std::nullopt;
    };
    w.click("mnuNew");
    QVERIFY(!closed);
    QVERIFY(w.window->isVisible());
    w.click("mnuExit");  // the Exit command itself closes it
    QVERIFY(!w.window->isVisible());
  }

  void newWhileModifiedAsksForTheModelFirstAndCancelKeepsTheOldOne() {
    Window w;
    // A new configuration counts as modified, so replacing it leads to the save question.
    w.newModel(ModelId::Tarsel);
    TDevices* before = w.open();
    QVERIFY(before);
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Конфигуратор. Тарсель. "));
    // This Cancel answers the save question, which comes after the model dialog has returned
    // Kestra.
    w.prompt.queueAnswer(suite::Cancel);
    w.newModel(ModelId::Kestra);
    // Cancel keeps the same document object and asks exactly one question.
    QCOMPARE(w.open(), before);
    QCOMPARE(w.prompt.texts(), QStringList{QStringLiteral("Сохранить данные из Тарсель")});
    // The inspector view exists and its visibility follows the window's. Neither is shown here.
    QVERIFY(w.inspector->view() && w.inspector->view()->isVisible() == w.window->isVisible());
  }

  void anEditMarksTheConfigurationModifiedAndARefusalChangesNothing() {
    Window w;
    QTemporaryDir dir;
    w.newModel(ModelId::Tarsel);
    w.saves.push_back(dir.filePath(QStringLiteral("t.tlc")));
    // Saving clears Modified, which turns Save off. The edit below must turn it back on.
    w.click("mnuSave");
    QVERIFY(!w.open()->Modified && !w.enabled("btnSave"));

    InspectorView* view = w.inspector->view();
    QVERIFY(view);
    const ParameterRow* ip = w.inspector->host().inspector()->find(u"Ipaddr");
    // An accepted edit returns true, writes the byte and shows the new text in column 1 of the
    // row's item.
    QVERIFY(view->applyEdit(*ip, QStringLiteral("12")));
    QCOMPARE(w.open()->Image.rom[0x2F20], std::uint8_t{12});
    QCOMPARE(view->itemOf(*ip)->text(1), QStringLiteral("12"));
    QVERIFY(w.open()->Modified && w.enabled("btnSave"));

    // A refused value leaves the row text, the item text and the stored byte as they were, and
    // shows an error message.
    const ParameterRow* off = w.inspector->host().inspector()->find(u"T_viklsl");
    const QString shown = off->text();
    const std::uint8_t stored = w.open()->Image.rom[0x2F28];
    QVERIFY(!view->applyEdit(*off, QStringLiteral("31")));
    QCOMPARE(off->text(), shown);
    QCOMPARE(view->itemOf(*off)->text(1), shown);
    QCOMPARE(w.open()->Image.rom[0x2F28], stored);
    QCOMPARE(w.prompt.shown().back().type, suite::MessageType::Error);
  }

  void checkRowsToggleInPlace() {
    Window w;
    w.newModel(ModelId::Tarsel);
    InspectorView* view = w.inspector->view();
    const ParameterRow* adr = w.inspector->host().inspector()->find(u"Adr5");
    QVERIFY(adr && adr->isCheck());
    QTreeWidgetItem* item = view->itemOf(*adr);
    const Qt::CheckState before = item->checkState(1);
    // The check state of column 1 is toggled directly on the tree item, without applyEdit. The row
    // text must follow as "1" or "0".
    item->setCheckState(1, before == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    QCOMPARE(adr->text(), before == Qt::Checked ? QStringLiteral("0") : QStringLiteral("1"));
  }

  void twoQuickEditsGiveOneRefresh() {
    Window w;
    w.newModel(ModelId::Tarsel);
    // This waits out the refresh that loading schedules, so the count taken next covers only the
    // edits.
    QTRY_VERIFY_WITH_TIMEOUT(!w.inspector->host().refresh().armed(), 2000);  // the load's own refresh
    const int runs = w.inspector->host().refreshRuns();
    InspectorView* view = w.inspector->view();
    ParameterTree* tree = w.inspector->host().inspector();
    // Both edits land within the timer's interval and arm a single pending refresh.
    QVERIFY(view->applyEdit(*tree->find(u"Naz_sl3"), QStringLiteral("Охранный")));
    QVERIFY(view->applyEdit(*tree->find(u"Naz_sl4"), QStringLiteral("Охранный")));
    QVERIFY(w.inspector->tmrInsAction()->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!w.inspector->host().refresh().armed(), 2000);
    // The extra 250 ms would let a second refresh run if one were pending. The count must grow by
    // exactly one.
    QTest::qWait(250);
    QCOMPARE(w.inspector->host().refreshRuns(), runs + 1);
    // The single refresh has still applied both edits to their dependent rows.
    QVERIFY(tree->find(u"Typ_iz3")->disabledLook());
    QVERIFY(tree->find(u"Typ_iz4")->disabledLook());
  }

  // A pick row whose shown value is not among its items: its list opens on
  // no item, leaving it writes nothing, and only a picked item is stored.
  void aPickListLeftWithoutAPickKeepsAValueOutsideItsItems_data() {
    // Columns: the model as an int, the row name, the image address the row reads, and the byte
    // written there.
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("stored");
    QTest::newRow("VX500P001 readiness 0") << int(ModelId::VX500P001) << QStringLiteral("TimeReadyFire_sl1") << 0x86 << 0;
    QTest::newRow("Tarsel power-off 0") << int(ModelId::Tarsel) << QStringLiteral("T_viklsl") << 0x2F28 << 0;
    QTest::newRow("Tarsel reaction 2") << int(ModelId::Tarsel) << QStringLiteral("Povtor") << 0x2F23 << 2;
  }
  void aPickListLeftWithoutAPickKeepsAValueOutsideItsItems() {
    QFETCH(int, model);
    QFETCH(QString, name);
    QFETCH(int, address);
    QFETCH(int, stored);
    Window w;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.tlc"));
    w.newModel(static_cast<ModelId>(model));
    // The out-of-list byte is written into the image. The save and reopen below make the row show
    // it as loaded from a file.
    w.open()->Image.rom.at(static_cast<std::size_t>(address)) = static_cast<std::uint8_t>(stored);
    w.saves.push_back(file);
    w.click("mnuSave");
    w.opens.push_back(file);
    w.click("mnuOpen");
    TDevices* device = w.open();
    QVERIFY(device);
    // The byte survives the save and the reopen.
    QCOMPARE(int{device->Image.rom.at(static_cast<std::size_t>(address))}, stored);
    w.window->show();
    QTRY_VERIFY_WITH_TIMEOUT(!w.inspector->host().refresh().armed(), 2000);  // the load's own refresh
    InspectorView* view = w.inspector->view();
    const ParameterRow* row = w.inspector->host().inspector()->find(name);
    // Precondition of the case: the row accepts only list items, and its shown text is not one of
    // them.
    QVERIFY(row && row->listOnly() && !row->items().contains(row->text()));
    const QString shown = row->text();
    const std::vector<std::uint8_t> before = device->Image.rom;
    QTreeWidgetItem* item = view->itemOf(*row);
    // Expands every ancestor so the row's item is shown before editing starts.
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    // The parent row's item gives another row to move to, which ends editing.
    QTreeWidgetItem* other = view->itemOf(*row->parent());
    // Makes column 1 current and starts an editor. It returns the combo box only when the view
    // reports an editor open, and null otherwise.
    auto openEditor = [&]() -> QComboBox* {
      view->setCurrentItem(item, 1);
      view->editItem(item, 1);
      return view->editorOpen() ? qobject_cast<QComboBox*>(view->indexWidget(view->indexFromItem(item, 1))) : nullptr;
    };

    QComboBox* box = openEditor();
    QVERIFY(box);
    // -1: the list opens with no item selected, because the shown value is not among the items.
    QCOMPARE(box->currentIndex(), -1);
    view->setCurrentItem(other, 0);  // another row
    QVERIFY(!view->editorOpen());
    QVERIFY(openEditor());
    // Committing with no pick closes the editor and changes no row text, item text or byte
    // anywhere in the image.
    w.inspector->commitEdit();  // what every command does first
    QVERIFY(!view->editorOpen());
    QCOMPARE(row->text(), shown);
    QCOMPARE(view->itemOf(*row)->text(1), shown);
    QVERIFY(device->Image.rom == before);

    box = openEditor();
    QVERIFY(box);
    // Picking an item and then leaving the row stores it, so the text becomes "7" and the byte
    // moves off the value seeded at 235.
    box->setCurrentIndex(box->findText(QStringLiteral("7")));
    view->setCurrentItem(other, 0);
    QCOMPARE(row->text(), QStringLiteral("7"));
    QVERIFY(device->Image.rom.at(static_cast<std::size_t>(address)) != stored);
  }

  void aConfigurationClosedRightAfterAnEditStillRefreshesTheNextOne() {
    Window w;
    w.newModel(ModelId::Tarsel);
    QTRY_VERIFY_WITH_TIMEOUT(!w.inspector->host().refresh().armed(), 2000);
    ParameterTree* tree = w.inspector->host().inspector();
    QVERIFY(w.inspector->view()->applyEdit(*tree->find(u"Naz_sl3"), QStringLiteral("Охранный")));
    QVERIFY(w.inspector->tmrInsAction()->isActive());
    // No answers the save question that Close asks because of the edit.
    w.prompt.queueAnswer(suite::No);
    w.click("mnuClose");  // well within the interval
    QVERIFY(!w.open());
    // Closing stops the pending refresh of the closed configuration.
    QVERIFY(!w.inspector->tmrInsAction()->isActive());

    w.newModel(ModelId::Tarsel);
    // The new configuration's load arms the timer again, so its first refresh still runs.
    QVERIFY(w.inspector->tmrInsAction()->isActive());
    tree = w.inspector->host().inspector();
    // That first refresh has run once Zadpost3 looks disabled.
    QTRY_VERIFY_WITH_TIMEOUT(tree->find(u"Zadpost3")->disabledLook(), 2000);
    QVERIFY(w.inspector->view()->applyEdit(*tree->find(u"Naz_sl3"), QStringLiteral("Охранный")));
    QVERIFY(w.inspector->tmrInsAction()->isActive());
    // After the edit, the refresh turns Typ_iz3 disabled and Zadpost3 back on.
    QTRY_VERIFY_WITH_TIMEOUT(tree->find(u"Typ_iz3")->disabledLook(), 2000);
    QVERIFY(!tree->find(u"Zadpost3")->disabledLook());
  }

  void openingAFileCountsAsModifiedAndUnknownModelsOpenNothing() {
    Window w;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("k.tlc"));
    w.newModel(ModelId::Kestra);
    w.saves.push_back(file);
    w.click("mnuSave");
    w.opens.push_back(file);
    w.click("mnuOpen");
    // A configuration opened from a file counts as modified.
    QVERIFY(w.open() && w.open()->Modified);
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Конфигуратор. Кестра. ") + file);

    const QString unknown = dir.filePath(QStringLiteral("u.tlc"));
    QFile f(unknown);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file names a model class the catalogue does not have.
    f.write("[DEVICES]\r\nType=TUnknown\r\n");
    f.close();
    w.prompt.clear();
    // No answers the save question for the Kestra that is still open.
    w.prompt.queueAnswer(suite::No);
    w.opens.push_back(unknown);
    w.click("btnOpen");
    QVERIFY(!w.open());
    // A single message, the save question: the unknown model opens nothing and reports nothing
    // more.
    QCOMPARE(w.prompt.shown().size(), std::size_t{1});  // the save prompt only
    // The open Kestra was closed first, so the title is bare and there is no inspector view.
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Конфигуратор"));
    QVERIFY(!w.inspector->view());
  }

  void aConfigurationOnAPlaceholderImageSaysSoInTheStatusBar() {
    Window w;  // only the placeholder images built into the program
    // Panel 4 is empty with nothing open, shows the placeholder notice with the user folder in its
    // tooltip, and is cleared again on close.
    QCOMPARE(w.window->statusPanel(4)->text(), QString());
    w.newModel(ModelId::Kestra);
    QCOMPARE(w.window->statusPanel(4)->text(), QStringLiteral("Прошивка: заготовка"));
    QVERIFY(w.window->statusPanel(4)->toolTip().contains(FirmwareImageStore::userFolder()));
    w.prompt.queueAnswer(suite::No);
    w.click("mnuClose");
    QCOMPARE(w.window->statusPanel(4)->text(), QString());
  }

  void aFailedSaveShowsTheErrorAndLaterCommandsWork() {
    Window w;
    w.newModel(ModelId::Kestra);
    w.saves.push_back(QStringLiteral("/nonexistent-folder/k.tlc"));
    w.click("mnuSave");
    QCOMPARE(w.prompt.texts().last(),
             QStringLiteral("Не могу записать в /nonexistent-folder/k.tlc\rПричина: папка не найдена."));
    // The failed save leaves the configuration modified and clears the running flag, so Close
    // below still works.
    QVERIFY(w.open()->Modified);
    QVERIFY(!w.window->commandRunning());
    w.prompt.queueAnswer(suite::No);
    w.click("mnuClose");
    QVERIFY(!w.open());
  }

  void theModelDialogListsTheCatalogueAndEnablesOkOnceAModelIsPicked() {
    Window w;
    TfrmSelect dialog(w.catalogue);
    // The dialog lists all 23 catalogue entries in catalogue order, as index 22 shows.
    QCOMPARE(dialog.cbxSelect->count(), 23);
    QCOMPARE(dialog.cbxSelect->itemText(0), QStringLiteral("VX500P001"));
    QCOMPARE(dialog.cbxSelect->itemText(22), w.catalogue.at(22)->Caption);
    // OK stays off until an entry is picked. selectedIndex then returns the combo index, here 8.
    QVERIFY(!dialog.btnOk->isEnabled());
    dialog.cbxSelect->setCurrentIndex(8);
    QVERIFY(dialog.btnOk->isEnabled());
    QCOMPARE(dialog.selectedIndex(), 8);
    QVERIFY(!dialog.cbxSelect->itemIcon(8).isNull());
  }

  void startProgramsTheSimulatedChipAndShowsTheTime() {
    Window w;
    QTemporaryDir dir;
    // The list starts with the program name, as argv does, followed by the simulation switch.
    const isp::SimulationOptions sim =
        isp::parseSimulationOptions({QStringLiteral("Quellor"), QStringLiteral("--simulate-fast")});
    const auto clock = isp::createClock(sim);
    const auto kit = isp::createPortKit(sim, *clock);
    // The simulated kit must start before anything can be programmed.
    QVERIFY(isp::startPortKit(*kit, w.prompt));
    // The port setting lives in an ini file in the temporary folder.
    isp::LptPortSetting port(dir.filePath(QStringLiteral("settings.ini")));
    port.load();
    WindowProgrammingView view(*w.window, *kit, port);
    // The window's pump, as the program's: what status panel 2 shows each
    // time the window is serviced during the run.
    QStringList panelWhilePumped;
    // The pump adds the panel 2 text to the list only when it differs from the last entry, then
    // processes events. The list therefore holds successive distinct times.
    isp::ProgrammingDriver driver(*kit, *clock, w.prompt, view, [&] {
      const QString shown = w.window->statusPanel(2)->text();
      if (panelWhilePumped.isEmpty() || panelWhilePumped.last() != shown) panelWhilePumped << shown;
      QCoreApplication::processEvents();
    });
    // From here the catalogue's devices reach the simulator through the driver.
    w.catalogue.setContext(DeviceContext{&w.prompt, &w.images, &driver});
    PortServices services;
    services.portUsable = [&kit] { return isp::programmingAvailable(*kit); };
    // Start programs the open configuration through the driver, on the chosen port, reporting to
    // the window's progress sink.
    services.program = [&](int index) {
      driver.devProgramming(*w.catalogue.at(index), port.number(), view, w.window->progressSink());
    };
    // These services replace the ones given in the Window constructor.
    w.window->setPortServices(services);
    // Nothing is open yet, so Start stays off even though the port is usable.
    QVERIFY(!w.enabled("mnuStart"));

    w.newModel(ModelId::Tarsel);
    QVERIFY(w.enabled("mnuStart") && w.enabled("btnStart"));
    QVERIFY(!w.enabled("mnuReport"));  // no report in this build
    // No port chosen yet: the port dialog would come first; choose port 1.
    QVERIFY(port.accept(0));
    w.prompt.clear();
    w.click("btnStart");
    QVERIFY2(w.prompt.texts().contains(isp::text::kSuccess), qPrintable(w.prompt.texts().join(u'|')));
    // When done, panel 2 shows the run's length as mm:ss.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$")).match(w.window->statusPanel(2)->text()).hasMatch());
    // The panel counted the seconds of the run (over half a minute on the
    // simulator's clock) while it went on.
    QVERIFY2(panelWhilePumped.size() > 30, qPrintable(panelWhilePumped.join(u' ')));
    // The first four distinct values count up from zero, one second apart.
    QCOMPARE(panelWhilePumped.mid(0, 4), (QStringList{QStringLiteral("00:00"), QStringLiteral("00:01"),
                                                       QStringLiteral("00:02"), QStringLiteral("00:03")}));
    QVERIFY(!w.window->commandRunning());
    // Stops the kit started at 373.
    isp::stopPortKit(*kit);
  }

  void windowPartsAndScreenshots() {
    Window w;
    // At rest, panel 2 shows "00:00" and panel 1 shows the time of day as hh:mm:ss.
    QCOMPARE(w.window->statusPanel(2)->text(), QStringLiteral("00:00"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(w.window->statusPanel(1)->text()).hasMatch());
    QCOMPARE(w.window->menuAction(QStringLiteral("mnuNew"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    QCOMPARE(w.window->menuAction(QStringLiteral("btnStart"))->toolTip(), QStringLiteral("Старт программирования"));

    // Time from the model dialog's OK to the shown inspector of a Tarsel.
    w.window->show();
    QElapsedTimer timer;
    timer.start();
    w.newModel(ModelId::Tarsel);
    QVERIFY(w.inspector->view());
    qInfo() << "Tarsel inspector shown after" << timer.elapsed() << "ms";

    // Screenshots are taken only when this variable names a folder. Without it, the test ends
    // after the timing.
    const QString shots = qEnvironmentVariable("QUELLOR_SCREENSHOTS");
    if (!shots.isEmpty()) {
      InspectorView* view = w.inspector->view();
      // Expands the first group and its first child so the shot shows some rows.
      view->expandItem(view->topLevelItem(0));
      view->expandItem(view->topLevelItem(0)->child(0));
      QTest::qWait(50);
      w.window->grab().save(QDir(shots).filePath(QStringLiteral("main-tarsel.png")));
      TfrmSelect dialog(w.catalogue);
      dialog.show();
      dialog.cbxSelect->setCurrentIndex(8);
      dialog.grab().save(QDir(shots).filePath(QStringLiteral("select.png")));
      TfrmAbout about;
      about.show();
      about.grab().save(QDir(shots).filePath(QStringLiteral("about.png")));
    }
  }
};

QTEST_MAIN(QuellorWindowTest)
#include "QuellorWindowTest.moc"
