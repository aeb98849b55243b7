// The pause of a benchmark run: the screen is drawn as before a real
// pause, but no time is spent, so that the run times the work alone.
#include "platform/system/system.h"
#include "platform/terminal/console.h"

void Pause(int) { PresentScreen(); }
