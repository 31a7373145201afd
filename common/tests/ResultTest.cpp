// The result type every library returns at its edge: the value or the
// user's message, never both, and values that are only moved stay moved.
#include "core/Result.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using suite::Result;

namespace {

Result<int> half(int n) {
  if (n % 2 != 0) return suite::failure(QStringLiteral("Нечётное число %1").arg(n));
  return n / 2;
}

Result<void> checkEven(int n) {
  if (n % 2 != 0) return suite::failure(QStringLiteral("Нечётное число"));
  return {};
}

Result<std::unique_ptr<QString>> owned(bool give) {
  if (!give) return suite::failure(QStringLiteral("Нет значения"));
  return std::make_unique<QString>(QStringLiteral("текст"));
}

TEST(ResultTest, CarriesEitherTheValueOrTheMessage) {
  struct Case {
    int n;
    bool ok;
    int value;
    QString message;
  };
  const std::vector<Case> cases{
      {4, true, 2, QString()},
      {0, true, 0, QString()},
      {7, false, -1, QStringLiteral("Нечётное число 7")},
      {-3, false, -1, QStringLiteral("Нечётное число -3")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const Result<int> r = half(c.n);
    EXPECT_EQ(r.ok(), c.ok);
    EXPECT_EQ(static_cast<bool>(r), c.ok);
    EXPECT_EQ(r.message(), c.message);
    EXPECT_EQ(r.value_or(-1), c.value);
    if (c.ok) {
      EXPECT_EQ(*r, c.value);
    }
  }
}

TEST(ResultTest, AValueThatIsAStringIsNotTakenForAMessage) {
  const Result<QString> fine = QStringLiteral("Нечётное число");
  EXPECT_TRUE(fine.ok());
  EXPECT_TRUE(fine.message().isEmpty());
  EXPECT_EQ(*fine, QStringLiteral("Нечётное число"));
  EXPECT_EQ(fine->size(), 14);

  const Result<QString> failed = suite::failure(QString());
  EXPECT_FALSE(failed.ok()) << "a failure without words is still a failure";
  EXPECT_EQ(failed.value_or(QStringLiteral("запас")), QStringLiteral("запас"));
}

TEST(ResultTest, VoidFormSaysOnlyWhetherItWorked) {
  const Result<void> fine = checkEven(2);
  EXPECT_TRUE(fine.ok());
  EXPECT_TRUE(static_cast<bool>(fine));
  EXPECT_TRUE(fine.message().isEmpty());

  const Result<void> failed = checkEven(3);
  EXPECT_FALSE(failed.ok());
  EXPECT_FALSE(static_cast<bool>(failed));
  EXPECT_EQ(failed.message(), QStringLiteral("Нечётное число"));

  const Result<void> silent = suite::failure(QString());
  EXPECT_FALSE(silent.ok());
}

TEST(ResultTest, MoveOnlyValuesAreMovedOutWhole) {
  Result<std::unique_ptr<QString>> r = owned(true);
  ASSERT_TRUE(r);
  const QString* inside = r->get();
  std::unique_ptr<QString> taken = std::move(r).value();
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken.get(), inside) << "the value is moved, not copied";
  EXPECT_EQ(*taken, QStringLiteral("текст"));

  std::unique_ptr<QString> fallback = owned(false).value_or(std::make_unique<QString>(QStringLiteral("запас")));
  EXPECT_EQ(*fallback, QStringLiteral("запас"));

  Result<std::unique_ptr<QString>> moved = owned(true);
  Result<std::unique_ptr<QString>> target = std::move(moved);
  ASSERT_TRUE(target);
  EXPECT_EQ(**target, QStringLiteral("текст"));
}

TEST(ResultTest, ValueCanBeChangedInPlace) {
  Result<QStringList> r = QStringList{QStringLiteral("a")};
  r->append(QStringLiteral("b"));
  (*r).append(QStringLiteral("c"));
  EXPECT_EQ(r.value(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

}  // namespace
