// The window of a panel-interface programmer under the offscreen platform,
// on the programmer-box simulator in virtual time, for one program of the
// table (--program ID) or for each: start-up without key reading, the
// program's own layout and boxes, the image cases through "Восст." and
// "В файл" (equal to what the --image command builds, and to the bytes the
// cases expect), a full write in the program's write mode, the chip message,
// and the handlers of the controls. Where programs differ, the expected
// values come from the hand-written facts (PanelProgramCases).
#include "PanelProgramCases.h"
#include "WindowHarness.h"

#include "ImageCommand.h"
#include "core/Cp1251.h"
#include "core/PromptService.h"
#include "TemplateFile.h"
#include "Clock.h"
#include "Commands.h"
#include "Framing.h"
#include "ProgrammerConnection.h"
#include "ProgrammerLink.h"
#include "PanelFormProfile.h"
#include "panels/PanelInterfaceForm.h"
#include "TSimpleIniFile.h"
#include "ProgrammerSimulator.h"
#include "SimulatedChip.h"
#include "TxProgramTable.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <memory>

namespace {

const tx::TxProgramInfo* gProgram = nullptr;
const txtest::PanelProgramFacts* gFacts = nullptr;

// One panel programmer's window on the simulator with a recording prompt
// and its own settings folder.
struct PanelHarness : txtest::SimulatedWindow<tx::PanelInterfaceForm> {
  PanelHarness() : SimulatedWindow(*gProgram) {}
  const tx::PanelParameters& values() const { return form->panelModel().values(); }
  template <class T>
  T* control(const QString& name) const {
    return form->findChild<T*>(name);
  }
};

using txtest::contents;

using txtest::chipWrites;


}  // namespace

class PanelWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void minVodyAddsItsSuffix();
  void theProgramsOwnControls();
  void imageCasesThroughRestoreAndSaveToFileEqualTheImageCommand();
  void aWriteCarriesTheZoneEventAndTheBoxesToChipAndSettings();
  void noChipNamesTheProgramsChip();
  void ownNumberFillsTheZoneNumbersAndBoxesEnableTheirNumbers();
  void doublerSmsAndModeBoxes();
  void panelChoiceHidesPartitionsAndSwitchesTheCaption();
  void eventListsOpenWithTwentyRows();
};

void PanelWindowTest::initTestCase() {
  QVERIFY(gProgram && gFacts);
  qInfo("program %s", gProgram->id);
  txtest::quietOffscreenWarnings();
}

void PanelWindowTest::minVodyAddsItsSuffix() {
  PanelHarness h;
  QFile file(h.settingsPath());
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(suite::encodeCp1251(QStringLiteral("[Common]\r\nComPort=2\r\nМинВоды=1\r\n")));
  file.close();
  QVERIFY(h.form->FormCreate());
  QCOMPARE(h.form->windowTitle(), QString::fromUtf16(gFacts->readyCaptionMinVody));
}

void PanelWindowTest::theProgramsOwnControls() {
  PanelHarness h;
  auto* f = h.form.get();
  h.form->show();
  int rowsShown = 0, objectsShown = 0;
  for (int z = 1; z <= int(f->zoneLabels().size()); ++z) {
    rowsShown += f->zoneLabels()[std::size_t(z - 1)]->isVisible();
    objectsShown += f->Objs()[std::size_t(z - 1)]->isVisible();
  }
  QCOMPARE(rowsShown, gFacts->zoneRowsShown);
  QCOMPARE(objectsShown, gFacts->zoneObjectsShown ? gFacts->zoneRowsShown : 0);
  for (QComboBox* list : f->ComboBoxes()) {
    QCOMPARE(list->count(), 256);
    QCOMPARE(list->currentIndex(), 0);
  }
  // The program's own event list.
  QCOMPARE(f->ComboBoxes()[0]->itemText(89).trimmed(), QString::fromUtf16(gFacts->entry89));
  QCOMPARE(f->objectsGroup()->title(), QString::fromUtf16(gFacts->partitionGroup));
  QCOMPARE(int(f->partitionNumbers().size()), gFacts->partitions);
  for (std::size_t i = 0; i < f->partitionBoxes().size(); ++i) {
    QCOMPARE(f->partitionBoxes()[i] != nullptr, gFacts->partitionBoxes);
    if (f->partitionBoxes()[i]) QVERIFY(f->partitionBoxes()[i]->isChecked());
    QVERIFY(f->partitionNumbers()[i]->isEnabled());
  }
  // Every box of the program by its name, and no box of another program.
  for (const char* name :
       {"Doubler", "TwoFreq", "SMS", "DigiPower", "CheckPwr", "ZoneRestore", "ZoneRest", "CheckBox1"}) {
    auto* box = h.control<QCheckBox>(QLatin1String(name));
    QVERIFY2((box != nullptr) == gFacts->boxes.contains(QLatin1String(name)), name);
    if (box) QCOMPARE(box->isChecked(), gFacts->checkedAtStart.contains(QLatin1String(name)));
  }
  QCOMPARE(f->IgnoreRep->text(), gFacts->ignoreRepeatCaption);
  QCOMPARE(f->SpinEdit5->value(), 1001);
  QCOMPARE(f->SpinEdit9->value(), 4);
  QCOMPARE(f->Dr1->value(), 500);
  QCOMPARE(f->Dr1->singleStep(), 50);
}

void PanelWindowTest::imageCasesThroughRestoreAndSaveToFileEqualTheImageCommand() {
  int ran = 0;
  for (const txtest::PanelImageCase& c : txtest::panelImageCases()) {
    if (qstrcmp(c.program, gProgram->id) != 0) continue;
    ++ran;
    const QByteArray name = QByteArray(c.name);
    PanelHarness h;
    QVERIFY(txtest::writeCaseSettings(h.settingsPath(), c));
    QVERIFY(h.form->FormCreate());
    h.form->SpinEdit5->setValue(c.object);
    const tx::PanelParameters shownBefore = h.values();
    if (!c.fresh) QTest::mouseClick(h.form->BitBtn4, Qt::LeftButton);
    if (c.atRestore) {
      // The message names the key; the form keeps what it showed.
      QCOMPARE(h.prompt.shown().size(), std::size_t(1));
      QVERIFY2(h.prompt.texts().front().contains(c.refusal), qPrintable(h.prompt.texts().front()));
      QVERIFY2(h.values() == shownBefore, name);
      h.prompt.clear();
    }
    QVERIFY2(h.prompt.shown().empty(), name);
    QTest::keyClick(h.form.get(), Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier);
    const QString fromWindow = h.dir.filePath(QStringLiteral("window.tsk"));
    QString suggested;
    h.form->saveDialogHook = [&](const QString& s) {
      suggested = s;
      return std::optional<QString>(fromWindow);
    };
    h.prompt.queueAnswer(suite::Yes);  // built from the placeholder: save anyway
    const QByteArray settingsBefore = contents(h.settingsPath());
    if (!c.atRestore) QTest::mouseClick(h.form->BitBtn6, Qt::LeftButton);

    // The command on the same settings file and template place.
    const QString fromCommand = h.dir.filePath(QStringLiteral("command.tsk"));
    const tx::ImageCommandPlaces places{h.settingsPath(), {}, h.dir.path(), h.dir.path()};
    QString out, err;
    QTextStream output(&out), errors(&err);
    const tx::ImageCommandOptions options = tx::parseImageCommand(
        {QLatin1String(gProgram->id), "--image", QString::number(c.object), "-o", fromCommand, "--simulate"});
    const int exit = tx::runImageCommand(*gProgram, options, places, output, errors);

    if (c.atRestore) {
      QCOMPARE(exit, int(tx::ImageRefused));
      QVERIFY2(err.contains(c.refusal), qPrintable(err));
      QVERIFY(!QFile::exists(fromCommand));
      continue;
    }
    if (txtest::leavesObjectUnsaved(c)) {
      // The window shows the defaults "Восст." gives and refuses them as
      // they are; the command refuses an object that was never saved.
      QVERIFY2(h.prompt.texts() == QStringList{c.refusal}, qPrintable(h.prompt.texts().join(u'|')));
      QCOMPARE(exit, int(tx::ImageRefused));
      QVERIFY2(err.startsWith(txtest::unsavedObjectRefusalStart(c.object)), qPrintable(err));
      QVERIFY(!QFile::exists(fromCommand));
      continue;
    }
    if (!c.refusal.isEmpty()) {
      QVERIFY2(h.prompt.texts() == QStringList{c.refusal}, qPrintable(h.prompt.texts().join(u'|')));
      QVERIFY2(!QFile::exists(fromWindow), name);
      QCOMPARE(contents(h.settingsPath()), settingsBefore);  // refused before the save
      QCOMPARE(exit, int(tx::ImageRefused));
      QCOMPARE(err.trimmed(), c.refusal);
      QVERIFY(!QFile::exists(fromCommand));
      continue;
    }
    // The save dialog offers the program's prefix and the object number.
    QCOMPARE(suggested,
             h.dir.filePath(QStringLiteral("%1%2.tsk").arg(QLatin1String(gFacts->imageFilePrefix)).arg(c.object)));
    const QByteArray image = contents(fromWindow);
    QVERIFY2(image.size() == gFacts->templateSize, name);
    const QString difference = txtest::compareBlock(image, gFacts->parameterOffset, c);
    QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name), difference)));
    QVERIFY2(exit == int(tx::ImageWritten), qPrintable(err));
    QVERIFY2(contents(fromCommand) == image, name);
  }
  QVERIFY(ran >= 3);
}

void PanelWindowTest::aWriteCarriesTheZoneEventAndTheBoxesToChipAndSettings() {
  PanelHarness h;
  QVERIFY(h.form->FormCreate());
  h.form->SpinEdit5->setValue(4321);
  h.form->SpinEdit1->setValue(3);
  h.form->IgnoreRep->setChecked(true);
  h.form->ComboBoxes()[1]->setCurrentIndex(99);
  QTest::mouseClick(h.form->BitBtn1, Qt::LeftButton);
  QVERIFY2(h.prompt.shown().empty(), qPrintable(h.prompt.texts().join(u'|')));
  QCOMPARE(h.form->Panel1->text(), QStringLiteral("Ok!"));
  const auto tpl = tx::checkTemplate(tx::placeholderTemplate(QLatin1String(gFacts->templateFile)), gFacts->templateSize,
                                     gProgram->version);
  QVERIFY(tpl);
  const tx::ComposeResult expected = h.form->panelModel().compose(*tpl);
  QCOMPARE(int(expected.error), int(tx::ComposeError::None));
  QVERIFY(h.box().chip()->flash().cells() == expected.image.bytes());
  // The start code and the zone's event reached the block.
  const int P = gFacts->parameterOffset;
  QCOMPARE(int(expected.image[P + 3]), 0x01);  // zone 1 in use
  tx::TSimpleIniFile ini(h.settingsPath());
  QCOMPARE(ini.ReadInteger(QStringLiteral("Tx4321"), QStringLiteral("IgnoreRepeat"), -1), 1);
  QCOMPARE(ini.ReadInteger(QStringLiteral("Tx4321"), QStringLiteral("Event2"), -1), 99);
  QVERIFY(!h.form->link().keyReadingAttached());
}

void PanelWindowTest::noChipNamesTheProgramsChip() {
  PanelHarness h;
  QVERIFY(h.form->FormCreate());
  h.box().removeChip();
  QTest::mouseClick(h.form->BitBtn1, Qt::LeftButton);
  // The four page-mode programs carry the AT89LP4052, the byte-mode ones the AT89C2051.
  const QString chip = gFacts->pageMode ? QStringLiteral("AT89LP4052") : QStringLiteral("AT89C2051");
  QCOMPARE(h.prompt.texts().value(0), QStringLiteral("Микросхема %1 не обнаружена").arg(chip));
  QCOMPARE(h.form->Panel1->text(), QStringLiteral("Ошибка!!!"));
}

void PanelWindowTest::ownNumberFillsTheZoneNumbersAndBoxesEnableTheirNumbers() {
  PanelHarness h;
  auto* f = h.form.get();
  f->Objs()[1]->setValue(5000);
  f->SpinEdit5->setValue(2345);
  for (QSpinBox* object : f->Objs()) QCOMPARE(object->value(), 2345);
  if (QCheckBox* box = f->partitionBoxes()[1]) {
    box->setChecked(false);
    QVERIFY(!f->partitionNumbers()[1]->isEnabled());
    QVERIFY(!h.values().partitionOn[1]);
    box->setChecked(true);
    QVERIFY(f->partitionNumbers()[1]->isEnabled());
  }
  f->partitionNumbers()[0]->setValue(7777);
  QCOMPARE(h.values().partitionObject(1), 7777);
}

void PanelWindowTest::doublerSmsAndModeBoxes() {
  PanelHarness h;
  auto* f = h.form.get();
  f->show();
  if (f->Doubler) {
    f->ComboBoxes()[4]->setCurrentIndex(20);
    f->ComboBoxes()[5]->setCurrentIndex(21);
    f->Doubler->setChecked(true);
    QVERIFY(f->zoneLabels()[2]->isHidden());
    QVERIFY(f->ComboBoxes()[4]->isHidden() && f->ComboBoxes()[5]->isHidden());
    QCOMPARE(f->ComboBoxes()[4]->currentIndex(), 0);
    QCOMPARE(f->ComboBoxes()[5]->currentIndex(), 0);
    f->Doubler->setChecked(false);
    QVERIFY(f->zoneLabels()[2]->isVisible());
    QCOMPARE(f->ComboBoxes()[5]->currentIndex(), 0);
  }
  if (f->SMS) {
    f->SMS->setChecked(true);
    QCOMPARE(f->SpinEdit9->value(), 255);
    QCOMPARE(f->SpinEdit11->value(), 59);
  }
  if (f->Broadcast) {
    QVERIFY(f->Broadcast->isChecked());
    f->TwoFreq->setChecked(true);
    f->Alone->click();
    QVERIFY(f->Alone->isChecked() && !f->Broadcast->isChecked() && !f->GSM->isChecked());
    QVERIFY(f->TwoFreq->isHidden());
    QVERIFY(!f->TwoFreq->isChecked());
    f->Broadcast->click();
    QVERIFY(f->TwoFreq->isVisible());
    QVERIFY(!f->TwoFreq->isChecked());
    f->Broadcast->click();  // a second click keeps the choice
    QVERIFY(f->Broadcast->isChecked());
  }
}

void PanelWindowTest::panelChoiceHidesPartitionsAndSwitchesTheCaption() {
  PanelHarness h;
  auto* f = h.form.get();
  // Only txrnk serves two panels; the others keep their one caption.
  QCOMPARE(f->RadioButton2 != nullptr, qstrcmp(gProgram->id, "txrnk") == 0);
  if (!f->RadioButton2) return;
  // Before the programmer answered the caption stays the waiting one.
  f->RadioButton2->click();
  QCOMPARE(f->windowTitle(), QStringLiteral("Ожидание отклика программатора"));
  f->RadioButton1->click();
  QVERIFY(f->FormCreate());
  f->show();
  f->RadioButton2->click();
  QCOMPARE(f->windowTitle(), QStringLiteral("Зефра РЗК  V1.4.0"));
  for (int k = 3; k <= 8; ++k) {
    QVERIFY(f->partitionBoxes()[std::size_t(k - 1)]->isHidden());
    QVERIFY(f->partitionNumbers()[std::size_t(k - 1)]->isHidden());
    QVERIFY(!f->partitionBoxes()[std::size_t(k - 1)]->isChecked());
  }
  QVERIFY(f->partitionBoxes()[1]->isVisible());
  f->RadioButton1->click();
  QCOMPARE(f->windowTitle(), QStringLiteral("Зефра РНК  V1.4.0"));
  QVERIFY(f->partitionBoxes()[7]->isVisible());
}

// The lists of 256 events open with about twenty rows, not the whole screen.
void PanelWindowTest::eventListsOpenWithTwentyRows() {
  PanelHarness h;
  h.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
  QComboBox* list = h.form->ComboBoxes().front();
  list->showPopup();
  QTRY_VERIFY(list->view()->isVisible());
  const int row = list->view()->sizeHintForRow(0);
  const int shown = list->view()->viewport()->height();
  list->hidePopup();
  QVERIFY2(shown <= 21 * row && shown >= 15 * row, qPrintable(QStringLiteral("%1 / %2").arg(shown).arg(row)));
}

// --program ID runs the tests for that program; without it, for every
// panel-interface program of the table.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return txtest::runForEachProgram(
      QApplication::arguments(), "panel-interface",
      [](const tx::TxProgramInfo& program) { return program.formKind() == tx::FormKind::PanelInterface && program.panelForm(); },
      [](const tx::TxProgramInfo& program, const QStringList& arguments) {
        gProgram = &program;
        gFacts = txtest::findPanelProgramFacts(program.id);
        PanelWindowTest test;
        return QTest::qExec(&test, arguments);
      });
}

#include "PanelWindowTest.moc"
