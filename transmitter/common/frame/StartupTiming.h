#pragma once
// How long start-up takes, for the measurement in the notes: with the
// environment variable TX_STARTUP_TIMING set, the program prints on
// standard error when its window was first painted and when the programmer
// answered, counted from main() and from the start of the process.
class QWidget;

namespace tx {

void startStartupClock();
bool startupTimingWanted();
// Prints one line at the window's first paint.
void reportFirstPaint(QWidget* window);
void reportStartupStep(const char* what);

}  // namespace tx
