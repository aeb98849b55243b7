// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG): UTF-8,
// or a set of one byte a character such as Latin-1 or plain ASCII. Only the
// terminal edge and the run-time report look at it; the programs run in the
// C locale throughout.
#pragma once

struct LocaleCharacters {
  bool utf8 = false;
  bool ascii = false;                  // no character above 127 (the C locale's set)
  char byteOfCode[256] = {};           // the locale's byte for each code page 437 glyph, 0 where it has none
  char32_t characterOfByte[128] = {};  // the Unicode character of each byte 80-FF, 0 where none
};

// The user's locale as it stands now. One that the system cannot load
// counts as UTF-8 when its name says UTF-8 ("en_US.UTF-8" where only
// C.UTF-8 is installed: the terminal behind it almost surely is), else as
// the C locale's ASCII. The C library's own locale is left as it was.
LocaleCharacters ReadLocaleCharacters();

// The user's locale, read once, on the first call: the same for the
// screen, the keyboard and the run-time report.
const LocaleCharacters& UserLocale();
