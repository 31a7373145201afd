// The manual in the program's own window: the Help command shows the page
// with its pictures without starting any other program; links, back,
// forward, the contents and the search field work in it.
#include "HelpWindow.h"
#include "QuellorApplication.h"
#include "ShellWindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QtTest>

using namespace quellor;
using quellor::testing::ShellWindow;

namespace {

// The text of the line at the top of the browser's view.
QString topLine(QTextBrowser* browser) { return browser->cursorForPosition(QPoint(4, 4)).block().text().trimmed(); }

// Every picture the page shows, with whether it could be loaded.
QList<std::pair<QString, bool>> pictures(QTextDocument* document) {
  QList<std::pair<QString, bool>> found;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QString name = format.toImageFormat().name();
      const QVariant picture = document->resource(QTextDocument::ImageResource, QUrl(name));
      const bool loaded = (picture.canConvert<QPixmap>() && !picture.value<QPixmap>().isNull()) ||
                          (picture.canConvert<QImage>() && !picture.value<QImage>().isNull());
      found.append({name.left(40), loaded});
    }
  return found;
}

// The widths at which the page shows its pictures, in page order.
QList<qreal> pictureWidths(QTextDocument* document) {
  QList<qreal> widths;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (format.isImageFormat()) widths.append(format.toImageFormat().width());
    }
  return widths;
}

}  // namespace

class HelpWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { setUpQuellorApplication(); }

  void theHelpCommandShowsTheManualInTheProgramsOwnWindow() {
    ShellWindow w;
    QList<QUrl> handedOut;
    w.window->openUrl = [&](const QUrl& url) {
      handedOut.append(url);
      return true;
    };
    w.window->show();
    w.window->OnClickMainMenuEvent(w.window->menuAction(QStringLiteral("mnuManual")));

    HelpWindow* help = w.window->helpWindow();
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QCOMPARE(help->windowTitle(), QStringLiteral("Описание программы Quellor"));
    QCOMPARE(topLine(help->browser()), QStringLiteral("Описание программы Quellor"));
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Содержание")));
    const auto shown = pictures(help->browser()->document());
    QVERIFY(shown.size() >= 5);
    for (const auto& [name, loaded] : shown) QVERIFY2(loaded, qPrintable(name));
    QVERIFY(handedOut.isEmpty());
    QVERIFY(w.prompt.shown().empty());

    // In a narrow window the wide pictures shrink to the page, and a small
    // one keeps its own width.
    help->resize(640, 480);
    QTRY_VERIFY(pictureWidths(help->browser()->document()).first() < help->browser()->viewport()->width());
    const QList<qreal> widths = pictureWidths(help->browser()->document());
    QVERIFY(widths.contains(266.0));  // the port dialog's picture
    for (qreal width : widths) QVERIFY(width > 0 && width < help->browser()->viewport()->width());

    // The tool button brings the same window back, not a second one.
    help->close();
    w.window->OnClickMainMenuEvent(w.window->menuAction(QStringLiteral("btnManual")));
    QCOMPARE(w.window->helpWindow(), help);
    QVERIFY(help->isVisible());
    QCOMPARE(w.window->findChildren<HelpWindow*>().size(), 1);
    QVERIFY(handedOut.isEmpty());
  }

  void linksBackForwardAndContents() {
    ShellWindow w;
    w.window->OnClickMainMenuEvent(w.window->menuAction(QStringLiteral("mnuManual")));
    HelpWindow* help = w.window->helpWindow();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QTextBrowser* browser = help->browser();
    QAction* back = help->action(QStringLiteral("actBack"));
    QAction* forward = help->action(QStringLiteral("actForward"));
    QAction* contents = help->action(QStringLiteral("actContents"));
    QVERIFY(back && forward && contents);
    QVERIFY(!back->isEnabled() && !forward->isEnabled());

    // A line of the contents, followed as a click on it would.
    const QUrl link = browser->source().resolved(QUrl(QStringLiteral("#tx")));
    browser->setSource(link);
    QTRY_COMPARE(topLine(browser), QStringLiteral("13. Программы записи передатчиков"));
    QVERIFY(back->isEnabled());

    back->trigger();
    QTRY_COMPARE(browser->verticalScrollBar()->value(), 0);
    QVERIFY(forward->isEnabled());
    forward->trigger();
    QTRY_COMPARE(topLine(browser), QStringLiteral("13. Программы записи передатчиков"));
    contents->trigger();
    QTRY_COMPARE(browser->verticalScrollBar()->value(), 0);
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Содержание")));
  }

  void theSearchFieldFindsWordsAndSaysWhenThereIsNone() {
    ShellWindow w;
    w.window->OnClickMainMenuEvent(w.window->menuAction(QStringLiteral("mnuManual")));
    HelpWindow* help = w.window->helpWindow();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QTextBrowser* browser = help->browser();
    auto* result = help->findChild<QLabel*>(QStringLiteral("lblFindResult"));
    QVERIFY(result);

    struct Case {
      const char* typed;
      bool found;
    };
    for (const Case& c : {Case{"заставка", true}, Case{"режим редактирования", true}, Case{"quellor-cli", true},
                          Case{"абракадабра", false}}) {
      const QString typed = QString::fromUtf8(c.typed);
      help->findField()->clear();
      for (const QChar c : typed)  // typed as keys, Cyrillic letters too
        QTest::sendKeyEvent(QTest::Click, help->findField(), Qt::Key_unknown, QString(c), Qt::NoModifier);
      QTest::keyClick(help->findField(), Qt::Key_Return);
      QCOMPARE(browser->textCursor().selectedText().compare(typed, Qt::CaseInsensitive) == 0, c.found);
      QCOMPARE(result->text().isEmpty(), c.found);
    }

    // "Найти далее" goes on to the next place and round the end to the first.
    help->findField()->setText(QStringLiteral("заставк"));
    QVERIFY(help->findText(help->findField()->text()));
    const int first = browser->textCursor().position();
    QList<int> places{first};
    for (int i = 0; i < 10 && (places.size() == 1 || places.last() != first); ++i) {
      help->action(QStringLiteral("actFindNext"))->trigger();
      places.append(browser->textCursor().position());
    }
    QVERIFY2(places.size() >= 3 && places.last() == first, qPrintable(QString::number(places.size())));
    QVERIFY(places[1] > first);
  }

  // "В файл" is hidden in every transmitter programmer; its key is told in
  // the part on those programs, beside the button's name.
  void theManualTellsTheKeyThatShowsTheFileButton() {
    HelpWindow help(QUrl(QStringLiteral("qrc:/help/quellor.html")));
    QTextDocument* page = help.browser()->document();
    const QTextCursor part = page->find(QStringLiteral("13. Программы записи передатчиков"));
    const QTextCursor next = page->find(QStringLiteral("14. Командная строка"));
    QVERIFY(!part.isNull() && !next.isNull());
    QStringList lines;
    for (QTextCursor key = page->find(QStringLiteral("Ctrl+Alt+Insert"), part);
         !key.isNull() && key.position() < next.position(); key = page->find(QStringLiteral("Ctrl+Alt+Insert"), key))
      lines << key.block().text();
    QVERIFY(!lines.isEmpty());
    QVERIFY2(!lines.filter(QStringLiteral("В файл")).isEmpty(), qPrintable(lines.join(u'\n')));
  }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
