/*
 * Builds the controls of the panel-interface programmers on the shared form frame, shaped by the
 * profile in the program's row, and ties each control to one PanelProgramModel setter. Controls
 * that a profile lacks are never made and stay nullptr, and the connections skip them; the top-row
 * spin boxes always exist. The zone and partition controls are stored in build order, so index i
 * of each vector is zone or partition i+1, and connectControls and showModel rely on this.
 * showModel writes only values that differ, and it also decides which zone and partition rows are
 * visible.
 */
#include "panels/PanelInterfaceForm.h"

#include "EventLists.h"
#include "FormControls.h"
#include "PanelFormProfile.h"
#include "TxProgramTable.h"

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

// Every object number here takes 1001 to 32000: the form's own number, the zones' numbers and the
// partitions' numbers.
QSpinBox* makeObjectSpin(QWidget* parent, const QString& name) { return makeSpin(parent, name, 1001, 32000); }

// A box of the profile, or nullptr when the program has none.
QCheckBox* makeBox(QWidget* parent, const PanelBox& box) {
  return box.present() ? makeCheck(parent, box.name, box.caption) : nullptr;
}

QRadioButton* makeRadio(QWidget* parent, const char* name, const char16_t* caption) {
  auto* button = new QRadioButton(QString::fromUtf16(caption), parent);
  button->setObjectName(QLatin1String(name));
  return button;
}

void setValue(QSpinBox* spin, int value) {
  // Only a value that differs is written, so a box that already holds it is left untouched.
  if (spin->value() != value) spin->setValue(value);
}

}  // namespace

PanelInterfaceForm::PanelInterfaceForm(TxFrameEnvironment environment, QWidget* parent)
    : TxFormFrame(environment, std::make_unique<PanelProgramModel>(*environment.program), parent),
      model_(static_cast<PanelProgramModel&>(model())) {
  // This runs from the derived constructor, where virtual calls reach this class's buildControls
  // and connectControls.
  setUpControls();
}

PanelInterfaceForm::~PanelInterfaceForm() {
  disconnectControls();
}

void PanelInterfaceForm::buildControls() {
  QStringList names;
  names.reserve(TxEventList::kSize);
  // One list of all kSize event names, held in a single QStringListModel owned by the form, feeds
  // both combo boxes of every zone and also sets their common width.
  for (int i = 0; i < TxEventList::kSize; ++i) names << model_.events().name(i);
  eventModel_ = new QStringListModel(names, this);

  auto* layout = new QHBoxLayout(parameterArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  auto* left = new QVBoxLayout;
  left->setSpacing(8);
  left->addWidget(buildTopRow());
  left->addWidget(buildZoneRows(names));
  left->addStretch(1);
  layout->addLayout(left);
  // The right column takes the spare width; the left one keeps to its content, with a stretch
  // below.
  layout->addWidget(buildRightColumn(), 1);
}

QWidget* PanelInterfaceForm::buildTopRow() {
  auto* box = new QFrame(parameterArea());
  box->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(6);
  SpinEdit1 = makeSpin(box, QStringLiteral("SpinEdit1"), 1, 7);
  SpinEdit5 = makeObjectSpin(box, QStringLiteral("SpinEdit5"));
  grid->addWidget(label(box, u"Ст.код"), 0, 0);
  grid->addWidget(SpinEdit1, 0, 1);
  grid->addWidget(label(box, u"Объекты"), 0, 2);
  grid->addWidget(SpinEdit5, 0, 3);

  auto* autotest = new QGroupBox(QStringLiteral("Автотест"), box);
  auto* autotestLayout = new QHBoxLayout(autotest);
  autotestLayout->setContentsMargins(6, 2, 6, 4);
  SpinEdit9 = makeSpin(autotest, QStringLiteral("SpinEdit9"), 0, 255);
  SpinEdit11 = makeSpin(autotest, QStringLiteral("SpinEdit11"), 0, 59);
  autotestLayout->addWidget(SpinEdit9);
  autotestLayout->addWidget(label(autotest, u"час"));
  autotestLayout->addSpacing(6);
  autotestLayout->addWidget(SpinEdit11);
  autotestLayout->addWidget(label(autotest, u"мин,"));
  // The autotest group spans rows 0 and 1 in column 4, beside both the numbers and the debounce
  // row.
  grid->addWidget(autotest, 0, 4, 2, 1);

  Dr1 = makeSpin(box, QStringLiteral("Dr1"), 0, 5000, 50);
  grid->addWidget(label(box, u"Дребезг мс"), 1, 0);
  grid->addWidget(Dr1, 1, 1);
  IgnoreRep = makeCheck(box, "IgnoreRep", profile().ignoreRepeatCaption);
  // IgnoreRep spans the first five columns of row 2, and column 5's stretch keeps the whole grid
  // at the left.
  grid->addWidget(IgnoreRep, 2, 0, 1, 5);
  grid->setColumnStretch(5, 1);
  return box;
}

QWidget* PanelInterfaceForm::buildZoneRows(const QStringList& names) {
  auto* box = new QFrame(parameterArea());
  box->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(box);
  grid->setVerticalSpacing(3);
  keepEventListsShort(box);
  grid->addWidget(label(box, u"Замыкание"), 0, 1, Qt::AlignHCenter);
  grid->addWidget(label(box, u"Размыкание"), 0, 2, Qt::AlignHCenter);
  if (profile().zoneObjectsShown) grid->addWidget(label(box, u"Объект"), 0, 3, Qt::AlignHCenter);
  // The width is measured once over all the names and used for every list, so the columns line up.
  const int listWidth = eventListWidth(names, font());
  for (int z = 1; z <= profile().zones; ++z) {
    auto* number = new QLabel(QStringLiteral("%1.").arg(z), box);
    zoneLabels_.push_back(number);
    grid->addWidget(number, z, 0);
    for (int edge = 0; edge < 2; ++edge) {
      // Slots count edges across zones from 1. Zone z's closing list is slot 2z-1 and its opening
      // list is slot 2z, so zone 3 gives ComboBox5 and ComboBox6, stored at indexes 4 and 5.
      const int slot = 2 * z - 1 + edge;
      auto* list = new QComboBox(box);
      list->setObjectName(QStringLiteral("ComboBox%1").arg(slot));
      setUpEventList(list, eventModel_, listWidth);
      lists_.push_back(list);
      grid->addWidget(list, z, 1 + edge);
    }
    // Each zone gets an object number even when the profile hides these numbers, so zoneObjects_
    // keeps one entry per zone.
    QSpinBox* object = makeObjectSpin(box, QStringLiteral("Obj%1").arg(z));
    zoneObjects_.push_back(object);
    grid->addWidget(object, z, 3);
    object->setVisible(profile().zoneObjectsShown);
  }
  return box;
}

QGroupBox* PanelInterfaceForm::buildObjectsGroup(QWidget* parent) {
  const PanelObjects& objects = profile().objects;
  auto* group = new QGroupBox(QString::fromUtf16(objects.group), parent);
  group->setObjectName(QStringLiteral("ObjectsGroup"));
  auto* grid = new QGridLayout(group);
  grid->setVerticalSpacing(3);
  // 32 numbered objects in four columns of eight; partitions one under another.
  const int rows = objects.count > 8 ? 8 : objects.count;
  // rows is at most 8. With 32 objects, k=9 goes to row 0, column 2, and k=32 to row 7, column 6.
  // With 4 objects, all four stand in one column of four rows.
  for (int k = 1; k <= objects.count; ++k) {
    const int row = (k - 1) % rows;
    const int column = 2 * ((k - 1) / rows);
    const QString caption = objects.numberedCaptions ? QString::number(k) : QStringLiteral("Раздел %1").arg(k);
    QCheckBox* box = nullptr;
    if (objects.boxes) {
      box = new QCheckBox(caption, group);
      box->setObjectName(QLatin1String(objects.boxNames[k - 1]));
      grid->addWidget(box, row, column);
    } else {
      grid->addWidget(new QLabel(caption, group), row, column);
    }
    // A nullptr is stored when the program has no boxes, so partitionBoxes_ stays aligned with
    // partitionNumbers_.
    partitionBoxes_.push_back(box);
    QSpinBox* number = makeObjectSpin(group, QLatin1String(objects.numberNames[k - 1]));
    partitionNumbers_.push_back(number);
    grid->addWidget(number, row, column + 1);
  }
  // The numbers keep their own width; the group's spare room goes to the right.
  grid->setColumnStretch(2 * ((objects.count - 1) / rows) + 2, 1);
  // The radio pair and "Ком1" go below the last object row. With 32 objects the radio buttons take
  // rows 8 and 9, and "Ком1" takes row 10.
  int next = rows;
  if (profile().panelChoice) {
    RadioButton1 = makeRadio(group, "RadioButton1", u"Digiplex");
    RadioButton2 = makeRadio(group, "RadioButton2", u"Spectra SP-5500");
    RadioButton1->setAutoExclusive(false);  // the model decides which one is checked
    RadioButton2->setAutoExclusive(false);
    grid->addWidget(RadioButton1, next, 0, 1, 2);
    grid->addWidget(RadioButton2, next + 1, 0, 1, 2);
    next += 2;
  }
  // Command1Box stays nullptr when the profile has no such box.
  if ((Command1Box = makeBox(group, profile().command1))) grid->addWidget(Command1Box, next, 0, 1, 2);
  return group;
}

QWidget* PanelInterfaceForm::buildRightColumn() {
  auto* column = new QWidget(parameterArea());
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  objectsGroup_ = buildObjectsGroup(column);
  layout->addWidget(objectsGroup_);

  // Without a transmission mode, the three radio buttons and TwoFreq are never made and stay
  // nullptr.
  if (profile().transmissionMode) {
    auto* mode = new QGroupBox(QStringLiteral("Режим"), column);
    mode->setObjectName(QStringLiteral("ModeGroup"));
    auto* modeLayout = new QHBoxLayout(mode);
    Broadcast = makeRadio(mode, "Broadcast", u"Эфир");
    Alone = makeRadio(mode, "Alone", u"Автоном");
    GSM = makeRadio(mode, "GSM", u"GSM");
    for (QRadioButton* b : {Broadcast, Alone, GSM}) {
      b->setAutoExclusive(false);  // the model decides which one is checked
      modeLayout->addWidget(b);
    }
    modeLayout->addStretch(1);
    layout->addWidget(mode);
    TwoFreq = makeCheck(column, "TwoFreq", u"2 частоты");
  }
  Doubler = makeBox(column, profile().doubler);
  SMS = makeBox(column, profile().sms);
  PowerBox = makeBox(column, profile().power);
  ZoneRestoreBox = makeBox(column, profile().zoneRestore);
  // The boxes go in this fixed order, skipping those the program lacks.
  for (QCheckBox* box : {TwoFreq, Doubler, SMS, PowerBox, ZoneRestoreBox})
    if (box) layout->addWidget(box);
  layout->addStretch(1);
  return column;
}

void PanelInterfaceForm::connectControls() {
  using M = PanelProgramModel;
  const auto spin = [this](QSpinBox* box, void (M::*set)(int)) {
    connect(box, &QSpinBox::valueChanged, this, [this, set](int v) { forward([&] { (model_.*set)(v); }); });
  };
  // check and choose skip null controls; spin does not, since the top-row spin boxes always exist.
  const auto check = [this](QAbstractButton* box, void (M::*set)(bool)) {
    if (box)
      connect(box, &QAbstractButton::toggled, this, [this, set](bool on) { forward([&] { (model_.*set)(on); }); });
  };
  // A radio button sets its choice when it is clicked on.
  const auto choose = [this](QRadioButton* button, const std::function<void()>& set) {
    // setChecked does not emit clicked, so showModel checking a radio button issues no choice. set
    // is copied into the connection, so the temporaries passed below may end.
    if (button) connect(button, &QRadioButton::clicked, this, [this, set] { forward(set); });
  };
  spin(SpinEdit1, &M::setStartCode);
  spin(SpinEdit5, &M::setObjectNumber);
  spin(SpinEdit9, &M::setAutotestHours);
  spin(SpinEdit11, &M::setAutotestMinutes);
  spin(Dr1, &M::setDebounceMs);
  check(IgnoreRep, &M::setIgnoreRepeat);
  check(TwoFreq, &M::setTwoFrequency);
  check(Doubler, &M::setDoubler);
  check(SMS, &M::setSms);
  check(PowerBox, &M::setPower);
  check(ZoneRestoreBox, &M::setZoneRestore);
  check(Command1Box, &M::setCommand1);
  choose(Broadcast, [this] { model_.setBroadcast(); });
  choose(Alone, [this] { model_.setAlone(); });
  choose(GSM, [this] { model_.setGsm(); });
  // RadioButton1 is Digiplex, so it clears the Spectra choice, and RadioButton2 sets it.
  choose(RadioButton1, [this] { model_.setSpectra(false); });
  choose(RadioButton2, [this] { model_.setSpectra(true); });
  for (std::size_t i = 0; i < lists_.size(); ++i) {
    // List i is slot i+1, the numbering that setEvent takes.
    const int slot = static_cast<int>(i) + 1;
    connect(lists_[i], &QComboBox::currentIndexChanged, this,
            [this, slot](int index) { forward([&] { model_.setEvent(slot, index); }); });
  }
  for (std::size_t i = 0; i < zoneObjects_.size(); ++i) {
    const int zone = static_cast<int>(i) + 1;
    connect(zoneObjects_[i], &QSpinBox::valueChanged, this,
            [this, zone](int v) { forward([&] { model_.setZoneObject(zone, v); }); });
  }
  for (std::size_t i = 0; i < partitionNumbers_.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    connect(partitionNumbers_[i], &QSpinBox::valueChanged, this,
            [this, k](int v) { forward([&] { model_.setPartitionObject(k, v); }); });
    // Only programs with partition boxes connect them.
    if (partitionBoxes_[i])
      connect(partitionBoxes_[i], &QCheckBox::toggled, this,
              [this, k](bool on) { forward([&] { model_.setPartitionOn(k, on); }); });
  }
}

void PanelInterfaceForm::showModel() {
  const PanelParameters& p = model_.values();
  const bool wasShowing = showing_;
  // showing_ is raised for the writes below and then put back to its earlier value.
  showing_ = true;
  setValue(SpinEdit1, p.startCode);
  setValue(SpinEdit5, p.objectNumber);
  setValue(SpinEdit9, p.autotestHours);
  setValue(SpinEdit11, p.autotestMinutes);
  setValue(Dr1, p.debounceMs);
  setChecked(IgnoreRep, p.ignoreRepeat);
  for (int z = 1; z <= profile().zones; ++z) {
    const std::size_t at = static_cast<std::size_t>(z - 1);
    for (int edge = 0; edge < 2; ++edge) {
      // The lists and the event values share the index 2(z-1)+edge, which is the slot minus 1.
      QComboBox* list = lists_[2 * at + static_cast<std::size_t>(edge)];
      const int index = p.events[2 * at + static_cast<std::size_t>(edge)];
      if (list->currentIndex() != index) list->setCurrentIndex(index);
    }
    setValue(zoneObjects_[at], p.zoneObject(z));
    // The model decides which zone rows show; a zone's object number also needs the profile to
    // show zone objects.
    const bool shown = model_.zoneShown(z);
    zoneLabels_[at]->setVisible(shown);
    lists_[2 * at]->setVisible(shown);
    lists_[2 * at + 1]->setVisible(shown);
    zoneObjects_[at]->setVisible(shown && profile().zoneObjectsShown);
  }
  for (int k = 1; k <= profile().partitions(); ++k) {
    const std::size_t at = static_cast<std::size_t>(k - 1);
    QSpinBox* number = partitionNumbers_[at];
    setValue(number, p.partitionObject(k));
    // A partition's number can be edited only while the partition is on, and its box, when there
    // is one, shows with it.
    number->setEnabled(p.partitionOn[at]);
    const bool shown = model_.partitionShown(k);
    number->setVisible(shown);
    if (QCheckBox* box = partitionBoxes_[at]) {
      setChecked(box, p.partitionOn[at]);
      box->setVisible(shown);
    }
  }
  setChecked(Broadcast, p.mode.broadcast);
  setChecked(Alone, p.mode.alone);
  setChecked(GSM, p.mode.gsm);
  if (TwoFreq) {
    setChecked(TwoFreq, p.twoFrequency);
    // The two-frequency box shows only when the model says so.
    TwoFreq->setVisible(model_.twoFrequencyShown());
  }
  // The two radio buttons are written as opposites from the one spectra flag.
  setChecked(RadioButton1, !p.spectra);
  setChecked(RadioButton2, p.spectra);
  setChecked(Doubler, p.doubler);
  setChecked(SMS, p.sms);
  setChecked(PowerBox, p.power);
  setChecked(ZoneRestoreBox, p.zoneRestore);
  setChecked(Command1Box, p.command1);
  // Once the programmer has answered, txrnk's panel choice names the caption.
  if (profile().panelChoice && ready()) setWindowTitle(model_.readyCaption());
  showing_ = wasShowing;
}

}  // namespace tx
