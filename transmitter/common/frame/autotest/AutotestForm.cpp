/*
 * Builds the controls of the panel autotest programmer on the shared form frame and ties each one
 * to a setter of the program's AutotestProgramModel. The constructor hands the frame a new model
 * and then sets up the controls. These are a top row of spin boxes and "SMS", and a grid with one
 * check box and one object number for each panel the profile counts. Each control's change is
 * passed through forward to one model setter. showModel writes the model's values back into the
 * controls with showing_ raised. A key filter adds Ctrl+Alt+Insert, which shows or hides "В файл".
 */
#include "autotest/AutotestForm.h"

#include "FormControls.h"
#include "AutotestFormProfile.h"
#include "TxProgramTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tx {
namespace {

// Panels per column of the panel group.
constexpr int kPanelRows = 8;

// The call is qualified because unqualified lookup would stop at this three-argument overload. The
// range comes from the profile's limits, so each box follows its program.
QSpinBox* makeSpin(QWidget* parent, const QString& name, const AutotestRange& range) {
  return tx::makeSpin(parent, name, range.minimum, range.maximum);
}

// "  1" … "  9", then "10" … : two blanks are as wide as a digit in the
// form's font, so the numbers line up in their column.
QString panelCaption(int k) { return k < 10 ? QStringLiteral("  %1").arg(k) : QString::number(k); }

}  // namespace

AutotestForm::AutotestForm(TxFrameEnvironment environment, QWidget* parent)
    : TxFormFrame(environment, std::make_unique<AutotestProgramModel>(*environment.program), parent),
      model_(static_cast<AutotestProgramModel&>(model())) {
  // This runs in the derived constructor, where virtual calls already reach this class's
  // buildControls and connectControls.
  setUpControls();
}

AutotestForm::~AutotestForm() {
  // The control connections are dropped while this class is still whole; the controls themselves
  // are deleted later, as children, by the base's destructor.
  disconnectControls();
}

void AutotestForm::buildControls() {
  auto* layout = new QVBoxLayout(parameterArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  layout->addWidget(buildTopRow());
  layout->addWidget(buildPanels(), 1);
}

QWidget* AutotestForm::buildTopRow() {
  const AutotestFormLimits& l = profile().limits;
  auto* box = new QFrame(parameterArea());
  box->setFrameShape(QFrame::StyledPanel);
  auto* row = new QHBoxLayout(box);
  row->setSpacing(6);

  SpinEdit1 = makeSpin(box, QStringLiteral("SpinEdit1"), l.startCode);
  SpinEdit5 = makeSpin(box, QStringLiteral("SpinEdit5"), l.objectNumber);
  row->addWidget(label(box, u"Ст.код"));
  row->addWidget(SpinEdit1);
  row->addSpacing(10);
  row->addWidget(label(box, u"Упр."));
  row->addWidget(SpinEdit5);
  row->addSpacing(10);

  auto* autotest = new QGroupBox(QStringLiteral("Автотест"), box);
  auto* autotestLayout = new QHBoxLayout(autotest);
  autotestLayout->setContentsMargins(6, 2, 6, 4);
  SpinEdit9 = makeSpin(autotest, QStringLiteral("SpinEdit9"), l.autotestHours);
  SpinEdit11 = makeSpin(autotest, QStringLiteral("SpinEdit11"), l.autotestMinutes);
  autotestLayout->addWidget(SpinEdit9);
  autotestLayout->addWidget(label(autotest, u"час"));
  autotestLayout->addSpacing(6);
  autotestLayout->addWidget(SpinEdit11);
  autotestLayout->addWidget(label(autotest, u"мин,"));
  row->addWidget(autotest);
  row->addSpacing(10);

  SMS = new QCheckBox(QStringLiteral("SMS"), box);
  SMS->setObjectName(QStringLiteral("SMS"));
  row->addWidget(SMS);
  row->addStretch(1);
  return box;
}

QWidget* AutotestForm::buildPanels() {
  auto* group = new QFrame(parameterArea());
  group->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  const int panels = profile().panels;
  for (int k = 1; k <= panels; ++k) {
    auto* box = new QCheckBox(panelCaption(k), group);
    box->setObjectName(QStringLiteral("PPK%1").arg(k));
    auto* number = makeSpin(group, QStringLiteral("Obj%1").arg(k), profile().limits.objectNumber);
    // Panel k takes row (k-1) mod 8 and a band of three grid columns starting at 3*((k-1)/8): its
    // box, its number and a 14-pixel gap column. Panel 10 lands in row 1, with its box in column
    // 3, its number in 4 and the gap in 5.
    const int row = (k - 1) % kPanelRows;
    const int column = (k - 1) / kPanelRows * 3;
    grid->addWidget(box, row, column);
    grid->addWidget(number, row, column + 1);
    grid->setColumnMinimumWidth(column + 2, 14);
    ppk_.push_back(box);
    obj_.push_back(number);
  }
  // The columns keep together at the left; the room to spare goes right.
  grid->setColumnStretch((panels - 1) / kPanelRows * 3 + 3, 1);
  grid->setRowStretch(kPanelRows, 1);
  return group;
}

void AutotestForm::connectControls() {
  // Each spin box reaches one model setter through a member-function pointer. The inner callable
  // captures v and set by reference, so it holds only while forward runs it before returning.
  const auto spin = [this](QSpinBox* box, void (AutotestProgramModel::*set)(int)) {
    connect(box, &QSpinBox::valueChanged, this, [this, set](int v) { forward([&] { (model_.*set)(v); }); });
  };
  spin(SpinEdit1, &AutotestProgramModel::setStartCode);
  spin(SpinEdit5, &AutotestProgramModel::setObjectNumber);
  spin(SpinEdit9, &AutotestProgramModel::setAutotestHours);
  spin(SpinEdit11, &AutotestProgramModel::setAutotestMinutes);
  connect(SMS, &QCheckBox::toggled, this, [this](bool on) { forward([&] { model_.setSms(on); }); });
  for (int k = 1; k <= profile().panels; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    connect(ppk_[i], &QCheckBox::toggled, this, [this, k](bool on) { forward([&] { model_.setServed(k, on); }); });
    connect(obj_[i], &QSpinBox::valueChanged, this,
            [this, k](int v) { forward([&] { model_.setPanelObjectNumber(k, v); }); });
  }
}

void AutotestForm::showModel() {
  const AutotestParameters& p = model_.values();
  // showing_ is raised while the controls are written and then put back to its earlier value
  // rather than to false. A showModel reached inside another therefore leaves the outer one's flag
  // standing, and the signals these setters emit run with it raised.
  const bool wasShowing = showing_;
  showing_ = true;
  SpinEdit1->setValue(p.startCode);
  SpinEdit5->setValue(p.objectNumber);
  SpinEdit9->setValue(p.autotestHours);
  SpinEdit11->setValue(p.autotestMinutes);
  setChecked(SMS, p.sms);
  // A panel's object number can be edited only while that panel is served.
  for (std::size_t i = 0; i < p.panels.size(); ++i) {
    setChecked(ppk_[i], p.panels[i].served);
    obj_[i]->setValue(p.panels[i].objectNumber);
    obj_[i]->setEnabled(p.panels[i].served);
  }
  showing_ = wasShowing;
}

bool AutotestForm::eventFilter(QObject* watched, QEvent* event) {
  // This form knows one key: Ctrl+Alt+Insert (exactly these two modifiers)
  // shows or hides "В файл"; unlike the other forms it enables nothing.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is masked off. Ctrl+Alt with the keypad's Insert gives Control|Alt|Keypad,
    // which becomes Control|Alt and counts; Ctrl+Shift+Alt+Insert does not count.
    const Qt::KeyboardModifiers pressed = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Insert && pressed == (Qt::ControlModifier | Qt::AltModifier)) {
      BitBtn6->setHidden(!BitBtn6->isHidden());
      return true;
    }
    // F1 goes on to the watched widget without passing through the base frame's filter.
    if (key->key() == Qt::Key_F1) return false;
  }
  return TxFormFrame::eventFilter(watched, event);
}

}  // namespace tx
