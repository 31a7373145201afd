#include "image/ZoneParameters.h"

namespace tx {

ZoneParameters rvkExFormDefaults() {
  ZoneParameters p;
  p.normallyClosed.fill(true);
  for (int k = 5; k <= 16; ++k) p.allDay[static_cast<std::size_t>(k - 1)] = true;
  // Opening events: the alarm of each zone ("ТРЕВОГА ЗОНЫ k" is entry 97 + k),
  // a fire zone 5 and the panic button on zone 6.
  for (int k = 1; k <= 16; ++k) p.opening(k).event = 97 + k;
  p.opening(5).event = 198;
  p.opening(6).event = 26;
  return p;
}

}  // namespace tx
