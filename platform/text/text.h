// Length-limited code page 437 texts, as the programs' language run-time
// gave them: positions count from 1, a search gives 0 when nothing is found.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

constexpr std::size_t maxTextLength = 255;
constexpr std::size_t maxConfigValueLength = 80;

// The text cut to its first `capacity` characters.
std::string LimitText(std::string_view text, std::size_t capacity = maxTextLength);

// Position (from 1) of the first occurrence of `needle` in `text`, or 0.
int FindText(std::string_view text, std::string_view needle);

// `count` characters of `text` from position `start` (from 1): a start
// before 1 counts as 1, a start past the end or a count of 0 or less gives
// an empty text, a count past the end stops at the end. The piece is a
// view into `text`.
std::string_view TakePiece(std::string_view text, int start, int count);

// The value of a hexadecimal digit (0-9, A-F, a-f), or -1.
int HexDigitValue(char digit);

// True when the byte, read unsigned, lies between `low` and `high`.
inline bool ByteInRange(char byte, unsigned char low, unsigned char high) {
  auto value = static_cast<unsigned char>(byte);
  return value >= low && value <= high;
}

// One character, or one malformed part, at the front of the bytes.
struct Utf8Scan {
  std::size_t length;  // bytes it takes; 0 while the character is incomplete
  char32_t codePoint;
  bool valid;  // false: `length` bytes of malformed UTF-8
};

// Reads the character at the front of `bytes`, whose first byte is 80 or
// above. A malformed part ends just before the first byte that cannot
// continue it, so that byte starts afresh.
Utf8Scan ScanUtf8(std::string_view bytes);

// The text without the blanks that end it.
std::string_view TrimTrailingBlanks(std::string_view text);

// `count` copies of `character`.
std::string RepeatChar(int count, char character);

// The text right-aligned in `width` characters by blanks before it; one of
// `width` characters or more as it is.
std::string PadLeft(std::string_view text, int width);

// Decimal text of a signed 64-bit number, "-" before a negative one.
std::string IntToText(std::int64_t value);

// The value of a text of 1 to `maxDigits` decimal digits and nothing else
// (no sign, no blank; `maxDigits` at most 18). False (and 0) for any other
// text.
bool DigitsToInt(std::string_view text, std::size_t maxDigits, std::int64_t& value);

// The real number in the text, as the run-time's conversion reads it:
// leading blanks skipped, then an optional sign, digits with an optional
// fraction, and an optional exponent, up to the end of the text. False (and
// 0) when the text is not such a number.
bool TextToReal(std::string_view text, double& value);

// The number in fixed point with `decimals` decimals (no decimal point for
// 0), right-aligned in `width`, longer when the number needs more room.
std::string RealToText(double value, int width, int decimals);
