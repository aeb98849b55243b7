// Turns the bytes a terminal sends into the PC's keys: xterm, VT220, rxvt
// and Linux-console sequences, SGR mouse reports and typed characters, in
// UTF-8 or in a locale's set of one byte a character (Latin-1). Pure
// logic over memory, shared by the terminal and the tests.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct InputEvent {
  enum Kind : std::uint8_t {
    typed,     // a character key: `code` is its code page 437 code (Enter 13, Backspace 8, Esc 27)
    extended,  // a key without a character: `code` is its PC extended code (59 F1, 72 Up, ...)
    mouse,     // an SGR mouse report: button, column, row, release
    refused,   // a typed character that code page 437 lacks: dropped with a beep
  };
  Kind kind = typed;
  std::uint8_t code = 0;
  int mouseButton = 0;  // the report's b: 0 left, 2 right, +32 motion, 64/65 wheel
  int mouseColumn = 0;  // counted from 1, as reported
  int mouseRow = 0;
  bool mouseRelease = false;  // the report ended in "m"
};

struct KeyDecoder {
  std::string pending;       // the start of a sequence or character not yet complete
  bool afterReturn = false;  // the last byte was CR (an LF right after it is skipped)
  // Null: bytes 80-FF are UTF-8. Else each is one character, the Unicode
  // character at [byte - 0x80] of these 128 (0 where the set has none).
  const char32_t* singleByteCharacters = nullptr;
};

// Decodes the bytes in order, appending every complete event; the start of
// an incomplete sequence stays pending for the next bytes.
void DecodeInput(KeyDecoder& decoder, std::string_view bytes, std::vector<InputEvent>& events);

// True while bytes are pending (the caller waits briefly for more).
bool DecoderPending(const KeyDecoder& decoder);

// No more bytes came in time: a lone Esc becomes the Esc key, a partial
// sequence is swallowed, a partial UTF-8 character is refused.
void FlushDecoder(KeyDecoder& decoder, std::vector<InputEvent>& events);
