// DOS text files read through a buffer. Every failure stops the program
// with RuntimeError and its DOS error number.
#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A text file open for reading, with the DOS rules widened to Unix files:
// a line ends at CR, at CR LF or at a bare LF (LF CR is two line ends); the
// physical end ends the file, or a Ctrl-Z that nothing but Ctrl-Z, CR, LF
// or NUL bytes follow (a DOS file's end mark and its padding). Any other
// Ctrl-Z is a byte of its line.
struct TextReader {
  int descriptor = -1;
  std::string name;        // as the program named it, for error reports
  std::string nativePath;  // the host path it resolved to
  std::vector<char> buffer;
  std::size_t position = 0;
  std::size_t filled = 0;
  bool physicalEnd = false;
  bool ctrlZ = false;  // the end mark was read: the file ends where the buffer does
  // The program's own work file, which can hold no Ctrl-Z (its cells are
  // disarmed, the rest its constant texts): its blocks are read whole, with
  // no end mark looked for. Set after the reader is opened; a reader begun
  // in it by OpenTextReaderAt takes it over.
  bool ownWorkFile = false;
  // The buffer's line ends, marked as each block is read (see MarkLineEnds),
  // then a word of all ones past the last block's: a line's end is the
  // next mark. `marked` is the number of bytes marked: all that were read,
  // or none in the work file, whose rows are taken by their lengths
  // (NextTextLineOfAtLeast) and whose other lines by the whole rule of
  // NextTextLine.
  std::vector<std::uint64_t> lineEnds;
  std::size_t marked = 0;
  std::string kept;          // the last line read, when it is not in the buffer (see NextTextLine)
  std::int64_t readAt = -1;  // where the next read begins (pread), or -1: at the descriptor's offset
  ~TextReader();
};

// What an input may be besides a regular file: nothing, or what the user
// named directly (a log named without a wildcard, the viewer's input) may
// also be a FIFO or a device, as they chose it.
enum class InputKind { regularFile, namedByUser };

// Opens the file, reached by the directory walk (each link on its path
// followed only where its owner may be trusted) and judged by fstat of what
// was opened: a directory, a link that may not be followed, and for a
// `regularFile` anything but a regular file, stop with access denied.
void OpenTextReader(TextReader& reader, std::string_view dosPath, InputKind kind = InputKind::regularFile);

// OpenTextReader of a regular file that may be missing: false, with nothing
// open, where there is none to read (not there, not a regular file, or
// behind a link that may not be followed).
bool TryOpenTextReader(TextReader& reader, std::string_view dosPath);

// Makes the reader read the open file `descriptor` (its own from now on)
// from its current offset; with -1, a file at its end. The name and the
// native path are the caller's to set.
void StartTextReader(TextReader& reader, int descriptor);

// A second reader of the open file of `file`, through a descriptor of its
// own (pread, so that each keeps its own place), begun at byte `offset`,
// through a buffer of `bufferSize` bytes: for one of several readers of a
// file at once.
void OpenTextReaderAt(TextReader& reader, const TextReader& file, std::uint64_t offset, std::size_t bufferSize);

// True at the end of the file (physical end or its end mark next).
bool TextAtEnd(TextReader& reader);

// Reads one line, keeping its first `capacity` characters and skipping the
// rest; at the end of the file the line is empty. The line is seen where it
// stands in the reader's buffer, valid until the next line is read (through
// a TextAtEnd too): only a line that ends the buffer's bytes or runs across
// their end is copied, into `kept`, as the buffer is then filled anew.
// Inline, as is its quick path below: it is the step of every line of a log.
inline std::string_view NextTextLine(TextReader& reader, std::size_t capacity);

// NextTextLine of a record of a file the program wrote itself: lines of
// `shortest` to `longest` characters (longest less than twice shortest),
// each ending in CR LF and holding no other CR or LF. One of the longest is
// known by the CR LF right after it, where a shorter one's next line could
// have none; any other's end is looked for only after `shortest`.
std::string_view NextTextLineOfAtLeast(TextReader& reader, std::size_t capacity, std::size_t shortest,
                                       std::size_t longest);

// The line from the buffer's index `start` to its line end at index `end`,
// where the buffer holds that line end whole and a byte after it; a view
// whose data() is null otherwise, with nothing read.
inline std::string_view TakeLineEndingAt(TextReader& reader, std::size_t start, std::size_t end, std::size_t capacity) {
  if (end + 2 > reader.filled) return {};
  const char* bytes = reader.buffer.data();
  std::size_t next = end + 1 + (bytes[end] == '\r' && bytes[end + 1] == '\n');  // the LF of a CR LF is skipped
  if (next == reader.filled) return {};
  reader.position = next;
  return std::string_view(bytes + start, std::min(end - start, capacity));
}

// NextTextLine of a line that stands whole in the buffer, before its last
// byte. Where NextTextLine would copy the line or fill the buffer anew,
// which ends what the lines seen in it till then point at, a view whose
// data() is null, with nothing read: whoever keeps those lines copies them
// first, then reads the line with NextTextLine.
inline std::string_view NextTextLineInBuffer(TextReader& reader, std::size_t capacity) {
  // Most lines end, CR LF and all, before the buffer's last byte: they are
  // seen where they stand, each ending at the next line end marked.
  std::size_t start = reader.position;
  if (start + 2 > reader.marked) return {};
  const std::uint64_t* marks = reader.lineEnds.data();
  std::size_t word = start / 64;
  // The marks of the 64 bytes from the line's start, from two words
  // without a branch (a line's start falls anywhere in its word), the
  // second shifted in two steps so that a start at a word's first byte
  // takes none of it.
  std::uint64_t ahead = marks[word] >> (start % 64) | (marks[word + 1] << 1) << (63 - start % 64);
  std::size_t end = start + static_cast<std::size_t>(std::countr_zero(ahead));
  if (ahead == 0) {  // a line of 64 characters or more
    while (marks[++word] == 0) {
    }
    end = word * 64 + static_cast<std::size_t>(std::countr_zero(marks[word]));
  }
  return TakeLineEndingAt(reader, start, end, capacity);
}

// NextTextLine of any line: the whole rule, for the lines that its quick
// path leaves (one that ends the buffer's bytes, runs across their end or
// comes first in a block not read yet).
std::string_view NextLineAcrossBlocks(TextReader& reader, std::size_t capacity);

inline std::string_view NextTextLine(TextReader& reader, std::size_t capacity) {
  std::string_view line = NextTextLineInBuffer(reader, capacity);
  return line.data() != nullptr ? line : NextLineAcrossBlocks(reader, capacity);
}

// NextTextLine into `line`.
void ReadTextLine(TextReader& reader, std::string& line, std::size_t capacity);

void CloseTextReader(TextReader& reader);
