#pragma once
// The Report command of the main window ("Печать параметров"): fills the
// report table from the open configuration's inspector (which leaves every
// category expanded), lays the report out and shows it in the preview
// window. When the report cannot be prepared, no preview is shown and the
// table keeps its rows until the next report.
#include "core/ReportLayout.h"
#include "core/ReportTable.h"

#include <QDateTime>

#include <functional>
#include <vector>

namespace suite {
class PromptService;
}

namespace quellor {

class InspectorPresenter;
class ReportPreview;
class TDeviceCatalogue;
class TfrmMain;

class WindowReport {
 public:
  WindowReport(TfrmMain& window, TDeviceCatalogue& catalogue, InspectorPresenter& inspector);

  // The command; errors of preparing go to the dispatcher, which shows them.
  void run();

  const std::vector<ReportLine>& table() const { return table_; }

  // Tests replace these: the time of printing, the preparation of the page
  // model, and how the preview is shown (modal by default).
  std::function<QDateTime()> clock;
  std::function<ReportDocument(ReportInput)> prepare;
  std::function<void(ReportPreview&)> showPreview;

 private:
  TfrmMain& window_;
  TDeviceCatalogue& catalogue_;
  InspectorPresenter& inspector_;
  std::vector<ReportLine> table_;
};

}  // namespace quellor
