#include "WindowReport.h"

#include "InspectorPresenter.h"
#include "ReportPreview.h"
#include "TfrmMain.h"

#include "DeviceCatalogue.h"

#include <QDir>
#include <QFileInfo>

namespace quellor {

WindowReport::WindowReport(TfrmMain& window, TDeviceCatalogue& catalogue, InspectorPresenter& inspector)
    : window_(window), catalogue_(catalogue), inspector_(inspector) {}

void WindowReport::run() {
  const int open = window_.documents().IsOpened();
  ParameterTree* tree = inspector_.host().inspector();
  TDevices* device = open >= 0 ? catalogue_.at(open) : nullptr;
  if (!device || !tree) return;
  table_ = fillReportTable(*tree);
  ReportInput input{table_, device->Caption, clock ? clock() : QDateTime::currentDateTime()};
  ReportDocument doc = prepare ? prepare(std::move(input)) : layoutReport(std::move(input));
  // Saves and exports are offered beside the configuration file, named after it.
  const QFileInfo file(device->FileName);
  ReportPreview preview(std::move(doc), window_.prompt(), file.dir().filePath(file.completeBaseName()), &window_);
  if (showPreview)
    showPreview(preview);
  else
    preview.exec();
}

}  // namespace quellor
