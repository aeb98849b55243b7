// Code page 437 at the terminal edge: the glyph each code shows as, in
// UTF-8 or as the nearest a terminal without UTF-8 has, and the code of a
// typed Unicode character.
#pragma once
#include <string>
#include <string_view>

// The UTF-8 bytes of the glyph code `code` shows on the PC screen: codes
// 1-31 and 127 as the PC's graphic glyphs, 0 and 255 as a blank " ", the
// rest by the standard code page 437 mapping. Never a variation selector.
std::string_view Cp437ToUtf8(unsigned char code);

// The glyph inside HTML: Cp437ToUtf8, with "<", ">" and "&" as their
// character references.
std::string_view Cp437ToHtmlGlyph(unsigned char code);

// A text in code page 437 as UTF-8 inside HTML; for an attribute's value
// (`quoted`) the double quote is escaped too.
std::string Cp437ToHtml(std::string_view text, bool quoted = false);

// The code page 437 code of a Unicode character, or -1 when it has none.
// Characters below U+0080 are their own code (controls included); the PC
// glyphs of codes 1-31 and 127 give those codes; U+00A0 gives 255.
int Utf8ToCp437(char32_t codePoint);

// The Unicode character of the glyph code `code` shows (0 and 255 a blank).
char32_t Cp437ToUnicode(unsigned char code);

// The nearest ASCII character to the glyph: letters without their accents,
// lines as - = | and corners as +, shades and blocks as . : #.
char Cp437ToAscii(unsigned char code);

// The VT100 line-drawing character (terminfo acsc) of a box, shade or block
// glyph, single and double lines alike: 'q' for both horizontal lines, 'l'
// for every top-left corner, 'a' for the three shades, '0' for the blocks;
// 0 for every other code.
char Cp437ToLineDrawing(unsigned char code);
