// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG): UTF-8,
// or a set of one byte a character such as Latin-1 or plain ASCII. Only the
// terminal edge looks at it; the programs run in the C locale throughout.
#pragma once

struct LocaleCharacters {
  bool utf8 = false;
  char byteOfCode[256] = {};         // the locale's byte for each code page 437 glyph, 0 where it has none
  char32_t characterOfByte[128] = {};  // the Unicode character of each byte 80-FF, 0 where none
};

// The user's locale, read on the first call.
const LocaleCharacters& UserLocale();
