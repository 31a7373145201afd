#include "variants/TxProgramTable.h"

#include <array>

namespace tx {
namespace {

constexpr const char16_t* kUnconditional = u"  Безусловный автотест";
constexpr const char16_t* kAllObjects = u"  Автотест по всем объектам";

using WM = WriteMode;
using CT = ChipType;
using TP = TemplatePlace;
using EL = EventListKind;

// clang-format off
constexpr std::array<TxProgramInfo, 12> kPrograms{{
  {"txrvkex", u"Зефра РВК с расширителем", WM::Page, CT::AT89C2051, true, true,
   "RVK_Ex.dat", "RVK_Ex.tsk", 2371, {2, 0}, TP::WorkingFolder, "RVKEx", {2, 0, 0}, true, kUnconditional, EL::Standard},
  {"txrlkex", u"Зефра РЛК с расширителем", WM::Page, CT::AT89C2051, true, true,
   "Mono_Ex.dat", "Mono_Ex.tsk", 2280, {2, 0}, TP::WorkingFolder, "MonoEx", {2, 0, 1}, true, kUnconditional, EL::Rlk},
  {"txrlk", u"Зефра РЛК", WM::Byte, CT::AT89C2051, true, true,
   "MonoBrd.dat", "MonoBrd2.tsk", 2016, {1, 3}, TP::WorkingFolder, "Btn", {1, 3, 0}, true, kUnconditional, EL::Rlk},
  {"txrvk", u"Зефра - РВК", WM::Byte, CT::AT89C2051, true, false,
   "ZefraRVK.dat", "ZefraRVK.tsk", 2125, {1, 2}, TP::WorkingFolder, "RVK", {-1, -1, -1}, true, kUnconditional, EL::Rvk},
  {"txzefra", u"Зефра", WM::Byte, CT::AT89C2051, true, false,
   "NZefraS.dat", "NZefraS.tsk", 1965, {4, 7}, TP::WorkingFolder, "Btn", {-1, -1, -1}, true, kUnconditional, EL::Zefra},
  {"txrsk", u"Зефра РСК", WM::Page, CT::AT89LP4052, false, false,
   "txrsk.dat", "txrsk.tsk", 2195, {2, 2}, TP::ProgramFolder, "txrsk", {2, 2, 0}, true, kAllObjects, EL::PanelRsk},
  {"txrnk", u"Зефра РНК", WM::Page, CT::AT89LP4052, false, false,
   "Mono_Dig.dat", "Dipl_mn.tsk", 1715, {1, 4}, TP::ProgramFolder, "Dig_mn", {1, 4, 0}, true, kAllObjects, EL::Panel},
  {"txrk", u"Зефра РК", WM::Byte, CT::AT89C2051, false, false,
   "MonoPl_M.dat", "MonoPl_M.tsk", 2590, {1, 1}, TP::WorkingFolder, "MPlan", {-1, -1, -1}, true, kAllObjects, EL::PanelTest},
  {"txdig", u"Zefra + Digiplex", WM::Page, CT::AT89LP4052, false, false,
   "Zefra_Dig.dat", "Dipl_lp.tsk", 1690, {1, 3}, TP::ProgramFolder, "Dig", {1, 3, 1}, true, kAllObjects, EL::PanelTest},
  {"txspec", u"Zefra + Spectra 5500", WM::Page, CT::AT89LP4052, false, false,
   "Zefra_Spec.dat", "Dipl_lp.tsk", 1690, {1, 3}, TP::ProgramFolder, "Spec", {-1, -1, -1}, true, kAllObjects, EL::PanelTest},
  {"txfm", u"Zefra + Spectra1738   Автотест по всем объектам", WM::Byte, CT::AT89C2051, false, false,
   "Zefra_FM.dat", "Zefra_FM.tsk", 2562, {1, 0}, TP::WorkingFolder, "Par", {-1, -1, -1}, false, nullptr, EL::PanelTest},
  {"txorv", u"Zefra + Orvino", WM::Byte, CT::AT89C2051, false, false,
   "Orvino1.dat", "Orvino1.tsk", 1833, {1, 1}, TP::WorkingFolder, "Orv", {-1, -1, -1}, false, nullptr, EL::None},
}};
// clang-format on

}  // namespace

std::span<const TxProgramInfo> txPrograms() { return kPrograms; }

const TxProgramInfo* findTxProgram(QStringView id) {
  for (const TxProgramInfo& p : kPrograms)
    if (id == QLatin1String(p.id)) return &p;
  return nullptr;
}

const TxProgramInfo* findTxProgram(const char* id) { return findTxProgram(QString::fromLatin1(id)); }

QString chipName(ChipType chip) {
  return chip == ChipType::AT89LP4052 ? QStringLiteral("AT89LP4052") : QStringLiteral("AT89C2051");
}

QString chipMissingText(ChipType chip) {
  return QStringLiteral("Микросхема %1 не обнаружена").arg(chipName(chip));
}

QString templateMismatchText(const TxProgramInfo& program) {
  return QStringLiteral("Несоответствие версий или не найден файл ") + QLatin1String(program.templateFile);
}

QString templateSizeText(const TxProgramInfo& program) {
  return QStringLiteral("Несоответствие размера файла ") + QLatin1String(program.templateFile);
}

QString readyCaption(const TxProgramInfo& program, bool minVody) {
  QString caption = QString::fromUtf16(program.caption);
  if (minVody && program.readsMinVody && program.minVodySuffix) caption += QString::fromUtf16(program.minVodySuffix);
  if (program.captionVersion[0] >= 0)
    caption += QString::asprintf("  V%d.%d.%d", program.captionVersion[0], program.captionVersion[1],
                                 program.captionVersion[2]);
  return caption;
}

}  // namespace tx
