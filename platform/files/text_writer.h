// DOS text files written through a buffer, with CR LF line ends; an
// existing file replaced directly or safely (a new file that takes the old
// one's place only once it is complete). Every failure stops the program
// with RuntimeError and its DOS error number.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/directory_walk.h"
#include "platform/files/text_reader.h"

// A text file open for writing, created anew (an existing file is replaced).
// With `safeReplace` the lines go to a new file in the same directory that
// replaces the old one only when it is complete and closed.
struct TextWriter {
  int descriptor = -1;
  std::string name;         // as the program named it, for error reports
  std::string nativePath;   // the file to end up with
  std::string stagingPath;  // the new file while a safe replacement is written
  std::string stagingName;  // its name in the walked directory
  WalkedPath place;         // the file's directory, open, and its name there
  std::vector<char> buffer;
  std::size_t used = 0;    // bytes of the buffer waiting to be written
  std::uint64_t sent = 0;  // bytes written to the file
  ~TextWriter();
};

void CreateTextWriter(TextWriter& writer, std::string_view dosPath, bool safeReplace = false);

// A text file created new and exclusive, never through a symbolic link. A
// file already there is removed first when it is a regular file with one
// link (left by a run that was killed); anything else there stops with
// access denied. Until it is deleted the file counts as unfinished.
void CreateNewTextWriter(TextWriter& writer, std::string_view dosPath);

// Closes the file of CreateNewTextWriter, when still open, and removes it
// while it counts as unfinished (made, and not deleted yet): for a stop.
// Never fails.
void DiscardNewTextWriter(TextWriter& writer);

// Writes the text; WriteTextLine adds CR LF.
void WriteTextPiece(TextWriter& writer, std::string_view text);
void WriteTextLine(TextWriter& writer, std::string_view text);

// The place in the buffer for a line of at most `room` characters, made
// there to spare its copy: null where the buffer has not that room and its
// CR LF left (the line then goes by WriteTextLine). WriteLineInRoom ends
// the line made there, `length` characters, with its CR LF.
inline char* LineRoom(TextWriter& writer, std::size_t room) {
  if (writer.buffer.size() - writer.used < room + 2) return nullptr;
  return writer.buffer.data() + writer.used;
}
inline void WriteLineInRoom(TextWriter& writer, std::size_t length) {
  char* at = writer.buffer.data() + writer.used;
  at[length] = '\r';
  at[length + 1] = '\n';
  writer.used += length + 2;
}

void CloseTextWriter(TextWriter& writer);

// CloseTextWriter that keeps the file open and hands it to `reader`, at its
// start: the file just written is read back whatever its name comes to
// mean once it is in place. A file that was there and is written in place
// (a device) is opened for writing alone and gives nothing back.
void CloseTextWriterToRead(TextWriter& writer, TextReader& reader);

// The size of the file once what is written so far is flushed: where the
// next line will begin.
inline std::uint64_t TextWriterSize(const TextWriter& writer) { return writer.sent + writer.used; }

// Copies what is left of the reader's file to the end of the writer's, byte
// for byte, when both are regular files: inside the system
// (copy_file_range) where the two places have the same offset within a
// page, else through the writer's buffer; false, with nothing copied, when
// they are not. A copy begun and not finished stops as a read or write
// error.
bool CopyRestOfFile(TextReader& source, TextWriter& target);

// Deletes the file; one made by CreateNewTextWriter is then finished.
void DeleteFile(std::string_view dosPath);
