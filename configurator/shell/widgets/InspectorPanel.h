#pragma once
// What the main window needs of the parameter inspector: load and show a
// configuration, remove it, and commit a pending in-place edit before a
// command runs.
#include "core/DocumentServices.h"

namespace quellor {

class InspectorPanel : public ParameterHost {
 public:
  // Closes an open in-place editor, validating and storing its value.
  virtual void commitEdit() = 0;
  virtual bool hasInspector() const = 0;
};

}  // namespace quellor
