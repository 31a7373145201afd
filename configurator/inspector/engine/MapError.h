#pragma once
// A parameter map that does not fit its model: an address outside the memory
// image, a row that a rule needs but the inspector lacks. Thrown by the map's
// code and caught inside the engine: where the edit began (InspectorHost) or
// where the inspector is built (loadInspector), which hand on its text, in
// the user's language, as a refusal or a failed Result.
#include <QString>

#include <stdexcept>

namespace quellor {

class MapError : public std::runtime_error {
 public:
  explicit MapError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

}  // namespace quellor
