#include "QuellorCli.h"

#include "CheckCommand.h"
#include "CommandFiles.h"
#include "DiffCommand.h"
#include "IntelHex.h"
#include "ModelCatalogue.h"
#include "OpenedConfiguration.h"
#include "ParameterEdits.h"
#include "ProgramCommand.h"
#include "ReadCommand.h"
#include "ReportCommand.h"
#include "SeriesCommand.h"
#include "StreamPrompt.h"

#include "ParameterTree.h"
#include "PlaceholderNotice.h"
#include "core/AtomicFile.h"
#include "core/EditorLock.h"
#include "core/FileStamp.h"
#include "core/ReportTable.h"
#include "widgets/ProductInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quellor {

namespace {

const char* const kMainHelp =
    "Использование: quellor-cli КОМАНДА [ПАРАМЕТРЫ]\n"
    "\n"
    "Команды:\n"
    "  models                          список моделей устройств\n"
    "  new КЛАСС -o ФАЙЛ.tlc           новая конфигурация из заводской прошивки\n"
    "  show ФАЙЛ.tlc [--names] [--json] параметры конфигурации\n"
    "  set ФАЙЛ.tlc ИМЯ=ЗНАЧЕНИЕ ...    изменить параметры и сохранить файл\n"
    "  export ФАЙЛ.tlc --rom ФАЙЛ [--eep ФАЙЛ] [--format ihex|bin]\n"
    "                                  образ памяти для программатора\n"
    "  program ФАЙЛ.tlc [--port N] [--simulate[=МИКРОСХЕМА]] [--yes] [--set ИМЯ=ЗНАЧЕНИЕ ...]\n"
    "                                  запрограммировать устройство\n"
    "  series ФАЙЛ.tlc --vary ИМЯ=ПЕРВОЕ[:ШАГ] [--count N] --log ЖУРНАЛ.csv\n"
    "                                  запрограммировать серию приборов\n"
    "  read МОДЕЛЬ -o ФАЙЛ.tlc [--port N] [--simulate] [--raw ROM.bin [--eep EEP.bin]]\n"
    "                                  считать прибор в новую конфигурацию\n"
    "  report ФАЙЛ.tlc -o ОТЧЕТ.pdf|.txt|.rtf\n"
    "                                  отчет о параметрах в файл\n"
    "  diff А.tlc Б.tlc | А.tlc --factory [--json]\n"
    "                                  различия в параметрах двух конфигураций\n"
    "  check [--json]                  какие способы подключения к прибору работают\n"
    "\n"
    "Кабель программирования (program, series, read):\n"
    "  --cable КАБЕЛЬ                  lpt:N, ftdi[:СЕРИЙНЫЙ_НОМЕР] или usbasp;\n"
    "                                  по умолчанию выбранный в программе\n"
    "\n"
    "  --help                          эта справка\n"
    "  --version                       версия программы\n"
    "\n"
    "quellor-cli КОМАНДА --help выводит справку по команде.\n";

struct CommandHelp {
  const char* command;
  const char* text;
};

const CommandHelp kCommandHelp[] = {
    {"models", "Использование: quellor-cli models\n"
               "Выводит модели устройств: номер в каталоге, класс, ключ и название.\n"},
    {"new", "Использование: quellor-cli new КЛАСС -o ФАЙЛ.tlc\n"
            "Создает конфигурацию модели КЛАСС (например, TTarsel) из заводской прошивки\n"
            "и сохраняет ее в ФАЙЛ. Существующий файл не перезаписывается.\n"},
    {"show", "Использование: quellor-cli show ФАЙЛ.tlc [--names] [--json]\n"
             "Выводит параметры в порядке инспектора, как в отчете о параметрах.\n"
             "  --names  добавить имена параметров (для команды set)\n"
             "  --json   дерево параметров в формате JSON\n"},
    {"set", "Использование: quellor-cli set ФАЙЛ.tlc ИМЯ=ЗНАЧЕНИЕ ...\n"
            "Изменяет параметры так же, как правка в инспекторе, и сохраняет файл.\n"
            "Если хотя бы одно значение отклонено, файл не изменяется.\n"
            "О параметрах, значения которых файл не хранит, выводится предупреждение и команда\n"
            "quellor-cli program ФАЙЛ.tlc --set ИМЯ=ЗНАЧЕНИЕ ..., которая программирует прибор с ними.\n"},
    {"export", "Использование: quellor-cli export ФАЙЛ.tlc --rom ФАЙЛ [--eep ФАЙЛ] [--format ihex|bin]\n"
               "Записывает образ памяти программ (ROM) и, если он есть у модели, образ EEPROM\n"
               "в том виде, в каком они программируются в устройство. Формат по умолчанию: ihex.\n"},
    {"program", "Использование: quellor-cli program ФАЙЛ.tlc [--cable КАБЕЛЬ] [--port N] [--simulate[=МИКРОСХЕМА]] [--yes]\n"
                "                           [--set ИМЯ=ЗНАЧЕНИЕ ...]\n"
                "Программирует устройство через кабель программирования и проверяет запись.\n"
                "  --set ИМЯ=ЗНАЧЕНИЕ ... перед программированием изменить параметры, как команда set,\n"
                "                         не изменяя файл; так в прибор попадают и значения, которые\n"
                "                         файл конфигурации не хранит\n"
                "  --cable КАБЕЛЬ         lpt:N (кабель на параллельном порту N), ftdi[:СЕРИЙНЫЙ_НОМЕР]\n"
                "                         (FT232R/FT232H) или usbasp; по умолчанию выбранный в программе\n"
                "  --ftdi-pins РАСКЛАДКА  выводы FTDI, по умолчанию sck=0,mosi=1,miso=2,reset=3\n"
                "  --port N               номер порта LPT (по умолчанию выбранный в программе)\n"
                "  --simulate[=МИКРОСХЕМА] имитация порта и микросхемы\n"
                "  --chip-dump ПАПКА      (с --simulate) сохранить память имитируемой микросхемы\n"
                "  --trace ФАЙЛ           (с --simulate) записать все инструкции SPI\n"
                "                         (в канал FIFO по ходу работы, когда канал откроют для чтения)\n"
                "  --yes                  отвечать \"да\" на вопросы (заводская прошивка-заглушка)\n"
                "Код завершения: 0 запрограммировано и проверено; 1 программирование не выполнено;\n"
                "11 не тот тип микросхемы; 12 ошибка при проверке записи; 13 микросхема не входит\n"
                "в режим программирования; 2 неверные параметры.\n"},
    {"series", "Использование: quellor-cli series ФАЙЛ.tlc --vary ИМЯ=ПЕРВОЕ[:ШАГ] [--count N] --log ЖУРНАЛ.csv\n"
               "                          [--cable КАБЕЛЬ] [--port N] [--simulate[=МИКРОСХЕМА]] [--yes]\n"
               "Программирует серию приборов одной конфигурацией; числовой параметр ИМЯ у каждого\n"
               "прибора свой: ПЕРВОЕ у первого, затем с шагом ШАГ (по умолчанию 1). Файл не изменяется.\n"
               "Перед каждым прибором спрашивает: Enter — программировать, q — остановить. Если прибор\n"
               "не записан: Enter — повторить, s — пропустить (значение переходит к следующему), q —\n"
               "остановить. Каждый прибор записывается в журнал сразу: CSV (UTF-8, разделитель \";\"),\n"
               "существующий журнал дополняется.\n"
               "  --vary ИМЯ=ПЕРВОЕ[:ШАГ] параметр, который меняется (имена: quellor-cli show --names)\n"
               "  --count N              сколько приборов (без него — пока не остановите)\n"
               "  --log ЖУРНАЛ.csv       журнал серии\n"
               "  --cable, --ftdi-pins, --port, --yes  как у program\n"
               "  --simulate[=МИКРОСХЕМА] имитация: каждый прибор — новая имитируемая микросхема\n"
               "  --simulate-missing=N[,N...] (с --simulate) приборы с этими номерами не подключены\n"
               "Код завершения: 0 записаны все приборы серии; 1 прибор не записан или пропущен,\n"
               "серия остановлена из-за ошибки или не начата; 2 неверные параметры.\n"},
    {"read", "Использование: quellor-cli read МОДЕЛЬ -o ФАЙЛ.tlc [--cable КАБЕЛЬ] [--port N] [--simulate[=МИКРОСХЕМА]]\n"
             "                         [--raw ROM.bin [--eep EEP.bin]]\n"
             "Считывает память программ и EEPROM прибора модели МОДЕЛЬ (класс, например TOrvino)\n"
             "и сохраняет ее параметры в новый ФАЙЛ. Существующий файл не перезаписывается.\n"
             "Пустая микросхема дает сообщение и не дает конфигурации; другая прошивка в приборе\n"
             "дает предупреждение и, если она известна, имена моделей с этой прошивкой.\n"
             "  --cable КАБЕЛЬ         lpt:N, ftdi[:СЕРИЙНЫЙ_НОМЕР] или usbasp; по умолчанию выбранный в программе\n"
             "  --ftdi-pins РАСКЛАДКА  выводы FTDI, по умолчанию sck=0,mosi=1,miso=2,reset=3\n"
             "  --port N               номер порта LPT (по умолчанию выбранный в программе)\n"
             "  --raw ROM.bin          сохранить и память программ в том виде, как она считана\n"
             "  --eep EEP.bin          (с --raw) и память EEPROM\n"
             "  --simulate[=МИКРОСХЕМА] имитация порта и микросхемы\n"
             "  --chip-image ROM.bin   (с --simulate) содержимое памяти программ имитируемой микросхемы\n"
             "  --chip-eep EEP.bin     (с --simulate) содержимое ее EEPROM (без них микросхема стерта)\n"
             "Код завершения: 0 считано и сохранено; 1 чтение не выполнено; 11 не тот тип\n"
             "микросхемы; 13 микросхема не входит в режим программирования; 14 микросхема пуста\n"
             "или защищена от чтения; 2 неверные параметры.\n"},
    {"report", "Использование: quellor-cli report ФАЙЛ.tlc -o ОТЧЕТ\n"
               "Записывает отчет о параметрах, как при печати из программы, в файл PDF, в текстовый\n"
               "файл (Windows-1251) или в документ RTF; формат задается расширением ОТЧЕТ:\n"
               ".pdf, .txt или .rtf. Существующий файл заменяется целиком или остается как был.\n"},
    {"diff", "Использование: quellor-cli diff А.tlc Б.tlc [--json]\n"
             "               quellor-cli diff А.tlc --factory [--json]\n"
             "Выводит параметры, значения которых различаются, в порядке инспектора:\n"
             "  раздел / … / параметр: значение в А → значение в Б\n"
             "и затем байты, которые программируются по-разному, хотя параметры выглядят одинаково:\n"
             "  байт 0x2F27: 07 → FF         (память программ; байт EEPROM 0x0010: … для EEPROM)\n"
             "  --factory  сравнить с заводскими значениями модели\n"
             "  --json     различия в формате JSON\n"
             "Код завершения: 0 различий нет; 1 есть различия; 2 ошибка (разные модели,\n"
             "файл не читается, неверные параметры).\n"},
    {"check", "Использование: quellor-cli check [--json]\n"
              "Проверяет, какими способами можно подключиться к прибору на этом компьютере:\n"
              "параллельные порты, USB-кабели FT232R/FT232H и USBasp, последовательные порты,\n"
              "имитация. Для каждого неработающего способа выводит причину и что сделать.\n"
              "Ничего не изменяет в системе.\n"
              "  --json   результат в формате JSON\n"
              "Код завершения: 0 работает хотя бы один способ подключения к прибору; 1 ни один\n"
              "не работает; 2 проверка не выполнена.\n"},
};

QJsonObject rowJson(const ParameterRow& row) {
  QJsonObject o;
  o[QStringLiteral("name")] = row.name();
  o[QStringLiteral("caption")] = row.caption();
  o[QStringLiteral("kind")] = rowKindName(row.kind());
  if (!row.isCategory()) o[QStringLiteral("value")] = row.text();
  if (row.kind() == RowKind::Pick) o[QStringLiteral("items")] = QJsonArray::fromStringList(row.items());
  o[QStringLiteral("readOnly")] = row.readOnly();
  o[QStringLiteral("disabled")] = row.disabledLook();
  o[QStringLiteral("hidden")] = !row.visible();
  if (!row.children().empty()) {
    QJsonArray children;
    for (const ParameterRow* child : row.children()) children.append(rowJson(*child));
    o[QStringLiteral("children")] = children;
  }
  return o;
}

QByteArray imageBytes(const std::vector<std::uint8_t>& image, bool hex) {
  if (hex) return toIntelHex(image);
  return QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()));
}

}  // namespace

QuellorCli::QuellorCli(QTextStream& out, QTextStream& err, const FactoryImageStore& images)
    : out_(out), err_(err), images_(images) {}

int QuellorCli::usage(const QString& message) {
  err_ << message << Qt::endl << QStringLiteral("Справка: quellor-cli --help") << Qt::endl;
  return kCliUsage;
}

bool QuellorCli::wantsHelp(const QStringList& args, const char* command) {
  if (!args.contains(QStringLiteral("--help")) && !args.contains(QStringLiteral("-h"))) return false;
  for (const CommandHelp& h : kCommandHelp)
    if (qstrcmp(h.command, command) == 0) out_ << QString::fromUtf8(h.text);
  return true;
}

int QuellorCli::run(const QStringList& args) {
  if (args.isEmpty()) return usage(QStringLiteral("Не указана команда."));
  const QString command = args.first();
  const QStringList rest = args.mid(1);
  if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
    out_ << QString::fromUtf8(kMainHelp);
    return kCliOk;
  }
  if (command == QLatin1String("--version")) {
    out_ << QStringLiteral("quellor-cli %1 — конфигуратор приборов из командной строки").arg(kProductVersion) << Qt::endl;
    return kCliOk;
  }
  if (command == QLatin1String("models")) return wantsHelp(rest, "models") ? kCliOk : models();
  if (command == QLatin1String("new")) return wantsHelp(rest, "new") ? kCliOk : create(rest);
  if (command == QLatin1String("show")) return wantsHelp(rest, "show") ? kCliOk : show(rest);
  if (command == QLatin1String("set")) return wantsHelp(rest, "set") ? kCliOk : set(rest);
  if (command == QLatin1String("export")) return wantsHelp(rest, "export") ? kCliOk : exportImage(rest);
  if (command == QLatin1String("program")) return wantsHelp(rest, "program") ? kCliOk : program(rest);
  if (command == QLatin1String("series")) return wantsHelp(rest, "series") ? kCliOk : series(rest);
  if (command == QLatin1String("read")) return wantsHelp(rest, "read") ? kCliOk : runReadCommand(rest, images_, out_, err_);
  if (command == QLatin1String("report")) return wantsHelp(rest, "report") ? kCliOk : runReportCommand(rest, images_, err_);
  if (command == QLatin1String("diff")) return wantsHelp(rest, "diff") ? kCliOk : runDiffCommand(rest, images_, out_, err_);
  if (command == QLatin1String("check")) return wantsHelp(rest, "check") ? kCliOk : runCheckCommand(rest, out_, err_);
  return usage(QStringLiteral("Неизвестная команда: %1").arg(command));
}

std::unique_ptr<OpenedConfiguration> QuellorCli::open(const QString& fileName, StreamPrompt& prompt) {
  auto config = std::make_unique<OpenedConfiguration>(DeviceContext{&prompt, &images_, nullptr});
  if (config->open(fileName)) return config;
  err_ << config->error() << Qt::endl;
  return nullptr;
}

int QuellorCli::save(TDevices& device) {
  if (const suite::Result<void> saved = device.saveConfigurationFile(); !saved) {
    err_ << suite::withLineBreaks(saved.message()) << Qt::endl;
    return kCliFailed;
  }
  return kCliOk;
}

int QuellorCli::models() {
  // The header says which column "new" takes; the lines stay tab-separated
  // for scripts.
  out_ << QStringLiteral("#\tКЛАСС (для new)\tКлюч\tНазвание") << '\n';
  for (const ModelInfo& m : modelTable())
    out_ << static_cast<int>(m.id) << '\t' << QString::fromLatin1(m.className) << '\t' << QString::fromUtf8(m.key)
         << '\t' << QString::fromUtf8(m.caption) << '\n';
  out_.flush();
  return kCliOk;
}

int QuellorCli::create(const QStringList& args) {
  QString className, output;
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("-o") && i + 1 < args.size())
      output = args[++i];
    else if (className.isEmpty() && !args[i].startsWith(u'-'))
      className = args[i];
    else
      return usage(QStringLiteral("Лишний параметр: %1").arg(args[i]));
  }
  if (className.isEmpty() || output.isEmpty()) return usage(QStringLiteral("Нужны модель и -o ФАЙЛ.tlc."));
  int index = -1;
  for (const ModelInfo& m : modelTable())
    if (className == QLatin1String(m.className)) index = static_cast<int>(m.id);
  if (index < 0) {
    // A model's key or caption instead of its class name: say which to type.
    QString meant;
    for (const ModelInfo& m : modelTable()) {
      const QString candidates[] = {QString::fromLatin1(m.className), QString::fromUtf8(m.key),
                                    QString::fromUtf8(m.caption)};
      for (const QString& c : candidates)
        if (meant.isEmpty() && c.compare(className, Qt::CaseInsensitive) == 0) meant = QString::fromLatin1(m.className);
    }
    err_ << QStringLiteral("Неизвестная модель: %1").arg(className);
    if (!meant.isEmpty()) err_ << QStringLiteral(". Укажите имя класса: %1").arg(meant);
    err_ << QStringLiteral(" (список: quellor-cli models)") << Qt::endl;
    return kCliFailed;
  }
  if (nameTaken(output)) {
    err_ << QStringLiteral("Файл %1 уже существует.").arg(output) << Qt::endl;
    return kCliFailed;
  }
  StreamPrompt prompt(err_, false);
  const auto config = std::make_unique<OpenedConfiguration>(DeviceContext{&prompt, &images_, nullptr});
  if (!config->create(index)) {
    err_ << config->error() << Qt::endl;
    return kCliFailed;
  }
  config->device().FileName = QFileInfo(output).absoluteFilePath();
  const int status = saveNewConfiguration(config->device(), output, err_);
  if (status != kCliOk) return status;
  out_ << QStringLiteral("Создана конфигурация \"%1\": %2").arg(config->device().Caption, config->device().FileName)
       << Qt::endl;
  if (const QString notice = placeholderNotice(config->device()); !notice.isEmpty())
    err_ << QStringLiteral("Внимание: ") << notice << Qt::endl;
  return status;
}

int QuellorCli::show(const QStringList& args) {
  QString file;
  bool names = false, json = false;
  for (const QString& a : args) {
    if (a == QLatin1String("--names"))
      names = true;
    else if (a == QLatin1String("--json"))
      json = true;
    else if (file.isEmpty() && !a.startsWith(u'-'))
      file = a;
    else
      return usage(QStringLiteral("Лишний параметр: %1").arg(a));
  }
  if (file.isEmpty()) return usage(QStringLiteral("Не указан файл конфигурации."));
  StreamPrompt prompt(err_, false);
  const std::unique_ptr<OpenedConfiguration> config = open(file, prompt);
  if (!config) return kCliFailed;
  if (json) {
    QJsonArray top;
    for (const ParameterRow* row : config->tree().topLevel()) top.append(rowJson(*row));
    QJsonObject doc;
    doc[QStringLiteral("model")] = config->device().ClassName();
    doc[QStringLiteral("caption")] = config->device().Caption;
    doc[QStringLiteral("rows")] = top;
    out_ << QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Indented));
    out_.flush();
    return kCliOk;
  }
  const std::vector<ReportLine> lines = fillReportTable(config->tree());
  qsizetype captionWidth = 0, nameWidth = 0;
  for (const ReportLine& l : lines) {
    captionWidth = std::max(captionWidth, std::min<qsizetype>(l.caption.size(), 70));
    nameWidth = std::max(nameWidth, l.row->name().size());
  }
  out_ << QStringLiteral("Конфигуратор. ") << config->device().Caption << '\n';
  for (const ReportLine& l : lines) {
    if (names) out_ << l.row->name().leftJustified(nameWidth) << "  ";
    // A value row in its disabled look keeps its value, marked as unused;
    // the report prints it as a header.
    QString caption = l.caption, value = l.result;
    if (l.category && !l.row->isCategory()) {
      caption.remove(caption.indexOf(u'-'), 1);
      const QString shown = !l.row->isCheck() ? l.row->text()
                            : l.row->text().toInt() != 0 ? QStringLiteral("[X]")
                                                         : QStringLiteral("[  ]");
      value = shown + QStringLiteral("  (не используется)");
    }
    if (value.isEmpty())
      out_ << caption;
    else
      out_ << caption.leftJustified(captionWidth) << "  " << value;
    out_ << '\n';
  }
  out_.flush();
  return kCliOk;
}

int QuellorCli::set(const QStringList& args) {
  if (args.size() < 2) return usage(QStringLiteral("Нужны файл конфигурации и хотя бы одно ИМЯ=ЗНАЧЕНИЕ."));
  std::vector<Assignment> assignments;
  for (const QString& a : args.mid(1)) {
    std::optional<Assignment> assignment = parseAssignment(a);
    if (!assignment) return usage(QStringLiteral("Ожидается ИМЯ=ЗНАЧЕНИЕ: %1").arg(a));
    assignments.push_back(std::move(*assignment));
  }
  StreamPrompt prompt(err_, false);
  // Other set runs and the window's saves wait while this one reads, edits
  // and writes; a program that does not wait (an editor) and changed the
  // file meanwhile is found by its contents, and nothing is written over it.
  const suite::FileWriteGuard guard(args.first());
  const suite::FileStamp read = suite::FileStamp::of(args.first());
  const std::unique_ptr<OpenedConfiguration> config = open(args.first(), prompt);
  if (!config) return kCliFailed;
  if (!applyAssignments(*config, assignments, err_)) return kCliFailed;
  if (read.changedOnDisk(args.first())) {
    err_ << QStringLiteral("Файл %1 изменён другой программой во время команды; изменения не записаны.")
                .arg(args.first())
         << Qt::endl;
    return kCliFailed;
  }
  const int status = save(config->device());
  if (status != kCliOk) return status;
  // A value that the file does not keep is lost on the next open; say so
  // for each, and how to program a device with it.
  const QStringList notKept = notKeptByFile(*config, assignments);
  if (notKept.isEmpty()) {
    out_ << QStringLiteral("Изменено параметров: %1, сохранено: %2").arg(assignments.size()).arg(config->device().FileName)
         << Qt::endl;
    return status;
  }
  out_ << QStringLiteral("Изменено параметров: %1, из них хранятся в файле: %2; сохранено: %3")
              .arg(assignments.size())
              .arg(assignments.size() - static_cast<std::size_t>(notKept.size()))
              .arg(config->device().FileName)
       << Qt::endl;
  for (const QString& name : notKept)
    err_ << QStringLiteral("Внимание: значение параметра %1 не хранится в файле конфигурации: в прибор оно "
                           "попадет, только если задать его в том же запуске, что и программирование.")
                .arg(name)
         << Qt::endl;
  err_ << QStringLiteral("Запрограммировать прибор с этими значениями: ")
       << programWithEditsCommand(args.first(), assignments) << Qt::endl;
  return status;
}

int QuellorCli::exportImage(const QStringList& args) {
  QString file, rom, eep, format = QStringLiteral("ihex");
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == QLatin1String("--rom") && hasValue)
      rom = args[++i];
    else if (a == QLatin1String("--eep") && hasValue)
      eep = args[++i];
    else if (a == QLatin1String("--format") && hasValue)
      format = args[++i];
    else if (file.isEmpty() && !a.startsWith(u'-'))
      file = a;
    else
      return usage(QStringLiteral("Лишний параметр: %1").arg(a));
  }
  if (file.isEmpty() || (rom.isEmpty() && eep.isEmpty()))
    return usage(QStringLiteral("Нужны файл конфигурации и --rom и/или --eep."));
  if (const QString shared = sharedFileMessage({{QStringLiteral("ФАЙЛ.tlc"), file}},
                                               {{QStringLiteral("--rom"), rom}, {QStringLiteral("--eep"), eep}});
      !shared.isEmpty())
    return usage(shared);
  if (format != QLatin1String("ihex") && format != QLatin1String("bin"))
    return usage(QStringLiteral("Неизвестный формат: %1 (ihex или bin)").arg(format));
  StreamPrompt prompt(err_, false);
  const std::unique_ptr<OpenedConfiguration> config = open(file, prompt);
  if (!config) return kCliFailed;
  const MemoryImage& image = config->device().Image;
  if (!eep.isEmpty() && image.eep.empty()) {
    err_ << QStringLiteral("У модели \"%1\" нет памяти EEPROM.").arg(config->device().Caption) << Qt::endl;
    return kCliFailed;
  }
  const bool hex = format == QLatin1String("ihex");
  // Both files or neither: a ROM without its EEPROM programs a broken device.
  std::vector<suite::FileContent> files;
  if (!rom.isEmpty()) files.push_back({rom, imageBytes(image.rom, hex)});
  if (!eep.isEmpty()) files.push_back({eep, imageBytes(image.eep, hex)});
  if (const suite::WriteResult written = suite::writeFilesAtomically(files); !written.ok()) {
    err_ << QStringLiteral("Не могу записать в %1: %2").arg(written.failedPath, written.reason) << Qt::endl;
    return kCliFailed;
  }
  if (config->device().UsesPlaceholderImage())
    err_ << QStringLiteral("Внимание: образ построен на заводской прошивке-заглушке, а не на настоящей прошивке.")
         << Qt::endl;
  return kCliOk;
}

int QuellorCli::program(const QStringList& args) {
  if (args.isEmpty() || args.first().startsWith(u'-')) return usage(QStringLiteral("Не указан файл конфигурации."));
  StreamPrompt prompt(err_, args.contains(QStringLiteral("--yes")));
  return runProgramCommand(args.first(), args.mid(1), images_, prompt, out_, err_);
}

int QuellorCli::series(const QStringList& args) {
  if (args.isEmpty() || args.first().startsWith(u'-')) return usage(QStringLiteral("Не указан файл конфигурации."));
  StreamPrompt prompt(err_, args.contains(QStringLiteral("--yes")));
  QTextStream in(stdin);
  return runSeriesCommand(args.first(), args.mid(1), images_, prompt, in, out_, err_);
}

}  // namespace quellor
