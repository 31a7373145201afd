#include "core/StartupOptions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellor {
namespace {

TEST(StartupOptions, AdminInAnyLetterCase) {
  EXPECT_TRUE(parseStartupOptions({QStringLiteral("Quellor"), QStringLiteral("AdMiN")}).admin);
  EXPECT_TRUE(parseStartupOptions({QStringLiteral("Quellor"), QStringLiteral("x"), QStringLiteral("admin")}).admin);
  EXPECT_FALSE(parseStartupOptions({QStringLiteral("admin")}).admin);  // the program's own name
  EXPECT_FALSE(parseStartupOptions({QStringLiteral("Quellor"), QStringLiteral("administrator")}).admin);
}

TEST(SingleInstanceGuard, OnlyTheFirstInstanceRuns) {
  QTemporaryDir dir;
  SingleInstanceGuard first(dir.path());
  EXPECT_TRUE(first.isFirstInstance());
  SingleInstanceGuard second(dir.path());
  EXPECT_FALSE(second.isFirstInstance());
}

}  // namespace
}  // namespace quellor
