// The pause of the programs: a real sleep, after drawing the screen, when
// the screen is on a terminal. Its own file, so that the benchmark can link
// a pause that does not sleep.
#include <cerrno>
#include <ctime>

#include "platform/system/system.h"
#include "platform/terminal/console.h"

void Pause(int milliseconds) {
  PresentScreen();
  if (milliseconds <= 0 || !ConsoleOnTerminal()) return;
  timespec rest{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    PresentScreen();  // a redraw asked for by a signal while sleeping
  }
}
