// The message box answers Enter with the set's default button: the first one
// offered, or the one named by defaultIs().
#include "widgets/MessageBoxPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

class MessageBoxPromptTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void enterPressesTheDefaultButton() {
    struct Case {
      const char* name;
      suite::MessageButtons buttons;
      suite::MessageButton answer;
    };
    const Case cases[] = {
        {"first offered", suite::Yes | suite::No, suite::Yes},
        {"named Cancel", suite::Ok | suite::Cancel | suite::defaultIs(suite::Cancel), suite::Cancel},
        {"named No", suite::Yes | suite::No | suite::defaultIs(suite::No), suite::No},
        {"named but not offered", suite::Ok | suite::Cancel | suite::defaultIs(suite::No), suite::Ok},
    };
    suite::MessageBoxPrompt prompt;
    for (const Case& c : cases) {
      QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(qobject_cast<QMessageBox*>(box));
        QTest::keyClick(box, Qt::Key_Return);
      });
      QCOMPARE(int(prompt.show(suite::MessageType::Confirmation, QStringLiteral("Записать?"), c.buttons)),
               int(c.answer));
    }
  }
};

QTEST_MAIN(MessageBoxPromptTest)
#include "MessageBoxPromptTest.moc"
