#include "ReadCommand.h"

#include "ChipLink.h"
#include "ChipOptions.h"
#include "CommandFiles.h"
#include "ModelCatalogue.h"
#include "StreamPrompt.h"
#include "TerminalRun.h"

#include "CableChoice.h"
#include "DeviceCatalogue.h"
#include "DeviceReader.h"
#include "Devices.h"
#include "PortKitStartup.h"
#include "ProgrammingDriver.h"
#include "ProgrammingResults.h"
#include "ReadImage.h"
#include "ReadTexts.h"
#include "SimulationOptions.h"
#include "core/AtomicFile.h"

#include <QFileInfo>

#include <unistd.h>

namespace quellor {
namespace {

constexpr int kReadEmptyChip = 14;

int usage(QTextStream& err, const QString& message) {
  err << message << Qt::endl << QStringLiteral("Справка: quellor-cli read --help") << Qt::endl;
  return 2;
}

QByteArray bytesOf(const std::vector<std::uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

const ModelInfo* modelNamed(const QString& className) {
  for (const ModelInfo& m : modelTable())
    if (className == QLatin1String(m.className)) return &m;
  return nullptr;
}

struct ReadOptions : ChipOptions {
  QString model, output, rawRom, rawEep;
};

// An empty text when the options are sound, else what is wrong.
QString parse(const QStringList& args, ReadOptions& o) {
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    const bool hasValue = i + 1 < args.size();
    QString wrong;
    if (a == QLatin1String("-o") && hasValue) {
      o.output = args[++i];
    } else if (a == QLatin1String("--raw") && hasValue) {
      o.rawRom = args[++i];
    } else if (a == QLatin1String("--eep") && hasValue) {
      o.rawEep = args[++i];
    } else if (const ChipOptionUse use = takeChipOption(args, i, o, true, wrong); use != ChipOptionUse::NotMine) {
      if (use == ChipOptionUse::BadValue) return wrong;
    } else if (o.model.isEmpty() && !a.startsWith(u'-')) {
      o.model = a;
    } else {
      return QStringLiteral("Лишний параметр: %1").arg(a);
    }
  }
  if (o.model.isEmpty() || o.output.isEmpty()) return QStringLiteral("Нужны модель и -o ФАЙЛ.tlc.");
  if (!o.rawEep.isEmpty() && o.rawRom.isEmpty()) return QStringLiteral("--eep работает только вместе с --raw.");
  // The simulated chip's contents are inputs: nothing read is saved over them.
  std::vector<CommandFile> inputs;
  for (qsizetype i = 1; i < o.simulation.size(); ++i)
    for (const QLatin1String name : {QLatin1String("--chip-image"), QLatin1String("--chip-eep")}) {
      const QString& a = o.simulation[i];
      if (a == name && i + 1 < o.simulation.size()) inputs.push_back({name, o.simulation[i + 1]});
      if (a.startsWith(name + u'=')) inputs.push_back({name, a.mid(name.size() + 1)});
    }
  return sharedFileMessage(inputs, {{QStringLiteral("-o"), o.output},
                                    {QStringLiteral("--raw"), o.rawRom},
                                    {QStringLiteral("--eep"), o.rawEep}});
}

}  // namespace

int runReadCommand(const QStringList& args, const FactoryImageStore& images, QTextStream& out, QTextStream& err) {
  ReadOptions o;
  if (const QString wrong = parse(args, o); !wrong.isEmpty()) return usage(err, wrong);
  const ModelInfo* model = modelNamed(o.model);
  if (!model) {
    err << QStringLiteral("Неизвестная модель: %1 (список: quellor-cli models)").arg(o.model) << Qt::endl;
    return 1;
  }
  if (nameTaken(o.output)) {
    err << QStringLiteral("Файл %1 уже существует.").arg(o.output) << Qt::endl;
    return 1;
  }
  const FamilyInfo& family = familyInfo(model->family);
  if (!o.rawEep.isEmpty() && family.eepSize == 0) {
    err << QStringLiteral("У модели \"%1\" нет памяти EEPROM.").arg(QString::fromUtf8(model->caption)) << Qt::endl;
    return 1;
  }
  const isp::SimulationOptions sim = isp::parseSimulationOptions(o.simulation);
  if (!sim.error.isEmpty()) return usage(err, sim.error);

  // The cable chosen in the window unless another is given, as for programming.
  takeCableSetting(o.cable, o.pins, o.port);

  StreamPrompt prompt(err, false);
  const std::unique_ptr<ChipRoute> link =
      openChipLink(sim, *o.cable, *o.pins, prompt,
                   QStringLiteral("Чтение невозможно: нет доступного параллельного порта."), o.port, err);
  if (!link) return 1;
  isp::PortKit& kit = link->kit();

  TerminalView view(err, kit.GetLPTNumPorts());
  isp::ProgrammingDriver driver(kit, link->clock(), prompt, view);
  driver.setCable(link->usbCable());
  isp::DeviceReader reader(driver, kit, link->clock(), prompt, view);
  std::optional<isp::DeviceRead> read;
  {
    TerminalProgress progress(out, out.string() == nullptr && isatty(STDOUT_FILENO) != 0);
    read = reader.devReading(model->family, o.port, view, progress);
  }
  isp::stopPortKit(kit);
  if (!read) {
    const std::int32_t code = reader.lastReadResult();
    return code == isp::kWrongChip || code == isp::kNoProgrammingMode ? 10 - code : 1;
  }
  if (!read->chipIdentified) err << QStringLiteral("Внимание: ") << isp::text::kChipNotIdentified << Qt::endl;

  // The memory as read, whatever it holds: both files or neither.
  if (!o.rawRom.isEmpty()) {
    std::vector<suite::FileContent> files{{o.rawRom, bytesOf(read->image.rom)}};
    if (!o.rawEep.isEmpty()) files.push_back({o.rawEep, bytesOf(read->image.eep)});
    if (const suite::WriteResult written = suite::writeFilesAtomically(files); !written.ok()) {
      err << QStringLiteral("Не могу записать в %1: %2").arg(written.failedPath, written.reason) << Qt::endl;
      return 1;
    }
  }

  switch (judgeReadImage(model->id, read->image, images)) {
    case ReadVerdict::Empty:
      err << suite::withLineBreaks(kChipEmpty) << Qt::endl;
      return kReadEmptyChip;
    case ReadVerdict::OtherFirmware: {
      err << suite::withLineBreaks(kOtherFirmware) << Qt::endl;
      QStringList matching;
      for (const ModelId id : matchingModels(family.chip, read->image, images))
        matching << QString::fromLatin1(modelInfo(id).className);
      if (!matching.isEmpty())
        err << QStringLiteral("Прошивка в приборе совпадает с заводской прошивкой: %1").arg(matching.join(u' '))
            << Qt::endl;
      break;
    }
    case ReadVerdict::NoFactoryImage:
      err << QStringLiteral("Внимание: заводская прошивка модели не найдена, прошивка в приборе не проверена.")
          << Qt::endl;
      break;
    case ReadVerdict::FactoryFirmware: break;
  }

  // The configuration file holds the model's keys of the image read.
  const std::unique_ptr<TDevices> device = createDevice(model->id, DeviceContext{&prompt, &images, nullptr});
  if (device->LoadFactoryImage() < 0) return 1;
  adoptReadImage(*device, read->image, images);
  device->FileName = QFileInfo(o.output).absoluteFilePath();
  if (saveNewConfiguration(*device, o.output, err) != 0) return 1;
  out << isp::text::kReadSuccess << Qt::endl << QStringLiteral("Время чтения: %1").arg(view.elapsed()) << Qt::endl;
  return 0;
}

}  // namespace quellor
