// The connection check's window shows the lines quellor-cli check prints, in
// the same order, and "Проверить снова" shows a new check's lines.
#include "ConnectionCheckDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include <set>

namespace {

using namespace suite::connection;

CheckResult machineWith(std::vector<RouteLine> lines) {
  CheckResult r;
  r.lines = std::move(lines);
  return r;
}

const RouteLine kPortOfLp{RouteKind::ParallelPort, QStringLiteral("Параллельный порт /dev/parport0"), RouteState::Fails,
                          QStringLiteral("нет доступа"), QStringLiteral("sudo usermod -aG lp $USER")};
const RouteLine kPortWorks{RouteKind::ParallelPort, QStringLiteral("Параллельный порт /dev/parport0"), RouteState::Works,
                           QStringLiteral("работает"), {}};
const RouteLine kOddTty{RouteKind::SerialPort, QStringLiteral("Последовательный порт /dev/ttyS0"), RouteState::Unknown,
                        QStringLiteral("система не сообщает"), {}};
const RouteLine kPrinter{RouteKind::UsbPrinterAdapter, QStringLiteral("USB-адаптер принтера /dev/usb/lp0"),
                         RouteState::Note, QStringLiteral("только печатает"), QStringLiteral("кабель FT232R")};
const RouteLine kSimulation{RouteKind::Simulated, QStringLiteral("Имитация"), RouteState::Works,
                            QStringLiteral("работает: --simulate"), {}};

TEST(ConnectionCheckDialog, ShowsTheLinesOfEachCheckAndRunsItAgainOnRequest) {
  const std::vector<CheckResult> checks = {
      machineWith({kPortOfLp, kOddTty, kPrinter, kSimulation}),
      machineWith({kPortWorks, kSimulation}),
      machineWith({}),
  };
  std::size_t runs = 0;
  ConnectionCheckDialog dialog([&] { return checks.at(runs++); });
  auto* again = dialog.findChild<QPushButton*>(QStringLiteral("btnRecheck"));
  ASSERT_NE(again, nullptr);
  for (std::size_t i = 0; i < checks.size(); ++i) {
    if (i > 0) again->click();
    EXPECT_EQ(runs, i + 1);
    EXPECT_EQ(dialog.shownLines(), checkText(checks[i])) << "check " << i;
  }
}

TEST(ConnectionCheckDialog, MarksEachStateWithItsOwnIcon) {
  ConnectionCheckDialog dialog([] { return machineWith({kPortOfLp, kPortWorks, kOddTty, kPrinter}); });
  auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstRoutes"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 4);
  std::set<qint64> icons;
  for (int i = 0; i < list->count(); ++i) {
    ASSERT_FALSE(list->item(i)->icon().isNull());
    icons.insert(list->item(i)->icon().cacheKey());
  }
  EXPECT_EQ(icons.size(), 4u);
}

}  // namespace

int main(int argc, char** argv) {
  // Also when CTest lists the tests, which it does without the tests' environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
