#include "SeriesPlanDialog.h"

#include "ScreenFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace quellor {

SeriesPlanDialog::SeriesPlanDialog(const QList<SeriesParameter>& parameters, const QString& logPath, Check check,
                                   QWidget* parent)
    : QDialog(parent), parameters_(parameters), check_(std::move(check)) {
  setObjectName(QStringLiteral("dlgSeries"));
  setWindowTitle(QStringLiteral("Серия приборов"));

  auto* intro = new QLabel(QStringLiteral(
      "Все приборы серии программируются этой конфигурацией; у каждого свое значение одного числового "
      "параметра. Конфигурация в окне не изменяется."));
  intro->setWordWrap(true);

  parameter_ = new QComboBox;
  parameter_->setObjectName(QStringLiteral("cbxSeriesParameter"));
  for (const SeriesParameter& p : parameters_) parameter_->addItem(QStringLiteral("%1 (%2)").arg(p.caption, p.name));
  first_ = new QSpinBox;
  first_->setObjectName(QStringLiteral("speSeriesFirst"));
  first_->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  step_ = new QSpinBox;
  step_->setObjectName(QStringLiteral("speSeriesStep"));
  step_->setRange(-1000000, 1000000);
  step_->setValue(1);
  count_ = new QSpinBox;
  count_->setObjectName(QStringLiteral("speSeriesCount"));
  count_->setRange(1, 100000);
  count_->setValue(10);
  untilStopped_ = new QCheckBox(QStringLiteral("пока не остановлю"));
  untilStopped_->setObjectName(QStringLiteral("chkSeriesOpenEnded"));
  connect(untilStopped_, &QCheckBox::toggled, count_, [this](bool on) { count_->setEnabled(!on); });
  auto* countRow = new QHBoxLayout;
  countRow->addWidget(count_);
  countRow->addWidget(untilStopped_);
  countRow->addStretch();

  log_ = new QLineEdit(logPath);
  log_->setObjectName(QStringLiteral("edtSeriesLog"));
  log_->setMinimumWidth(log_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
  auto* browse = new QPushButton(QStringLiteral("Обзор…"));
  browse->setObjectName(QStringLiteral("btnSeriesLog"));
  connect(browse, &QPushButton::clicked, this, &SeriesPlanDialog::browseLog);
  auto* logRow = new QHBoxLayout;
  logRow->addWidget(log_, 1);
  logRow->addWidget(browse);

  // The numbers keep the width of their spin boxes; the list and the log
  // take the dialog's width.
  const auto alone = [](QWidget* box) {
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    row->addStretch();
    return row;
  };
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Параметр:"), parameter_);
  form->addRow(QStringLiteral("Первое значение:"), alone(first_));
  form->addRow(QStringLiteral("Шаг:"), alone(step_));
  form->addRow(QStringLiteral("Приборов:"), countRow);
  form->addRow(QStringLiteral("Журнал (CSV):"), logRow);

  refusal_ = new QLabel;
  refusal_->setObjectName(QStringLiteral("lblSeriesRefusal"));
  refusal_->setWordWrap(true);
  refusal_->setStyleSheet(QStringLiteral("color: #b00000;"));
  refusal_->hide();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Начать"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
  connect(buttons, &QDialogButtonBox::accepted, this, &SeriesPlanDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &SeriesPlanDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addLayout(form);
  layout->addWidget(refusal_);
  layout->addWidget(buttons);

  // The first value follows the parameter chosen: its value now.
  connect(parameter_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0 && index < parameters_.size()) first_->setValue(static_cast<int>(parameters_[index].value));
  });
  if (!parameters_.isEmpty()) first_->setValue(static_cast<int>(parameters_.first().value));
  placeOnScreen(*this, sizeHint());
}

SeriesChoice SeriesPlanDialog::choice() const {
  SeriesChoice c;
  const int index = parameter_->currentIndex();
  if (index >= 0 && index < parameters_.size()) c.plan.parameter = parameters_[index].name;
  c.plan.first = first_->value();
  c.plan.step = step_->value();
  if (!untilStopped_->isChecked()) c.plan.count = count_->value();
  c.logPath = log_->text().trimmed();
  return c;
}

void SeriesPlanDialog::accept() {
  QString refusal;
  const SeriesChoice c = choice();
  if (c.logPath.isEmpty())
    refusal = QStringLiteral("Укажите файл журнала серии.");
  else if (check_)
    refusal = check_(c);
  refusal_->setText(refusal);
  refusal_->setVisible(!refusal.isEmpty());
  if (refusal.isEmpty()) QDialog::accept();
}

void SeriesPlanDialog::browseLog() {
  const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Журнал серии"), log_->text(),
                                                      QStringLiteral("Журнал CSV (*.csv);;Все файлы (*)"), nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
  if (!chosen.isEmpty()) log_->setText(chosen);
}

}  // namespace quellor
