/*
 * Cuts, searches and trims text, and converts between text and numbers. Positions count from 1.
 * TakePiece and TrimTrailingBlanks return views into the caller's text, which must outlive them,
 * while LimitText, RepeatChar and RealToText return their own strings. TextToReal checks the whole
 * form itself, using DigitRun, before std::from_chars computes the value.
 */
#include "platform/text.h"

#include <charconv>
#include <cstdio>
#include <system_error>

std::string LimitText(std::string_view text, std::size_t capacity) {
  return std::string(text.substr(0, capacity));
}

int FindText(std::string_view text, std::string_view needle) {
  std::size_t at = text.find(needle);
  // 0 is free to mean "not found": "b" in "abc" gives 2, and an empty needle gives 1.
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string_view TakePiece(std::string_view text, int start, int count) {
  // Moving the start up does not shorten the count: start -1, count 3 still gives the first three
  // characters.
  if (start < 1) start = 1;
  auto first = static_cast<std::size_t>(start - 1);
  // substr throws when its position is past the end, and a negative count would turn into a huge
  // one.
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

namespace {

// Length of the run of decimal digits at `at`.
std::size_t DigitRun(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return end - at;
}

}  // namespace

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
    digits += fraction;
    at += 1 + fraction;
  }
  // "5." and ".5" pass, a lone "." or sign does not.
  if (digits == 0) return false;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    std::size_t sign = at + 1 < text.size() && (text[at + 1] == '+' || text[at + 1] == '-') ? 1 : 0;
    std::size_t exponent = DigitRun(text, at + 1 + sign);
    if (exponent == 0) return false;
    at += 1 + sign + exponent;
  }
  // Anything left over fails, even a trailing blank.
  if (at != text.size()) return false;
  std::string number(text.substr(start, at - start));
  // from_chars accepts a leading minus but no plus.
  if (number[0] == '+') number.erase(0, 1);
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // Well-formed text can still fail here: "1E999" is out of a double's range.
  if (error != std::errc() || end != number.data() + number.size()) {
    value = 0;
    return false;
  }
  return true;
}

std::string RealToText(double value, int width, int decimals) {
  char text[400];
  // The width is a minimum, so long numbers are not cut to it: 3.14159 with width 6 and 2 decimals
  // gives "  3.14".
  std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
  return text;
}
