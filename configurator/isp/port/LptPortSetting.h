#pragma once
// The chosen LPT port: its number (1-based in the kit's list; -1 none
// chosen; 0 the dialog was confirmed with nothing selected), remembered as
// the integer "LptPort" in the user's settings of "Ostrivo"/"Quellor".
// With the port dialog's list and its confirmation, this is the headless
// part of TfrmSelectPort and LPTSetting.
#include "PortKit.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace quellor::isp {

class LptPortSetting {
 public:
  static constexpr std::int32_t kNone = -1;

  // The user's settings (QSettings, organization "Ostrivo", application
  // "Quellor", user scope).
  LptPortSetting();
  // An INI file instead, for tests and tools.
  explicit LptPortSetting(QString iniFile);

  // Reads "LptPort"; kNone when there is no value or it is not an integer.
  std::int32_t load();
  std::int32_t number() const { return number_; }

  // The dialog's items afresh: "Порт " + base address as four upper-case
  // hexadecimal digits + "H", for ports 1..n in ascending order (the kit is
  // left pointing at port n).
  static QStringList portItems(PortKit& kit);
  // The item the dialog selects: number - 1 (-1 selects nothing).
  int selectedIndex() const { return number_ >= 1 ? number_ - 1 : -1; }
  // OK of the dialog: the number is the selected index + 1 (0 when nothing
  // is selected), stored at once. Returns false when it could not be stored.
  bool accept(int selectedIndex);

 private:
  QString iniFile_;  // empty: the user's native settings
  std::int32_t number_ = kNone;
};

// "Порт 0378H".
QString portItemText(std::uint16_t baseAddress);

}  // namespace quellor::isp
