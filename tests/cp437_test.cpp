#include "platform/text/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

struct GlyphRow {
  unsigned char code;
  std::string_view utf8;
};

// Codes 01-1F and 7F as the PC's graphic glyphs, 80-FE by the standard
// code page 437 mapping, all as UTF-8 bytes.
constexpr GlyphRow glyphRows[] = {
    {0x01, "\xE2\x98\xBA"},  // U+263A
    {0x02, "\xE2\x98\xBB"},  // U+263B
    {0x03, "\xE2\x99\xA5"},  // U+2665
    {0x04, "\xE2\x99\xA6"},  // U+2666
    {0x05, "\xE2\x99\xA3"},  // U+2663
    {0x06, "\xE2\x99\xA0"},  // U+2660
    {0x07, "\xE2\x80\xA2"},  // U+2022
    {0x08, "\xE2\x97\x98"},  // U+25D8
    {0x09, "\xE2\x97\x8B"},  // U+25CB
    {0x0A, "\xE2\x97\x99"},  // U+25D9
    {0x0B, "\xE2\x99\x82"},  // U+2642
    {0x0C, "\xE2\x99\x80"},  // U+2640
    {0x0D, "\xE2\x99\xAA"},  // U+266A
    {0x0E, "\xE2\x99\xAB"},  // U+266B
    {0x0F, "\xE2\x98\xBC"},  // U+263C
    {0x10, "\xE2\x96\xBA"},  // U+25BA
    {0x11, "\xE2\x97\x84"},  // U+25C4
    {0x12, "\xE2\x86\x95"},  // U+2195
    {0x13, "\xE2\x80\xBC"},  // U+203C
    {0x14, "\xC2\xB6"},      // U+00B6
    {0x15, "\xC2\xA7"},      // U+00A7
    {0x16, "\xE2\x96\xAC"},  // U+25AC
    {0x17, "\xE2\x86\xA8"},  // U+21A8
    {0x18, "\xE2\x86\x91"},  // U+2191
    {0x19, "\xE2\x86\x93"},  // U+2193
    {0x1A, "\xE2\x86\x92"},  // U+2192
    {0x1B, "\xE2\x86\x90"},  // U+2190
    {0x1C, "\xE2\x88\x9F"},  // U+221F
    {0x1D, "\xE2\x86\x94"},  // U+2194
    {0x1E, "\xE2\x96\xB2"},  // U+25B2
    {0x1F, "\xE2\x96\xBC"},  // U+25BC
    {0x7F, "\xE2\x8C\x82"},  // U+2302
    {0x80, "\xC3\x87"},      // U+00C7
    {0x81, "\xC3\xBC"},      // U+00FC
    {0x82, "\xC3\xA9"},      // U+00E9
    {0x83, "\xC3\xA2"},      // U+00E2
    {0x84, "\xC3\xA4"},      // U+00E4
    {0x85, "\xC3\xA0"},      // U+00E0
    {0x86, "\xC3\xA5"},      // U+00E5
    {0x87, "\xC3\xA7"},      // U+00E7
    {0x88, "\xC3\xAA"},      // U+00EA
    {0x89, "\xC3\xAB"},      // U+00EB
    {0x8A, "\xC3\xA8"},      // U+00E8
    {0x8B, "\xC3\xAF"},      // U+00EF
    {0x8C, "\xC3\xAE"},      // U+00EE
    {0x8D, "\xC3\xAC"},      // U+00EC
    {0x8E, "\xC3\x84"},      // U+00C4
    {0x8F, "\xC3\x85"},      // U+00C5
    {0x90, "\xC3\x89"},      // U+00C9
    {0x91, "\xC3\xA6"},      // U+00E6
    {0x92, "\xC3\x86"},      // U+00C6
    {0x93, "\xC3\xB4"},      // U+00F4
    {0x94, "\xC3\xB6"},      // U+00F6
    {0x95, "\xC3\xB2"},      // U+00F2
    {0x96, "\xC3\xBB"},      // U+00FB
    {0x97, "\xC3\xB9"},      // U+00F9
    {0x98, "\xC3\xBF"},      // U+00FF
    {0x99, "\xC3\x96"},      // U+00D6
    {0x9A, "\xC3\x9C"},      // U+00DC
    {0x9B, "\xC2\xA2"},      // U+00A2
    {0x9C, "\xC2\xA3"},      // U+00A3
    {0x9D, "\xC2\xA5"},      // U+00A5
    {0x9E, "\xE2\x82\xA7"},  // U+20A7
    {0x9F, "\xC6\x92"},      // U+0192
    {0xA0, "\xC3\xA1"},      // U+00E1
    {0xA1, "\xC3\xAD"},      // U+00ED
    {0xA2, "\xC3\xB3"},      // U+00F3
    {0xA3, "\xC3\xBA"},      // U+00FA
    {0xA4, "\xC3\xB1"},      // U+00F1
    {0xA5, "\xC3\x91"},      // U+00D1
    {0xA6, "\xC2\xAA"},      // U+00AA
    {0xA7, "\xC2\xBA"},      // U+00BA
    {0xA8, "\xC2\xBF"},      // U+00BF
    {0xA9, "\xE2\x8C\x90"},  // U+2310
    {0xAA, "\xC2\xAC"},      // U+00AC
    {0xAB, "\xC2\xBD"},      // U+00BD
    {0xAC, "\xC2\xBC"},      // U+00BC
    {0xAD, "\xC2\xA1"},      // U+00A1
    {0xAE, "\xC2\xAB"},      // U+00AB
    {0xAF, "\xC2\xBB"},      // U+00BB
    {0xB0, "\xE2\x96\x91"},  // U+2591
    {0xB1, "\xE2\x96\x92"},  // U+2592
    {0xB2, "\xE2\x96\x93"},  // U+2593
    {0xB3, "\xE2\x94\x82"},  // U+2502
    {0xB4, "\xE2\x94\xA4"},  // U+2524
    {0xB5, "\xE2\x95\xA1"},  // U+2561
    {0xB6, "\xE2\x95\xA2"},  // U+2562
    {0xB7, "\xE2\x95\x96"},  // U+2556
    {0xB8, "\xE2\x95\x95"},  // U+2555
    {0xB9, "\xE2\x95\xA3"},  // U+2563
    {0xBA, "\xE2\x95\x91"},  // U+2551
    {0xBB, "\xE2\x95\x97"},  // U+2557
    {0xBC, "\xE2\x95\x9D"},  // U+255D
    {0xBD, "\xE2\x95\x9C"},  // U+255C
    {0xBE, "\xE2\x95\x9B"},  // U+255B
    {0xBF, "\xE2\x94\x90"},  // U+2510
    {0xC0, "\xE2\x94\x94"},  // U+2514
    {0xC1, "\xE2\x94\xB4"},  // U+2534
    {0xC2, "\xE2\x94\xAC"},  // U+252C
    {0xC3, "\xE2\x94\x9C"},  // U+251C
    {0xC4, "\xE2\x94\x80"},  // U+2500
    {0xC5, "\xE2\x94\xBC"},  // U+253C
    {0xC6, "\xE2\x95\x9E"},  // U+255E
    {0xC7, "\xE2\x95\x9F"},  // U+255F
    {0xC8, "\xE2\x95\x9A"},  // U+255A
    {0xC9, "\xE2\x95\x94"},  // U+2554
    {0xCA, "\xE2\x95\xA9"},  // U+2569
    {0xCB, "\xE2\x95\xA6"},  // U+2566
    {0xCC, "\xE2\x95\xA0"},  // U+2560
    {0xCD, "\xE2\x95\x90"},  // U+2550
    {0xCE, "\xE2\x95\xAC"},  // U+256C
    {0xCF, "\xE2\x95\xA7"},  // U+2567
    {0xD0, "\xE2\x95\xA8"},  // U+2568
    {0xD1, "\xE2\x95\xA4"},  // U+2564
    {0xD2, "\xE2\x95\xA5"},  // U+2565
    {0xD3, "\xE2\x95\x99"},  // U+2559
    {0xD4, "\xE2\x95\x98"},  // U+2558
    {0xD5, "\xE2\x95\x92"},  // U+2552
    {0xD6, "\xE2\x95\x93"},  // U+2553
    {0xD7, "\xE2\x95\xAB"},  // U+256B
    {0xD8, "\xE2\x95\xAA"},  // U+256A
    {0xD9, "\xE2\x94\x98"},  // U+2518
    {0xDA, "\xE2\x94\x8C"},  // U+250C
    {0xDB, "\xE2\x96\x88"},  // U+2588
    {0xDC, "\xE2\x96\x84"},  // U+2584
    {0xDD, "\xE2\x96\x8C"},  // U+258C
    {0xDE, "\xE2\x96\x90"},  // U+2590
    {0xDF, "\xE2\x96\x80"},  // U+2580
    {0xE0, "\xCE\xB1"},      // U+03B1
    {0xE1, "\xC3\x9F"},      // U+00DF
    {0xE2, "\xCE\x93"},      // U+0393
    {0xE3, "\xCF\x80"},      // U+03C0
    {0xE4, "\xCE\xA3"},      // U+03A3
    {0xE5, "\xCF\x83"},      // U+03C3
    {0xE6, "\xC2\xB5"},      // U+00B5
    {0xE7, "\xCF\x84"},      // U+03C4
    {0xE8, "\xCE\xA6"},      // U+03A6
    {0xE9, "\xCE\x98"},      // U+0398
    {0xEA, "\xCE\xA9"},      // U+03A9
    {0xEB, "\xCE\xB4"},      // U+03B4
    {0xEC, "\xE2\x88\x9E"},  // U+221E
    {0xED, "\xCF\x86"},      // U+03C6
    {0xEE, "\xCE\xB5"},      // U+03B5
    {0xEF, "\xE2\x88\xA9"},  // U+2229
    {0xF0, "\xE2\x89\xA1"},  // U+2261
    {0xF1, "\xC2\xB1"},      // U+00B1
    {0xF2, "\xE2\x89\xA5"},  // U+2265
    {0xF3, "\xE2\x89\xA4"},  // U+2264
    {0xF4, "\xE2\x8C\xA0"},  // U+2320
    {0xF5, "\xE2\x8C\xA1"},  // U+2321
    {0xF6, "\xC3\xB7"},      // U+00F7
    {0xF7, "\xE2\x89\x88"},  // U+2248
    {0xF8, "\xC2\xB0"},      // U+00B0
    {0xF9, "\xE2\x88\x99"},  // U+2219
    {0xFA, "\xC2\xB7"},      // U+00B7
    {0xFB, "\xE2\x88\x9A"},  // U+221A
    {0xFC, "\xE2\x81\xBF"},  // U+207F
    {0xFD, "\xC2\xB2"},      // U+00B2
    {0xFE, "\xE2\x96\xA0"},  // U+25A0
};

// The one code point of a UTF-8 text of one character; 0 when it is not one.
char32_t DecodeOne(std::string_view bytes) {
  if (bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) < 0x80) return static_cast<unsigned char>(bytes[0]);
  auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[i])); };
  if (bytes.size() == 2 && (byte(0) & 0xE0) == 0xC0 && (byte(1) & 0xC0) == 0x80) {
    return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
  }
  if (bytes.size() == 3 && (byte(0) & 0xF0) == 0xE0 && (byte(1) & 0xC0) == 0x80 && (byte(2) & 0xC0) == 0x80) {
    return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
  }
  return 0;
}

TEST(Cp437, GlyphTable) {
  for (const GlyphRow& row : glyphRows) {
    EXPECT_EQ(Cp437ToUtf8(row.code), row.utf8) << "code " << int(row.code);
  }
}

TEST(Cp437, AsciiIsItself) {
  for (int code = 0x20; code <= 0x7E; ++code) {
    EXPECT_EQ(Cp437ToUtf8(static_cast<unsigned char>(code)), std::string(1, static_cast<char>(code)));
  }
}

TEST(Cp437, NulAndFfAreBlanks) {
  EXPECT_EQ(Cp437ToUtf8(0x00), " ");
  EXPECT_EQ(Cp437ToUtf8(0xFF), " ");
}

TEST(Cp437, EveryGlyphIsOneCharacterWithoutVariationSelector) {
  for (int code = 0; code < 256; ++code) {
    std::string_view glyph = Cp437ToUtf8(static_cast<unsigned char>(code));
    char32_t codePoint = DecodeOne(glyph);
    EXPECT_GE(codePoint, 0x20u) << "code " << code;
    EXPECT_NE(codePoint, 0x7Fu) << "code " << code;
    EXPECT_FALSE(codePoint >= 0xFE00 && codePoint <= 0xFE0F) << "code " << code;
  }
}

TEST(Cp437, TypedCharacterGivesItsCode) {
  for (const GlyphRow& row : glyphRows) {
    EXPECT_EQ(Utf8ToCp437(DecodeOne(row.utf8)), row.code) << "code " << int(row.code);
  }
}

// Every box character by its shape, single and double lines alike, the
// shades and the blocks: the VT100 line-drawing character that draws them.
TEST(Cp437, LineDrawingOfBoxShadeAndBlockCharacters) {
  constexpr std::string_view shapes[] = {
      "x\xB3\xBA",         "q\xC4\xCD",         "l\xDA\xC9\xD5\xD6",     "k\xBF\xBB\xB7\xB8", "m\xC0\xC8\xD3\xD4",
      "j\xD9\xBC\xBD\xBE", "t\xC3\xCC\xC6\xC7", "u\xB4\xB9\xB5\xB6",     "w\xC2\xCB\xD1\xD2", "v\xC1\xCA\xCF\xD0",
      "n\xC5\xCE\xD7\xD8", "a\xB0\xB1\xB2",     "0\xDB\xDC\xDD\xDE\xDF",
  };
  char expected[256] = {};
  for (std::string_view shape : shapes) {
    for (char code : shape.substr(1)) expected[static_cast<unsigned char>(code)] = shape[0];
  }
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(Cp437ToLineDrawing(static_cast<unsigned char>(code)), expected[code]) << "code " << code;
  }
}

TEST(Cp437, NearestAscii) {
  constexpr std::string_view rows[] = {
      "\x82"
      "e",
      "\x80"
      "C",
      "\x9A"
      "U",
      "\xA5"
      "N",
      "\xE1"
      "B",
      "\xC4-",
      "\xCD=",
      "\xB3|",
      "\xBA|",
      "\xC9+",
      "\xB0.",
      "\xB1:",
      "\xB2#",
      "\xDB#",
      "\x10>",
      "\x00 ",
      "\xFF ",
      "AA",
      "~~",
  };
  for (std::string_view row : rows) {
    EXPECT_EQ(Cp437ToAscii(static_cast<unsigned char>(row[0])), row[1])
        << "code " << int(static_cast<unsigned char>(row[0]));
  }
  for (int code = 0; code < 256; ++code) {
    char ascii = Cp437ToAscii(static_cast<unsigned char>(code));
    EXPECT_TRUE(ascii >= 0x20 && ascii <= 0x7E) << "code " << code;
  }
}

struct TypedRow {
  char32_t codePoint;
  int code;
};

TEST(Cp437, TypedCharacters) {
  constexpr TypedRow rows[] = {
      {U'A', 0x41},   {U' ', 0x20},   {U'~', 0x7E},   {0x0D, 0x0D},   {0x7F, 0x7F},   {0x00A0, 0xFF}, {0x263A, 0x01},
      {0x2302, 0x7F}, {0x2554, 0xC9}, {0x2550, 0xCD}, {0x2588, 0xDB}, {0x00E9, 0x82}, {0x00C7, 0x80}, {0x03B1, 0xE0},
      {0x25A0, 0xFE}, {0x20AC, -1},   {0xFE0F, -1},   {0x1F600, -1},  {0x00A4, -1},   {0x2603, -1},
  };
  for (const TypedRow& row : rows) {
    EXPECT_EQ(Utf8ToCp437(row.codePoint), row.code) << "U+" << std::hex << std::uint32_t(row.codePoint);
  }
}

}  // namespace
