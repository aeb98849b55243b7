// DOS paths, the DOS text-file rules and the error numbers of file faults.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/directory_lock.h"
#include "platform/files/dos_paths.h"
#include "platform/files/file_identity.h"
#include "platform/files/text_reader.h"
#include "platform/files/text_writer.h"
#include "platform/files/unfinished_files.h"
#include "platform/system/runtime_error.h"
#include "platform/system/test_platform.h"
#include "tests/test_support.h"

namespace {

std::vector<std::string> ReadAllLines(const std::string& bytes, std::size_t capacity = 255) {
  WriteWholeFile("input.txt", bytes);
  return ReadTextLines("input.txt", capacity);
}

TEST(DosPaths, ComponentsMatchWithoutRegardToCase) {
  ScopedWorkDirectory work;
  std::filesystem::create_directories("bbs/logs");
  WriteWholeFile("bbs/logs/activity.log", "x");
  std::filesystem::create_directories("Mixed");
  std::filesystem::create_directories("mixed");
  struct Case {
    const char* dos;
    const char* native;
  } cases[] = {
      {"C:BBS\\LOGS\\ACTIVITY.LOG", "bbs/logs/activity.log"},
      {"bbs/LOGS\\Activity.Log", "bbs/logs/activity.log"},
      {"MIXED\\NEW.TXT", "Mixed/NEW.TXT"},  // first case variant in byte order
      {"mixed", "mixed"},                   // an exact match wins
      {"BBS\\MISSING\\NEW.LOG", "bbs/MISSING/NEW.LOG"},
      {"d:WORK.DAT", "WORK.DAT"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveDosPath(c.dos), c.native) << c.dos;
  EXPECT_EQ(ResolveDosPath("C:\\ETC\\PASSWD"), "/etc/passwd");  // from the root
}

TEST(DosTextFiles, LinesEndAtCrLfOrBareLfAndTheFileAtItsEndMark) {
  ScopedWorkDirectory work;
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"ONE\r\nTWO\r\n", {"ONE", "TWO"}},
      {"ONE\r\nTWO", {"ONE", "TWO"}},
      {"ONE\rTWO\r", {"ONE", "TWO"}},
      {"ONE\nTWO\r\n", {"ONE", "TWO"}},
      {"ONE\nTWO\n", {"ONE", "TWO"}},
      {"ONE\r\n\nTWO\r\n", {"ONE", "", "TWO"}},
      {"ONE\n\rTWO", {"ONE", "", "TWO"}},  // LF CR is two line ends
      {"ONE\rTWO\nTHREE\r\nFOUR", {"ONE", "TWO", "THREE", "FOUR"}},
      // A Ctrl-Z ends the file only with nothing but Ctrl-Z, CR, LF or NUL
      // after it; elsewhere it is line noise, a byte of its line.
      {"ONE\r\nTW\x1AO\r\nTHREE\r\n", {"ONE", "TW\x1AO", "THREE"}},
      {"\x1A"
       "ONE\r\n",
       {"\x1A"
        "ONE"}},
      {std::string("ONE\r\n\xFF\xFE\x1A\0 line noise\r\nTWO\r\n", 27),
       {"ONE", std::string("\xFF\xFE\x1A\0 line noise", 15), "TWO"}},
      {"ONE\r\nTWO\x1A", {"ONE", "TWO"}},
      {std::string("ONE\r\nTWO\r\n\x1A\x1A\0\0\r\n\x1A", 15), {"ONE", "TWO"}},
      {"ONE\x1A\r\n\x1A"
       "TWO",
       {"ONE\x1A",
        "\x1A"
        "TWO"}},
      {"\x1A", {}},
      {std::string("A\0B\r\n", 5), {std::string("A\0B", 3)}},
      {"ONE\r\n\r\n", {"ONE", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAllLines(c.bytes), c.lines) << c.bytes;
  EXPECT_EQ(ReadAllLines(std::string(300, 'x') + "\r\nNEXT\r\n"),
            (std::vector<std::string>{std::string(255, 'x'), "NEXT"}));
  EXPECT_EQ(ReadAllLines("ABCDEFGH\r\nIJ\r\n", 3), (std::vector<std::string>{"ABC", "IJ"}));
  EXPECT_EQ(ReadAllLines(std::string(300, 'x') + "\nNEXT\n"),
            (std::vector<std::string>{std::string(255, 'x'), "NEXT"}));
}

TEST(DosTextFiles, LinesLongerThanTheBufferAreReadWhole) {
  ScopedWorkDirectory work;
  std::string big(200000, 'y');
  std::vector<std::string> lines = ReadAllLines(big + "\r\nEND\r\n", big.size());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], big);
  EXPECT_EQ(lines[1], "END");
}

// The reader takes the file in blocks of 64 KiB: a CR, its LF or a Ctrl-Z
// may stand on either side of a block's end.
TEST(DosTextFiles, LineEndsAndCtrlZAtTheEndOfABlock) {
  ScopedWorkDirectory work;
  constexpr std::size_t block = 1 << 16;
  struct Case {
    std::string tail;  // bytes from the last one of the first block on
    std::vector<std::string> lines;
  } cases[] = {
      {"\r\nNEXT\r\n", {"", "NEXT"}},  // CR last in the block, LF first in the next
      {"x\r\nNEXT", {"x", "NEXT"}},    // CR first in the next block
      {"\r\x1A", {""}},                // Ctrl-Z where the LF could be
      {"\r\x1A"
       "AFTER",
       {"",
        "\x1A"
        "AFTER"}},
      {"x\x1A", {"x"}},  // Ctrl-Z first in the next block
      {"x\x1A"
       "AFTER\r\n",
       {"x\x1A"
        "AFTER"}},
      {"\x1A", {""}},                  // Ctrl-Z last in the block
      {"\rNEXT\r\n", {"", "NEXT"}},    // a CR without LF
      {"\nNEXT\n", {"", "NEXT"}},      // a bare LF last in the block
      {"\n\rNEXT", {"", "", "NEXT"}},  // LF last, CR first in the next block
      // Ctrl-Z last in the block, more than a block of padding after it,
      // then the end or a byte of a line
      {"\x1A" + std::string(block + 100, '\0') + "\r\n", {""}},
      {"\x1A" + std::string(block + 100, '\0') + "\r\nAFTER\r\n", {"\x1A" + std::string(10, '\0'), "AFTER"}},
      {"\x1A\r\n" + std::string(block, '\0') + "b", {"\x1A", std::string(block, '\0') + "b"}},
  };
  for (const Case& c : cases) {
    std::string head(block - 1, 'a');
    std::vector<std::string> lines = ReadAllLines(head + c.tail, block + 10);
    ASSERT_FALSE(lines.empty()) << c.tail;
    EXPECT_EQ(lines.front().substr(0, block - 1), head);
    lines.front().erase(0, block - 1);
    EXPECT_EQ(lines, c.lines) << c.tail;
  }
}

// NextTextLine's line stands in the reader's buffer: it must still be the
// line after the TextAtEnd that follows it, also where that fills the
// buffer anew (the line ends the block, or its CR does, or it runs across).
// The next block is a whole one, so that it takes the place of every byte.
TEST(DosTextFiles, ALineSeenInTheBufferOutlivesTheTestForTheEnd) {
  ScopedWorkDirectory work;
  constexpr std::size_t block = 1 << 16;
  std::string head(block - 7, 'a');
  std::string next;
  while (next.size() < block) next += "NEXT" + std::to_string(next.size()) + "\r\n";
  const std::string files[] = {
      "one\r\ntwo\nthree\rfour",
      head + "\r\nlas\r\n" + next,                           // the line "las" ends the block with its LF
      head + "\r\nlast\r" + "\n" + next,                     // the CR of "last" last in the block
      head + "\r\nlastw" + "ord\r\n" + next,                 // "lastword" runs across
      head + "\r\nlast\n" + "\r" + next,                     // a bare LF last
      std::string(2 * block - 1, 'y') + "\r" + "\n" + next,  // across a block to a CR that ends the next
  };
  // The lines by the rule: a CR, a CR LF or an LF ends each.
  auto linesOf = [](const std::string& bytes, std::size_t capacity) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] != '\r' && bytes[i] != '\n') {
        if (lines.back().size() < capacity) lines.back() += bytes[i];
        continue;
      }
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      if (i + 1 < bytes.size()) lines.emplace_back();
    }
    return lines;
  };
  for (const std::string& bytes : files) {
    WriteWholeFile("input.txt", bytes);
    for (std::size_t capacity : {std::size_t{255}, std::size_t{3}}) {
      std::vector<std::string> expected = linesOf(bytes, capacity);
      TextReader reader;
      OpenTextReader(reader, "input.txt");
      std::vector<std::string> seen;
      bool more = !TextAtEnd(reader);
      while (more) {
        std::string_view line = NextTextLine(reader, capacity);
        more = !TextAtEnd(reader);
        seen.emplace_back(line);
      }
      CloseTextReader(reader);
      EXPECT_EQ(seen, expected) << bytes.substr(bytes.size() > next.size() ? block - 7 : 0, 12) << " " << capacity;
    }
  }
}

// The copy of a file's rest gives its bytes after what the writer holds,
// inside the system only where the two places agree within a page (the
// target's pages are otherwise written through the buffer, whole), or it
// declines.
TEST(DosTextFiles, CopyOfTheRestGivesTheBytesOrDeclines) {
  ScopedWorkDirectory work;
  std::string bytes = "ROW 1\r\n" + std::string(200000, 'r') + "\r\nLAST\r\n";
  WriteWholeFile("ROWS.DAT", bytes);
  struct Case {
    std::string head;  // written before the copy, still in the writer's buffer: it must come first
    bool inSystem;
  };
  auto pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  for (const Case& c : {Case{"HEAD\r\n", false}, Case{"", true}, Case{std::string(pageSize, 'h'), true},
                        Case{std::string(pageSize + 1, 'h'), false}}) {
    SCOPED_TRACE(c.head.size());
    TestResetPlatform();
    TextReader rows;
    OpenTextReader(rows, "ROWS.DAT");
    TextWriter page;
    CreateTextWriter(page, "PAGE.TXT");
    WriteTextPiece(page, c.head);
    std::size_t before = TestFileOperations().size();
    ASSERT_TRUE(CopyRestOfFile(rows, page));
    std::vector<FileOperation> done(TestFileOperations().begin() + static_cast<std::ptrdiff_t>(before),
                                    TestFileOperations().end());
    EXPECT_EQ(std::count(done.begin(), done.end(), FileOperation::read) == 0, c.inSystem);
    EXPECT_TRUE(TextAtEnd(rows));
    WriteTextLine(page, "FOOT");
    CloseTextWriter(page);
    CloseTextReader(rows);
    EXPECT_EQ(ReadWholeFile("PAGE.TXT"), c.head + bytes + "FOOT\r\n");
  }

  // Declined, with nothing copied: a target that is no regular file, the
  // same file on both sides, a reader that has taken bytes already.
  TextReader again;
  OpenTextReader(again, "ROWS.DAT");
  TextWriter device;
  CreateTextWriter(device, "/dev/null");
  EXPECT_FALSE(CopyRestOfFile(again, device));
  TextWriter same;
  CreateTextWriter(same, "COPY.DAT");
  WriteWholeFile("COPY.DAT", "A\r\nB\r\n");
  TextReader sameSource;
  OpenTextReader(sameSource, "COPY.DAT");
  EXPECT_FALSE(CopyRestOfFile(sameSource, same));
  std::string line;
  ReadTextLine(again, line, 255);
  TextWriter other;
  CreateTextWriter(other, "OTHER.TXT");
  EXPECT_FALSE(CopyRestOfFile(again, other));
  ReadTextLine(again, line, 255);
  EXPECT_EQ(line, std::string(255, 'r'));  // the reader goes on where it was
}

TEST(DosTextFiles, WrittenLinesEndInCrLf) {
  ScopedWorkDirectory work;
  TextWriter writer;
  CreateTextWriter(writer, "OUT.TXT");
  WriteTextPiece(writer, "A");
  WriteTextLine(writer, "B");
  WriteTextLine(writer, "");
  CloseTextWriter(writer);
  EXPECT_EQ(ReadWholeFile("OUT.TXT"), "AB\r\n\r\n");
}

// The writer's buffer of 64 KiB may end anywhere in a line or its CR LF,
// and a line may be longer than the buffer.
TEST(DosTextFiles, WrittenLinesRunAcrossTheBuffersEnd) {
  ScopedWorkDirectory work;
  constexpr std::size_t block = 1 << 16;
  std::string longLine(2 * block + 5, 'l');
  for (std::size_t room : {0, 1, 2, 3, 4, 5, 6}) {
    std::string head(block - room, 'h');
    TextWriter writer;
    CreateTextWriter(writer, "OUT.TXT");
    WriteTextPiece(writer, head);
    WriteTextLine(writer, "abcd");
    WriteTextLine(writer, longLine);
    WriteTextLine(writer, "end");
    CloseTextWriter(writer);
    EXPECT_EQ(ReadWholeFile("OUT.TXT"), head + "abcd\r\n" + longLine + "\r\nend\r\n") << room;
  }
}

TEST(FileFaults, EachStopsWithItsDosErrorNumber) {
  ScopedWorkDirectory work;
  std::filesystem::create_directories("DIR");
  WriteWholeFile("FILE", "x");
  auto openFor = [](const char* path) {
    return [path] {
      TextReader reader;
      OpenTextReader(reader, path);
    };
  };
  auto createAt = [](const char* path) {
    return [path] {
      TextWriter writer;
      CreateTextWriter(writer, path);
      WriteTextLine(writer, "x");
      CloseTextWriter(writer);
    };
  };
  struct Case {
    const char* what;
    int number;
    std::function<void()> operation;
  } cases[] = {
      {"open a missing file", 2, openFor("MISSING.LOG")},
      {"open in a missing directory", 3, openFor("NODIR\\X.LOG")},
      {"open below a file", 3, openFor("FILE\\X.LOG")},
      {"open a directory", 5, openFor("DIR")},
      {"create in a missing directory", 3, createAt("NODIR\\OUT.BBS")},
      {"create over a directory", 5, createAt("DIR")},
      {"write to a full disk", 101, createAt("/dev/full")},
      {"delete a missing file", 2, [] { DeleteFile("MISSING.DAT"); }},
      {"open and read a file", 0, openFor("file")},
  };
  for (const Case& c : cases) EXPECT_EQ(StopNumber(c.operation), c.number) << c.what;
}

// The report names the file as the program named it, and the host path it
// resolved to where that differs.
TEST(FileFaults, TheReportNamesTheOperationAndTheFile) {
  ScopedWorkDirectory work;
  std::filesystem::create_directories("logs");
  struct Case {
    std::function<void()> operation;
    const char* report;
  } cases[] = {
      {[] {
         TextReader reader;
         OpenTextReader(reader, "C:\\BBS\\ACTIVITY.LOG");
       },
       "Runtime error 3 at open of C:\\BBS\\ACTIVITY.LOG (/BBS/ACTIVITY.LOG)."},
      {[] {
         TextReader reader;
         OpenTextReader(reader, "LOGS\\ACTIVITY.LOG");
       },
       "Runtime error 2 at open of LOGS\\ACTIVITY.LOG (logs/ACTIVITY.LOG)."},
      {[] {
         TextReader reader;
         OpenTextReader(reader, "MISSING.LOG");
       },
       "Runtime error 2 at open of MISSING.LOG."},
      {[] {
         TextWriter writer;
         CreateTextWriter(writer, "/dev/full");
         WriteTextLine(writer, "x");
         CloseTextWriter(writer);
       },
       "Runtime error 101 at write of /dev/full."},
  };
  for (const Case& c : cases) {
    try {
      c.operation();
      ADD_FAILURE() << c.report;
    } catch (const RuntimeStop& stop) {
      EXPECT_EQ(RuntimeErrorReport(stop), c.report);
    }
  }
}

TEST(FileExistsSearch, FindsOrdinaryFilesOnly) {
  ScopedWorkDirectory work;
  std::filesystem::create_directories("HEADERS");
  WriteWholeFile("HEADERS/tolvan1.hdr", "x");
  WriteWholeFile("HEADERS/.hidden", "x");
  WriteWholeFile("readonly.cfg", "x");
  chmod("readonly.cfg", 0444);
  struct Case {
    const char* name;
    bool found;
  } cases[] = {
      {"HEADERS\\TOLVAN1.HDR", true}, {"c:headers/tolvan1.hdr", true},
      {"HEADERS\\TOLVAN?.HDR", true}, {"HEADERS\\*.HDR", true},
      {"HEADERS\\*.TXT", false},      {"HEADERS", false},
      {"HEADERS\\.hidden", false},    {"READONLY.CFG", true},
      {"NODIR\\TOLVAN1.HDR", false},  {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FindFirstFile(c.name), c.found) << c.name;
}

TEST(FileExistsSearch, ListsTheMatchingFilesInByteOrderOfTheirNames) {
  ScopedWorkDirectory work;
  std::filesystem::create_directories("LOGS/NODE3.LOG");  // a directory that matches
  for (const char* name :
       {"LOGS/node2.log", "LOGS/NODE1.LOG", "LOGS/Node10.log", "LOGS/.NODE4.LOG", "LOGS/NODES.TXT"}) {
    WriteWholeFile(name, "x");
  }
  std::filesystem::create_symlink("NODE1.LOG", "LOGS/NODE5.LOG");
  struct Case {
    const char* name;
    std::vector<std::string> matches;
  } cases[] = {
      {"C:LOGS\\NODE*.LOG", {"C:LOGS\\NODE1.LOG", "C:LOGS\\NODE5.LOG", "C:LOGS\\Node10.log", "C:LOGS\\node2.log"}},
      {"logs/node?.log", {"logs/NODE1.LOG", "logs/NODE5.LOG", "logs/node2.log"}},
      {"LOGS\\NODE1.LOG", {"LOGS\\NODE1.LOG"}},
      {"LOGS\\NODE3.LOG", {}},
      {"LOGS\\*.DAT", {}},
      {"LOGS\\NODE*", {"LOGS\\NODE1.LOG", "LOGS\\NODE5.LOG", "LOGS\\NODES.TXT", "LOGS\\Node10.log", "LOGS\\node2.log"}},
      {"LOGS\\*", {"LOGS\\NODE1.LOG", "LOGS\\NODE5.LOG", "LOGS\\NODES.TXT", "LOGS\\Node10.log", "LOGS\\node2.log"}},
      {"NOWHERE\\*.LOG", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchingFiles(c.name), c.matches) << c.name;
  for (const auto& [name, wild] : {std::pair{"C:\\LOGS\\NODE*.LOG", true},
                                   {"LOGS\\NODE?", true},
                                   {"LOG?\\NODE1.LOG", false},
                                   {"ACTIVITY.LOG", false}}) {
    EXPECT_EQ(HasWildcard(name), wild) << name;
  }
}

TEST(DosTextFiles, AReaderBegunAtAnOffsetOfTheWrittenSize) {
  ScopedWorkDirectory work;
  TextWriter writer;
  CreateTextWriter(writer, "ROWS.DAT");
  WriteTextLine(writer, "first");
  std::uint64_t second = TextWriterSize(writer);
  WriteTextLine(writer, std::string(70000, 'x'));  // past one buffer
  std::uint64_t third = TextWriterSize(writer);
  WriteTextLine(writer, "third");
  TextReader first, last, middle;
  CloseTextWriterToRead(writer, first);
  EXPECT_EQ(second, 7u);
  EXPECT_EQ(third, 70009u);
  OpenTextReaderAt(last, first, third, 16);
  OpenTextReaderAt(middle, first, second, 16);
  EXPECT_EQ(NextTextLine(middle, 255), std::string(255, 'x'));
  EXPECT_EQ(NextTextLine(last, 255), "third");
  EXPECT_TRUE(TextAtEnd(last));
  EXPECT_EQ(NextTextLine(first, 255), "first");
  EXPECT_EQ(NextTextLine(middle, 255), "third");
}

// Records of 4 to 6 characters read by their lengths: one of the longest
// by its CR LF right after it, a shorter one, whose next line begins where
// the longest would end, by the search after its first 4; across blocks
// of the reader's buffer too.
TEST(DosTextFiles, RecordsOfKnownLengthsAreReadWhole) {
  ScopedWorkDirectory work;
  TextWriter writer;
  CreateTextWriter(writer, "ROWS.DAT");
  std::vector<std::string> records;
  for (int i = 0; i < 100; ++i) {
    records.push_back(std::string(4 + (i * 7 % 5 == 0 ? 0 : i % 3), static_cast<char>('a' + i % 26)));
  }
  for (const std::string& record : records) WriteTextLine(writer, record);
  TextReader reader;
  CloseTextWriterToRead(writer, reader);
  TextReader begun;
  OpenTextReaderAt(begun, reader, 0, 16);
  for (const std::string& record : records) {
    EXPECT_EQ(NextTextLineOfAtLeast(reader, 255, 4, 6), record);
    EXPECT_EQ(NextTextLineOfAtLeast(begun, 255, 4, 6), record);
  }
  EXPECT_TRUE(TextAtEnd(reader));
  EXPECT_TRUE(TextAtEnd(begun));
}

// The work file's readers look for no end mark: a Ctrl-Z with only end-mark
// bytes after it, which would end any other file, is read as a row's byte,
// by the reader of the whole file and by one begun in it.
TEST(DosTextFiles, TheWorkFilesReadersReadItsBytesWhole) {
  ScopedWorkDirectory work;
  TextWriter writer;
  CreateTextWriter(writer, "ROWS.DAT");
  WriteTextLine(writer, "first");
  std::uint64_t second = TextWriterSize(writer);
  WriteTextLine(writer, "\x1A");
  TextReader whole, begun;
  CloseTextWriterToRead(writer, whole);
  whole.ownWorkFile = true;
  OpenTextReaderAt(begun, whole, second, 16);
  EXPECT_EQ(NextTextLine(whole, 255), "first");
  EXPECT_EQ(NextTextLine(whole, 255), "\x1A");
  EXPECT_TRUE(TextAtEnd(whole));
  EXPECT_EQ(NextTextLine(begun, 255), "\x1A");
  EXPECT_TRUE(TextAtEnd(begun));
}

TEST(SafeReplacement, KeepsThePermissionBitsAndLeavesNoStagingFile) {
  ScopedWorkDirectory work;
  WriteWholeFile("TOLVAN1.CFG", "old\r\n");
  chmod("TOLVAN1.CFG", 0640);
  TextWriter writer;
  CreateTextWriter(writer, "tolvan1.cfg", true);
  WriteTextLine(writer, "new");
  EXPECT_EQ(ReadWholeFile("TOLVAN1.CFG"), "old\r\n");  // untouched until complete
  CloseTextWriter(writer);
  EXPECT_EQ(ReadWholeFile("TOLVAN1.CFG"), "new\r\n");
  struct stat info;
  ASSERT_EQ(stat("TOLVAN1.CFG", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
}

TEST(SafeReplacement, ThroughASymbolicLinkTheTargetIsReplacedAndTheLinkStays) {
  ScopedWorkDirectory work;
  std::filesystem::create_directories("real");
  WriteWholeFile("real/tolvan1.cfg", "old\r\n");
  std::filesystem::create_symlink("real/tolvan1.cfg", "LINK.CFG");
  TextWriter writer;
  CreateTextWriter(writer, "LINK.CFG", true);
  WriteTextLine(writer, "new");
  CloseTextWriter(writer);
  EXPECT_TRUE(std::filesystem::is_symlink("LINK.CFG"));
  EXPECT_EQ(ReadWholeFile("real/tolvan1.cfg"), "new\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("real"), std::filesystem::directory_iterator()), 1);
}

// A page written and read back through its own descriptor, from its start:
// a safe replacement and a file made new in place (through a link that
// leads nowhere yet) give what was written, whatever is at the name after;
// a device there already gives nothing.
TEST(SafeReplacement, TheFileWrittenIsReadBackThroughItsOwnDescriptor) {
  struct Case {
    const char* name;
    bool linkToNowhere;
    const char* readBack;
  } const cases[] = {
      {"PAGE.TXT", false, "A\r\nB\r\n"},
      {"LINK.TXT", true, "A\r\nB\r\n"},
      {"/dev/null", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedWorkDirectory work;
    WriteWholeFile("PAGE.TXT", "yesterday\r\n");
    if (c.linkToNowhere) std::filesystem::create_symlink("made/later.txt", "LINK.TXT");
    std::filesystem::create_directories("made");
    WriteWholeFile("OTHER.TXT", "another file\r\n");
    TextWriter writer;
    CreateTextWriter(writer, c.name, true);
    WriteTextLine(writer, "A");
    WriteTextLine(writer, "B");
    TextReader reader;
    CloseTextWriterToRead(writer, reader);
    if (std::string_view(c.name) != "/dev/null") {
      std::filesystem::remove(c.name);
      std::filesystem::create_symlink("OTHER.TXT", c.name);
    }
    std::string bytes;
    for (std::string line; !TextAtEnd(reader);) {
      ReadTextLine(reader, line, 255);
      bytes += line + "\r\n";
    }
    CloseTextReader(reader);
    EXPECT_EQ(bytes, c.readBack);
  }
}

// A link made for a page that is not there yet: the page is made at the
// link's target, and the link stays.
TEST(SafeReplacement, ALinkToAFileNotThereYetGetsItAtTheTarget) {
  ScopedWorkDirectory work;
  std::filesystem::create_directories("pages");
  std::filesystem::create_symlink("pages/today.bbs", "TODAY.BBS");
  TextWriter writer;
  CreateTextWriter(writer, "TODAY.BBS", true);
  WriteTextLine(writer, "new");
  CloseTextWriter(writer);
  EXPECT_TRUE(std::filesystem::is_symlink("TODAY.BBS"));
  EXPECT_EQ(ReadWholeFile("pages/today.bbs"), "new\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("pages"), std::filesystem::directory_iterator()), 1);
}

// In a directory open to everybody the rename could replace a file that
// its user may not write; the save refuses it as a direct write would.
TEST(SafeReplacement, AFileThatMayNotBeWrittenIsNotReplaced) {
  ScopedWorkDirectory work;
  chmod(".", 0777);
  WriteWholeFile("TOLVAN1.CFG", "old\r\n");
  chmod("TOLVAN1.CFG", 0444);
  int number = StopNumberUnprivileged([] {
    TextWriter writer;
    CreateTextWriter(writer, "TOLVAN1.CFG", true);
    WriteTextLine(writer, "new");
    CloseTextWriter(writer);
  });
  EXPECT_EQ(number, 5);
  EXPECT_EQ(ReadWholeFile("TOLVAN1.CFG"), "old\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
}

TEST(SafeReplacement, AnAbandonedWriteLeavesTheOldFile) {
  ScopedWorkDirectory work;
  WriteWholeFile("TOLVAN1.CFG", "old\r\n");
  {
    TextWriter writer;
    CreateTextWriter(writer, "TOLVAN1.CFG", true);
    WriteTextLine(writer, "half");
  }
  EXPECT_EQ(ReadWholeFile("TOLVAN1.CFG"), "old\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
}

}  // namespace

namespace {

void WriteNewFile(const char* path) {
  TextWriter writer;
  CreateNewTextWriter(writer, path);
  WriteTextLine(writer, "new");
  CloseTextWriter(writer);
}

}  // namespace

// Whatever has the name already: only a stale regular file with one link is
// removed to make room; a link or anything else is refused and left alone.
TEST(NewFiles, AreCreatedExclusivelyAndNeverThroughALink) {
  ScopedWorkDirectory work;
  struct Case {
    const char* what;
    std::function<void()> plant;
    int number;
    const char* listing;
  } cases[] = {
      {"nothing there", [] {}, 0, "NEW.DAT precious "},
      {"a stale file", [] { WriteWholeFile("NEW.DAT", "stale rows\r\n"); }, 0, "NEW.DAT precious "},
      {"a symbolic link to a file", [] { std::filesystem::create_symlink("precious", "NEW.DAT"); }, 5,
       "NEW.DAT precious "},
      {"a link that leads nowhere", [] { std::filesystem::create_symlink("planted", "NEW.DAT"); }, 5,
       "NEW.DAT precious "},
      {"a hard link", [] { std::filesystem::create_hard_link("precious", "NEW.DAT"); }, 5, "NEW.DAT precious "},
      {"a directory", [] { std::filesystem::create_directory("NEW.DAT"); }, 5, "NEW.DAT precious "},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all("NEW.DAT");
    WriteWholeFile("precious", "keep\r\n");
    c.plant();
    EXPECT_EQ(StopNumber([] { WriteNewFile("NEW.DAT"); }), c.number) << c.what;
    EXPECT_EQ(ReadWholeFile("precious"), "keep\r\n") << c.what;
    EXPECT_EQ(DirectoryListing("."), c.listing) << c.what;
    if (c.number == 0) {
      EXPECT_EQ(ReadWholeFile("NEW.DAT"), "new\r\n") << c.what;
    }
  }
  std::filesystem::remove_all("NEW.DAT");
  std::filesystem::create_symlink("precious", "NEW.DAT");
  try {
    WriteNewFile("NEW.DAT");
  } catch (const RuntimeStop& stop) {
    EXPECT_EQ(RuntimeErrorReport(stop), "Runtime error 5 at create of NEW.DAT.");
  }
}

// The check for what has the name already comes before the create: a link
// made in between must meet the create's own refusal, not overwrite the
// file it names.
TEST(NewFiles, ALinkMadeBetweenTheCheckAndTheCreateIsRefused) {
  ScopedWorkDirectory work;
  WriteWholeFile("precious", "keep\r\n");
  TestResetPlatform();
  WriteNewFile("NEW.DAT");
  std::vector<FileOperation> done = TestFileOperations();
  std::size_t create = std::find(done.begin(), done.end(), FileOperation::create) - done.begin() + 1;
  ASSERT_LE(create, done.size());
  DeleteFile("NEW.DAT");
  TestResetPlatform();
  TestPlantLinkAtFileOperation(create, "NEW.DAT", "precious", /*hard*/ true);
  EXPECT_EQ(StopNumber([] { WriteNewFile("NEW.DAT"); }), 5);
  EXPECT_EQ(ReadWholeFile("precious"), "keep\r\n");
  TestResetPlatform();
}

// What a signal that ends the program removes: the new file of a safe
// replacement and a new file not yet deleted, never a finished file.
TEST(UnfinishedFiles, AreRemovedAndFinishedOnesKept) {
  ScopedWorkDirectory work;
  WriteWholeFile("PAGE.BBS", "old page\r\n");
  {
    TextWriter rows;
    CreateNewTextWriter(rows, "WORK.DAT");
    WriteTextLine(rows, "row");
    TextWriter page;
    CreateTextWriter(page, "PAGE.BBS", true);
    WriteTextLine(page, "half a page");
    RemoveUnfinishedFiles();
    EXPECT_EQ(DirectoryListing("."), "PAGE.BBS ");
  }
  EXPECT_EQ(ReadWholeFile("PAGE.BBS"), "old page\r\n");

  TextWriter rows;
  CreateNewTextWriter(rows, "WORK.DAT");
  CloseTextWriter(rows);
  TextWriter page;
  CreateTextWriter(page, "PAGE.BBS", true);
  WriteTextLine(page, "new page");
  CloseTextWriter(page);
  RemoveUnfinishedFiles();
  EXPECT_EQ(DirectoryListing("."), "PAGE.BBS ");  // closed, the work file is unfinished until it is deleted
  EXPECT_EQ(ReadWholeFile("PAGE.BBS"), "new page\r\n");
  WriteNewFile("WORK.DAT");
  DeleteFile("WORK.DAT");
  WriteWholeFile("WORK.DAT", "another program's\r\n");  // the name taken again after the delete
  RemoveUnfinishedFiles();
  EXPECT_EQ(DirectoryListing("."), "PAGE.BBS WORK.DAT ");
}

// Two names of one file, whether it is there yet or not; a device written
// twice is no input lost.
TEST(FileIdentity, AnOutputNamingAnInputIsRefused) {
  ScopedWorkDirectory work;
  std::filesystem::create_directories("logs");
  WriteWholeFile("logs/activity.log", "log\r\n");
  std::filesystem::create_hard_link("logs/activity.log", "HARD.LOG");
  std::filesystem::create_symlink("logs/activity.log", "SOFT.LOG");
  WriteWholeFile("OTHER.BBS", "other\r\n");
  std::string absoluteNew = std::filesystem::current_path().string() + "/NEW.BBS";
  struct Case {
    std::string output;
    std::string input;
    int number;
  } cases[] = {
      {"LOGS\\ACTIVITY.LOG", "logs/activity.log", 5},
      {"HARD.LOG", "LOGS\\ACTIVITY.LOG", 5},
      {"SOFT.LOG", "LOGS\\ACTIVITY.LOG", 5},
      {"NEW.BBS", "NEW.BBS", 5},  // neither there yet
      {absoluteNew, "NEW.BBS", 5},
      {"OTHER.BBS", "LOGS\\ACTIVITY.LOG", 0},
      {"NEW.BBS", "NEW.RIP", 0},
      {"NEW.BBS", "OTHER.BBS", 0},
      {"NEW.BBS", "LOGS\\NEW.BBS", 0},
      {"/dev/null", "/dev/null", 0},
      {"OTHER.BBS", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StopNumber([&c] {
                RefuseCreateOverFiles(c.output, {"UNRELATED.TXT", c.input});
              }),
              c.number)
        << c.output << " over " << c.input;
  }
}

// A second holder of a directory's lock is told to wait, and its wait ends
// when the first lets go.
// A directory that may be written but not read cannot be locked; the
// report names it by the file it holds and by its whole path.
TEST(DirectoryLocks, AFailedLockNamesTheDirectory) {
  ScopedWorkDirectory work;
  chmod(".", 0777);
  std::filesystem::create_directories("NODES");
  chmod("NODES", 0333);
  std::string expected = "Runtime error 5 at lock of the directory of NODES\\WORK.DAT (" +
                         std::filesystem::canonical(work.path).string() + "/NODES).";
  int result = StopNumberUnprivileged([&expected] {
    try {
      DirectoryLock lock;
      TryLockDirectoryOf(lock, "NODES\\WORK.DAT");
    } catch (const RuntimeStop& stop) {
      RuntimeError(RuntimeErrorReport(stop) == expected ? 42 : 1, "");
    }
  });
  EXPECT_EQ(result, 42) << expected;
}

TEST(DirectoryLocks, ASecondHolderWaitsForTheFirst) {
  ScopedWorkDirectory work;
  std::filesystem::create_directories("NODES");
  DirectoryLock first;
  ASSERT_TRUE(TryLockDirectoryOf(first, "NODES\\WORK.DAT"));
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  if (child == 0) {
    close(first.descriptor);  // the parent's lock, which a copy would hold on to
    DirectoryLock second;
    bool free = TryLockDirectoryOf(second, "nodes/OTHER.DAT");
    char told = free ? 'F' : 'W';
    if (write(ready[1], &told, 1) != 1) _exit(2);
    WaitForDirectoryLock(second);
    _exit(0);
  }
  char told = 0;
  ASSERT_EQ(read(ready[0], &told, 1), 1);
  EXPECT_EQ(told, 'W');
  usleep(100000);
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "the second did not wait";
  UnlockDirectory(first);
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(ready[0]);
  close(ready[1]);
}
