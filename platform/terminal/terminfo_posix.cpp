/*
 * Loads the terminal's entry from the terminfo database and copies the capabilities the presenter
 * needs into plain strings, flags and numbers. setupterm comes first because the lookups by name
 * read the entry it makes current. Strings pass through the padding filter, both when read and
 * after their parameters are filled in, so the presenter can append them to a frame as they are.
 */
#include "platform/terminal/terminfo_posix.h"

// term.h defines a macro for every capability name (lines, columns, bell,
// ...): it stays in this file.
#include <curses.h>
#include <term.h>

namespace {

// The capability's bytes without terminfo's padding ("$<5>", "$<2*/>"),
// which only slow terminals needed.
std::string WithoutPadding(const char* capability) {
  std::string bytes;
  for (const char* at = capability; *at != '\0'; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      const char* close = at + 2;
      while (*close != '\0' && *close != '>') ++close;
      if (*close == '>') {
        // The loop's own increment then steps past the '>', so "ab$<5>c" gives "abc"; a "$<" that
        // is never closed is copied as ordinary text.
        at = close;
        continue;
      }
    }
    bytes += *at;
  }
  return bytes;
}

// A string capability of the description in force, empty when absent.
std::string StringCapability(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr gives null for an absent capability and the pointer value -1 for a name that is no
  // string capability; neither may be read.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return WithoutPadding(value);
}

bool FlagCapability(const char* name) { return tigetflag(name) > 0; }

}  // namespace

TerminalDescription ReadTerminalDescription(int descriptor) {
  TerminalDescription terminal;
  int status = 0;
  // With a status pointer setupterm returns on failure instead of printing a message and exiting;
  // the caller then gets the defaults, with usable false.
  if (setupterm(nullptr, descriptor, &status) != OK || status != 1) return terminal;
  terminal.moveTo = StringCapability("cup");
  terminal.clearScreen = StringCapability("clear");
  terminal.usable = !terminal.moveTo.empty() && !terminal.clearScreen.empty() && !FlagCapability("hc");
  terminal.moveToColumn = StringCapability("hpa");
  terminal.enterAlternate = StringCapability("smcup");
  terminal.leaveAlternate = StringCapability("rmcup");
  terminal.autowrapOff = StringCapability("rmam");
  terminal.autowrapOn = StringCapability("smam");
  terminal.autowrap = FlagCapability("am");
  terminal.lateWrap = FlagCapability("xenl");
  terminal.hideCursor = StringCapability("civis");
  terminal.showCursor = StringCapability("cnorm");
  terminal.cursorStyle = StringCapability("Ss");
  terminal.defaultCursor = StringCapability("Se");
  terminal.resetAttributes = StringCapability("sgr0");
  terminal.foreground = StringCapability("setaf");
  terminal.background = StringCapability("setab");
  // -1 when the entry has no colours, which fails the presenter's test for at least 8.
  terminal.colours = tigetnum("colors");
  terminal.bold = StringCapability("bold");
  terminal.blink = StringCapability("blink");
  terminal.lineDrawingPairs = StringCapability("acsc");
  terminal.lineDrawingOn = StringCapability("smacs");
  terminal.lineDrawingOff = StringCapability("rmacs");
  terminal.lineDrawingEnable = StringCapability("enacs");
  terminal.ringBell = StringCapability("bel");
  if (tigetnum("lines") > 0) terminal.defaultRows = tigetnum("lines");
  if (tigetnum("cols") > 0) terminal.defaultColumns = tigetnum("cols");
  return terminal;
}

std::string ExpandCapability(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  // The result lies in a buffer of the library that later calls reuse, so it is copied at once.
  const char* expanded = tiparm(capability.c_str(), first, second);
  return expanded == nullptr ? std::string() : WithoutPadding(expanded);
}
