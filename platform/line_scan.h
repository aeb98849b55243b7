// Finding where a text line ends: the first CR or LF in a run of bytes.
//
// The line reader asks this once for every line of a file, and an activity
// log has millions of short lines, so this is the one place where bytes
// are looked at many at a time. On x86-64, whose every processor has SSE2,
// sixteen bytes are compared with CR and with LF at once and the first
// match is the lowest bit of the comparisons' mask; one pass finds either
// end, where two searches, one for each byte, would each go over the line.
// Elsewhere, or built with -DTOLVANE_PORTABLE_SCAN=ON, a plain loop over
// the bytes does the same.
#pragma once

#if defined(__SSE2__) && !defined(TOLVANE_PORTABLE_SCAN)
#define TOLVANE_SSE2_SCAN 1
#else
#define TOLVANE_SSE2_SCAN 0
#endif

// The first CR or LF in [from, end), or `end` when there is none. Reads
// no byte outside the range.
const char* FindLineEnd(const char* from, const char* end);

// Each way of finding it on its own, for the tests; FindLineEnd is the
// SSE2 one where it is built, the byte loop otherwise.
const char* FindLineEndByteByByte(const char* from, const char* end);
#if TOLVANE_SSE2_SCAN
const char* FindLineEndSse2(const char* from, const char* end);
#endif
