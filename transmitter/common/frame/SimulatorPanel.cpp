#include "SimulatorPanel.h"

#include "Clock.h"
#include "ProgrammerConnection.h"
#include "ProgrammerSimulator.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace tx {

SimulatorPanel::SimulatorPanel(ProgrammerConnection& connection, bool readsKeys, QWidget* form)
    : QWidget(form, Qt::Tool), connection_(connection) {
  setObjectName(QStringLiteral("SimulatorPanel"));
  setWindowTitle(QStringLiteral("Имитатор программатора"));
  auto* layout = new QVBoxLayout(this);

  auto* box = new QGroupBox(QStringLiteral("Программатор"), this);
  auto* boxLayout = new QVBoxLayout(box);
  answering_ = new QCheckBox(QStringLiteral("Подключён и отвечает"), box);
  answering_->setChecked(true);
  chipInSocket_ = new QCheckBox(QStringLiteral("Передатчик вставлен"), box);
  chipInSocket_->setChecked(true);
  boxLayout->addWidget(answering_);
  boxLayout->addWidget(chipInSocket_);
  layout->addWidget(box);

  QPushButton* another = nullptr;
  if (readsKeys) {
    auto* keyBox = new QGroupBox(QStringLiteral("Ключ iButton"), this);
    auto* keyLayout = new QFormLayout(keyBox);
    serial_ = new QLineEdit(keyBox);
    serial_->setObjectName(QStringLiteral("SimulatedKeySerial"));
    serial_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,12}")), serial_));
    serial_->setFont(QFont(QStringLiteral("Monospace")));
    keyLayout->addRow(QStringLiteral("Номер:"), serial_);
    auto* buttons = new QHBoxLayout;
    touch_ = new QPushButton(QStringLiteral("Приложить ключ"), keyBox);
    another = new QPushButton(QStringLiteral("Другой ключ"), keyBox);
    buttons->addWidget(touch_);
    buttons->addWidget(another);
    keyLayout->addRow(buttons);
    layout->addWidget(keyBox);
  }

  state_ = new QLabel(this);
  state_->setWordWrap(true);
  layout->addWidget(state_);

  connect(answering_, &QCheckBox::toggled, this, [this](bool on) {
    if (sim::ProgrammerSimulator* box = connection_.simulator()) box->faults().silent = !on;
    refresh();
  });
  connect(chipInSocket_, &QCheckBox::toggled, this, [this](bool on) {
    if (sim::ProgrammerSimulator* box = connection_.simulator()) {
      if (on)
        box->insertChip(connection_.link().config().mode);
      else
        box->removeChip();
    }
    refresh();
  });
  if (readsKeys) {
    connect(touch_, &QPushButton::clicked, this, &SimulatorPanel::touchKey);
    connect(another, &QPushButton::clicked, this, &SimulatorPanel::newKey);
    newKey();
  }
  // As wide as its title needs in a title bar: the title in bold beside
  // the window's icon and three buttons, each about a title bar's height.
  QFont titleFont = font();
  titleFont.setBold(true);
  const int titleBar = std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight), fontMetrics().height() + 8);
  setMinimumWidth(std::max(minimumSizeHint().width(),
                           QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 5 * titleBar));

  refreshTimer_.setInterval(250);
  connect(&refreshTimer_, &QTimer::timeout, this, &SimulatorPanel::refresh);
  refreshTimer_.start();
  refresh();
}

void SimulatorPanel::newKey() {
  if (!serial_) return;
  QString serial;
  for (int i = 0; i < 6; ++i)
    serial += QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(256), 2, 16, QLatin1Char('0')).toUpper();
  serial_->setText(serial);
}

bool SimulatorPanel::touchKey() {
  sim::ProgrammerSimulator* box = connection_.simulator();
  const QString text = serial_ ? serial_->text() : QString();
  if (!box || text.size() != 12) {
    state_->setText(QStringLiteral("Номер ключа — 12 шестнадцатеричных цифр."));
    return false;
  }
  // As printed on the key: the most significant serial byte first; the key
  // itself sends the lowest first.
  std::array<std::uint8_t, 6> serial{};
  for (int i = 0; i < 6; ++i)
    serial[static_cast<std::size_t>(5 - i)] = static_cast<std::uint8_t>(text.mid(2 * i, 2).toUInt(nullptr, 16));
  const bool sent = box->touchKey(sim::keyRom(0x01, serial), connection_.clock().seconds());
  state_->setText(sent ? QStringLiteral("Ключ приложен.") : QStringLiteral("Программатор сейчас не читает ключи."));
  return sent;
}

void SimulatorPanel::refresh() {
  sim::ProgrammerSimulator* box = connection_.simulator();
  if (touch_) touch_->setEnabled(box && box->keyReading() && !box->faults().silent);
}

}  // namespace tx
