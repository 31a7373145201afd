/*
 * Lays out one grid row per zone: a number, a siren box and an event list for closing, an NC box,
 * a 24h box from zone 2 on, and an event list and a siren box for opening. The widgets are kept in
 * parallel vectors: `numbers_` and `nc_` by zone-1, `h24_` by zone-2, and `sirens_` and `cmbs_` by
 * slot-1, with two slots per zone. `show` copies `ZoneParameters` into them; the visibility
 * helpers hide or show a whole row, which keeps its space.
 */
#include "zones/ZoneRowsPanel.h"

#include "EventLists.h"
#include "ZoneParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace tx {
namespace {

// The enumerators are the grid's column indices, from Number at 0 to SirenOpening at 6.
enum Column { Number, SirenClosing, ListClosing, NormallyClosed, AllDay, ListOpening, SirenOpening };

QCheckBox* makeBox(QWidget* parent, const QString& name) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(name);
  return box;
}

}  // namespace

// The name carries zone-1 as an upper-case hex digit: zone 2 gives "H241" and zone 11 gives
// "H24A".
QString h24Name(int zone) { return QStringLiteral("H24") + QString::number(zone - 1, 16).toUpper(); }

ZoneRowsPanel::ZoneRowsPanel(int zones, const SirenControlNames& sirenNames, QAbstractItemModel* events,
                             int listWidth, QWidget* parent)
    : QWidget(parent), zones_(zones) {
  keepEventListsShort(this);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  // The headings fill row 0; the number column has none.
  const std::pair<Column, const char16_t*> headings[] = {
      {SirenClosing, u"Сир."}, {ListClosing, u"Замыкание"}, {NormallyClosed, u"Н.З."},
      {AllDay, u"24ч"},        {ListOpening, u"Размыкание"}, {SirenOpening, u"Сир."},
  };
  for (const auto& [column, text] : headings) {
    auto* heading = new QLabel(QString::fromUtf16(text), this);
    grid->addWidget(heading, 0, column, Qt::AlignHCenter | Qt::AlignBottom);
  }

  for (int k = 1; k <= zones; ++k) {
    auto* number = new QLabel(QStringLiteral("%1.").arg(k), this);
    number->setObjectName(QStringLiteral("ZoneLabel%1").arg(k));
    numbers_.push_back(number);
    grid->addWidget(number, k, Number, Qt::AlignRight | Qt::AlignVCenter);

    for (int edge = 0; edge < 2; ++edge) {
      // Slots are 1-based: zone k has 2k-1 for closing and 2k for opening; the siren name lookup
      // uses `at`, so a name list shorter than the slots throws.
      const int slot = 2 * k - 1 + edge;
      QCheckBox* siren = makeBox(this, QLatin1String(sirenNames.at(static_cast<std::size_t>(slot - 1))));
      auto* list = new QComboBox(this);
      list->setObjectName(QStringLiteral("Cmb%1").arg(slot));
      setUpEventList(list, events, listWidth);
      list->setCurrentIndex(0);
      sirens_.push_back(siren);
      cmbs_.push_back(list);
      grid->addWidget(siren, k, edge == 0 ? SirenClosing : SirenOpening, Qt::AlignCenter);
      grid->addWidget(list, k, edge == 0 ? ListClosing : ListOpening);
    }

    QCheckBox* nc = makeBox(this, QStringLiteral("NC%1").arg(k));
    nc_.push_back(nc);
    grid->addWidget(nc, k, NormallyClosed, Qt::AlignCenter);
    if (k >= 2) {
      QCheckBox* allDay = makeBox(this, h24Name(k));
      h24_.push_back(allDay);
      grid->addWidget(allDay, k, AllDay, Qt::AlignCenter);
    }
  }
  grid->setColumnStretch(ListClosing, 1);
  grid->setColumnStretch(ListOpening, 1);
  // The row after the last zone absorbs extra height and keeps the rows at the top.
  grid->setRowStretch(zones + 1, 1);
  // A zone taken by another use keeps its place: the rows below, and the
  // window, do not move when it comes and goes.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
  }
}

void ZoneRowsPanel::show(const ZoneParameters& p) {
  for (std::size_t s = 0; s < cmbs_.size(); ++s) {
    // `p.slots` is read at the same indices as `cmbs_`, so it must hold at least one entry per
    // list.
    cmbs_[s]->setCurrentIndex(p.slots[s].event);
    sirens_[s]->setChecked(p.slots[s].siren);
  }
  for (int k = 1; k <= zones_; ++k) {
    nc_[static_cast<std::size_t>(k - 1)]->setChecked(p.normallyClosedZone(k));
    if (k >= 2) h24_[static_cast<std::size_t>(k - 2)]->setChecked(p.allDayZone(k));
  }
}

void ZoneRowsPanel::setZoneVisible(int zone, bool visible) {
  const auto k = static_cast<std::size_t>(zone - 1);
  numbers_[k]->setVisible(visible);
  nc_[k]->setVisible(visible);
  // For zone z, its 24h box sits at index z-2, which is k-1.
  if (zone >= 2) h24_[k - 1]->setVisible(visible);
  // The zone's two slots are the 0-based indices 2k and 2k+1.
  for (std::size_t s : {2 * k, 2 * k + 1}) {
    sirens_[s]->setVisible(visible);
    cmbs_[s]->setVisible(visible);
  }
}

// `isHidden` is true only after an explicit hide, so a row counts as visible even while the panel
// itself is not on screen.
bool ZoneRowsPanel::zoneVisible(int zone) const { return !numbers_[static_cast<std::size_t>(zone - 1)]->isHidden(); }

void ZoneRowsPanel::setZoneOneSirensVisible(bool visible) {
  // Indices 0 and 1 are zone 1's closing and opening sirens.
  sirens_[0]->setVisible(visible);
  sirens_[1]->setVisible(visible);
}

void ZoneRowsPanel::setZoneOneSirensEnabled(bool enabled) {
  sirens_[0]->setEnabled(enabled);
  sirens_[1]->setEnabled(enabled);
}

}  // namespace tx
