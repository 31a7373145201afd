#pragma once
// A programming series: an installer writes one transmitter after another,
// each with its own object number, the form's other values kept. What the
// window and the command line share lives here, without a window: the object
// range and its text "FIRST..LAST", the next object of a series, the log line
// of one write attempt, and the step to the next object with the question
// that never lets saved settings be overwritten silently.
#include "core/PromptService.h"
#include "core/Result.h"
#include "core/SeriesLog.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

namespace tx {

class TxProgramModel;
struct SettingsPlace;
struct TxProgramInfo;

// The object numbers a transmitter can carry.
inline constexpr int kFirstObjectNumber = 1001;
inline constexpr int kLastObjectNumber = 32000;

struct ObjectRange {
  int first = 0;
  int last = 0;
  int count() const { return last - first + 1; }
};

// "1001..1005" (or one number, "1001"): the range, or the Russian reason it
// is refused: not numbers, outside 1001-32000, running past 32000, the first
// above the last.
std::variant<ObjectRange, QString> parseObjectRange(const QString& text);

// The object after `written` in a series of `step`, or nothing when it would
// lie past the last object number.
std::optional<int> nextSeriesObject(int written, int step);
// "Серия закончена: ..." for a series that stops at the end of the range.
QString seriesRangeEndMessage(int written, int step);

// One write attempt of a series as its log line tells it.
struct SeriesAttempt {
  QDateTime time;
  int object = 0;
  QString chip;                     // the chip the box detected, empty when none
  std::optional<QByteArray> image;  // the image sent to the chip, as "В файл" writes it
  bool written = false;
  QString message;  // why it failed
};

// The parameter column's name: the object number is what varies.
QString seriesParameterName();

suite::SeriesLogLine seriesLogLine(const TxProgramInfo& program, const SeriesAttempt& attempt);

// "Для объекта N уже сохранены настройки. ..." with "Да" for the saved
// values, "Нет" for the form's.
QString savedObjectQuestion(int next);

enum class NextObjectValues { FormKept, Restored };

// Moves the model to object `next`, keeping the form's values; where the
// settings file has a section of that object, asks first whether to restore
// the saved values ("Да", the default) or keep the form's ("Нет"). A file
// that cannot be read fails with its message and leaves the model as it was.
suite::Result<NextObjectValues> moveToNextObject(TxProgramModel& model, const SettingsPlace& settings,
                                                 suite::PromptService& prompt, int next);

// A prompt that passes every message on and keeps the last error text, so a
// failed write's reason reaches the log as the user saw it.
class ErrorKeepingPrompt final : public suite::PromptService {
 public:
  explicit ErrorKeepingPrompt(suite::PromptService& shown) : shown_(shown) {}
  suite::MessageButton show(suite::MessageType type, const QString& text, suite::MessageButtons buttons) override;
  const QString& lastError() const { return lastError_; }
  void forgetError() { lastError_.clear(); }

 private:
  suite::PromptService& shown_;
  QString lastError_;
};

}  // namespace tx
