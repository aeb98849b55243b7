// DOS-style files on a case-sensitive file system: paths with "\" or "/",
// an optional drive letter, components matched without regard to case; DOS
// text files read and written through buffers. Every failure stops the
// program with RuntimeError and its DOS error number.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The kinds of system call that a file operation may fail in.
enum class FileOperation { open, create, read, write, sync, close, rename, remove, lock };

// 0, or the error (an errno value) with which the file operation about to be
// done fails instead. Called right before each of those system calls; the
// programs link one that always gives 0, the test platform one that fails
// the operation its plan names.
int InjectedFileFault(FileOperation operation);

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

// The toolkit's file-exists test: FindFirstFile of the name.
inline bool FileExists(std::string_view name) { return FindFirstFile(name); }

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
  std::string kept;  // the last line read, when it is not in the buffer (see NextTextLine)
  ~TextReader();
};

void OpenTextReader(TextReader& reader, std::string_view dosPath);

// True at the end of the file (physical end or Ctrl-Z next).
bool TextAtEnd(TextReader& reader);

// Reads one line, keeping its first `capacity` characters and skipping the
// rest; at the end of the file the line is empty. The line is seen where it
// stands in the reader's buffer, valid until the next line is read (through
// a TextAtEnd too): only a line that ends the buffer's bytes or runs across
// their end is copied, into `kept`, as the buffer is then filled anew.
std::string_view NextTextLine(TextReader& reader, std::size_t capacity);

// NextTextLine into `line`.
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

// A text file created new and exclusive, never through a symbolic link. A
// file already there is removed first when it is a regular file with one
// link (left by a run that was killed); anything else there stops with
// access denied. Until it is deleted the file counts as unfinished.
void CreateNewTextWriter(TextWriter& writer, std::string_view dosPath);

// Closes the file of CreateNewTextWriter, when still open, and removes it:
// for a stop that leaves it unfinished. Never fails.
void DiscardNewTextWriter(TextWriter& writer);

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

// Stops with access denied at the create of `dosPath` when it names the
// same regular file as one of `others` (by device and inode; where neither
// is there yet, by directory and name), so that an output never replaces
// an input. Empty names in `others` are passed over; a device is never the
// same file as another.
void RefuseCreateOverFiles(std::string_view dosPath, std::initializer_list<std::string_view> others);

// Removes every file made by this program and not finished yet (a staging
// file, WORK.DAT), and nothing else. Async-signal-safe: for the handlers of
// the signals that end a program.
void RemoveUnfinishedFiles();

// An exclusive lock (flock) on a directory, opened read-only, so that runs
// that use the directory take turns; nothing is added to the directory.
// Released by UnlockDirectory, or when the process ends.
struct DirectoryLock {
  int descriptor = -1;
  std::string nativePath;  // the directory
  std::string name;        // "the directory of WORK.DAT", for error reports
  ~DirectoryLock();
};

// Opens the directory that holds `dosPath` and takes its lock when it is
// free; false, with the directory open, when another process holds it.
bool TryLockDirectoryOf(DirectoryLock& lock, std::string_view dosPath);

// Waits until the other process lets the lock go, and takes it.
void WaitForDirectoryLock(DirectoryLock& lock);

void UnlockDirectory(DirectoryLock& lock);
