/*
 * Tests the template files of the transmitter programs. Each table entry must have a built-in
 * placeholder of its own size and version, with its parameter offset where its block begins.
 * Reading a file must refuse a wrong length or version, a missing file, a folder and a FIFO. The
 * path picked for a template must follow the program's place, falling back to the templates
 * installed next to the program. Tests that touch the disk work only inside their own temporary
 * folder.
 */
#include "TemplateFile.h"
#include "TemplateSource.h"
#include "ZoneFormProfile.h"
#include "ZoneVariants.h"
#include "TxProgramTable.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <map>

namespace {

// P of the programs whose block this core does not build yet: S minus the
// block length of their layout.
const std::map<QString, int> kOtherOffsets = {{"txrsk", 1790}, {"txrnk", 1382}, {"txdig", 1357},
                                              {"txspec", 1357}, {"txrk", 1320},  {"txfm", 1292},
                                              {"txorv", 1765}};

// The placeholder must pass checkTemplate with the table's own size and version, which is also how
// real template files are checked.
TEST(Templates, EveryProgramHasAPlaceholderWithItsSizeVersionAndOffset) {
  for (const tx::TxProgramInfo& p : tx::txPrograms()) {
    const QByteArray bytes = tx::placeholderTemplate(QLatin1String(p.templateFile));
    ASSERT_EQ(bytes.size(), p.templateSize) << p.id;
    const auto tpl = tx::checkTemplate(bytes, p.templateSize, p.version);
    ASSERT_TRUE(tpl) << p.id;
    EXPECT_TRUE(tpl->placeholder);
    const tx::ZoneVariant* zone = tx::findZoneVariant(p.id);
    // With a zone variant the offset is the template size minus the variant's block length, so the
    // block ends at the file's end; for example a 398-byte block in a template of size N starts at
    // N - 398. Any other program must be listed in kOtherOffsets, since at() throws for an id in
    // neither.
    const int expected = zone ? p.templateSize - zone->blockLength() : kOtherOffsets.at(QLatin1String(p.id));
    EXPECT_EQ(tpl->parameterOffset, expected) << p.id;
  }
  // The two block lengths are fixed here so that a layout change shows up directly, not only as a
  // shifted offset above.
  EXPECT_EQ(tx::findZoneVariant("txrvkex")->blockLength(), 398);
  EXPECT_EQ(tx::findZoneVariant("txrlk")->blockLength(), 299);
  // A file name no program uses gives an empty array, not some other program's placeholder.
  EXPECT_TRUE(tx::placeholderTemplate(QStringLiteral("none.tsk")).isEmpty());
}

TEST(Templates, ReadingChecksLengthAndVersion) {
  QTemporaryDir dir;
  const tx::TxProgramInfo& p = *tx::findTxProgram(u"txrvkex");
  const QByteArray good = tx::placeholderTemplate(QStringLiteral("RVK_Ex.tsk"));
  QByteArray otherVersion = good;
  // Bytes 8 and 9 are overwritten with a version value that checkTemplate must reject for this
  // program.
  otherVersion[8] = 1;
  otherVersion[9] = 3;
  QByteArray notPlaceholder = good;
  // Changing byte 10 keeps length and version, so the file still reads but must no longer count as
  // the placeholder.
  notPlaceholder[10] = 'X';
  struct Case {
    const char* name;
    QByteArray bytes;
    bool ok;
  };
  const Case cases[] = {{"good", good, true},
                        {"one byte longer", good + QByteArray(1, '\0'), false},
                        {"far longer", good + QByteArray(100000, 'x'), false},
                        {"one byte shorter", good.left(good.size() - 1), false},
                        {"empty", QByteArray(), false},
                        {"version of another program", otherVersion, false},
                        {"not a placeholder", notPlaceholder, true}};
  const QString path = dir.filePath(QStringLiteral("RVK_Ex.tsk"));
  // Every case rewrites the same path with Truncate, so a shorter case keeps no bytes of the
  // longer case before it.
  for (const Case& c : cases) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.bytes);
    f.close();
    const auto tpl = tx::readTemplate(path, p.templateSize, p.version);
    EXPECT_EQ(tpl.has_value(), c.ok) << c.name;
    if (tpl) {
      // A template is flagged as placeholder only when its bytes equal the built-in placeholder
      // exactly.
      EXPECT_EQ(tpl->placeholder, c.bytes == good) << c.name;
    }
  }
  EXPECT_FALSE(tx::readTemplate(dir.filePath(QStringLiteral("missing.tsk")), p.templateSize, p.version));
  EXPECT_FALSE(tx::readTemplate(dir.path(), p.templateSize, p.version));  // a folder
  // A FIFO is refused at once: opening it would wait for a writer forever.
  const QString fifo = dir.filePath(QStringLiteral("fifo.tsk"));
  // The FIFO must really exist, or the refusal below would only repeat the missing-file case.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_FALSE(tx::readTemplate(fifo, p.templateSize, p.version));
}

// Programs placed in the working folder resolve against the second argument and program-folder
// ones against the third, with the table's file name appended; none of these files exist.
TEST(Templates, PathFollowsTheProgramsPlace) {
  EXPECT_EQ(tx::templatePath(*tx::findTxProgram(u"txrvkex"), QStringLiteral("/work"), QStringLiteral("/opt/q")),
            QStringLiteral("/work/RVK_Ex.tsk"));
  EXPECT_EQ(tx::templatePath(*tx::findTxProgram(u"txrsk"), QStringLiteral("/work"), QStringLiteral("/opt/q")),
            QStringLiteral("/opt/q/txrsk.tsk"));
  EXPECT_EQ(tx::templatePath(*tx::findTxProgram(u"txrk"), QStringLiteral("/work"), QStringLiteral("/opt/q")),
            QStringLiteral("/work/MonoPl_M.tsk"));
}

// A program installed in <prefix>/bin takes a template missing from its
// table's place from <prefix>/share/quellor/templates; a file in the table's
// place still comes first, and with neither the table's place is named.
TEST(Templates, AnInstalledProgramFallsBackToTheTemplatesInstalledWithIt) {
  QTemporaryDir root;
  const QDir dir(root.path());
  const QString bin = dir.filePath(QStringLiteral("bin")), work = dir.filePath(QStringLiteral("work"));
  const QString installed = dir.filePath(QStringLiteral("share/quellor/templates"));
  ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(work) && QDir().mkpath(installed));
  // The file holds a single byte, because only the file's existence matters to templatePath.
  const auto put = [](const QString& folder, const char* name) {
    QFile file(QDir(folder).filePath(QLatin1String(name)));
    return file.open(QIODevice::WriteOnly) && file.write("t", 1) == 1;
  };
  for (const char* id : {"txrvkex", "txrsk"}) {  // working folder, program folder
    SCOPED_TRACE(id);
    const tx::TxProgramInfo& p = *tx::findTxProgram(id);
    // A program-folder template lives beside the program in bin; any other place means the working
    // folder.
    const QString placeDir = p.templatePlace == tx::TemplatePlace::ProgramFolder ? bin : work;
    const QString placed = QDir(placeDir).filePath(QLatin1String(p.templateFile));
    const QString shipped = QDir(installed).filePath(QLatin1String(p.templateFile));
    EXPECT_EQ(tx::templatePath(p, work, bin), placed);
    ASSERT_TRUE(put(installed, p.templateFile));
    // Compared as absolute paths, so two spellings of a route to the same shipped file still
    // match.
    EXPECT_EQ(QFileInfo(tx::templatePath(p, work, bin)).absoluteFilePath(), QFileInfo(shipped).absoluteFilePath());
    // Once the file also exists in the table's place, that copy wins over the shipped one again.
    ASSERT_TRUE(put(placeDir, p.templateFile));
    EXPECT_EQ(tx::templatePath(p, work, bin), placed);
  }
}

}  // namespace
