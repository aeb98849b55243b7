// The scans over bytes that run often enough to be done many bytes at a
// time: the search for a text line's end, the marking of every line end in
// a block read, and the disarming of a caller's text.
//
// The line reader asks for a line's end once for every line of a file, and
// an activity log has millions of short lines; every logon line puts a
// caller's name and place, and every call's last line its minutes, into a
// row, each byte looked at for the BBS's code characters. This is the one
// place where bytes are looked at many at a time. On x86-64, whose every
// processor has SSE2, sixteen bytes are compared at once: with CR and with
// LF, the first match being the lowest bit of the comparisons' mask (four
// masks make a word of marks); with the bytes to disarm, each then raised
// or moved to what it becomes. Elsewhere, or built with -DTOLVANE_PORTABLE_SCAN=ON,
// a plain loop over the bytes does the same.
#pragma once
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && defined(__SSE2__) && !defined(TOLVANE_PORTABLE_SCAN)
#define TOLVANE_SSE2_SCAN 1
#else
#define TOLVANE_SSE2_SCAN 0
#endif

// The first CR or LF in [from, end), or `end` when there is none. Reads
// no byte outside the range.
const char* FindLineEnd(const char* from, const char* end);

// Marks the line ends among the `count` bytes at `bytes`: bit i % 64 of
// marks[i / 64] is set where byte i is a CR or an LF. Every bit of the
// (count + 63) / 64 words written stands for a byte: those past `count`
// are clear.
void MarkLineEnds(const char* bytes, std::size_t count, std::uint64_t* marks);

// Copies the `count` bytes at `from` to `to` disarmed: the BBS's code
// characters become look-alikes it does not act on ('@' the CP437 alpha
// 224, '|' the bar 179) and control bytes (below 32, and 127) blanks;
// every other byte stays. Reads and writes no byte outside the two ranges,
// which do not overlap.
void CopyDisarmed(char* to, const char* from, std::size_t count);

// Each way of doing them on its own, for the tests; FindLineEnd,
// MarkLineEnds and CopyDisarmed are the SSE2 ones where they are built,
// the byte loops otherwise.
const char* FindLineEndByteByByte(const char* from, const char* end);
void MarkLineEndsByteByByte(const char* bytes, std::size_t count, std::uint64_t* marks);
void CopyDisarmedByteByByte(char* to, const char* from, std::size_t count);
#if TOLVANE_SSE2_SCAN
const char* FindLineEndSse2(const char* from, const char* end);
void MarkLineEndsSse2(const char* bytes, std::size_t count, std::uint64_t* marks);
void CopyDisarmedSse2(char* to, const char* from, std::size_t count);
#endif
