#include "platform/line_scan.h"

#if TOLVANE_SSE2_SCAN
#include <emmintrin.h>

#include <bit>
#endif

const char* FindLineEndByteByByte(const char* from, const char* end) {
  while (from != end && *from != '\r' && *from != '\n') ++from;
  return from;
}

#if TOLVANE_SSE2_SCAN
const char* FindLineEndSse2(const char* from, const char* end) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; end - from >= 16; from += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    // Bit i of the mask: byte i is a CR or an LF.
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
    if (mask != 0) return from + std::countr_zero(mask);
  }
  // Fewer than sixteen bytes left: a load of sixteen would read past the end.
  return FindLineEndByteByByte(from, end);
}

const char* FindLineEnd(const char* from, const char* end) { return FindLineEndSse2(from, end); }
#else
const char* FindLineEnd(const char* from, const char* end) { return FindLineEndByteByByte(from, end); }
#endif
