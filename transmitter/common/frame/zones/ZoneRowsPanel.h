#pragma once
// The zone rows of a zone-input form: per zone its number, the siren box
// and event list of closing, the normally-closed box, the 24-hour box (not
// for zone 1), the event list and siren box of opening. The program works on
// four ordered tables of these controls, in slot order, never on single ones.
#include "ZoneFormProfile.h"

#include <QWidget>

#include <vector>

class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QLabel;

namespace tx {

struct ZoneParameters;

class ZoneRowsPanel final : public QWidget {
  Q_OBJECT
 public:
  // sirenNames: the form's names of the siren boxes (the first 2 × zones).
  ZoneRowsPanel(int zones, const SirenControlNames& sirenNames, QAbstractItemModel* events, int listWidth,
                QWidget* parent = nullptr);

  int zones() const { return zones_; }
  // The four tables: normally closed (zone k at k-1), 24-hour (zone k at
  // k-2), sirens and event lists (slot s at s-1; slot 2k-1 is zone k's
  // closing, 2k its opening).
  const std::vector<QCheckBox*>& NCs() const { return nc_; }
  const std::vector<QCheckBox*>& H24s() const { return h24_; }
  const std::vector<QCheckBox*>& Sirens() const { return sirens_; }
  const std::vector<QComboBox*>& Cmbs() const { return cmbs_; }

  // Puts the values into the controls.
  void show(const ZoneParameters& p);

  // Hides or shows the whole row of a zone (number, siren boxes, lists,
  // normally-closed and 24-hour boxes).
  void setZoneVisible(int zone, bool visible);
  bool zoneVisible(int zone) const;
  void setZoneOneSirensVisible(bool visible);
  void setZoneOneSirensEnabled(bool enabled);

 private:
  int zones_;
  std::vector<QLabel*> numbers_;
  std::vector<QCheckBox*> nc_;
  std::vector<QCheckBox*> h24_;
  std::vector<QCheckBox*> sirens_;
  std::vector<QComboBox*> cmbs_;
};

// "H241" … "H249", "H24A" … "H24F" for zones 2 … 16.
QString h24Name(int zone);

}  // namespace tx
