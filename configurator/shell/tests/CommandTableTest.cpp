#include "core/CommandTable.h"

#include <gtest/gtest.h>

namespace quellor {
namespace {

TEST(CommandTable, ComponentNamesSelectTheirCommandAndMenuTitlesNone) {
  const std::pair<const char*, std::optional<Command>> cases[] = {
      {"mnuNew", Command::New},       {"btnNew", Command::New},     {"mnuSaveAs", Command::SaveAs},
      {"btnSaveAs", std::nullopt},    {"mnuLPT", Command::Port},    {"btnLPT", Command::Port},
      {"mnuManual", Command::Help},   {"btnReport", Command::Report}, {"mnuFile", std::nullopt},
      {"mnuProgramming", std::nullopt}, {"MNUNEW", std::nullopt},
  };
  for (const auto& [name, command] : cases)
    EXPECT_EQ(commandForComponent(QString::fromLatin1(name)), command) << name;
}

TEST(CommandTable, EnableRules) {
  struct Case {
    bool open, modified, port;
    EnableState expected;
  };
  const Case cases[] = {
      {false, false, true, {false, false, false, false}},
      {false, true, true, {false, false, false, false}},
      {true, true, true, {true, true, true, true}},
      {true, false, true, {true, false, true, true}},
      {true, true, false, {true, true, true, false}},  // edit-only mode
  };
  for (const Case& c : cases) {
    const EnableState s = MenuButtonEnState(c.open, c.modified, c.port);
    EXPECT_EQ(s.close, c.expected.close);
    EXPECT_EQ(s.save, c.expected.save);
    EXPECT_EQ(s.saveAs, c.expected.saveAs);
    EXPECT_EQ(s.startAndReport, c.expected.startAndReport);
  }
}

}  // namespace
}  // namespace quellor
