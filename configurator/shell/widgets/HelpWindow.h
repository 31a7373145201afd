#pragma once
// The program's own window for its manual: an HTML page with its pictures
// shown in a text browser, with back, forward, the contents and a search
// field, so that the manual can be read on a machine without any browser.
// "Открыть в браузере" hands the page to the desktop's browser instead.
#include <QUrl>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QTextBrowser;

namespace quellor {

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit HelpWindow(const QUrl& page, QWidget* parent = nullptr);

  // Finds the next place of text after the cursor (before it with backward),
  // going round the page's end; false, with "Не найдено" shown, when the
  // page does not hold it.
  bool findText(const QString& text, bool backward = false);

  QTextBrowser* browser() const { return browser_; }
  QLineEdit* findField() const { return findField_; }
  QAction* action(const QString& name) const;

  // What "Открыть в браузере" does; without it the command is hidden.
  void setOpenInBrowser(std::function<void()> open);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Pictures wider than the page are shown narrower, so that the page
  // needs no sideways scrolling; none grows beyond the width it asks for.
  void fitPictures();

  QTextBrowser* browser_ = nullptr;
  QLineEdit* findField_ = nullptr;
  QLabel* findResult_ = nullptr;
  QAction* openInBrowserAction_ = nullptr;
  std::function<void()> openInBrowser_;
};

}  // namespace quellor
