#pragma once
// The "Серия…" dialog: which numeric parameter varies from device to device,
// its first value and step, how many devices (or until stopped), and the
// log file. OK runs the caller's check of the choice; its refusal is shown
// in the dialog, which stays open for a correction.
#include "ProgrammingSeries.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace quellor {

struct SeriesChoice {
  SeriesPlan plan;
  QString logPath;
};

struct SeriesParameter {
  QString name;
  QString caption;  // the row's caption in the inspector
  qint64 value;     // its value now
};

class SeriesPlanDialog final : public QDialog {
  Q_OBJECT
 public:
  // Refuses a choice with the user's message; empty when it can run.
  using Check = std::function<QString(const SeriesChoice&)>;

  SeriesPlanDialog(const QList<SeriesParameter>& parameters, const QString& logPath, Check check,
                   QWidget* parent = nullptr);

  SeriesChoice choice() const;

  // The controls, for tests.
  QComboBox* parameterBox() const { return parameter_; }
  QSpinBox* firstBox() const { return first_; }
  QSpinBox* stepBox() const { return step_; }
  QSpinBox* countBox() const { return count_; }
  QCheckBox* untilStoppedBox() const { return untilStopped_; }
  QLineEdit* logEdit() const { return log_; }
  QLabel* refusalLabel() const { return refusal_; }

  void accept() override;

 private:
  void browseLog();

  QList<SeriesParameter> parameters_;
  Check check_;
  QComboBox* parameter_;
  QSpinBox* first_;
  QSpinBox* step_;
  QSpinBox* count_;
  QCheckBox* untilStopped_;
  QLineEdit* log_;
  QLabel* refusal_;
};

}  // namespace quellor
