#include "LoadSkeleton.h"

#include "Devices.h"
#include "InspectorHost.h"

namespace quellor {

std::int32_t loadWithSkeleton(TInsDevices& builder, InspectorHost& host, TDevices& device, const LoadSteps& steps) {
  // 1, 2: the image; a failure ends here, before any inspector exists.
  if (const std::int32_t r = device.LoadFactoryImage(); r < 0) return r;
  if (steps.afterFactoryImage) steps.afterFactoryImage(device);
  if (device.FileName != kDefaultFileName) {
    if (const std::int32_t r = device.LoadConfiguration(); r < 0) return r;
  }

  // 3: the window is disabled while the rows are built.
  InspectorWindow& window = host.window();
  suite::ProgressSink& progress = window.progress();
  window.setWindowEnabled(false);
  progress.setProcessText(QStringLiteral("Загрузка параметров"));
  window.repaint();
  window.setProgressTextVisible(true);
  progress.setProgressRange(0, 100);
  progress.setProgressPosition(0);

  try {
    // 4, 5: a hidden inspector in update mode, then the family's rows.
    ParameterTree& tree = host.createInspector(builder, device);
    RowBuilder rows(tree, device, progress);
    if (steps.buildRows) steps.buildRows(rows);
  } catch (...) {
    // Nothing half-built stays behind, and the window is usable again.
    host.closeInspector();
    progress.setProcessText(QStringLiteral("   "));
    window.setProgressTextVisible(false);
    progress.setProgressPosition(0);
    window.setWindowEnabled(true);
    throw;
  }

  // 6: the status bar back at rest.
  progress.setProgressPosition(100);
  progress.setProcessText(QStringLiteral("   "));
  window.setProgressTextVisible(false);
  progress.setProgressPosition(0);

  // 7: every category folded, the inspector shown, the window enabled.
  host.showInspector();
  window.setWindowEnabled(true);

  // 8: dependent rows get their look one interval after the inspector shows.
  if (steps.refreshTag != 0) host.armRefresh(steps.refreshTag);
  return 0;
}

}  // namespace quellor
