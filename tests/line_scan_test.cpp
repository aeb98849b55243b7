// The search for a line's end, each way it is built, against a plain
// search for the first CR or LF.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/line_scan.h"

namespace {

using LineEndFinder = const char* (*)(const char*, const char*);

struct Finder {
  const char* name;
  LineEndFinder find;
};

const std::vector<Finder> finders = {
    {"FindLineEnd", FindLineEnd},
    {"FindLineEndByteByByte", FindLineEndByteByByte},
#if TOLVANE_SSE2_SCAN
    {"FindLineEndSse2", FindLineEndSse2},
#endif
};

const char* Expected(const char* from, const char* end) {
  return std::find_if(from, end, [](char c) { return c == '\r' || c == '\n'; });
}

// Every range of a text from any offset to any end, so that a line end
// falls at each place of a sixteen-byte block and past the range's end.
void ExpectEveryRange(const Finder& finder, const std::string& text) {
  const char* begin = text.data();
  for (std::size_t from = 0; from <= text.size(); ++from) {
    for (std::size_t to = from; to <= text.size(); ++to) {
      const char* found = finder.find(begin + from, begin + to);
      ASSERT_EQ(found - begin, Expected(begin + from, begin + to) - begin)
          << finder.name << " over [" << from << ", " << to << ") of a text of " << text.size();
    }
  }
}

TEST(LineScan, FindsTheFirstCrOrLfOfEveryRange) {
  // Bytes next to CR and LF, and each with its high bit set, are no line end.
  const std::string others = std::string("\x00\x0B\x0C\x0E\x09\x8A\x8D\xFF\x7F a", 11);
  std::mt19937 random(20);
  for (const Finder& finder : finders) {
    ExpectEveryRange(finder, "");
    ExpectEveryRange(finder, std::string(40, 'x'));               // no end at all
    ExpectEveryRange(finder, std::string(15, 'x') + "\r\n" + std::string(16, 'x') + "\n");
    ExpectEveryRange(finder, "\n\r\n\r");
    for (int round = 0; round < 40; ++round) {
      std::string text(static_cast<std::size_t>(random() % 70), ' ');
      for (char& c : text) c = random() % 12 == 0 ? "\r\n"[random() % 2] : others[random() % others.size()];
      ExpectEveryRange(finder, text);
    }
  }
}

}  // namespace
