// "Серия…" in the main window: the menu item, the series dialog and its
// refusals, the questions between devices, and a series on the simulator
// that leaves the document in the window as it was.
#include "ShellWindowFixture.h"
#include "WindowSeries.h"

#include "FreshChipDevice.h"
#include "SeriesProgramming.h"

#include "EditHistory.h"
#include "Devices.h"
#include "ParameterRow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

namespace quellor {
namespace {

struct ScriptedDialogue final : SeriesDialogue {
  bool ready(int device, const QString&, qint64) override {
    current = device;
    return true;
  }
  AfterFailure failed(int, const QString&) override {
    const AfterFailure answer = answers.empty() ? AfterFailure::Stop : answers.front();
    if (!answers.empty()) answers.pop_front();
    return answer;
  }
  int current = 0;
  std::deque<AfterFailure> answers;
};

struct SeriesWindow : testing::ShellWindow {
  ProgrammerSlot slot;
  ScriptedDialogue dialogue;
  std::set<int> missing;
  int attempts = 0;
  QTemporaryDir dir;
  WindowSeries series{*window, images, prompt,
                      SeriesRoad{.programmer = &slot,
                                 .prepare = [] { return true; },
                                 .program = [this](TDevices& device) { return program(device); }}};

  SeriesWindow() {
    PortServices ports;
    ports.portUsable = [] { return true; };
    ports.series = [this](int index) { series.run(*catalogue.at(index)); };
    window->setPortServices(ports);
    series.dialogue = &dialogue;
  }
  // A fresh simulated chip for every attempt; none for the missing devices.
  DeviceAttempt program(TDevices& device) {
    ++attempts;
    return test::programOnFreshChip(slot, prompt, device, missing.count(dialogue.current) > 0);
  }
  void startSeries() {
    QAction* action = window->menuAction(QStringLiteral("mnuSeries"));
    QVERIFY(action->isEnabled());
    action->trigger();
  }
  QStringList logOutcomes(const QString& path) const {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList outcomes;
    const QStringList lines = QString::fromUtf8(f.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& line : lines.mid(1)) outcomes << line.section(u';', 4, 4) + u' ' + line.section(u';', 7, 7);
    return outcomes;
  }
};

class SeriesWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void theMenuItemNeedsAnOpenConfiguration() {
    SeriesWindow w;
    w.window->MenuButtonEn();
    QVERIFY(!w.window->menuAction(QStringLiteral("mnuSeries"))->isEnabled());
    w.newModel(ModelId::Orvino);
    QVERIFY(w.window->menuAction(QStringLiteral("mnuSeries"))->isEnabled());
    QCOMPARE(w.window->menuAction(QStringLiteral("mnuSeries"))->text(), QStringLiteral("Серия…"));
  }

  void aSeriesWithTheThirdDeviceMissingLeavesTheDocumentAsItWas() {
    SeriesWindow w;
    w.newModel(ModelId::Orvino);
    const QString addrBefore = w.row(QStringLiteral("Addr"))->text();
    const bool modifiedBefore = w.open()->Modified;
    const std::vector<std::uint8_t> romBefore = w.open()->Image.rom;
    const QString log = w.dir.filePath(QStringLiteral("series.csv"));
    w.missing = {3};
    w.dialogue.answers = {SeriesDialogue::AfterFailure::Retry, SeriesDialogue::AfterFailure::Skip};
    QStringList offered;
    QString firstShown;
    w.series.askPlan = [&](SeriesPlanDialog& dialog) -> std::optional<SeriesChoice> {
      for (int i = 0; i < dialog.parameterBox()->count(); ++i) offered << dialog.parameterBox()->itemText(i);
      firstShown = QString::number(dialog.firstBox()->value());
      dialog.firstBox()->setValue(1);
      dialog.countBox()->setValue(5);
      dialog.logEdit()->setText(log);
      dialog.accept();
      if (dialog.result() != QDialog::Accepted) return std::nullopt;
      return dialog.choice();
    };
    w.startSeries();

    QVERIFY(!offered.isEmpty());
    QVERIFY2(offered.first().endsWith(QStringLiteral("(Addr)")), qPrintable(offered.first()));
    QCOMPARE(firstShown, addrBefore);
    QCOMPARE(w.logOutcomes(log),
             (QStringList{"1 записан", "2 записан", "3 ошибка", "3 пропущен", "4 записан", "5 записан"}));
    QCOMPARE(w.attempts, 6);
    const QStringList texts = w.prompt.texts();
    QVERIFY(!texts.isEmpty());
    QVERIFY2(texts.last().startsWith(QStringLiteral("Серия завершена. Записано приборов: 4, неудачных попыток: 2, "
                                                    "пропущено: 1.")),
             qPrintable(texts.last()));
    // The document in the window: the same value, bytes and modified state,
    // and nothing to undo.
    QCOMPARE(w.row(QStringLiteral("Addr"))->text(), addrBefore);
    QCOMPARE(w.open()->Modified, modifiedBefore);
    QVERIFY(w.open()->Image.rom == romBefore);
    QVERIFY(!w.window->menuAction(QStringLiteral("mnuUndo"))->isEnabled());
  }

  void theDialogShowsARefusalAndStaysOpen() {
    SeriesWindow w;
    w.newModel(ModelId::Orvino);
    QStringList refusals;
    bool acceptedAtLast = false;
    w.series.askPlan = [&](SeriesPlanDialog& dialog) -> std::optional<SeriesChoice> {
      dialog.firstBox()->setValue(100000);
      dialog.logEdit()->setText(w.dir.filePath(QStringLiteral("s.csv")));
      dialog.accept();
      refusals << dialog.refusalLabel()->text();
      dialog.firstBox()->setValue(1);
      dialog.logEdit()->setText(w.dir.path());
      dialog.accept();
      refusals << dialog.refusalLabel()->text();
      dialog.logEdit()->clear();
      dialog.accept();
      refusals << dialog.refusalLabel()->text();
      acceptedAtLast = dialog.result() == QDialog::Accepted;
      return std::nullopt;
    };
    w.startSeries();
    QCOMPARE(refusals.size(), 3);
    QVERIFY2(refusals[0].contains(QStringLiteral("Значение 100000 для прибора 1 не подходит")), qPrintable(refusals[0]));
    QVERIFY2(refusals[1].contains(QStringLiteral("это не обычный файл")), qPrintable(refusals[1]));
    QCOMPARE(refusals[2], QStringLiteral("Укажите файл журнала серии."));
    QVERIFY(!acceptedAtLast);
    QCOMPARE(w.attempts, 0);
    QVERIFY(!QFile::exists(w.dir.filePath(QStringLiteral("s.csv"))));
  }

  void theQuestionsBetweenDevicesOfferTheirButtons() {
    const struct {
      bool afterFailure;
      const char* click;
    } cases[] = {{false, "Программировать"}, {false, "Остановить"}, {true, "Повторить"}, {true, "Пропустить"},
                 {true, "Остановить"}};
    for (const auto& c : cases) {
      QWidget parent;
      MessageBoxDialogue boxes(&parent);
      QStringList buttons;
      QString text;
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        for (QAbstractButton* b : box->buttons()) {
          buttons << b->text();
          if (b->text() == QString::fromUtf8(c.click)) b->click();
        }
      });
      if (!c.afterFailure) {
        const bool go = boxes.ready(2, QStringLiteral("Addr"), 8);
        QCOMPARE(text, QStringLiteral("Подключите прибор 2 (Addr = 8) и нажмите «Программировать»."));
        QCOMPARE(buttons, (QStringList{"Программировать", "Остановить"}));
        QCOMPARE(go, qstrcmp(c.click, "Программировать") == 0);
      } else {
        const SeriesDialogue::AfterFailure answer = boxes.failed(3, QStringLiteral("Нет ответа"));
        QCOMPARE(text, QStringLiteral("Прибор 3 не записан.\nНет ответа"));
        QCOMPARE(buttons.size(), 3);
        const SeriesDialogue::AfterFailure expected =
            qstrcmp(c.click, "Повторить") == 0   ? SeriesDialogue::AfterFailure::Retry
            : qstrcmp(c.click, "Пропустить") == 0 ? SeriesDialogue::AfterFailure::Skip
                                                  : SeriesDialogue::AfterFailure::Stop;
        QCOMPARE(answer, expected);
      }
    }
  }
};

}  // namespace
}  // namespace quellor

QTEST_MAIN(quellor::SeriesWindowTest)
#include "SeriesWindowTest.moc"
