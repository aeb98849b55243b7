/*
 * Cuts, searches, pads and converts short texts, and decodes UTF-8 one character at a time. The
 * scanner looks up the lead byte in a table and then checks each following byte against its range.
 * Number parsing first checks the form of the whole text by measuring runs of digits, and converts
 * only what passed. Functions that return a view point into the caller's text, which must outlive
 * the result.
 */
#include "platform/text/text.h"

#include <charconv>
#include <cstdio>
#include <system_error>

std::string LimitText(std::string_view text, std::size_t capacity) { return std::string(text.substr(0, capacity)); }

namespace {

// The lead bytes of UTF-8 characters, the length they announce and the range
// the second byte must fall in, which rules out overlong forms, surrogates
// and code points past U+10FFFF.
struct Utf8Lead {
  unsigned char first;
  unsigned char last;
  std::size_t length;
  unsigned char secondLow;
  unsigned char secondHigh;
};

constexpr Utf8Lead utf8Leads[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// The entry of a lead byte, or nullptr for a continuation byte or a byte
// that never starts a character.
const Utf8Lead* FindUtf8Lead(char byte) {
  for (const Utf8Lead& lead : utf8Leads) {
    if (ByteInRange(byte, lead.first, lead.last)) return &lead;
  }
  return nullptr;
}

}  // namespace

// Needs at least one byte. For E2 82 AC the lead announces 3 bytes and leaves 2 after masking;
// adding 6 bits from each of the others gives 82 and then 20AC (hex).
Utf8Scan ScanUtf8(std::string_view bytes) {
  const Utf8Lead* lead = FindUtf8Lead(bytes[0]);
  if (lead == nullptr) return {1, 0, false};
  char32_t codePoint = static_cast<unsigned char>(bytes[0]) & (0x7F >> lead->length);
  for (std::size_t i = 1; i < lead->length; ++i) {
    // Tested before the byte is read: the bytes so far are well formed, so length 0 asks for more
    // input instead of reporting an error.
    if (i == bytes.size()) return {0, 0, false};
    bool second = i == 1;
    bool continues = ByteInRange(bytes[i], second ? lead->secondLow : 0x80, second ? lead->secondHigh : 0xBF);
    if (!continues) return {i, 0, false};
    codePoint = (codePoint << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
  }
  return {lead->length, codePoint, true};
}

// An empty needle is found at once and gives 1, even in an empty text.
int FindText(std::string_view text, std::string_view needle) {
  std::size_t at = text.find(needle);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string_view TakePiece(std::string_view text, int start, int count) {
  // Moving the start does not shorten the count: start -1 with count 3 still gives the first three
  // characters.
  if (start < 1) start = 1;
  auto first = static_cast<std::size_t>(start - 1);
  if (first >= text.size() || count <= 0) return {};
  return text.substr(first, static_cast<std::size_t>(count));
}

int HexDigitValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

std::string_view TrimTrailingBlanks(std::string_view text) {
  std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string RepeatChar(int count, char character) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), character) : std::string();
}

std::string PadLeft(std::string_view text, int width) {
  // A text wider than the field makes the count negative, which RepeatChar turns into no blanks.
  return RepeatChar(width - static_cast<int>(text.size()), ' ') + std::string(text);
}

std::string IntToText(std::int64_t value) { return std::to_string(value); }

namespace {

// Length of the run of decimal digits at `at`.
std::size_t DigitRun(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return end - at;
}

}  // namespace

bool DigitsToInt(std::string_view text, std::size_t maxDigits, std::int64_t& value) {
  value = 0;
  // The limit on digits keeps the sum below from overflowing: 18 nines still fit in 64 bits. "007"
  // passes and gives 7.
  if (text.empty() || text.size() > maxDigits || DigitRun(text, 0) != text.size()) return false;
  for (char digit : text) value = value * 10 + (digit - '0');
  return true;
}

bool TextToReal(std::string_view text, double& value) {
  value = 0;
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  std::size_t start = at;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::size_t digits = DigitRun(text, at);
  at += digits;
  if (at < text.size() && text[at] == '.') {
    std::size_t fraction = DigitRun(text, at + 1);
    // Digits on either side of the point count together, so "5." and ".5" pass while "." alone is
    // refused.
    digits += fraction;
    at += 1 + fraction;
  }
  if (digits == 0) return false;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    std::size_t sign = at + 1 < text.size() && (text[at + 1] == '+' || text[at + 1] == '-') ? 1 : 0;
    std::size_t exponent = DigitRun(text, at + 1 + sign);
    // An exponent mark needs digits after it: "1E" and "1E+" are refused.
    if (exponent == 0) return false;
    at += 1 + sign + exponent;
  }
  // Anything left over, even a trailing blank, refuses the text. Words such as "inf" and "nan",
  // which from_chars would take, have already failed for lack of digits.
  if (at != text.size()) return false;
  std::string number(text.substr(start, at - start));
  // from_chars accepts a leading minus but no plus.
  if (number[0] == '+') number.erase(0, 1);
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // A well-formed number can still fail here when a double cannot hold it, as with "1E999".
  if (error != std::errc() || end != number.data() + number.size()) {
    value = 0;
    return false;
  }
  return true;
}

std::string RealToText(double value, int width, int decimals) {
  // The largest double has 309 digits before the point; snprintf cuts whatever would pass 399
  // characters.
  char text[400];
  std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
  return text;
}
