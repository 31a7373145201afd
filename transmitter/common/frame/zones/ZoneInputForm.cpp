#include "zones/ZoneInputForm.h"

#include "core/PromptService.h"
#include "events/TxEventList.h"
#include "image/ImageBuild.h"
#include "link/ProgrammerLink.h"
#include "settings/ZoneSettings.h"
#include "variants/TxProgramTable.h"
#include "zoneform/ZoneChecks.h"
#include "zoneform/ZoneRestore.h"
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

QSpinBox* makeSpin(QWidget* parent, const char* name, const SpinRange& range, int value) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QLatin1String(name));
  spin->setRange(range.minimum, range.maximum);
  spin->setSingleStep(range.step);
  spin->setValue(value);
  spin->setAlignment(Qt::AlignRight);
  return spin;
}

QCheckBox* makeCheck(QWidget* parent, const char* name, const char16_t* caption) {
  auto* box = new QCheckBox(QString::fromUtf16(caption), parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

QLabel* label(QWidget* parent, const char16_t* text) { return new QLabel(QString::fromUtf16(text), parent); }

// Wide enough for the longest event name, measured once for all 32 lists.
int eventListWidth(const QStringList& names, const QFont& font) {
  const QFontMetrics metrics(font);
  int widest = 0;
  for (const QString& name : names) widest = std::max(widest, metrics.horizontalAdvance(name.trimmed()));
  return widest + 34;
}

}  // namespace

ZoneInputForm::ZoneInputForm(const ZoneFormProfile& profile, TxFrameEnvironment environment, QWidget* parent)
    : TxFormFrame(std::move(environment), parent),
      profile_(profile),
      events_(std::make_unique<TxEventList>(TxEventList::forKind(profile.program->eventList))) {
  buildControls();
  // The form's design values; saved values come in only through "Восст.".
  ZoneParameters defaults = profile_.defaults();
  showParameters(defaults);
}

ZoneInputForm::~ZoneInputForm() = default;

void ZoneInputForm::buildControls() {
  QStringList names;
  names.reserve(TxEventList::kSize);
  for (int i = 0; i < TxEventList::kSize; ++i) names << events_->name(i);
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
  zones_ = new ZoneRowsPanel(profile_.zones, rvkExZoneControlNames(), eventModel_, eventListWidth(names, font()),
                             zoneGroup);
  zoneLayout->addWidget(zones_);
  left->addWidget(zoneGroup, 1);
  layout->addLayout(left, 1);
  layout->addWidget(buildRightColumn());

  connect(ArmDly, &QSpinBox::valueChanged, this, &ZoneInputForm::ArmDlyChange);
  connect(DisarmDly, &QSpinBox::valueChanged, this, &ZoneInputForm::ArmDlyChange);
  connect(zones_->NCs().front(), &QCheckBox::toggled, this, &ZoneInputForm::ArmDlyChange);
  // Only a choice of the user fires these, as on the Windows form.
  connect(zones_->Cmbs()[0], &QComboBox::activated, this, &ZoneInputForm::Cmb1Change);
  connect(zones_->Cmbs()[1], &QComboBox::activated, this, &ZoneInputForm::Cmb2Change);
  connect(Freq2, &QCheckBox::toggled, this, &ZoneInputForm::Freq2Click);
  connect(Doubler, &QCheckBox::toggled, this, &ZoneInputForm::DoublerClick);
  connect(iBtn, &QRadioButton::toggled, this, &ZoneInputForm::iBtnClick);
  connect(KeyContact, &QRadioButton::toggled, this, &ZoneInputForm::iBtnClick);
  keys_->keyTaken = [this] { link().clearKeyBuffer(); };
}

QWidget* ZoneInputForm::buildTopRow() {
  const ZoneFormLimits& l = profile_.limits;
  const ZoneParameters d = profile_.defaults();
  auto* box = new QFrame(parameterArea());
  box->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(6);

  SpinEdit1 = makeSpin(box, "SpinEdit1", l.startCode, d.startCode);
  SpinEdit5 = makeSpin(box, "SpinEdit5", l.objectNumber, d.objectNumber);
  grid->addWidget(label(box, u"Ст.код"), 0, 0);
  grid->addWidget(SpinEdit1, 0, 1);
  grid->addWidget(label(box, u"Объект"), 0, 2);
  grid->addWidget(SpinEdit5, 0, 3);

  auto* autotest = new QGroupBox(QStringLiteral("Автотест"), box);
  auto* autotestLayout = new QHBoxLayout(autotest);
  autotestLayout->setContentsMargins(6, 2, 6, 4);
  SpinEdit9 = makeSpin(autotest, "SpinEdit9", l.autotestHours, d.autotestHours);
  SpinEdit11 = makeSpin(autotest, "SpinEdit11", l.autotestMinutes, d.autotestMinutes);
  autotestLayout->addWidget(SpinEdit9);
  autotestLayout->addWidget(label(autotest, u"час"));
  autotestLayout->addSpacing(6);
  autotestLayout->addWidget(SpinEdit11);
  autotestLayout->addWidget(label(autotest, u"мин,"));
  grid->addWidget(autotest, 0, 4, 2, 1);

  Dr1 = makeSpin(box, "Dr1", l.debounceMs, d.debounceMs);
  RepX = makeSpin(box, "RepX", l.repeatCount, d.repeatCount);
  SoundTime = makeSpin(box, "SoundTime", l.sirenSeconds, d.sirenSeconds);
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
  ArmDly = makeSpin(delay, "ArmDly", profile_.limits.armDelay, 0);
  DisarmDly = makeSpin(delay, "DisarmDly", profile_.limits.disarmDelay, 0);
  delayGrid->addWidget(label(delay, u"Постан."), 0, 0);
  delayGrid->addWidget(ArmDly, 0, 1);
  delayGrid->addWidget(label(delay, u"Снятие"), 1, 0);
  delayGrid->addWidget(DisarmDly, 1, 1);
  pair->addWidget(delay, 1);
  layout->addLayout(pair);

  keys_ = new KeyListPanel(profile_.keyboardCode, prompt(), column);
  layout->addWidget(keys_);

  Freq2 = makeCheck(column, "Freq2", u"Двухчастотный");
  Doubler = makeCheck(column, "Doubler", u"Работа с GSM-дублером");
  Freq2->setVisible(profile_.twoFrequencyBox);
  Doubler->setVisible(profile_.doublerBox);
  layout->addWidget(Freq2);
  layout->addWidget(Doubler);
  layout->addStretch(1);

  Panel2 = new QLabel(QString::fromUtf16(profile_.modelLabel), column);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFrameShape(QFrame::Panel);
  Panel2->setFrameShadow(QFrame::Raised);
  Panel2->setAlignment(Qt::AlignCenter);
  QFont modelFont = Panel2->font();
  modelFont.setBold(true);
  modelFont.setPointSizeF(modelFont.pointSizeF() * 1.3);
  Panel2->setFont(modelFont);
  Panel2->setMinimumHeight(28);
  layout->addWidget(Panel2);

  // As wide as the wider of the two key panels, so that switching the device
  // does not make the window jump.
  keys_->setKeyContactMode(true);
  const int keyContactWidth = column->sizeHint().width();
  keys_->setKeyContactMode(false);
  column->setMinimumWidth(std::max(keyContactWidth, column->sizeHint().width()));
  return column;
}

ZoneParameters ZoneInputForm::collectParameters() const {
  ZoneParameters p = profile_.defaults();
  p.startCode = SpinEdit1->value();
  p.objectNumber = SpinEdit5->value();
  p.autotestHours = SpinEdit9->value();
  p.autotestMinutes = SpinEdit11->value();
  p.debounceMs = Dr1->value();
  p.ignoreRepeat = IgnoreRep->isChecked();
  p.repeatCount = RepX->value();
  p.sirenSeconds = SoundTime->value();
  zones_->collect(p);
  p.keyContact = KeyContact->isChecked();
  p.redLedInArming = indicator_->redInArming();
  p.armDelay = ArmDly->value();
  p.disarmDelay = DisarmDly->value();
  p.armOnOpening = keys_->ArmWhenOpen->isChecked();
  p.disarmOnOpening = keys_->DisarmWhenOpen->isChecked();
  p.twoFrequency = Freq2->isChecked();
  p.doubler = Doubler->isChecked();
  p.minVody = common().minVody;
  p.keys = keys_->keys();
  return p;
}

void ZoneInputForm::showParameters(const ZoneParameters& p) {
  SpinEdit1->setValue(p.startCode);
  SpinEdit5->setValue(p.objectNumber);
  SpinEdit9->setValue(p.autotestHours);
  SpinEdit11->setValue(p.autotestMinutes);
  Dr1->setValue(p.debounceMs);
  IgnoreRep->setChecked(p.ignoreRepeat);
  RepX->setValue(p.repeatCount);
  SoundTime->setValue(p.sirenSeconds);
  zones_->show(p);
  (p.keyContact ? KeyContact : iBtn)->setChecked(true);
  indicator_->setRedInArming(p.redLedInArming);
  ArmDly->setValue(p.armDelay);
  DisarmDly->setValue(p.disarmDelay);
  (p.armOnOpening ? keys_->ArmWhenOpen : keys_->ArmWhenClose)->setChecked(true);
  (p.disarmOnOpening ? keys_->DisarmWhenOpen : keys_->DisarmWhenClose)->setChecked(true);
  Freq2->setChecked(p.twoFrequency);
  Doubler->setChecked(p.doubler);
  if (keys_->keys() != p.keys) keys_->setKeys(p.keys);
}

void ZoneInputForm::ArmDlyChange() {
  ZoneParameters p = collectParameters();
  const bool sirensShown = applyDelayChange(p, profile_.delayRule);
  showParameters(p);
  zones_->setZoneOneSirensVisible(sirensShown);
}

void ZoneInputForm::zoneOneListChanged(ZoneEdge edge, int index) {
  ZoneParameters p = collectParameters();
  const ZoneOneListResult result = applyZoneOneListChange(p, edge, index, profile_.delayRule);
  if (!result.applied) return;
  if (result.warn) prompt().warning(delayedZoneWarning());
  showParameters(p);
}

void ZoneInputForm::Cmb1Change(int index) { zoneOneListChanged(ZoneEdge::Closing, index); }

void ZoneInputForm::Cmb2Change(int index) { zoneOneListChanged(ZoneEdge::Opening, index); }

void ZoneInputForm::Freq2Click() {
  if (Freq2->isChecked()) {
    ZoneParameters p = collectParameters();
    clearZoneEvents(p, profile_.twoFrequencyZone);
    showParameters(p);
  }
  zones_->setZoneVisible(profile_.twoFrequencyZone, !Freq2->isChecked());
}

void ZoneInputForm::DoublerClick() {
  if (Doubler->isChecked()) {
    ZoneParameters p = collectParameters();
    clearZoneEvents(p, profile_.doublerZone);
    showParameters(p);
  }
  zones_->setZoneVisible(profile_.doublerZone, !Doubler->isChecked());
}

void ZoneInputForm::iBtnClick() { keys_->setKeyContactMode(KeyContact->isChecked()); }

bool ZoneInputForm::checkBeforeWrite() {
  if (const std::optional<QString> failed = zoneWriteCheck(collectParameters(), profile_.zones)) {
    prompt().error(*failed);
    return false;
  }
  return true;
}

void ZoneInputForm::saveObjectSettings(TSimpleIniFile& ini) {
  saveZoneSettings(ini, *profile_.settings, collectParameters());
}

void ZoneInputForm::restoreObjectSettings(const TSimpleIniFile& ini) {
  const QString section = transmitterSection(objectNumber());
  // Everything is read before anything is shown: a damaged file leaves the
  // form as it was.
  std::vector<int> values;
  for (const SettingField& field : *profile_.settings) values.push_back(readZoneSetting(ini, section, field));
  const QStringList keys = readZoneKeys(ini, section);
  // Then value by value, each through its control.
  for (std::size_t i = 0; i < values.size(); ++i) {
    ZoneParameters p = collectParameters();
    (*profile_.settings)[i].set(p, values[i]);
    clampToForm(p, profile_);
    showParameters(p);
  }
  keys_->setKeys(keys);
}

std::optional<TxImage> ZoneInputForm::buildImage(BuildServices& services, const TemplateSource& source) {
  return buildZoneImage(program(), *profile_.variant, source, collectParameters(), *events_, services);
}

int ZoneInputForm::objectNumber() const { return SpinEdit5->value(); }

bool ZoneInputForm::keyContactSelected() const { return KeyContact->isChecked(); }

void ZoneInputForm::keyRead(const QString& text) { keys_->addKey(text); }

}  // namespace tx
