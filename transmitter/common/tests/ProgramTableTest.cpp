/*
 * Checks the table of transmitter programs and the texts built from its rows. The first test walks
 * every row against three sets of ids (Page writing, the AT89LP4052 chip, a key list), so a row
 * outside a set must have the opposite value. It also checks that findTxProgram returns that very
 * row. The second test checks the chip, template and ready-caption texts for rows looked up by id.
 */
#include "TxProgramTable.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <variant>

namespace {

TEST(ProgramTable, TwelveProgramsWithTheirWriteModeAndChip) {
  ASSERT_EQ(tx::txPrograms().size(), 12u);
  const std::set<QString> page = {"txrvkex", "txrlkex", "txrsk", "txrnk", "txdig", "txspec"};
  const std::set<QString> lp = {"txrsk", "txrnk", "txdig", "txspec"};
  const std::set<QString> keys = {"txrvkex", "txrlkex", "txrlk", "txrvk", "txzefra"};
  for (const tx::TxProgramInfo& p : tx::txPrograms()) {
    const QString id = QLatin1String(p.id);
    // Each check runs both ways: txrlk is in the key set but not the page set, so it must have a
    // key list and must not write by page.
    EXPECT_EQ(p.writeMode == tx::WriteMode::Page, page.count(id) == 1) << p.id;
    EXPECT_EQ(p.chip == tx::ChipType::AT89LP4052, lp.count(id) == 1) << p.id;
    EXPECT_EQ(p.keyList, keys.count(id) == 1) << p.id;
    // Lookup by id must give the address of the table row itself, so pointer equality holds only
    // for the stored entry.
    EXPECT_EQ(tx::findTxProgram(id), &p);
    // Every row names its form's profile (a variant left unset holds a null one).
    EXPECT_FALSE(std::visit([](const auto* profile) { return profile == nullptr; }, p.form)) << p.id;
  }
  // An id absent from the table yields nullptr rather than some default row.
  EXPECT_EQ(tx::findTxProgram(u"txnone"), nullptr);
}

TEST(ProgramTable, TextsOfMessagesAndCaptions) {
  const tx::TxProgramInfo& rvkex = *tx::findTxProgram(u"txrvkex");
  EXPECT_EQ(tx::chipMissingText(rvkex.chip), QStringLiteral("Микросхема AT89C2051 не обнаружена"));
  EXPECT_EQ(tx::chipMissingText(tx::findTxProgram(u"txdig")->chip), QStringLiteral("Микросхема AT89LP4052 не обнаружена"));
  EXPECT_EQ(tx::templateMismatchText(rvkex), QStringLiteral("Несоответствие версий или не найден файл RVK_Ex.tsk"));
  EXPECT_EQ(tx::templateSizeText(*tx::findTxProgram(u"txrnk")), QStringLiteral("Несоответствие размера файла Dipl_mn.tsk"));
  const std::tuple<const char16_t*, bool, const char16_t*> captions[] = {
      {u"txrvkex", false, u"Зефра РВК с расширителем  V2.0.0"},
      {u"txrvkex", true, u"Зефра РВК с расширителем  Безусловный автотест  V2.0.0"},
      {u"txrlkex", false, u"Зефра РЛК с расширителем  V2.0.1"},
      {u"txrvk", true, u"Зефра - РВК  Безусловный автотест"},
      {u"txrsk", true, u"Зефра РСК  Автотест по всем объектам  V2.2.0"},
      {u"txdig", false, u"Zefra + Digiplex  V1.3.1"},
      {u"txfm", true, u"Zefra + Spectra1738   Автотест по всем объектам"},
      {u"txorv", true, u"Zefra + Orvino"},
  };
  for (auto [id, minVody, caption] : captions)
    EXPECT_EQ(tx::readyCaption(*tx::findTxProgram(id), minVody), QString::fromUtf16(caption));
}

}  // namespace
