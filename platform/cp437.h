// Code page 437 at the terminal edge: the glyph each code shows as, in
// UTF-8, and the code of a typed Unicode character.
#pragma once
#include <string_view>

// The UTF-8 bytes of the glyph code `code` shows on the PC screen: codes
// 1-31 and 127 as the PC's graphic glyphs, 0 and 255 as a blank " ", the
// rest by the standard code page 437 mapping. Never a variation selector.
std::string_view Cp437ToUtf8(unsigned char code);

// The code page 437 code of a Unicode character, or -1 when it has none.
// Characters below U+0080 are their own code (controls included); the PC
// glyphs of codes 1-31 and 127 give those codes; U+00A0 gives 255.
int Utf8ToCp437(char32_t codePoint);
