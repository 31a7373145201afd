/*
 * The zone-input form: `buildControls` lays out the top row of numbers and times, a
 * `ZoneRowsPanel` and a right column, and `connectControls` ties each control to a
 * `ZoneProgramModel` setter called through `forward`. `showModel` writes every model value back
 * into the controls with `showing_` set, and then applies the visibility and key-mode changes that
 * follow from the model. The two zone 1 event lists also go through `zoneOneListChanged`, which
 * lets the model accept or refuse the choice, can warn, and redraws the whole form. The key panel
 * and the indicator talk back through `keyTaken` and `swapped`.
 */
#include "zones/ZoneInputForm.h"

#include "EventLists.h"
#include "FormControls.h"
#include "core/PromptService.h"
#include "ProgrammerLink.h"
#include "TxProgramTable.h"
#include "ZoneFormProfile.h"
#include "zones/IndicatorPanel.h"
#include "zones/KeyListPanel.h"
#include "zones/ZoneRowsPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QVBoxLayout>

namespace tx {
namespace {

QSpinBox* makeSpin(QWidget* parent, const char* name, const SpinRange& range) {
  // Adapts a profile `SpinRange` to the shared spin-box helper.
  return tx::makeSpin(parent, QLatin1String(name), range.minimum, range.maximum, range.step);
}

// A radio pair shows the model's choice.
void choose(QRadioButton* off, QRadioButton* on, bool second) { setChecked(second ? on : off, true); }

}  // namespace

// The model is built from `environment.program` and handed to the frame; `model_` casts the
// frame's model back, which holds because the frame owns the model created here.
ZoneInputForm::ZoneInputForm(TxFrameEnvironment environment, QWidget* parent)
    : TxFormFrame(environment, std::make_unique<ZoneProgramModel>(*environment.program), parent),
      model_(static_cast<ZoneProgramModel&>(model())) {
  setUpControls();
}

ZoneInputForm::~ZoneInputForm() {
  // The model goes before the controls do: nothing a control says while it
  // is being taken down (a list losing its event model) reaches the model.
  disconnectControls();
  // `swapped` holds a lambda that captures this form; clearing it stops the indicator, which is
  // destroyed later with the other children, from calling into the form.
  indicator_->swapped = nullptr;
}

void ZoneInputForm::buildControls() {
  QStringList names;
  // One name per event index, so a list's index equals the event number.
  names.reserve(TxEventList::kSize);
  for (int i = 0; i < TxEventList::kSize; ++i) names << events().name(i);
  // One string model, owned by the form, serves every event list.
  eventModel_ = new QStringListModel(names, this);

  auto* layout = new QHBoxLayout(parameterArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  auto* left = new QVBoxLayout;
  left->setSpacing(8);
  left->addWidget(buildTopRow());
  auto* zoneGroup = new QFrame(parameterArea());
  zoneGroup->setFrameShape(QFrame::StyledPanel);
  auto* zoneLayout = new QVBoxLayout(zoneGroup);
  // The list width is worked out once, from all event names and the form's font.
  zones_ = new ZoneRowsPanel(profile().zones(), *profile().sirenNames, eventModel_, eventListWidth(names, font()),
                             zoneGroup);
  // The profile can lock zone 1's siren boxes; they stay visible but take no input.
  zones_->setZoneOneSirensEnabled(!profile().zoneOneSirensLocked);
  zoneLayout->addWidget(zones_);
  // The zone frame takes the left column's extra height.
  left->addWidget(zoneGroup, 1);
  layout->addLayout(left, 1);
  layout->addWidget(buildRightColumn());
}

void ZoneInputForm::connectControls() {
  const auto spin = [this](QSpinBox* box, void (ZoneProgramModel::*set)(int)) {
    // Each control reaches the model only through `forward`, with the setter bound by member
    // pointer.
    connect(box, &QSpinBox::valueChanged, this, [this, set](int v) { forward([&] { (model_.*set)(v); }); });
  };
  const auto check = [this](QAbstractButton* box, void (ZoneProgramModel::*set)(bool)) {
    connect(box, &QAbstractButton::toggled, this, [this, set](bool on) { forward([&] { (model_.*set)(on); }); });
  };
  // A radio pair: the button that gets checked says which.
  const auto pair = [this](QRadioButton* first, QRadioButton* second, void (ZoneProgramModel::*set)(bool)) {
    // Only the button that becomes checked calls the setter, so one switch of the pair makes one
    // call; the button being unchecked is ignored.
    connect(first, &QRadioButton::toggled, this, [this, set](bool on) {
      if (on) forward([&] { (model_.*set)(false); });
    });
    connect(second, &QRadioButton::toggled, this, [this, set](bool on) {
      if (on) forward([&] { (model_.*set)(true); });
    });
  };
  spin(SpinEdit1, &ZoneProgramModel::setStartCode);
  spin(SpinEdit5, &ZoneProgramModel::setObjectNumber);
  spin(SpinEdit9, &ZoneProgramModel::setAutotestHours);
  spin(SpinEdit11, &ZoneProgramModel::setAutotestMinutes);
  spin(Dr1, &ZoneProgramModel::setDebounceMs);
  spin(RepX, &ZoneProgramModel::setRepeatCount);
  spin(SoundTime, &ZoneProgramModel::setSirenSeconds);
  spin(ArmDly, &ZoneProgramModel::setArmDelay);
  spin(DisarmDly, &ZoneProgramModel::setDisarmDelay);
  check(IgnoreRep, &ZoneProgramModel::setIgnoreRepeat);
  check(Freq2, &ZoneProgramModel::setTwoFrequency);
  check(Doubler, &ZoneProgramModel::setDoubler);
  check(SMS, &ZoneProgramModel::setSms);
  // "Таблетка" stands for false and "Ключ-контакт" for true.
  pair(iBtn, KeyContact, &ZoneProgramModel::setKeyContact);
  pair(keys_->ArmWhenClose, keys_->ArmWhenOpen, &ZoneProgramModel::setArmOnOpening);
  pair(keys_->DisarmWhenClose, keys_->DisarmWhenOpen, &ZoneProgramModel::setDisarmOnOpening);

  // NC boxes are indexed k-1; 24h boxes start at zone 2 and are indexed k-2, since zone 1 has
  // none.
  for (int k = 1; k <= profile().zones(); ++k) {
    connect(zones_->NCs()[static_cast<std::size_t>(k - 1)], &QCheckBox::toggled, this,
            [this, k](bool on) { forward([&] { model_.setNormallyClosed(k, on); }); });
    if (k >= 2)
      connect(zones_->H24s()[static_cast<std::size_t>(k - 2)], &QCheckBox::toggled, this,
              [this, k](bool on) { forward([&] { model_.setAllDay(k, on); }); });
  }
  // Each zone has two slots, 2k-1 for closing and 2k for opening: zone 3 uses slots 5 and 6, at
  // indices 4 and 5.
  for (int s = 1; s <= 2 * profile().zones(); ++s) {
    connect(zones_->Sirens()[static_cast<std::size_t>(s - 1)], &QCheckBox::toggled, this,
            [this, s](bool on) { forward([&] { model_.setSiren(s, on); }); });
    // `currentIndexChanged` fires on programmatic changes as well, so these setters also run while
    // `showModel` fills the lists, through `forward`.
    connect(zones_->Cmbs()[static_cast<std::size_t>(s - 1)], &QComboBox::currentIndexChanged, this,
            [this, s](int index) { forward([&] { model_.setEvent(s, index); }); });
  }
  // Only a choice of the user fires these, as on the Windows form.
  connect(zones_->Cmbs()[0], &QComboBox::activated, this, &ZoneInputForm::Cmb1Change);
  connect(zones_->Cmbs()[1], &QComboBox::activated, this, &ZoneInputForm::Cmb2Change);
  // The model learns the indicator's colours only from a user swap, since `setRedInArming` in
  // `showModel` does not call `swapped`.
  indicator_->swapped = [this](bool red) { forward([&] { model_.setRedLedInArming(red); }); };
  keys_->keyTaken = [this] { link().clearKeyBuffer(); };
}

QWidget* ZoneInputForm::buildTopRow() {
  // The profile's limits give every spin box its minimum, maximum and step.
  const ZoneFormLimits& l = profile().limits;
  auto* box = new QFrame(parameterArea());
  box->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(6);

  SpinEdit1 = makeSpin(box, "SpinEdit1", l.startCode);
  SpinEdit5 = makeSpin(box, "SpinEdit5", l.objectNumber);
  grid->addWidget(label(box, u"Ст.код"), 0, 0);
  grid->addWidget(SpinEdit1, 0, 1);
  grid->addWidget(label(box, u"Объект"), 0, 2);
  grid->addWidget(SpinEdit5, 0, 3);

  auto* autotest = new QGroupBox(QStringLiteral("Автотест"), box);
  auto* autotestLayout = new QHBoxLayout(autotest);
  autotestLayout->setContentsMargins(6, 2, 6, 4);
  SpinEdit9 = makeSpin(autotest, "SpinEdit9", l.autotestHours);
  SpinEdit11 = makeSpin(autotest, "SpinEdit11", l.autotestMinutes);
  autotestLayout->addWidget(SpinEdit9);
  autotestLayout->addWidget(label(autotest, u"час"));
  autotestLayout->addSpacing(6);
  autotestLayout->addWidget(SpinEdit11);
  autotestLayout->addWidget(label(autotest, u"мин,"));
  // The autotest group spans rows 0 and 1 in column 4.
  grid->addWidget(autotest, 0, 4, 2, 1);

  Dr1 = makeSpin(box, "Dr1", l.debounceMs);
  RepX = makeSpin(box, "RepX", l.repeatCount);
  SoundTime = makeSpin(box, "SoundTime", l.sirenSeconds);
  IgnoreRep = makeCheck(box, "IgnoreRep", u"Блокировка повт. событий");
  grid->addWidget(label(box, u"Дребезг мс"), 1, 0);
  grid->addWidget(Dr1, 1, 1);
  grid->addWidget(label(box, u"Сирена"), 1, 2);
  auto* siren = new QHBoxLayout;
  siren->addWidget(SoundTime);
  siren->addWidget(label(box, u"сек."));
  grid->addLayout(siren, 1, 3);
  auto* repeat = new QHBoxLayout;
  repeat->addWidget(IgnoreRep);
  repeat->addSpacing(10);
  repeat->addWidget(label(box, u"повт."));
  repeat->addWidget(RepX);
  repeat->addStretch(1);
  grid->addLayout(repeat, 2, 0, 1, 5);
  // The empty column 5 takes the extra width and keeps the fields packed to the left.
  grid->setColumnStretch(5, 1);
  return box;
}

QWidget* ZoneInputForm::buildRightColumn() {
  auto* column = new QWidget(parameterArea());
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);

  deviceGroup_ = new QGroupBox(QStringLiteral("Устройство"), column);
  deviceGroup_->setObjectName(QStringLiteral("DeviceGroup"));
  auto* device = new QHBoxLayout(deviceGroup_);
  iBtn = new QRadioButton(QStringLiteral("\"Таблетка\""), deviceGroup_);
  iBtn->setObjectName(QStringLiteral("iBtn"));
  KeyContact = new QRadioButton(QStringLiteral("Ключ-контакт"), deviceGroup_);
  KeyContact->setObjectName(QStringLiteral("KeyContact"));
  // The key reader starts checked, matching `keyContactShown_` false and the key panel's start
  // mode.
  iBtn->setChecked(true);
  device->addWidget(iBtn);
  device->addWidget(KeyContact);
  layout->addWidget(deviceGroup_);

  auto* pair = new QHBoxLayout;
  indicator_ = new IndicatorPanel(column);
  pair->addWidget(indicator_);
  auto* delay = new QGroupBox(QStringLiteral("Задержка зоны 1"), column);
  delay->setObjectName(QStringLiteral("DelayGroup"));
  auto* delayGrid = new QGridLayout(delay);
  ArmDly = makeSpin(delay, "ArmDly", profile().limits.armDelay);
  DisarmDly = makeSpin(delay, "DisarmDly", profile().limits.disarmDelay);
  // The profile can lock the disarm delay; it is then shown but cannot be edited.
  DisarmDly->setEnabled(!profile().disarmDelayLocked);
  delayGrid->addWidget(label(delay, u"Постан."), 0, 0);
  delayGrid->addWidget(ArmDly, 0, 1);
  delayGrid->addWidget(label(delay, u"Снятие"), 1, 0);
  delayGrid->addWidget(DisarmDly, 1, 1);
  pair->addWidget(delay, 1);
  layout->addLayout(pair);

  keys_ = new KeyListPanel(model_, program().keyboardCode, prompt(), column);
  layout->addWidget(keys_);

  Freq2 = makeCheck(column, "Freq2", u"Двухчастотный");
  Doubler = makeCheck(column, "Doubler", u"Работа с GSM-дублером");
  SMS = makeCheck(column, "SMS", u"SMS");
  // A profile zone of 0 means the program has no such box, so it stays hidden.
  Freq2->setVisible(profile().twoFrequencyZone != 0);
  Doubler->setVisible(profile().doublerZone != 0);
  SMS->setVisible(profile().smsBox);
  layout->addWidget(Freq2);
  layout->addWidget(Doubler);
  layout->addWidget(SMS);
  layout->addStretch(1);

  Panel2 = new QLabel(QString::fromUtf16(profile().modelLabel), column);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFrameShape(QFrame::Panel);
  Panel2->setFrameShadow(QFrame::Raised);
  Panel2->setAlignment(Qt::AlignCenter);
  QFont modelFont = Panel2->font();
  modelFont.setBold(true);
  // The model label is bold and 1.3 times the base point size: 9 pt becomes 11.7 pt.
  modelFont.setPointSizeF(modelFont.pointSizeF() * 1.3);
  Panel2->setFont(modelFont);
  Panel2->setMinimumHeight(28);
  layout->addWidget(Panel2);

  // As wide as the wider of the two key panels, so that switching the device
  // does not make the window jump.
  keys_->setKeyContactMode(true);
  // Key-contact mode is measured first and key-list mode last, so the panel ends in the key-list
  // mode that `keyContactShown_` assumes.
  const int keyContactWidth = column->sizeHint().width();
  keys_->setKeyContactMode(false);
  column->setMinimumWidth(std::max(keyContactWidth, column->sizeHint().width()));
  return column;
}

void ZoneInputForm::showModel() {
  const ZoneParameters& p = model_.values();
  // The old flag is restored at the end, so a call made while a show is already running leaves
  // `showing_` set.
  const bool wasShowing = showing_;
  showing_ = true;
  SpinEdit1->setValue(p.startCode);
  SpinEdit5->setValue(p.objectNumber);
  SpinEdit9->setValue(p.autotestHours);
  SpinEdit11->setValue(p.autotestMinutes);
  Dr1->setValue(p.debounceMs);
  setChecked(IgnoreRep, p.ignoreRepeat);
  RepX->setValue(p.repeatCount);
  SoundTime->setValue(p.sirenSeconds);
  zones_->show(p);
  choose(iBtn, KeyContact, p.keyContact);
  indicator_->setRedInArming(p.redLedInArming);
  ArmDly->setValue(p.armDelay);
  DisarmDly->setValue(p.disarmDelay);
  choose(keys_->ArmWhenClose, keys_->ArmWhenOpen, p.armOnOpening);
  choose(keys_->DisarmWhenClose, keys_->DisarmWhenOpen, p.disarmOnOpening);
  setChecked(Freq2, p.twoFrequency);
  setChecked(Doubler, p.doubler);
  setChecked(SMS, p.sms);
  keys_->showKeys();

  // Visibility follows the values just shown, because the model decides it from them.
  zones_->setZoneOneSirensVisible(model_.zoneOneSirensShown());
  // Only the two zones the profile names for two-frequency and doubler use can hide; a 0 entry is
  // skipped.
  for (int zone : {profile().twoFrequencyZone, profile().doublerZone})
    if (zone != 0) zones_->setZoneVisible(zone, model_.zoneShown(zone));
  // The key panel's title changes with the device only: a title that a
  // key gave stays until then.
  if (p.keyContact != keyContactShown_) {
    keyContactShown_ = p.keyContact;
    keys_->setKeyContactMode(p.keyContact);
  }
  showing_ = wasShowing;
}

void ZoneInputForm::zoneOneListChanged(ZoneEdge edge, int index) {
  // Index changes made while the model is being shown are not choices and are ignored.
  if (showing_) return;
  const ZoneOneListResult result = model_.chooseZoneOneEvent(edge, index);
  // A refused choice changes nothing and redraws nothing; an accepted one may warn first and is
  // then shown again in full, since the model's answer can change other controls.
  if (!result.applied) return;
  if (result.warn) prompt().warning(delayedZoneWarning());
  showModel();
}

void ZoneInputForm::Cmb1Change(int index) { zoneOneListChanged(ZoneEdge::Closing, index); }

void ZoneInputForm::Cmb2Change(int index) { zoneOneListChanged(ZoneEdge::Opening, index); }

// A key read by the programmer goes into the key panel, which updates the model.
void ZoneInputForm::keyRead(const QString& text) { keys_->addKey(text); }

}  // namespace tx
