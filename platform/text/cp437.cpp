#include "platform/text/cp437.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace {

// The Unicode character each code shows as. 00 and FF are blanks; the
// standard mapping has U+0000 and U+00A0 there.
constexpr char32_t glyphCodePoints[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00-07
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08-0F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10-17
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18-1F
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20-27
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28-2F
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30-37
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38-3F
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40-47
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48-4F
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50-57
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58-5F
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60-67
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68-6F
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70-77
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78-7F
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80-87
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88-8F
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90-97
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98-9F
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0-A7
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8-AF
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0-B7
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8-BF
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0-C7
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8-CF
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0-D7
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8-DF
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0-E7
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8-EF
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0-F7
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x0020,  // F8-FF
};

// The nearest ASCII character of each code.
constexpr char asciiGlyphs[257] =
    " oov****#o#mfdd*><|!PS_|^v><L-^v"                                    // 00-1F
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"  // 20-5F
    "`abcdefghijklmnopqrstuvwxyz{|}~^"                                    // 60-7F
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"                                    // 80-9F
    "aiounNao?--//!<>.:#|++++++|+++++"                                    // A0-BF
    "++++-++++++++=+++++++++++++#####"                                    // C0-DF
    "aBGpSsutFOOd8fen=+><()/~o..vn2# ";                                   // E0-FF

// Box characters by the VT100 line-drawing character of their shape.
struct LineDrawingShape {
  char character;
  std::string_view codes;
};

constexpr LineDrawingShape lineDrawingShapes[] = {
    {'x', "\xB3\xBA"},              // vertical
    {'q', "\xC4\xCD"},              // horizontal
    {'l', "\xDA\xC9\xD5\xD6"},      // top left
    {'k', "\xBF\xBB\xB7\xB8"},      // top right
    {'m', "\xC0\xC8\xD3\xD4"},      // bottom left
    {'j', "\xD9\xBC\xBD\xBE"},      // bottom right
    {'t', "\xC3\xCC\xC6\xC7"},      // tee pointing right
    {'u', "\xB4\xB9\xB5\xB6"},      // tee pointing left
    {'w', "\xC2\xCB\xD1\xD2"},      // tee pointing down
    {'v', "\xC1\xCA\xCF\xD0"},      // tee pointing up
    {'n', "\xC5\xCE\xD7\xD8"},      // cross
    {'a', "\xB0\xB1\xB2"},          // shades
    {'0', "\xDB\xDC\xDD\xDE\xDF"},  // blocks
};

// One glyph in UTF-8: up to three bytes (every glyph is below U+10000).
struct Utf8Glyph {
  char bytes[3];
  std::uint8_t length;
};

// The UTF-8 form of a code point below U+10000.
constexpr Utf8Glyph EncodeUtf8(char32_t codePoint) {
  if (codePoint < 0x80) return {{static_cast<char>(codePoint), 0, 0}, 1};
  if (codePoint < 0x800) {
    return {{static_cast<char>(0xC0 | (codePoint >> 6)), static_cast<char>(0x80 | (codePoint & 0x3F)), 0}, 2};
  }
  return {{static_cast<char>(0xE0 | (codePoint >> 12)), static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)),
           static_cast<char>(0x80 | (codePoint & 0x3F))},
          3};
}

// The whole table in UTF-8, built by the compiler.
constexpr std::array<Utf8Glyph, 256> BuildUtf8Glyphs() {
  std::array<Utf8Glyph, 256> glyphs{};
  for (int code = 0; code < 256; ++code) glyphs[code] = EncodeUtf8(glyphCodePoints[code]);
  return glyphs;
}

constexpr std::array<Utf8Glyph, 256> utf8Glyphs = BuildUtf8Glyphs();

}  // namespace

std::string_view Cp437ToUtf8(unsigned char code) {
  const Utf8Glyph& glyph = utf8Glyphs[code];
  return {glyph.bytes, glyph.length};
}

char32_t Cp437ToUnicode(unsigned char code) { return glyphCodePoints[code]; }

char Cp437ToAscii(unsigned char code) { return asciiGlyphs[code]; }

char Cp437ToLineDrawing(unsigned char code) {
  for (const LineDrawingShape& shape : lineDrawingShapes) {
    if (shape.codes.find(static_cast<char>(code)) != std::string_view::npos) return shape.character;
  }
  return 0;
}

int Utf8ToCp437(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<int>(codePoint);
  if (codePoint == 0xA0) return 0xFF;
  for (int code = 1; code < 255; ++code) {
    if (glyphCodePoints[code] == codePoint) return code;
  }
  return -1;
}

std::string_view Cp437ToHtmlGlyph(unsigned char code) {
  switch (code) {
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '&':
      return "&amp;";
    default:
      return Cp437ToUtf8(code);
  }
}

std::string Cp437ToHtml(std::string_view text, bool quoted) {
  std::string html;
  for (char character : text) {
    if (quoted && character == '"') {
      html += "&quot;";
    } else {
      html += Cp437ToHtmlGlyph(static_cast<unsigned char>(character));
    }
  }
  return html;
}
