// The page of a display file on the 80 x 25 screen, as a caller's terminal
// shows it, with a "more" prompt on the bottom row at each `@PAUSE@` and
// whenever the 24 rows above it are full.
#pragma once
#include <string_view>

// Shows the page at `dosPath` to its end, or until Esc or Q is pressed at a
// prompt. A file error stops with its run-time error.
void PreviewPage(std::string_view dosPath);
