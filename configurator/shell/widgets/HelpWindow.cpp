#include "HelpWindow.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quellor {

namespace {

QAction* addCommand(QToolBar* bar, const QString& name, const QString& text, const QIcon& icon,
                    const QList<QKeySequence>& keys) {
  QAction* action = bar->addAction(icon, text);
  action->setObjectName(name);
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  return action;
}

}  // namespace

HelpWindow::HelpWindow(const QUrl& page, QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmHelp"));
  setAttribute(Qt::WA_DeleteOnClose, false);

  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("tbrHelp"));
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("brwHelp"));
  browser_->setOpenExternalLinks(true);
  browser_->setUndoRedoEnabled(false);

  QAction* back = addCommand(bar, QStringLiteral("actBack"), QStringLiteral("Назад"),
                             style()->standardIcon(QStyle::SP_ArrowBack), QKeySequence::keyBindings(QKeySequence::Back));
  QAction* forward =
      addCommand(bar, QStringLiteral("actForward"), QStringLiteral("Вперёд"),
                 style()->standardIcon(QStyle::SP_ArrowForward), QKeySequence::keyBindings(QKeySequence::Forward));
  QAction* contents = addCommand(bar, QStringLiteral("actContents"), QStringLiteral("Содержание"),
                                 style()->standardIcon(QStyle::SP_FileDialogContentsView), {QKeySequence(Qt::ALT | Qt::Key_Home)});
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(back, &QAction::triggered, browser_, &QTextBrowser::backward);
  connect(forward, &QAction::triggered, browser_, &QTextBrowser::forward);
  connect(contents, &QAction::triggered, browser_, &QTextBrowser::home);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
  bar->addSeparator();

  findField_ = new QLineEdit(bar);
  findField_->setObjectName(QStringLiteral("edtFind"));
  findField_->setPlaceholderText(QStringLiteral("Найти"));
  findField_->setClearButtonEnabled(true);
  findField_->setMaximumWidth(220);
  bar->addWidget(findField_);
  QAction* findNext = addCommand(bar, QStringLiteral("actFindNext"), QStringLiteral("Найти далее"),
                                 style()->standardIcon(QStyle::SP_ArrowDown),
                                 QKeySequence::keyBindings(QKeySequence::FindNext));
  QAction* findPrevious = new QAction(this);
  findPrevious->setShortcuts(QKeySequence::FindPrevious);
  addAction(findPrevious);
  QAction* focusFind = new QAction(this);
  focusFind->setShortcuts(QKeySequence::Find);
  addAction(focusFind);
  findResult_ = new QLabel(bar);
  findResult_->setObjectName(QStringLiteral("lblFindResult"));
  findResult_->setMinimumWidth(findResult_->fontMetrics().horizontalAdvance(QStringLiteral("Не найдено")) + 12);
  findResult_->setIndent(6);
  bar->addWidget(findResult_);
  connect(findField_, &QLineEdit::returnPressed, this, [this] { findText(findField_->text()); });
  connect(findNext, &QAction::triggered, this, [this] { findText(findField_->text()); });
  connect(findPrevious, &QAction::triggered, this, [this] { findText(findField_->text(), true); });
  connect(focusFind, &QAction::triggered, this, [this] {
    findField_->setFocus(Qt::ShortcutFocusReason);
    findField_->selectAll();
  });
  // Typing searches at once, from where the last match began, so that the
  // match grows with the word.
  connect(findField_, &QLineEdit::textEdited, this, [this](const QString& text) {
    QTextCursor cursor = browser_->textCursor();
    cursor.setPosition(cursor.selectionStart());
    browser_->setTextCursor(cursor);
    findText(text);
  });

  auto* spacer = new QWidget(bar);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  bar->addWidget(spacer);
  openInBrowserAction_ = addCommand(bar, QStringLiteral("actOpenInBrowser"), QStringLiteral("Открыть в браузере"),
                                    style()->standardIcon(QStyle::SP_DesktopIcon), {});
  openInBrowserAction_->setVisible(false);
  connect(openInBrowserAction_, &QAction::triggered, this, [this] {
    if (openInBrowser_) openInBrowser_();
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(browser_);

  connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
    if (!browser_->documentTitle().isEmpty()) setWindowTitle(browser_->documentTitle());
    fitPictures();
  });
  browser_->viewport()->installEventFilter(this);
  browser_->setSource(page);

  // A page wide enough for the pictures, never wider than the screen.
  QSize size(920, 720);
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect available = screen->availableGeometry();
    size = size.boundedTo(available.size() * 9 / 10);
    resize(size);
    move(available.center() - rect().center());
  } else {
    resize(size);
  }
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == browser_->viewport() && event->type() == QEvent::Resize) fitPictures();
  return QWidget::eventFilter(watched, event);
}

void HelpWindow::fitPictures() {
  // The width the page asked for is kept in the format, so that a wider
  // window gives a picture its room back.
  constexpr int kAskedWidth = QTextFormat::UserProperty;
  QTextDocument* document = browser_->document();
  const qreal room = browser_->viewport()->width() - 2 * document->documentMargin() - 16;
  if (room <= 0) return;
  QList<std::pair<QTextFragment, QTextImageFormat>> changes;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isImageFormat()) continue;
      QTextImageFormat format = fragment.charFormat().toImageFormat();
      const QVariant picture = document->resource(QTextDocument::ImageResource, QUrl(format.name()));
      QSizeF natural = picture.value<QPixmap>().size();
      if (natural.isEmpty()) natural = picture.value<QImage>().size();
      if (natural.isEmpty()) continue;
      if (!format.hasProperty(kAskedWidth))
        format.setProperty(kAskedWidth, format.width() > 0 ? format.width() : natural.width());
      const qreal width = std::min(format.property(kAskedWidth).toReal(), room);
      if (qFuzzyCompare(format.width(), width)) continue;
      format.setWidth(width);
      format.setHeight(width * natural.height() / natural.width());
      changes.append({fragment, format});
    }
  for (const auto& [fragment, format] : changes) {
    QTextCursor cursor(document);
    cursor.setPosition(fragment.position());
    cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
    cursor.setCharFormat(format);
  }
}

QAction* HelpWindow::action(const QString& name) const { return findChild<QAction*>(name); }

void HelpWindow::setOpenInBrowser(std::function<void()> open) {
  openInBrowser_ = std::move(open);
  openInBrowserAction_->setVisible(static_cast<bool>(openInBrowser_));
}

bool HelpWindow::findText(const QString& text, bool backward) {
  if (text.isEmpty()) {
    findResult_->clear();
    return false;
  }
  const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
  bool found = browser_->find(text, flags);
  if (!found) {
    // Round the page's end to its other end.
    const QTextCursor before = browser_->textCursor();
    QTextCursor cursor = before;
    cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    browser_->setTextCursor(cursor);
    found = browser_->find(text, flags);
    if (!found) browser_->setTextCursor(before);
  }
  findResult_->setText(found ? QString() : QStringLiteral("Не найдено"));
  return found;
}

}  // namespace quellor
