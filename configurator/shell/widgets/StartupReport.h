#pragma once
// When the main window is first on the screen, for the start-up benchmark:
// with the environment variable QUELLOR_STARTUP_TIMING set, the program
// prints "startup: window shown after N ms" (counted from main()) on
// standard error at the main window's first paint; with the value "quit"
// it then ends as if the message loop had been left.
class QElapsedTimer;
class QWidget;

namespace quellor {

void reportWindowShown(QWidget* window, const QElapsedTimer& sinceMain);

}  // namespace quellor
