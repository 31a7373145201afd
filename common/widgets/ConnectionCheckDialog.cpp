/*
 * Shows the result of a connection check as a list with one row per route, each marked by an icon
 * for its state, and the summary in a label beneath. The constructor builds the widgets and then
 * calls recheck, so the dialog is filled before it is shown. recheck runs the runner, formats the
 * result with checkText and replaces both the list and the label. shownLines reads back what is on
 * screen, and showConnectionCheck runs the check for the current process's user groups in a modal
 * dialog.
 */
#include "ConnectionCheckDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace suite::connection {
namespace {

QIcon stateIcon(const QStyle* style, RouteState state) {
  switch (state) {
    case RouteState::Works: return style->standardIcon(QStyle::SP_DialogApplyButton);
    case RouteState::Fails: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case RouteState::Unknown: return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case RouteState::Note: return style->standardIcon(QStyle::SP_MessageBoxInformation);
  }
  // Reached only for a state outside the four cases, which gets no icon.
  return {};
}

}  // namespace

ConnectionCheckDialog::ConnectionCheckDialog(Runner runner, QWidget* parent)
    : QDialog(parent), runner_(std::move(runner)), list_(new QListWidget(this)), summary_(new QLabel(this)) {
  setObjectName(QStringLiteral("dlgConnectionCheck"));
  setWindowTitle(QStringLiteral("Проверка подключения"));
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(
      QStringLiteral("Способы подключения к прибору на этом компьютере и что сделать с теми, что не работают:"), this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  list_->setObjectName(QStringLiteral("lstRoutes"));
  list_->setWordWrap(true);
  list_->setTextElideMode(Qt::ElideNone);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setSpacing(2);
  layout->addWidget(list_, 1);
  summary_->setObjectName(QStringLiteral("lblSummary"));
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(summary_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton* again = buttons->addButton(QStringLiteral("Проверить снова"), QDialogButtonBox::ActionRole);
  again->setObjectName(QStringLiteral("btnRecheck"));
  connect(again, &QPushButton::clicked, this, &ConnectionCheckDialog::recheck);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(760, 420);
  recheck();
}

void ConnectionCheckDialog::recheck() {
  const CheckResult result = runner_();
  // Line i of the result is shown with text entry i, and the last entry is the summary, so
  // checkText must give at least as many strings as there are lines.
  const QStringList text = checkText(result);
  list_->clear();
  for (std::size_t i = 0; i < result.lines.size(); ++i) {
    auto* item = new QListWidgetItem(stateIcon(style(), result.lines[i].state), text.at(static_cast<qsizetype>(i)));
    // The full text is repeated as a tooltip.
    item->setToolTip(item->text());
    list_->addItem(item);
  }
  // An empty list of text leaves the summary blank instead of calling last() on nothing.
  summary_->setText(text.isEmpty() ? QString() : text.last());
}

QStringList ConnectionCheckDialog::shownLines() const {
  QStringList lines;
  for (int i = 0; i < list_->count(); ++i) lines << list_->item(i)->text();
  // The summary is appended even when empty, so the result always has one entry more than the list
  // has rows.
  lines << summary_->text();
  return lines;
}

void showConnectionCheck(QWidget* parent) {
  ConnectionCheckDialog dialog(
      [] {
        // A new ProcessUserGroups is made on each run of the check, including every recheck.
        const ProcessUserGroups user;
        return runConnectionCheck(user);
      },
      parent);
  dialog.exec();
}

}  // namespace suite::connection
