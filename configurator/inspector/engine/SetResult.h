#pragma once
// What SetParameter answers: whether the value was accepted (and written
// into the memory image), and the text shown to the user when it was not.
#include <QString>

namespace quellor {

struct [[nodiscard]] SetResult {
  bool accepted = true;
  QString refusal;  // empty when accepted

  static SetResult ok() { return {}; }
  static SetResult refused(QString text) { return {false, std::move(text)}; }
};

}  // namespace quellor
