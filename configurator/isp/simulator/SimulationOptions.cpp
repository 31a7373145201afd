#include "SimulationOptions.h"

#include "ChipModels.h"
#include "PpdevPortKit.h"
#include "RealClock.h"
#include "VirtualClock.h"

#include "core/RegularFileReader.h"

#include <limits>
#include <optional>

namespace quellor::isp {
namespace {

struct ContentsOption {
  bool eeprom;
  QString fileName;
};

// "--chip-image FILE", "--chip-image=FILE" and the same for --chip-eep; the
// separate form moves i past the file name. A missing name is an empty one.
std::optional<ContentsOption> contentsOption(const QStringList& arguments, qsizetype& i) {
  for (const bool eeprom : {false, true}) {
    const QString name = eeprom ? QStringLiteral("--chip-eep") : QStringLiteral("--chip-image");
    const QString& argument = arguments[i];
    if (argument == name) {
      if (i + 1 >= arguments.size()) return ContentsOption{eeprom, {}};
      return ContentsOption{eeprom, arguments[++i]};
    }
    if (argument.startsWith(name + u'=')) return ContentsOption{eeprom, argument.mid(name.size() + 1)};
  }
  return std::nullopt;
}

// A contents file is at most as large as the largest memory (with room to
// spare): anything larger is not a chip image.
constexpr qint64 kMaxContentsBytes = 1 << 20;

// Read as every other input: only a regular file, never a FIFO that would
// keep the run waiting or a device that never ends. Empty when read, else why not.
QString readContents(const QString& fileName, std::vector<std::uint8_t>& target) {
  if (fileName.isEmpty()) return QStringLiteral("не указан файл");
  const suite::ReadResult read = suite::readRegularFile(fileName, kMaxContentsBytes);
  if (!read.ok()) return read.reason;
  target.assign(read.bytes.begin(), read.bytes.end());
  return {};
}

}  // namespace

SimulationOptions parseSimulationOptions(const QStringList& arguments) {
  SimulationOptions options;
  const QString chipOption = QStringLiteral("--simulate-chip=");
  bool contentsGiven = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (const std::optional<ContentsOption> contents = contentsOption(arguments, i)) {
      contentsGiven = true;
      std::vector<std::uint8_t>& target =
          contents->eeprom ? options.target.eepromContents : options.target.flashContents;
      const QString unread = readContents(contents->fileName, target);
      if (!unread.isEmpty() && options.error.isEmpty())
        options.error =
            QStringLiteral("Не удается прочитать файл содержимого микросхемы %1: %2").arg(contents->fileName, unread);
    } else if (argument == QStringLiteral("--simulate")) {
      options.simulate = true;
    } else if (argument == QStringLiteral("--simulate-fast")) {
      options.simulate = true;
      options.fastClock = true;
    } else if (argument == QStringLiteral("--simulate-no-cable")) {
      options.simulate = true;
      options.target.cable = false;
    } else if (argument.startsWith(chipOption)) {
      options.simulate = true;
      const QString name = argument.mid(chipOption.size());
      if (name.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0) {
        options.target.chip = SimulatedTarget::Chip::None;
        continue;
      }
      bool known = false;
      for (ChipKind kind : {ChipKind::AT89S53, ChipKind::AT90LS4433, ChipKind::ATmega8, ChipKind::ATmega161,
                            ChipKind::ATtiny26}) {
        if (name.compare(QLatin1String(chipModel(kind).name), Qt::CaseInsensitive) == 0) {
          options.target.chip = SimulatedTarget::Chip::Fixed;
          options.target.fixedChip = kind;
          known = true;
        }
      }
      if (!known)
        options.error = QStringLiteral("Неизвестная микросхема для имитации: %1.\rДопустимы AT89S53, AT90LS4433, "
                                       "ATmega8, ATmega161, ATtiny26 и none.")
                            .arg(name);
    }
  }
  if (contentsGiven && !options.simulate && options.error.isEmpty())
    options.error = QStringLiteral("--chip-image и --chip-eep работают только с --simulate.");
  return options;
}

std::unique_ptr<Clock> createClock(const SimulationOptions& options) {
  if (options.simulate && options.fastClock) {
    auto clock = std::make_unique<VirtualClock>();
    clock->setRecordingMinimum(std::numeric_limits<std::uint32_t>::max());  // a program keeps no record
    return clock;
  }
  return std::make_unique<RealClock>();
}

std::unique_ptr<PortKit> createPortKit(const SimulationOptions& options, Clock& clock) {
  if (options.simulate) return std::make_unique<VirtualPortKit>(clock, options.target);
  return std::make_unique<PpdevPortKit>();
}

}  // namespace quellor::isp
