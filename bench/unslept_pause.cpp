// The pause of a benchmark run: the screen is drawn as before a real
// pause, but no time is spent, so that the run times the work alone.
#include "platform/console.h"
#include "platform/system.h"

void Pause(int) { PresentScreen(); }
