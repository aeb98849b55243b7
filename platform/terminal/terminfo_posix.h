// The terminal's own description from the terminfo database (ncurses'
// low-level calls), read once for the terminal that standard output is.
#pragma once
#include <string>

// The field names differ from terminfo's long names, which term.h makes macros.

// The capabilities the presenter uses, padding taken out. An empty string
// is a capability the terminal lacks.
struct TerminalDescription {
  bool usable = false;         // TERM names a known terminal that moves its cursor and clears
  std::string moveTo;          // cup: row and column from 0
  std::string moveToColumn;    // hpa: column from 0
  std::string clearScreen;     // clear: all blank, cursor home
  std::string enterAlternate;  // smcup, rmcup: the alternate screen
  std::string leaveAlternate;
  std::string autowrapOff;  // rmam, smam
  std::string autowrapOn;
  bool autowrap = false;   // am: writing the last column moves on
  bool lateWrap = false;   // xenl: ...only at the next character, so a move after it is safe
  std::string hideCursor;  // civis, cnorm
  std::string showCursor;
  std::string cursorStyle;      // Ss: DECSCUSR style as its parameter
  std::string defaultCursor;    // Se
  std::string resetAttributes;  // sgr0
  std::string foreground;       // setaf, setab: colour as the parameter
  std::string background;
  int colours = 0;  // colors
  std::string bold;
  std::string blink;
  std::string lineDrawingPairs;  // acsc: VT100 line-drawing character, then the terminal's own
  std::string lineDrawingOn;     // smacs, rmacs, enacs
  std::string lineDrawingOff;
  std::string lineDrawingEnable;
  std::string ringBell;  // bel
  int defaultRows = 25;  // lines, cols: the size when the terminal does not tell its own
  int defaultColumns = 80;
};

// The description of the terminal named by TERM for `descriptor`; not
// usable when TERM is unset, unknown, "dumb" or a terminal without cursor
// addressing.
TerminalDescription ReadTerminalDescription(int descriptor);

// A parameterised capability with its parameters filled in, padding taken out.
std::string ExpandCapability(const std::string& capability, int first, int second = 0);
