#include "platform/text.h"

std::string LimitText(std::string_view text, std::size_t capacity) {
  return std::string(text.substr(0, capacity));
}

int FindText(std::string_view text, std::string_view needle) {
  std::size_t at = text.find(needle);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string TakePiece(std::string_view text, int start, int count) {
  if (start < 1) start = 1;
  auto first = static_cast<std::size_t>(start - 1);
  if (first >= text.size() || count <= 0) return {};
  return std::string(text.substr(first, static_cast<std::size_t>(count)));
}

std::string RepeatChar(int count, char character) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), character) : std::string();
}
