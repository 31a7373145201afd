#pragma once
// The values of a panel autotest form: the transmitter's start code and own
// object number, the autotest period, "SMS", and for each panel whether the
// transmitter serves it and the panel's object number.
#include <vector>

namespace tx {

struct ServedPanel {
  bool served = false;
  int objectNumber = 0;  // kept while the box is unchecked, as its spin edit keeps it
};

struct AutotestParameters {
  int startCode = 1;
  int objectNumber = 1001;
  int autotestHours = 4;
  int autotestMinutes = 0;
  bool sms = false;
  std::vector<ServedPanel> panels;  // panel k at k - 1
};

}  // namespace tx
