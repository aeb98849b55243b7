#include "platform/text/byte_scan.h"

#include <array>
#include <cstring>

#if TOLVANE_SSE2_SCAN
#include <emmintrin.h>

#include <bit>
#endif

namespace {

// Each byte as it is disarmed.
constexpr std::array<char, 256> disarmedBytes = [] {
  std::array<char, 256> bytes{};
  for (int byte = 0; byte < 256; ++byte) {
    bytes[static_cast<std::size_t>(byte)] = byte == '@'                ? '\xE0'
                                            : byte == '|'              ? '\xB3'
                                            : byte < 32 || byte == 127 ? ' '
                                                                       : static_cast<char>(byte);
  }
  return bytes;
}();

bool IsLineEnd(char byte) { return byte == '\r' || byte == '\n'; }

}  // namespace

const char* FindLineEndByteByByte(const char* from, const char* end) {
  while (from != end && !IsLineEnd(*from)) ++from;
  return from;
}

void MarkLineEndsByteByByte(const char* bytes, std::size_t count, std::uint64_t* marks) {
  for (std::size_t word = 0; word * 64 < count; ++word) {
    std::uint64_t marked = 0;
    for (std::size_t bit = 0; bit < 64 && word * 64 + bit < count; ++bit) {
      if (IsLineEnd(bytes[word * 64 + bit])) marked |= std::uint64_t{1} << bit;
    }
    marks[word] = marked;
  }
}

void CopyDisarmedByteByByte(char* to, const char* from, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) to[i] = disarmedBytes[static_cast<unsigned char>(from[i])];
}

#if TOLVANE_SSE2_SCAN
namespace {

// Bit i set where byte i of the sixteen at `at` is a CR or an LF.
std::uint64_t LineEndsOfSixteen(const char* at) {
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
  return static_cast<unsigned>(_mm_movemask_epi8(ends));
}

}  // namespace

const char* FindLineEndSse2(const char* from, const char* end) {
  for (; end - from >= 16; from += 16) {
    auto mask = static_cast<unsigned>(LineEndsOfSixteen(from));
    if (mask != 0) return from + std::countr_zero(mask);
  }
  // Fewer than sixteen bytes left: a load of sixteen would read past the end.
  return FindLineEndByteByByte(from, end);
}

void MarkLineEndsSse2(const char* bytes, std::size_t count, std::uint64_t* marks) {
  std::size_t whole = count / 64;
  for (std::size_t word = 0; word < whole; ++word) {
    const char* at = bytes + word * 64;
    marks[word] = LineEndsOfSixteen(at) | LineEndsOfSixteen(at + 16) << 16 | LineEndsOfSixteen(at + 32) << 32 |
                  LineEndsOfSixteen(at + 48) << 48;
  }
  // The last bytes, fewer than a word's: a load of sixteen could read past
  // their end.
  if (count % 64 != 0) MarkLineEndsByteByByte(bytes + whole * 64, count % 64, marks + whole);
}

namespace {

// The move that takes byte `from` to byte `to`, in the bytes' wrapping
// addition.
constexpr char MoveFrom(unsigned char from, unsigned char to) { return static_cast<char>(to - from); }

// The moves of the bytes equal to `from` to `to`, no move elsewhere.
__m128i MovesOf(__m128i bytes, unsigned char from, unsigned char to) {
  return _mm_and_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(from))),
                       _mm_set1_epi8(MoveFrom(from, to)));
}

// Sixteen bytes disarmed: a control byte below 32 is raised to the blank
// (an unsigned maximum), then each of '@', '|' and 127 is moved to what it
// becomes.
__m128i Disarmed(__m128i bytes) {
  bytes = _mm_max_epu8(bytes, _mm_set1_epi8(' '));
  __m128i moves =
      _mm_or_si128(_mm_or_si128(MovesOf(bytes, '@', 0xE0), MovesOf(bytes, '|', 0xB3)), MovesOf(bytes, 127, ' '));
  return _mm_add_epi8(bytes, moves);
}

template <typename Number>
Number BytesAt(const char* at) {
  Number bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

template <typename Number>
void PutBytes(char* at, Number bytes) {
  std::memcpy(at, &bytes, sizeof bytes);
}

}  // namespace

// A text shorter than a block is taken as two pieces of eight (or four)
// bytes, its first and its last, which overlap where it is shorter than
// both: one vector disarms them, and each goes back where it came from.
// A longer one goes by blocks, its last block ending at its end.
void CopyDisarmedSse2(char* to, const char* from, std::size_t count) {
  if (count >= 16) {
    std::size_t last = count - 16;
    for (std::size_t i = 0; i < last; i += 16) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                       Disarmed(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i))));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + last),
                     Disarmed(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + last))));
  } else if (count >= 8) {
    __m128i pieces = Disarmed(_mm_set_epi64x(BytesAt<long long>(from + count - 8), BytesAt<long long>(from)));
    PutBytes(to, _mm_cvtsi128_si64(pieces));
    PutBytes(to + count - 8, _mm_cvtsi128_si64(_mm_unpackhi_epi64(pieces, pieces)));
  } else if (count >= 4) {
    __m128i pieces = Disarmed(_mm_set_epi32(0, 0, BytesAt<int>(from + count - 4), BytesAt<int>(from)));
    PutBytes(to, _mm_cvtsi128_si32(pieces));
    PutBytes(to + count - 4, _mm_cvtsi128_si32(_mm_srli_si128(pieces, 4)));
  } else {
    CopyDisarmedByteByByte(to, from, count);
  }
}

const char* FindLineEnd(const char* from, const char* end) { return FindLineEndSse2(from, end); }
void MarkLineEnds(const char* bytes, std::size_t count, std::uint64_t* marks) { MarkLineEndsSse2(bytes, count, marks); }
void CopyDisarmed(char* to, const char* from, std::size_t count) { CopyDisarmedSse2(to, from, count); }
#else
const char* FindLineEnd(const char* from, const char* end) { return FindLineEndByteByByte(from, end); }
void MarkLineEnds(const char* bytes, std::size_t count, std::uint64_t* marks) {
  MarkLineEndsByteByByte(bytes, count, marks);
}
void CopyDisarmed(char* to, const char* from, std::size_t count) { CopyDisarmedByteByByte(to, from, count); }
#endif
