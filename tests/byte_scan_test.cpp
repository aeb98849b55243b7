// The search for a line's end, the marking of line ends and the disarming
// copy, each way they are built, against a plain search for the first CR or
// LF and a plain copy byte by byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/text/byte_scan.h"

namespace {

// One way a scan is built, by its name.
template <typename Scan>
struct Built {
  const char* name;
  Scan* run;
};

using Finder = Built<const char*(const char*, const char*)>;
using Marker = Built<void(const char*, std::size_t, std::uint64_t*)>;
using Copier = Built<void(char*, const char*, std::size_t)>;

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
      const char* found = finder.run(begin + from, begin + to);
      ASSERT_EQ(found - begin, Expected(begin + from, begin + to) - begin)
          << finder.name << " over [" << from << ", " << to << ") of a text of " << text.size();
    }
  }
}

TEST(ByteScan, FindsTheFirstCrOrLfOfEveryRange) {
  // Bytes next to CR and LF, and each with its high bit set, are no line end.
  const std::string others = std::string("\x00\x0B\x0C\x0E\x09\x8A\x8D\xFF\x7F a", 11);
  std::mt19937 random(20);
  for (const Finder& finder : finders) {
    ExpectEveryRange(finder, "");
    ExpectEveryRange(finder, std::string(40, 'x'));  // no end at all
    ExpectEveryRange(finder, std::string(15, 'x') + "\r\n" + std::string(16, 'x') + "\n");
    ExpectEveryRange(finder, "\n\r\n\r");
    for (int round = 0; round < 40; ++round) {
      std::string text(static_cast<std::size_t>(random() % 70), ' ');
      for (char& c : text) c = random() % 12 == 0 ? "\r\n"[random() % 2] : others[random() % others.size()];
      ExpectEveryRange(finder, text);
    }
  }
}

const std::vector<Marker> markers = {
    {"MarkLineEnds", MarkLineEnds},
    {"MarkLineEndsByteByByte", MarkLineEndsByteByByte},
#if TOLVANE_SSE2_SCAN
    {"MarkLineEndsSse2", MarkLineEndsSse2},
#endif
};

TEST(ByteScan, MarksEveryLineEndOfEveryLengthAndNoOtherByte) {
  const std::string others = std::string("\x00\x0B\x0C\x0E\x09\x8A\x8D\xFF\x7F a", 11);
  std::mt19937 random(21);
  std::string text(300, ' ');
  for (char& c : text) c = random() % 9 == 0 ? "\r\n"[random() % 2] : others[random() % others.size()];
  constexpr std::uint64_t untouched = 0xA5A5A5A5A5A5A5A5;
  for (const Marker& marker : markers) {
    // Every length from every offset of a word, so that the last whole word
    // and the bytes after it fall at each place.
    for (std::size_t from = 0; from < 64; from += 7) {
      for (std::size_t count = 0; from + count <= text.size(); ++count) {
        std::vector<std::uint64_t> marks(text.size() / 64 + 2, untouched);
        marker.run(text.data() + from, count, marks.data());
        std::size_t written = (count + 63) / 64;
        for (std::size_t i = 0; i < written * 64; ++i) {
          bool end = i < count && (text[from + i] == '\r' || text[from + i] == '\n');
          ASSERT_EQ((marks[i / 64] >> (i % 64)) & 1, end ? 1u : 0u)
              << marker.name << ": byte " << i << " of " << count << " from " << from;
        }
        for (std::size_t word = written; word < marks.size(); ++word) {
          ASSERT_EQ(marks[word], untouched) << marker.name << ": word " << word << " of " << count;
        }
      }
    }
  }
}

const std::vector<Copier> copiers = {
    {"CopyDisarmed", CopyDisarmed},
    {"CopyDisarmedByteByByte", CopyDisarmedByteByByte},
#if TOLVANE_SSE2_SCAN
    {"CopyDisarmedSse2", CopyDisarmedSse2},
#endif
};

char Disarmed(char c) {
  auto byte = static_cast<unsigned char>(c);
  if (byte == '@') return '\xE0';
  if (byte == '|') return '\xB3';
  return byte < 32 || byte == 127 ? ' ' : c;
}

TEST(ByteScan, CopiesEveryLengthDisarmedAndNothingAround) {
  // Every byte value, the ones to disarm at every place of a block, and
  // every length up to past two blocks, from every start in a block; the
  // target's bytes around the copy must stay as they were.
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
  std::mt19937 random(20);
  const std::string special = std::string("@|\x7F\x00\x1F\x20\x3F\x41\x7B\x7D\x7E\x80\x9F\xE0\xFF", 15);
  for (int i = 0; i < 120; ++i) bytes += special[random() % special.size()];
  for (const Copier& copier : copiers) {
    for (std::size_t from = 0; from < 16; ++from) {
      for (std::size_t count = 0; count <= 40; ++count) {
        for (std::size_t start = from; start + count <= bytes.size(); start += 37) {
          std::string target(count + 32, '#');
          copier.run(target.data() + 16, bytes.data() + start, count);
          std::string expected(count + 32, '#');
          std::transform(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                         bytes.begin() + static_cast<std::ptrdiff_t>(start + count), expected.begin() + 16, Disarmed);
          ASSERT_EQ(target, expected) << copier.name << " of " << count << " bytes from " << start;
        }
      }
    }
  }
}

}  // namespace
