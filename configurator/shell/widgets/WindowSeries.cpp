#include "WindowSeries.h"

#include "OpenedConfiguration.h"

#include "Devices.h"
#include "Encodings.h"
#include "ParameterRow.h"
#include "ParameterTree.h"
#include "core/AtomicFile.h"
#include "core/PromptService.h"
#include "core/SeriesLog.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace quellor {

bool MessageBoxDialogue::ready(int device, const QString& parameter, qint64 value) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Серия приборов"),
                  seriesDeviceText(device, parameter, value) + QStringLiteral(" и нажмите «Программировать»."),
                  QMessageBox::NoButton, parent_);
  QPushButton* go = box.addButton(QStringLiteral("Программировать"), QMessageBox::AcceptRole);
  box.addButton(QStringLiteral("Остановить"), QMessageBox::RejectRole);
  box.setDefaultButton(go);
  box.exec();
  return box.clickedButton() == go;
}

SeriesDialogue::AfterFailure MessageBoxDialogue::failed(int device, const QString& message) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Серия приборов"),
                  QStringLiteral("Прибор %1 не записан.\n%2").arg(device).arg(message), QMessageBox::NoButton,
                  parent_);
  QPushButton* retry = box.addButton(QStringLiteral("Повторить"), QMessageBox::AcceptRole);
  QPushButton* skip = box.addButton(QStringLiteral("Пропустить"), QMessageBox::DestructiveRole);
  box.addButton(QStringLiteral("Остановить"), QMessageBox::RejectRole);
  box.setDefaultButton(retry);
  box.exec();
  if (box.clickedButton() == retry) return AfterFailure::Retry;
  if (box.clickedButton() == skip) return AfterFailure::Skip;
  return AfterFailure::Stop;
}

QString suggestedSeriesLog(const QString& configurationFile, const QString& caption) {
  const QFileInfo file(configurationFile);
  if (file.exists()) return file.dir().filePath(file.completeBaseName() + QStringLiteral("-серия.csv"));
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty()) documents = QDir::homePath();
  return QDir(documents).filePath(caption + QStringLiteral("-серия.csv"));
}

WindowSeries::WindowSeries(QWidget& window, const FactoryImageStore& images, suite::PromptService& prompt,
                           SeriesRoad road)
    : window_(window), images_(images), prompt_(prompt), road_(std::move(road)) {}

void WindowSeries::run(const TDevices& device) {
  // The copy: the configuration as the window would save it, holding
  // exactly the bytes "Старт" would write.
  QTemporaryDir dir;
  const QString copyFile = dir.filePath(QFileInfo(device.FileName).fileName());
  if (const suite::WriteResult written = suite::writeFileAtomically(copyFile, device.newConfigurationBytes());
      !dir.isValid() || !written) {
    prompt_.error(written.message());
    return;
  }
  OpenedConfiguration copy(DeviceContext{&prompt_, &images_, road_.programmer});
  if (!copy.open(copyFile)) {
    prompt_.error(copy.error());
    return;
  }
  copy.device().Image = device.Image;

  QList<SeriesParameter> parameters;
  for (const QString& name : seriesParameters(copy.tree())) {
    const ParameterRow* row = copy.tree().find(name);
    parameters << SeriesParameter{name, row->caption().trimmed(), decimalValue(row->text()).value_or(0)};
  }
  if (parameters.isEmpty()) {
    prompt_.information(QStringLiteral("В этой конфигурации нет числовых параметров, которые можно менять в серии."));
    return;
  }

  std::optional<suite::SeriesLog> log;
  const auto check = [&](const SeriesChoice& choice) -> QString {
    if (suite::Result<void> checked = checkSeriesPlan(copy, choice.plan); !checked) return checked.message();
    suite::Result<suite::SeriesLog> opened = suite::SeriesLog::open(choice.logPath);
    if (!opened) return opened.message();
    log.emplace(std::move(*opened));
    return {};
  };
  SeriesPlanDialog planDialog(parameters, suggestedSeriesLog(device.FileName, device.Caption), check, &window_);
  std::optional<SeriesChoice> choice;
  if (askPlan) {
    choice = askPlan(planDialog);
  } else if (planDialog.exec() == QDialog::Accepted) {
    choice = planDialog.choice();
  }
  if (!choice || !log) return;
  if (road_.prepare && !road_.prepare()) return;

  MessageBoxDialogue boxes(&window_);
  const SeriesSummary summary = runSeries(SeriesRun{.config = copy,
                                                    .plan = choice->plan,
                                                    .log = *log,
                                                    .dialogue = dialogue ? *dialogue : boxes,
                                                    .program = road_.program,
                                                    .subject = device.Caption,
                                                    .target = QFileInfo(device.FileName).fileName()});
  if (summary.stopReason.isEmpty())
    prompt_.information(seriesSummaryText(summary));
  else
    prompt_.warning(seriesSummaryText(summary));
}

}  // namespace quellor
