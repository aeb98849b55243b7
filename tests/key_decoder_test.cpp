// The terminal's bytes to the PC's keys: every sequence form of each key,
// sequences split across reads, Esc, Alt, unknown sequences, Enter and
// Backspace, typed UTF-8 and SGR mouse reports.
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/keyboard.h"

namespace {

// The PC extended codes, by short names for the tables.
constexpr int shiftTab = keyShiftTab;
constexpr int f1 = keyF1, f2 = keyF2, f3 = keyF3, f4 = keyF4, f5 = keyF5, f6 = keyF6, f7 = keyF7, f8 = keyF8,
              f9 = keyF9, f10 = keyF10, f11 = keyF11, f12 = keyF12;
constexpr int home = keyHome, up = keyUp, pageUp = keyPageUp, left = keyLeft, right = keyRight, end = keyEnd,
              down = keyDown, pageDown = keyPageDown;
constexpr int insert = keyInsert, del = keyDelete, ctrlLeft = keyCtrlLeft, ctrlRight = keyCtrlRight;

// One event as text: 'x' for a printable character, "char 0x0D" for any
// other, "key 72", "refused", "mouse 0 10 5" and "release 0 10 5".
std::string Describe(const InputEvent& event) {
  char text[40];
  switch (event.kind) {
    case InputEvent::typed:
      if (event.code >= 0x20 && event.code <= 0x7E) return {'\'', static_cast<char>(event.code), '\''};
      std::snprintf(text, sizeof text, "char 0x%02X", event.code);
      return text;
    case InputEvent::extended:
      return "key " + std::to_string(event.code);
    case InputEvent::refused:
      return "refused";
    case InputEvent::mouse:
      std::snprintf(text, sizeof text, "%s %d %d %d", event.mouseRelease ? "release" : "mouse", event.mouseButton,
                    event.mouseColumn, event.mouseRow);
      return text;
  }
  return "?";
}

std::string Describe(const std::vector<InputEvent>& events) {
  std::string text;
  for (const InputEvent& event : events) {
    if (!text.empty()) text += ", ";
    text += Describe(event);
  }
  return text;
}

// The events of `bytes` given in one read to a fresh decoder, without a flush.
std::string Decode(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  DecodeInput(decoder, bytes, events);
  return Describe(events);
}

// The same, then the pause that flushes the decoder.
std::string DecodeThenFlush(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  DecodeInput(decoder, bytes, events);
  FlushDecoder(decoder, events);
  return Describe(events);
}

struct KeyRow {
  std::string_view bytes;
  int code;
};

// Every form each terminal sends, modified forms included.
constexpr KeyRow keyRows[] = {
    // Cursor keys: xterm and the Linux console, then cursor-key mode (and tmux).
    {"\x1b[A", up},
    {"\x1b[B", down},
    {"\x1b[C", right},
    {"\x1b[D", left},
    {"\x1bOA", up},
    {"\x1bOB", down},
    {"\x1bOC", right},
    {"\x1bOD", left},
    // Modified cursor keys: only Ctrl on Left and Right counts.
    {"\x1b[1;2A", up},
    {"\x1b[1;3B", down},
    {"\x1b[1;5A", up},
    {"\x1b[1;2D", left},
    {"\x1b[1;3C", right},
    {"\x1b[1;5D", ctrlLeft},
    {"\x1b[1;5C", ctrlRight},
    {"\x1b[1;6D", ctrlLeft},
    {"\x1b[1;7C", ctrlRight},
    {"\x1b[1;8D", ctrlLeft},
    // rxvt's Ctrl+Left and Ctrl+Right.
    {"\x1bOd", ctrlLeft},
    {"\x1bOc", ctrlRight},
    // Home and End: xterm, cursor-key mode, VT220 (tmux, Linux console), rxvt.
    {"\x1b[H", home},
    {"\x1bOH", home},
    {"\x1b[1~", home},
    {"\x1b[7~", home},
    {"\x1b[F", end},
    {"\x1bOF", end},
    {"\x1b[4~", end},
    {"\x1b[8~", end},
    {"\x1b[1;5H", home},
    {"\x1b[1;2F", end},
    // The editing block, plain and modified.
    {"\x1b[2~", insert},
    {"\x1b[3~", del},
    {"\x1b[5~", pageUp},
    {"\x1b[6~", pageDown},
    {"\x1b[3;5~", del},
    {"\x1b[5;2~", pageUp},
    {"\x1b[6;5~", pageDown},
    // F1-F4: xterm and tmux, rxvt and others, the Linux console, modified.
    {"\x1bOP", f1},
    {"\x1bOQ", f2},
    {"\x1bOR", f3},
    {"\x1bOS", f4},
    {"\x1b[11~", f1},
    {"\x1b[12~", f2},
    {"\x1b[13~", f3},
    {"\x1b[14~", f4},
    {"\x1b[[A", f1},
    {"\x1b[[B", f2},
    {"\x1b[[C", f3},
    {"\x1b[[D", f4},
    {"\x1b[1;5P", f1},
    {"\x1b[1;2Q", f2},
    {"\x1b[1;3R", f3},
    {"\x1b[1;5S", f4},
    // F5-F12.
    {"\x1b[15~", f5},
    {"\x1b[[E", f5},
    {"\x1b[15;5~", f5},
    {"\x1b[17~", f6},
    {"\x1b[18~", f7},
    {"\x1b[19~", f8},
    {"\x1b[20~", f9},
    {"\x1b[21~", f10},
    {"\x1b[23~", f11},
    {"\x1b[24~", f12},
    {"\x1b[21;2~", f10},
    {"\x1b[24;5~", f12},
    {"\x1b[Z", shiftTab},
};

TEST(KeyDecoder, EveryFormOfEachKey) {
  for (const KeyRow& row : keyRows) {
    SCOPED_TRACE(testing::PrintToString(std::string(row.bytes)));
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    DecodeInput(decoder, row.bytes, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::extended);
    EXPECT_EQ(events[0].code, row.code);
    EXPECT_FALSE(DecoderPending(decoder));
  }
}

struct BytesRow {
  std::string_view bytes;
  std::string_view events;
};

void ExpectRows(const std::vector<BytesRow>& rows) {
  for (const BytesRow& row : rows) {
    SCOPED_TRACE(testing::PrintToString(std::string(row.bytes)));
    EXPECT_EQ(Decode(row.bytes), row.events);
  }
}

TEST(KeyDecoder, SingleBytes) {
  ExpectRows({
      {"a", "'a'"},
      {"Z~ ", "'Z', '~', ' '"},
      {"\r", "char 0x0D"},
      {"\n", "char 0x0D"},
      {"\x7f", "char 0x08"},
      {"\x08", "char 0x08"},
      {"\t", "char 0x09"},
      {"\x01", "char 0x01"},
      {std::string_view("\0", 1), "char 0x00"},
      {"\x1f", "char 0x1F"},
  });
}

TEST(KeyDecoder, CrLfIsOneEnter) {
  ExpectRows({
      {"\r\n", "char 0x0D"},
      {"\r\n\n", "char 0x0D, char 0x0D"},
      {"\r\r", "char 0x0D, char 0x0D"},
      {"\n\r", "char 0x0D, char 0x0D"},
      {"\n\n", "char 0x0D, char 0x0D"},
      {"\rx\n", "char 0x0D, 'x', char 0x0D"},
      {"\r\x1b[A\n", "char 0x0D, key 72, char 0x0D"},
  });
}

TEST(KeyDecoder, CrLfSplitAcrossReads) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  DecodeInput(decoder, "\r", events);
  EXPECT_FALSE(DecoderPending(decoder));
  DecodeInput(decoder, "\n", events);
  DecodeInput(decoder, "\n", events);
  EXPECT_EQ(Describe(events), "char 0x0D, char 0x0D");
}

TEST(KeyDecoder, LfAfterAFlushedEscIsEnter) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  DecodeInput(decoder, "\r\x1b", events);
  FlushDecoder(decoder, events);
  DecodeInput(decoder, "\n", events);
  EXPECT_EQ(Describe(events), "char 0x0D, char 0x1B, char 0x0D");
}

TEST(KeyDecoder, LoneEscOnlyAfterFlush) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  DecodeInput(decoder, "x\x1b", events);
  EXPECT_EQ(Describe(events), "'x'");
  EXPECT_TRUE(DecoderPending(decoder));
  FlushDecoder(decoder, events);
  EXPECT_EQ(Describe(events), "'x', char 0x1B");
  EXPECT_FALSE(DecoderPending(decoder));
  DecodeInput(decoder, "[A", events);  // after the flush these are typed
  EXPECT_EQ(Describe(events), "'x', char 0x1B, '[', 'A'");
}

TEST(KeyDecoder, FlushWithNothingPendingGivesNothing) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  FlushDecoder(decoder, events);
  DecodeInput(decoder, "\x1b[A", events);
  FlushDecoder(decoder, events);
  EXPECT_EQ(Describe(events), "key 72");
}

TEST(KeyDecoder, EscEscIsEscThenTheNext) {
  ExpectRows({
      {"\x1b\x1b[A", "char 0x1B, key 72"},
      {"\x1b\x1b", "char 0x1B"},
      {"\x1b\x1b\x1b", "char 0x1B, char 0x1B"},
      {"\x1b\x1bx", "char 0x1B"},
  });
  EXPECT_EQ(DecodeThenFlush("\x1b\x1b"), "char 0x1B, char 0x1B");
}

TEST(KeyDecoder, AltKeyGivesNoKey) {
  ExpectRows({
      {"\x1bx", ""},
      {"\x1bxy", "'y'"},
      {"\x1b"
       "1",
       ""},
      {"\x1b\r", ""},
      {"\x1b\x7f", ""},
      {"\x1b\xc3\xa9z", "'z'"},
      {"\x1bo\x1bOA", "key 72"},
  });
}

// Each is swallowed whole and the 'x' after it decoded as usual.
TEST(KeyDecoder, UnknownSequencesAreSwallowed) {
  ExpectRows({
      {"\x1b[99~x", "'x'"},       {"\x1b[1;5Yx", "'x'"},         {"\x1b[Gx", "'x'"},
      {"\x1b[2Ax", "'x'"},        {"\x1b[1;0Ax", "'x'"},         {"\x1b[1;Ax", "'x'"},
      {"\x1b[1;5;2Ax", "'x'"},    {"\x1b[;5Ax", "'x'"},          {"\x1b[3;=~x", "'x'"},
      {"\x1b[?1;2cx", "'x'"},     {"\x1b[>0;276;0cx", "'x'"},    {"\x1b[ Ax", "'x'"},
      {"\x1b[1 ;5Dx", "'x'"},     {"\x1b[2 qx", "'x'"},          {"\x1bOzx", "'x'"},
      {"\x1bO5x", "'x'"},         {"\x1b[[Zx", "'x'"},           {"\x1b[<0;1Mx", "'x'"},
      {"\x1b[<0;1;2;3Mx", "'x'"}, {"\x1b[<0;1;2Xx", "'x'"},      {"\x1b[<?;1;2Mx", "'x'"},
      {"\x1b[<0;;2Mx", "'x'"},    {"\x1b[<0;1;999999Mx", "'x'"},
  });
}

// A sequence cut short by a byte that cannot continue it is swallowed up to
// that byte, which is decoded afresh.
TEST(KeyDecoder, CutShortSequencesAreSwallowed) {
  ExpectRows({
      {"\x1b[1;5\x1b[B", "key 80"},
      {"\x1b[\x1b[B", "key 80"},
      {"\x1bO\x1bOB", "key 80"},
      {"\x1b[[\x1b[B", "key 80"},
      {"\x1b[12\r", "char 0x0D"},
      {"\x1bO\t", "char 0x09"},
      {"\x1b[3\xc3\xa9", "char 0x82"},
  });
}

TEST(KeyDecoder, PartialSequencesAreSwallowedByFlush) {
  for (std::string_view bytes : {"\x1b[", "\x1b[1;5", "\x1bO", "\x1b[[", "\x1b[<0;10", "\x1b\xe2\x96"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    DecodeInput(decoder, bytes, events);
    EXPECT_TRUE(DecoderPending(decoder));
    FlushDecoder(decoder, events);
    EXPECT_FALSE(DecoderPending(decoder));
    DecodeInput(decoder, "A", events);
    EXPECT_EQ(Describe(events), "'A'");
  }
}

TEST(KeyDecoder, OverlongCsiIsSwallowed) {
  EXPECT_EQ(Decode("\x1b[" + std::string(70, '1') + "Ax"), "'x'");
  EXPECT_EQ(Decode("\x1b[<" + std::string(70, '0') + "1;2;3Mx"), "'x'");
}

TEST(KeyDecoder, EndlessCsiKeepsPendingSmall) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  DecodeInput(decoder, "\x1b[", events);
  for (int read = 0; read < 1000; ++read) {
    DecodeInput(decoder, std::string(100, ';'), events);
    ASSERT_LE(decoder.pending.size(), 100u);
  }
  DecodeInput(decoder, "Ax", events);
  EXPECT_EQ(Describe(events), "'x'");
  EXPECT_FALSE(DecoderPending(decoder));
}

TEST(KeyDecoder, Utf8Characters) {
  ExpectRows({
      {"\xc3\xa9", "char 0x82"},      // U+00E9
      {"\xe2\x96\x91", "char 0xB0"},  // U+2591
      {"\xe2\x95\x94\xe2\x95\x90", "char 0xC9, char 0xCD"},
      {"\xc2\xa0", "char 0xFF"},        // no-break space
      {"\xe2\x98\xba", "char 0x01"},    // U+263A, the PC glyph of code 1
      {"\xe2\x82\xac", "refused"},      // U+20AC
      {"\xf0\x9f\x98\x80", "refused"},  // U+1F600
      {"a\xe2\x82\xac"
       "b",
       "'a', refused, 'b'"},
  });
}

TEST(KeyDecoder, MalformedUtf8IsRefusedPartByPart) {
  ExpectRows({
      {"\x80x", "refused, 'x'"},  // stray continuation
      {"\xbf\xbf", "refused, refused"},
      {"\xc3x", "refused, 'x'"},  // lead without continuation
      {"\xe2\x96x", "refused, 'x'"},
      {"\xc3\x1b[A", "refused, key 72"},
      {"\xc3\xc3\xa9", "refused, char 0x82"},
      {"\xc0\x80", "refused, refused"},                            // overlong NUL
      {"\xe0\x81\x81", "refused, refused, refused"},               // overlong 'A'
      {"\xed\xa0\x80", "refused, refused, refused"},               // surrogate
      {"\xf4\x90\x80\x80", "refused, refused, refused, refused"},  // past U+10FFFF
      {"\xf8x", "refused, 'x'"},
      {"\xffx", "refused, 'x'"},
  });
}

TEST(KeyDecoder, PartialUtf8IsRefusedByFlush) {
  EXPECT_EQ(DecodeThenFlush("\xe2\x96"), "refused");
  EXPECT_EQ(DecodeThenFlush("x\xf0\x9f\x98"), "'x', refused");
  EXPECT_EQ(Decode("\xe2\x96"), "");
}

// The characters of bytes 80-FF in Latin-1 (each its own code point), and
// in ASCII (none).
struct SingleByteSets {
  char32_t latin1[128];
  char32_t ascii[128] = {};
  SingleByteSets() {
    for (int byte = 0; byte < 128; ++byte) latin1[byte] = static_cast<char32_t>(0x80 + byte);
  }
};

// The events of `bytes` read in a locale of one byte a character.
std::string DecodeSingleByte(const char32_t* characters, std::string_view bytes) {
  KeyDecoder decoder;
  decoder.singleByteCharacters = characters;
  std::vector<InputEvent> events;
  DecodeInput(decoder, bytes, events);
  return Describe(events);
}

TEST(KeyDecoder, SingleByteLocaleCharacters) {
  const SingleByteSets sets;
  const BytesRow latin1Rows[] = {
      {"\xe9", "char 0x82"},                 // e acute
      {"\xc4\xe4", "char 0x8E, char 0x84"},  // A and a umlaut, not UTF-8 here
      {"\xa0", "char 0xFF"},                 // no-break space
      {"\xa4", "refused"},                   // currency sign: not in code page 437
      {"\x80", "refused"},                   // a C1 control
      {"\xe9\x1b[A\xfc", "char 0x82, key 72, char 0x81"},
      {"\x1b\xe9x", "'x'"},  // Alt with e acute: no key
      {"ab\r", "'a', 'b', char 0x0D"},
  };
  for (const BytesRow& row : latin1Rows) {
    SCOPED_TRACE(testing::PrintToString(std::string(row.bytes)));
    EXPECT_EQ(DecodeSingleByte(sets.latin1, row.bytes), row.events);
  }
  EXPECT_EQ(DecodeSingleByte(sets.ascii,
                             "\xe9"
                             "a"),
            "refused, 'a'");
}

TEST(KeyDecoder, MouseReports) {
  ExpectRows({
      {"\x1b[<0;10;5M", "mouse 0 10 5"},      // left press
      {"\x1b[<0;10;5m", "release 0 10 5"},    // left release
      {"\x1b[<2;1;1M", "mouse 2 1 1"},        // right press
      {"\x1b[<35;80;25M", "mouse 35 80 25"},  // motion, no button
      {"\x1b[<32;3;4M", "mouse 32 3 4"},      // motion, left held
      {"\x1b[<64;12;7M", "mouse 64 12 7"},    // wheel up
      {"\x1b[<65;12;7M", "mouse 65 12 7"},    // wheel down
      {"\x1b[<0;300;120M", "mouse 0 300 120"},
      {"\x1b[<0;1;1Mx\x1b[<0;1;1m", "mouse 0 1 1, 'x', release 0 1 1"},
  });
}

TEST(KeyDecoder, MixedInputInOrder) {
  EXPECT_EQ(Decode("ab\x1b[Ac\r\n\xc3\xa9\x1b[<0;1;2M\x1bOP\x7f"),
            "'a', 'b', key 72, 'c', char 0x0D, char 0x82, mouse 0 1 2, key 59, char 0x08");
}

// Every split of each sequence in two reads, and one byte a read, gives the
// same events as one read, and the decoder waits at every split.
TEST(KeyDecoder, SequencesSplitAcrossReads) {
  constexpr std::string_view sequences[] = {
      "\x1b[A",          "\x1bOP",       "\x1b[1;5D",        "\x1b[24;2~",   "\x1b[[E",
      "\x1b[<35;80;25M", "\xe2\x96\x91", "\xf0\x9f\x98\x80", "\x1b\xc3\xa9",
  };
  for (std::string_view sequence : sequences) {
    std::string whole = Decode(std::string(sequence) + "x");
    for (std::size_t split = 1; split < sequence.size(); ++split) {
      SCOPED_TRACE(testing::PrintToString(std::string(sequence)) + " split at " + std::to_string(split));
      KeyDecoder decoder;
      std::vector<InputEvent> events;
      DecodeInput(decoder, sequence.substr(0, split), events);
      EXPECT_TRUE(events.empty());
      EXPECT_TRUE(DecoderPending(decoder));
      DecodeInput(decoder, std::string(sequence.substr(split)) + "x", events);
      EXPECT_EQ(Describe(events), whole);
      EXPECT_FALSE(DecoderPending(decoder));
    }
    SCOPED_TRACE(testing::PrintToString(std::string(sequence)) + " a byte a read");
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    for (char byte : std::string(sequence) + "x") DecodeInput(decoder, std::string_view(&byte, 1), events);
    EXPECT_EQ(Describe(events), whole);
  }
}

}  // namespace
