/*
 * Supports writing a series of objects. It parses a range of object numbers, steps to the next
 * object within the allowed numbers, and turns each attempt into a log line. It also moves a model
 * to the next object, restoring that object's saved section when the user agrees.
 * ErrorKeepingPrompt passes every message on to the prompt it wraps and remembers the text of the
 * last error.
 */
#include "TxSeries.h"

#include "SettingsLocation.h"
#include "TSimpleIniFile.h"
#include "TransmitterSection.h"
#include "TxProgramModel.h"
#include "TxProgramTable.h"
#include "core/Crc32.h"

namespace tx {
namespace {

std::optional<int> objectNumberOf(const QString& text) {
  bool ok = false;
  // Surrounding spaces are allowed: " 1005 " parses, "10a" does not.
  const int number = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(number) : std::nullopt;
}

}  // namespace

std::variant<ObjectRange, QString> parseObjectRange(const QString& text) {
  const QString bounds = QStringLiteral("Номера объектов — от %1 до %2").arg(kFirstObjectNumber).arg(kLastObjectNumber);
  const qsizetype dots = text.indexOf(QLatin1String(".."));
  const auto inRange = [](int n) { return n >= kFirstObjectNumber && n <= kLastObjectNumber; };
  // Without "..", the text is one object, returned as a range of one.
  if (dots < 0) {
    const std::optional<int> object = objectNumberOf(text);
    if (!object || !inRange(*object))
      return QStringLiteral("Номер объекта после --image должен быть от %1 до %2")
          .arg(kFirstObjectNumber)
          .arg(kLastObjectNumber);
    return ObjectRange{*object, *object};
  }
  const std::optional<int> first = objectNumberOf(text.left(dots));
  // Example: "1001..1010" splits into "1001" and "1010"; a second ".." makes the right part
  // non-numeric.
  const std::optional<int> last = objectNumberOf(text.mid(dots + 2));
  if (!first || !last)
    return QStringLiteral("После --image нужен диапазон объектов ПЕРВЫЙ..ПОСЛЕДНИЙ, а не «%1». %2").arg(text, bounds);
  if (*first > *last)
    return QStringLiteral("В диапазоне %1..%2 первый объект больше последнего").arg(*first).arg(*last);
  // A range that starts inside the bounds but ends too high gets a message naming the last allowed
  // object; other out-of-bounds ranges get the general message.
  if (inRange(*first) && *last > kLastObjectNumber)
    return QStringLiteral("Диапазон %1..%2 выходит за объект %3. %4")
        .arg(*first)
        .arg(*last)
        .arg(kLastObjectNumber)
        .arg(bounds);
  if (!inRange(*first) || !inRange(*last))
    return QStringLiteral("Диапазон %1..%2 выходит за пределы номеров объектов. %3").arg(*first).arg(*last).arg(bounds);
  return ObjectRange{*first, *last};
}

std::optional<int> nextSeriesObject(int written, int step) {
  // A step below 1 gives no next object.
  if (step < 1) return std::nullopt;
  // Widened to long long so that written + step cannot overflow int before the bounds check; 31999
  // + 5 gives 32004, which is refused.
  const long long next = static_cast<long long>(written) + step;
  if (next < kFirstObjectNumber || next > kLastObjectNumber) return std::nullopt;
  return static_cast<int>(next);
}

QString seriesRangeEndMessage(int written, int step) {
  return QStringLiteral("Серия закончена: объект %1 записан, следующий (%2) за пределами номеров объектов %3–%4")
      .arg(written)
      .arg(static_cast<long long>(written) + step)
      .arg(kFirstObjectNumber)
      .arg(kLastObjectNumber);
}

QString seriesParameterName() { return QStringLiteral("Объект"); }

suite::SeriesLogLine seriesLogLine(const TxProgramInfo& program, const SeriesAttempt& attempt) {
  suite::SeriesLogLine line;
  line.time = attempt.time;
  line.subject = QLatin1String(program.id);
  line.target = QString::number(attempt.object);
  line.parameter = seriesParameterName();
  line.value = QString::number(attempt.object);
  line.signature = attempt.chip;
  // The CRC is recorded only when an image was built.
  if (attempt.image) line.imageCrc = suite::crc32(*attempt.image);
  line.outcome = attempt.written ? suite::SeriesOutcome::Written : suite::SeriesOutcome::Failed;
  // A message is logged only for a failed attempt.
  if (!attempt.written) line.message = attempt.message;
  return line;
}

QString savedObjectQuestion(int next) {
  return QStringLiteral("Для объекта %1 в файле настроек уже сохранены настройки.\r"
                        "Восстановить их? «Да» — сохранённые настройки объекта %1, "
                        "«Нет» — значения формы (при записи они заменят сохранённые).")
      .arg(next);
}

suite::Result<NextObjectValues> moveToNextObject(TxProgramModel& model, const SettingsPlace& settings,
                                                 suite::PromptService& prompt, int next) {
  const int before = model.objectNumber();
  NextObjectValues values = NextObjectValues::FormKept;
  const suite::Result<void> read = readSettingsTask(settings.path, settings.readFallback, [&](const TSimpleIniFile& ini) {
    // An object with no saved section simply takes the new number, without a question.
    if (!ini.SectionExists(transmitterSection(next))) {
      model.setObjectNumber(next);
      return;
    }
    const suite::MessageButton answer = prompt.show(suite::MessageType::Confirmation, savedObjectQuestion(next),
                                                    suite::Yes | suite::No | suite::defaultIs(suite::Yes));
    // Set whatever the answer: with "No" the form keeps its values under the new number, and
    // restoreObject reads the section of that number.
    model.setObjectNumber(next);
    if (answer != suite::Yes) return;
    try {
      model.restoreObject(ini);
    } catch (...) {
      // If the restore throws, the previous object number is put back before the exception leaves
      // the task.
      model.setObjectNumber(before);
      throw;
    }
    values = NextObjectValues::Restored;
  });
  // A failed settings read is passed on as a failure with its message, instead of a values result.
  if (!read) return suite::failure(read.message());
  return values;
}

suite::MessageButton ErrorKeepingPrompt::show(suite::MessageType type, const QString& text,
                                              suite::MessageButtons buttons) {
  // Only Error-type texts are kept, the latest replacing any earlier one, and every call still
  // reaches the wrapped prompt.
  if (type == suite::MessageType::Error) lastError_ = text;
  return shown_.show(type, text, buttons);
}

}  // namespace tx
