#include "PortChoiceDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tx {

PortChoiceDialog::PortChoiceDialog(std::vector<PortChoiceItem> items, QWidget* parent)
    : QDialog(parent), items_(std::move(items)) {
  setObjectName(QStringLiteral("frmProgrammerPort"));
  setWindowTitle(QStringLiteral("Порт программатора"));

  auto* label = new QLabel(QStringLiteral("Порт, к которому подключён программатор:"), this);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("lstPorts"));
  label->setBuddy(list_);
  for (const PortChoiceItem& item : items_) {
    auto* row = new QListWidgetItem(item.text, list_);
    const QString device = item.comNumber > 0 ? QStringLiteral("/dev/ttyS%1").arg(item.comNumber - 1) : item.device;
    if (!device.isEmpty()) row->setToolTip(device);
    if (item.missing) {
      QFont font = row->font();
      font.setItalic(true);
      row->setFont(font);
      row->setToolTip(QStringLiteral("Сохранённый порт сейчас не найден; OK оставляет его выбранным"));
    }
  }
  list_->setCurrentRow(0);
  // Room for a few ports without scrolling, and for the longest name.
  const int rows = std::clamp(static_cast<int>(items_.size()), 4, 8);
  list_->setMinimumHeight(rows * list_->sizeHintForRow(0) + 2 * list_->frameWidth());
  list_->setMinimumWidth(std::max(list_->sizeHintForColumn(0) + 2 * list_->frameWidth() + 24,
                                  fontMetrics().averageCharWidth() * 40));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(list_, 1);
  layout->addWidget(buttons);
  // As small as the list's rows and the longest name allow.
  resize(minimumSizeHint());
}

const PortChoiceItem& PortChoiceDialog::chosen() const {
  const int row = list_->currentRow();
  return items_[row >= 0 && static_cast<std::size_t>(row) < items_.size() ? static_cast<std::size_t>(row) : 0];
}

}  // namespace tx
