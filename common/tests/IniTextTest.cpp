// The INI engine's rules, one table per kind of question, each case run with
// the rule set of the file kind it comes from (profile: the configuration
// files; verbatim: the transmitter settings files), or with both where the
// two kinds agree.
#include "core/Cp1251.h"
#include "core/IniText.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

namespace suite {
namespace {

enum class Kind { Profile, Verbatim, Both };

IniRules rulesOf(Kind kind) { return kind == Kind::Verbatim ? IniRules::verbatim() : IniRules::profile(); }

std::vector<Kind> kindsOf(Kind kind) {
  if (kind == Kind::Both) return {Kind::Profile, Kind::Verbatim};
  return {kind};
}

const char* nameOf(Kind kind) { return kind == Kind::Profile ? "profile" : "verbatim"; }

IniText parsed(const QByteArray& bytes, Kind kind) {
  std::optional<IniText> text = IniText::parse(bytes, rulesOf(kind));
  EXPECT_TRUE(text.has_value());
  return text ? *text : IniText(rulesOf(kind));
}

QByteArray cp1251(const char16_t* text) { return encodeCp1251(QString::fromUtf16(text)); }

TEST(IniNumbers, DecimalEverywhereHexOnlyUnderTheProfileRules) {
  constexpr qint32 kMin = std::numeric_limits<qint32>::min();
  const std::optional<qint32> no;
  struct Case {
    const char* text;
    std::optional<qint32> decimalOrHex;
    std::optional<qint32> decimalOnly;
  };
  const Case cases[] = {
      {"0", 0, 0},
      {"255", 255, 255},
      {"-1", -1, -1},
      {"+7", 7, 7},
      {"+5", 5, 5},
      {"007", 7, 7},
      {"$FF", 255, no},
      {"$ff", 255, no},
      {"0x1F", 31, no},
      {"0X1f", 31, no},
      {"0x10", 16, no},
      {"-$10", -16, no},
      {"$FFFFFFFF", -1, no},
      {"2147483647", 2147483647, 2147483647},
      {"-2147483648", kMin, kMin},
      {"2147483648", no, no},
      {"$100000000", no, no},
      {"", no, no},
      {"+", no, no},
      {"$", no, no},
      {"0x", no, no},
      {"12a", no, no},
      {"1 2", no, no},
      {" 2", no, no},
      {"2 ", no, no},
      {"COM2", no, no},
      {"ff", no, no},
      {"--1", no, no},
      {"1.5", no, no},
      {"99999999999", no, no},
      {"99999999999999999999999", no, no},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromLatin1(c.text);
    EXPECT_EQ(parseIniInteger(text, IniNumbers::DecimalOrHex), c.decimalOrHex) << c.text;
    EXPECT_EQ(parseIniInteger(text, IniNumbers::DecimalOnly), c.decimalOnly) << c.text;
  }
  EXPECT_EQ(IniRules::profile().numbers, IniNumbers::DecimalOrHex);
  EXPECT_EQ(IniRules::verbatim().numbers, IniNumbers::DecimalOnly);
}

TEST(IniText, ReadRules) {
  const std::optional<QString> none;
  struct Case {
    const char* name;
    Kind kind;
    QByteArray bytes;
    QString section;
    QString key;
    std::optional<QString> value;
  };
  const QByteArray profileFile =
      "; comment\r\nName=outside\r\n[devices]\r\n  tYpE  =  TTarsel = x  \r\nName=A\r\nname=B\r\n"
      "[MEMORY]\n$2f20=17\r$2F21 = 0x10\r\n[Devices]\r\nName=C\r\n";
  const QByteArray settingsFile = "[S]\r\n;k=1\r\nempty=\r\nb=2\r\nline without key\r\n[T] \r\nt=5\r\n";
  const Case cases[] = {
      {"blanks around names and value go, the text after the first = stays", Kind::Profile, profileFile,
       "DEVICES", "Type", "TTarsel = x"},
      {"first of duplicate keys and sections counts", Kind::Profile, profileFile, "Devices", "NAME", "A"},
      {"lines above the first header belong to no section", Kind::Profile, profileFile, "", "Name", none},
      {"section names without letter case", Kind::Profile, profileFile, "memory", "$2F20", "17"},
      {"a lone CR ends a line", Kind::Profile, profileFile, "MEMORY", "$2F21", "0x10"},
      {"missing key", Kind::Profile, profileFile, "MEMORY", "$2F22", none},
      {"missing section", Kind::Profile, profileFile, "NONE", "Name", none},
      {"a header is any line starting with [", Kind::Profile, "[S] \r\n[T\r\nk=1\r\n", "T", "k", "1"},
      {"a header's name ends at the first ]", Kind::Profile, "[a]b]\r\nk=1\r\n", "a", "k", "1"},
      {"a key with a blank name is no entry", Kind::Profile, "[S]\r\n = 1\r\n", "S", "", none},
      {"a comment's text reads as a key", Kind::Verbatim, settingsFile, "S", ";k", "1"},
      {"empty value", Kind::Verbatim, settingsFile, "S", "empty", ""},
      {"a line without = is no key", Kind::Verbatim, settingsFile, "S", "line without key", none},
      {"missing section", Kind::Verbatim, settingsFile, "Nope", "b", none},
      {"missing key", Kind::Verbatim, settingsFile, "S", "missing", none},
      {"a header with a trailing blank is no header: its keys belong above", Kind::Verbatim, settingsFile, "S",
       "t", "5"},
      {"... and it names no section", Kind::Verbatim, settingsFile, "T", "t", none},
      {"blanks are part of a value", Kind::Verbatim, "[S]\r\nk= 1 \r\n", "S", "k", " 1 "},
      {"blanks are part of a name", Kind::Verbatim, "[S]\r\n k=1\r\n", "S", "k", none},
      {"a header's name runs to the last ]", Kind::Verbatim, "[a]b]\r\nk=1\r\n", "a]b", "k", "1"},
      {"the text after the first =", Kind::Verbatim, "[Tx1001]\r\nBellTime=500\r\nX=a=b", "Tx1001", "X", "a=b"},
      {"Cyrillic names without letter case", Kind::Both, cp1251(u"[common]\r\nМинВоды=1\r\ncomport=3\r\n"),
       "COMMON", QString::fromUtf16(u"мИНвОДЫ"), "1"},
      {"Latin names without letter case", Kind::Both, "[common]\r\ncomport=3\r\n", "Common", "ComPort", "3"},
      {"first of duplicate keys", Kind::Both, "[S]\r\na=1\r\nA=2\r\n", "s", "A", "1"},
      {"first of duplicate sections", Kind::Both, "[S]\r\na=1\r\n[s]\r\na=2\r\nb=3\r\n", "S", "b", none},
      {"Windows-1251 values", Kind::Both, "[S]\r\n\xcf\xf0\xe8\xec\xe5\xf0=\xe4\xe0\r\n", "s",
       QString::fromUtf16(u"Пример"), QString::fromUtf16(u"да")},
  };
  for (const Case& c : cases) {
    for (const Kind kind : kindsOf(c.kind)) {
      const IniText text = parsed(c.bytes, kind);
      EXPECT_EQ(text.value(c.section, c.key), c.value) << c.name << " (" << nameOf(kind) << ")";
      EXPECT_EQ(text.hasKey(c.section, c.key), c.value.has_value()) << c.name << " (" << nameOf(kind) << ")";
    }
  }
}

TEST(IniText, SectionsExistByTheirHeaderEvenWhenEmpty) {
  for (const Kind kind : {Kind::Profile, Kind::Verbatim}) {
    const IniText text = parsed("[A]\r\n[b]\r\nk=1\r\n", kind);
    EXPECT_TRUE(text.hasSection(QStringLiteral("a"))) << nameOf(kind);
    EXPECT_TRUE(text.hasSection(QStringLiteral("B"))) << nameOf(kind);
    EXPECT_FALSE(text.hasSection(QStringLiteral("C"))) << nameOf(kind);
  }
}

TEST(IniText, WriteRules) {
  using Edit = std::function<void(IniText&)>;
  const auto write = [](const char* section, const char* key, const QString& value) -> Edit {
    return [=](IniText& t) { t.write(QString::fromUtf8(section), QString::fromUtf8(key), value); };
  };
  const auto remove = [](const char* section, const char* key) -> Edit {
    return [=](IniText& t) { EXPECT_TRUE(t.remove(QString::fromUtf8(section), QString::fromUtf8(key))); };
  };
  struct Case {
    const char* name;
    Kind kind;
    QByteArray before;
    std::vector<Edit> edits;
    QByteArray after;
  };
  const Case cases[] = {
      {"every line kept in order, each ended with CR LF", Kind::Both,
       "[Common]\nComPort=2\r\n; a comment\r\rfree text\n[Tx1001]\r\nBellTime=500\r\nX=a=b", {},
       "[Common]\r\nComPort=2\r\n; a comment\r\n\r\nfree text\r\n[Tx1001]\r\nBellTime=500\r\nX=a=b\r\n"},
      {"in place with the caller's spelling, new keys before trailing blank lines, new sections at the end; "
       "other lines byte for byte",
       Kind::Profile, "[DEVICES]\nName=KRM\n\xcf\xf0\xe8\xec\xe5\xf0=\xe4\xe0\n\n[OTHER]\r\nKeep = me \r\n",
       {write("devices", "NAME", "Tarsel"), write("DEVICES", "Type", "TTarsel"), write("MEMORY", "$2E80", "16"),
        write("MEMORY", "$2E81", "0")},
       "[DEVICES]\r\nNAME=Tarsel\r\n\xcf\xf0\xe8\xec\xe5\xf0=\xe4\xe0\r\nType=TTarsel\r\n\r\n"
       "[OTHER]\r\nKeep = me \r\n[MEMORY]\r\n$2E80=16\r\n$2E81=0\r\n"},
      {"a written key reads back", Kind::Profile, "[S]\r\n\r\n",
       {write("S", "a", "1"), write("S", "b", "2"), write("s", "A", "3")}, "[S]\r\nA=3\r\nb=2\r\n\r\n"},
      {"an empty value stays as key=", Kind::Profile, "[S]\r\na=1\r\n", {write("S", "a", {})}, "[S]\r\na=\r\n"},
      {"lines above the first header stay and are not written to", Kind::Profile, "Name=outside\r\n",
       {write("", "Name", "x")}, "Name=outside\r\n[]\r\nName=x\r\n"},
      {"into an empty file", Kind::Both, "", {write("DEVICES", "Name", "X")}, "[DEVICES]\r\nName=X\r\n"},
      {"the stored spelling of the key stays", Kind::Verbatim, cp1251(u"[common]\r\nМинВоды=1\r\ncomport=3\r\n"),
       {write("Common", "COMPORT", "4")}, cp1251(u"[common]\r\nМинВоды=1\r\ncomport=4\r\n")},
      {"missing section is appended with the key", Kind::Both, "[A]\r\nk=1\r\n", {write("S", "k", "v")},
       "[A]\r\nk=1\r\n[S]\r\nk=v\r\n"},
      {"missing key goes to the very end of its section", Kind::Verbatim, "[S]\r\na=1\r\n\r\n[B]\r\n",
       {write("S", "b", "2")}, "[S]\r\na=1\r\n\r\nb=2\r\n[B]\r\n"},
      {"missing key goes before the section's trailing blank lines", Kind::Profile, "[S]\r\na=1\r\n\r\n[B]\r\n",
       {write("S", "b", "2")}, "[S]\r\na=1\r\nb=2\r\n\r\n[B]\r\n"},
      {"first line with the key gets the value", Kind::Both, "[S]\r\na=1\r\na=2\r\n", {write("S", "a", "9")},
       "[S]\r\na=9\r\na=2\r\n"},
      {"empty value removes an existing key", Kind::Verbatim, "[S]\r\na=1\r\nb=2\r\n", {write("S", "a", {})},
       "[S]\r\nb=2\r\n"},
      {"empty value adds a missing key with nothing after =", Kind::Both, "[S]\r\nb=2\r\n", {write("S", "a", {})},
       "[S]\r\nb=2\r\na=\r\n"},
      {"remove takes the first line with the key", Kind::Both, "[S]\r\na=1\r\nA=2\r\n", {remove("S", "a")},
       "[S]\r\nA=2\r\n"},
      {"after a remove the next duplicate counts", Kind::Both, "[S]\r\na=1\r\nb=0\r\nA=2\r\n",
       {remove("S", "a"), write("S", "A", "3")}, "[S]\r\nb=0\r\nA=3\r\n"},
      {"header with a trailing blank is not a header", Kind::Verbatim, "[S]\r\na=1\r\n[T] \r\nb=2\r\n",
       {write("T", "c", "3")}, "[S]\r\na=1\r\n[T] \r\nb=2\r\n[T]\r\nc=3\r\n"},
      {"header with a trailing blank is a header", Kind::Profile, "[S]\r\na=1\r\n[T] \r\nb=2\r\n",
       {write("T", "c", "3")}, "[S]\r\na=1\r\n[T] \r\nb=2\r\nc=3\r\n"},
      {"characters outside Windows-1251 are written as ?", Kind::Both, "",
       {write("S", "k", QString::fromUtf16(u"дa€✓"))}, "[S]\r\nk=\xe4\x61\x88?\r\n"},
  };
  for (const Case& c : cases) {
    for (const Kind kind : kindsOf(c.kind)) {
      IniText text = parsed(c.before, kind);
      for (const Edit& edit : c.edits) edit(text);
      EXPECT_EQ(text.toBytes(), c.after) << c.name << " (" << nameOf(kind) << ")";
    }
  }
}

TEST(IniText, WrittenValuesReadBackAsWritten) {
  for (const Kind kind : {Kind::Profile, Kind::Verbatim}) {
    IniText text = parsed("[DEVICES]\r\nName=KRM\r\n", kind);
    text.write(QStringLiteral("DEVICES"), QStringLiteral("Type"), QStringLiteral("TTarsel"));
    text.write(QStringLiteral("devices"), QStringLiteral("name"), QStringLiteral("Tarsel"));
    EXPECT_EQ(text.value(QStringLiteral("Devices"), QStringLiteral("type")), QStringLiteral("TTarsel")) << nameOf(kind);
    EXPECT_EQ(text.value(QStringLiteral("Devices"), QStringLiteral("NAME")), QStringLiteral("Tarsel")) << nameOf(kind);
    EXPECT_FALSE(text.remove(QStringLiteral("Devices"), QStringLiteral("absent"))) << nameOf(kind);
    EXPECT_FALSE(text.remove(QStringLiteral("absent"), QStringLiteral("Name"))) << nameOf(kind);
  }
}

TEST(IniText, ALineAboveTheFirstHeaderIsRefusedOnlyUnderTheVerbatimRules) {
  struct Case {
    QByteArray bytes;
    qsizetype strayLine;
  };
  const Case cases[] = {{"ComPort=1\r\n[Common]\r\n", 1}, {"\r\n[Common]\r\n", 1}, {"[Common]\r\n", 0}, {"", 0}};
  for (const Case& c : cases) {
    qsizetype strayLine = 0;
    const std::optional<IniText> verbatim = IniText::parse(c.bytes, IniRules::verbatim(), &strayLine);
    EXPECT_EQ(verbatim.has_value(), c.strayLine == 0) << c.bytes.constData();
    EXPECT_EQ(strayLine, c.strayLine) << c.bytes.constData();
    const std::optional<IniText> profile = IniText::parse(c.bytes, IniRules::profile());
    ASSERT_TRUE(profile.has_value()) << c.bytes.constData();
    EXPECT_EQ(profile->toBytes(), c.bytes);
  }
}

}  // namespace
}  // namespace suite
