// DOS-style files on a case-sensitive file system: paths with "\" or "/",
// an optional drive letter, components matched without regard to case; DOS
// text files read and written through buffers. Every failure stops the
// program with RuntimeError and its DOS error number.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The native path of a DOS path: drive dropped, separators turned to "/",
// each existing component matched without regard to case (an exact match
// wins, then the first case variant in byte order); missing components are
// kept as written.
std::string ResolveDosPath(std::string_view dosPath);

// The location of a failed file operation for the run-time report: the
// operation ("open of") and the file as the program named it, followed by
// the host path it resolved to in parentheses where that differs.
std::string FileLocation(std::string_view operation, std::string_view name, std::string_view nativePath);

// True when an ordinary (regular, not hidden) file matches the name, whose
// last component may hold the wildcards * and ?. Never fails.
bool FindFirstFile(std::string_view dosName);

// A text file open for reading, with the DOS rules widened to Unix files:
// a line ends at CR, at CR LF or at a bare LF (LF CR is two line ends); the
// first Ctrl-Z or the physical end ends the file.
struct TextReader {
  int descriptor = -1;
  std::string name;        // as the program named it, for error reports
  std::string nativePath;  // the host path it resolved to
  std::vector<char> buffer;
  std::size_t position = 0;
  std::size_t filled = 0;
  bool physicalEnd = false;
  bool ctrlZ = false;  // a Ctrl-Z was read: the file ends where the buffer does
  std::size_t nextCr = 0;  // where the buffer's next CR and LF stand (or `filled`),
  std::size_t nextLf = 0;  // looked for again only once the position has passed them
  ~TextReader();
};

void OpenTextReader(TextReader& reader, std::string_view dosPath);

// True at the end of the file (physical end or Ctrl-Z next).
bool TextAtEnd(TextReader& reader);

// Reads one line into `line`, keeping its first `capacity` characters and
// skipping the rest; at the end of the file the line is empty.
void ReadTextLine(TextReader& reader, std::string& line, std::size_t capacity);

void CloseTextReader(TextReader& reader);

// A text file open for writing, created anew (an existing file is replaced).
// With `safeReplace` the lines go to a new file in the same directory that
// replaces the old one only when it is complete and closed.
struct TextWriter {
  int descriptor = -1;
  std::string name;        // as the program named it, for error reports
  std::string nativePath;  // the file to end up with
  std::string stagingPath; // the new file while a safe replacement is written
  std::vector<char> buffer;
  std::size_t used = 0;    // bytes of the buffer waiting to be written
  ~TextWriter();
};

void CreateTextWriter(TextWriter& writer, std::string_view dosPath, bool safeReplace = false);

// Writes the text; WriteTextLine adds CR LF.
void WriteTextPiece(TextWriter& writer, std::string_view text);
void WriteTextLine(TextWriter& writer, std::string_view text);

void CloseTextWriter(TextWriter& writer);

// Copies what is left of the reader's file to the end of the writer's, byte
// for byte, inside the system (copy_file_range) when both are regular files
// it can copy between; false, with nothing copied, when it cannot. A copy
// begun and not finished stops as a write error.
bool CopyRestInSystem(TextReader& source, TextWriter& target);

void DeleteFile(std::string_view dosPath);
