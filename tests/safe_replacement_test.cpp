// A run in a directory that other local users may write, tried as one of
// them would: a planted link, a page they made in advance, a pipe for a
// page; and what a killed run leaves there.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/config_editor.h"
#include "platform/files/text_reader.h"
#include "platform/files/text_writer.h"
#include "platform/system/runtime_error.h"
#include "platform/system/test_platform.h"
#include "platform/terminal/console.h"
#include "tests/test_support.h"

namespace {

constexpr uid_t otherUser = 65534;
constexpr uid_t directoryOwner = 1234;
constexpr gid_t directoryGroup = 5678;

void WritePage(const std::string& path, const std::string& text = "new page") {
  TextWriter writer;
  CreateTextWriter(writer, path, /*safeReplace*/ true);
  WriteTextLine(writer, text);
  CloseTextWriter(writer);
}

// The operation in a child process that is ended after `seconds`: the
// number it stopped with, 0, or -1 when it was still waiting.
int StopNumberWithin(unsigned seconds, const std::function<void()>& operation) {
  pid_t child = fork();
  if (child == 0) {
    alarm(seconds);
    _exit(StopNumber(operation));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The exit number of a program run in a child process that is ended after
// `seconds`, or -1 when it was still waiting.
int ExitNumberWithin(unsigned seconds, const std::function<int()>& program) {
  pid_t child = fork();
  if (child == 0) {
    alarm(seconds);
    _exit(program());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The number of the first file operation of `kind` that `operation` does,
// counted as the test platform counts them.
std::size_t FirstOperationOf(FileOperation kind, const std::function<void()>& operation) {
  TestResetPlatform();
  operation();
  const std::vector<FileOperation>& done = TestFileOperations();
  auto found = std::find(done.begin(), done.end(), kind);
  EXPECT_NE(found, done.end());
  return static_cast<std::size_t>(found - done.begin()) + 1;
}

struct Owner {
  uid_t user;
  gid_t group;
  mode_t mode;
  bool operator==(const Owner&) const = default;
};

void PrintTo(const Owner& owner, std::ostream* out) {
  *out << owner.user << ":" << owner.group << " mode " << std::oct << owner.mode << std::dec;
}

Owner OwnerOf(const std::string& path) {
  struct stat info;
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return {info.st_uid, info.st_gid, info.st_mode & 07777};
}

// A link is followed when it is this user's or root's, or its directory
// owner's where nobody else may write that directory; anybody else's may
// have been planted. A link refused stops the create with nothing written,
// at its target or beside.
TEST(PlantedLinks, AreFollowedOnlyWhereTheirOwnerMayBeTrusted) {
  if (geteuid() != 0) GTEST_SKIP() << "links of other users are made by root";
  ScopedWorkDirectory work;
  chmod(".", 0755);
  std::string absoluteSecret = std::filesystem::absolute("real/SECRET");
  struct Case {
    const char* what;
    mode_t directoryMode;
    uid_t owner;  // the shared directory's
    uid_t linkOwner;
    const char* link;     // in the shared directory
    const char* target;   // of the link
    const char* written;  // the path given to the writer
    const char* page;     // where the page is written when the link is followed
    int number;
  } cases[] = {
      {"another user's link, sticky directory open to all", 01777, 0, otherUser, "TODAY.BBS", "../real/SECRET",
       "SHARED\\TODAY.BBS", "real/SECRET", 5},
      {"another user's link to no file yet", 01777, 0, otherUser, "TODAY.BBS", "../real/PLANTED", "SHARED\\TODAY.BBS",
       "real/PLANTED", 5},
      {"another user's link on the way", 01777, 0, otherUser, "PAGES", "../real", "SHARED\\PAGES\\SECRET",
       "real/SECRET", 5},
      {"another user's link, sticky directory open to its group", 01770, 0, otherUser, "TODAY.BBS", "../real/SECRET",
       "SHARED\\TODAY.BBS", "real/SECRET", 5},
      {"a group member's link, directory of the group not sticky", 02775, 0, otherUser, "TODAY.BBS", "../real/SECRET",
       "SHARED\\TODAY.BBS", "real/SECRET", 5},
      {"another user's link, directory open to all", 0777, 0, otherUser, "TODAY.BBS", "../real/SECRET",
       "SHARED\\TODAY.BBS", "real/SECRET", 5},
      {"another user's link, directory only its owner writes", 01755, 0, otherUser, "TODAY.BBS", "../real/SECRET",
       "SHARED\\TODAY.BBS", "real/SECRET", 5},
      {"the directory owner's link where others may write it", 01777, directoryOwner, directoryOwner, "TODAY.BBS",
       "../real/SECRET", "SHARED\\TODAY.BBS", "real/SECRET", 5},
      {"the directory owner's link where its group may write it", 0775, directoryOwner, directoryOwner, "TODAY.BBS",
       "../real/SECRET", "SHARED\\TODAY.BBS", "real/SECRET", 5},
      {"the directory owner's link where only they write", 0755, directoryOwner, directoryOwner, "TODAY.BBS",
       "../real/SECRET", "SHARED\\TODAY.BBS", "real/SECRET", 0},
      {"the directory owner's link to no file yet", 0755, directoryOwner, directoryOwner, "TODAY.BBS",
       "../real/NEW.BBS", "SHARED\\TODAY.BBS", "real/NEW.BBS", 0},
      {"this user's link in another's open directory", 01777, otherUser, 0, "TODAY.BBS", "../real/SECRET",
       "SHARED\\TODAY.BBS", "real/SECRET", 0},
      {"this user's link with an absolute target", 0777, otherUser, 0, "TODAY.BBS", absoluteSecret.c_str(),
       "SHARED\\TODAY.BBS", "real/SECRET", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("shared");
    std::filesystem::remove_all("real");
    std::filesystem::create_directories("real");
    WriteWholeFile("real/SECRET", "secret\r\n");
    std::filesystem::create_directories("shared");
    std::string link = std::string("shared/") + c.link;
    std::filesystem::create_symlink(c.target, link);
    ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    ASSERT_EQ(chown("shared", c.owner, c.owner), 0);
    ASSERT_EQ(chmod("shared", c.directoryMode), 0);
    std::string before = DirectoryListing("real");

    EXPECT_EQ(StopNumber([&c] { WritePage(c.written); }), c.number);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(DirectoryListing("shared"), std::string(c.link) + " ");
    if (c.number == 0) {
      EXPECT_EQ(ReadWholeFile(c.page), "new page\r\n");
    } else {
      EXPECT_EQ(ReadWholeFile("real/SECRET"), "secret\r\n");
      EXPECT_EQ(DirectoryListing("real"), before);
    }
  }
}

// The analyser's pages and the editor's save go through the same rule, and
// the stop names the file.
TEST(PlantedLinks, StopBothProgramsAtTheCreate) {
  if (geteuid() != 0) GTEST_SKIP() << "links of other users are made by root";
  ScopedWorkDirectory work;
  std::filesystem::create_directories("shared");
  chmod("shared", 01777);
  WriteWholeFile("SECRET", "secret\r\n");
  std::filesystem::create_symlink("../SECRET", "shared/TODAY.RIP");
  ASSERT_EQ(lchown("shared/TODAY.RIP", otherUser, otherUser), 0);
  WriteWholeFile("T.CFG",
                 "ACT.LOG\r\nTODAY.BBS\r\nSHARED\\TODAY.RIP\r\n1\r\nHDR\\\r\nBbs\r\nOp\r\nY\r\n\r\n\r\n\r\n\r\n");
  WriteWholeFile("ACT.LOG", "14:05 JOHN DOE [2] - LAKEVIEW, OH at 2400 bps\r\n");
  TestResetPlatform();
  TestQueueRandom({0, 0, 1});
  EXPECT_EQ(RunAnalyserWith("T.CFG"), 5);
  EXPECT_EQ(LastStopReport(),
            "Runtime error 5 at create of SHARED\\TODAY.RIP (shared/TODAY.RIP): the link "
            "shared/TODAY.RIP is another user's and is not followed.");
  EXPECT_EQ(ReadWholeFile("SECRET"), "secret\r\n");
  EXPECT_EQ(DirectoryListing("shared"), "TODAY.RIP ");

  std::filesystem::create_symlink("../T.CFG", "shared/T.CFG");
  ASSERT_EQ(lchown("shared/T.CFG", otherUser, otherUser), 0);
  TestResetPlatform();
  TestQueueKeys("NEW.LOG\r");
  TestQueueExtendedKey(59);  // F1
  const char* argv[] = {"TVNCONFG", "SHARED/T.CFG", nullptr};
  EXPECT_EQ(StopNumber([&argv] { RunEditor(2, argv); }), 5);
  EXPECT_TRUE(ReadWholeFile("T.CFG").starts_with("ACT.LOG\r\n"));
  EXPECT_EQ(DirectoryListing("shared"), "T.CFG TODAY.RIP ");
}

// The old page's owner and group are kept only where that hands the page
// to nobody who could not have it already; a set-id bit stays only on the
// run's own page (the owner is given before the mode). The right to write
// that an owner or group not kept gave to others is not passed on to the
// run's page; the rest of the mode is.
TEST(ReplacedOwners, AreKeptOnlyWhereTheyGiveThePageToNobodyNew) {
  if (geteuid() != 0) GTEST_SKIP() << "pages of other users are made by root";
  ScopedWorkDirectory work;
  chmod(".", 0755);
  struct Case {
    const char* what;
    uid_t directoryUser;
    gid_t directoryGroupId;
    Owner old;
    Owner expected;
  } cases[] = {
      {"another user's page in ours", 0, 0, {otherUser, otherUser, 0644}, {0, 0, 0644}},
      {"another user's set-id page in ours", 0, 0, {otherUser, otherUser, 06755}, {0, 0, 0755}},
      {"the directory owner's page",
       directoryOwner,
       directoryGroup,
       {directoryOwner, directoryGroup, 0640},
       {directoryOwner, directoryGroup, 0640}},
      {"the directory owner's set-id page",
       directoryOwner,
       directoryGroup,
       {directoryOwner, directoryGroup, 06755},
       {directoryOwner, directoryGroup, 0755}},
      {"our own set-id page", directoryOwner, directoryGroup, {0, 0, 06755}, {0, 0, 06755}},
      {"another user's page of the directory's group",
       directoryOwner,
       directoryGroup,
       {otherUser, directoryGroup, 02664},
       {0, directoryGroup, 0644}},
      {"another user's set-id page of the directory's group",
       directoryOwner,
       directoryGroup,
       {otherUser, directoryGroup, 06755},
       {0, directoryGroup, 0755}},
      {"our page of a group neither ours nor the directory's", 0, 0, {0, directoryGroup, 0664}, {0, 0, 0644}},
      {"another user's page of our group", directoryOwner, directoryGroup, {otherUser, 0, 04644}, {0, 0, 0644}},
      {"another user's page open to all", 0, 0, {otherUser, otherUser, 0666}, {0, 0, 0644}},
      {"another user's page open to all in a shared directory", 0, 0, {otherUser, otherUser, 01777}, {0, 0, 01755}},
      {"the directory owner's page open to all",
       directoryOwner,
       directoryGroup,
       {directoryOwner, directoryGroup, 0666},
       {directoryOwner, directoryGroup, 0666}},
      {"our page open to all", directoryOwner, directoryGroup, {0, 0, 0666}, {0, 0, 0666}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("bbs");
    std::filesystem::create_directories("bbs");
    ASSERT_EQ(chown("bbs", c.directoryUser, c.directoryGroupId), 0);
    WriteWholeFile("bbs/TODAY.RIP", "old\r\n");
    ASSERT_EQ(chown("bbs/TODAY.RIP", c.old.user, c.old.group), 0);
    ASSERT_EQ(chmod("bbs/TODAY.RIP", c.old.mode), 0);
    WritePage("BBS\\TODAY.RIP");
    EXPECT_EQ(ReadWholeFile("bbs/TODAY.RIP"), "new page\r\n");
    EXPECT_EQ(OwnerOf("bbs/TODAY.RIP"), c.expected);
  }
}

// A page of another user in one of the run's supplementary groups keeps
// that group, which this user belongs to, but not the rights to write that
// its owner gave.
TEST(ReplacedOwners, AnotherUsersPageInOneOfOurGroupsKeepsTheGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "pages of other users are made by root";
  ScopedWorkDirectory work;
  constexpr gid_t supplementary = 4321;
  std::vector<gid_t> saved(static_cast<std::size_t>(getgroups(0, nullptr)));
  ASSERT_GE(getgroups(static_cast<int>(saved.size()), saved.data()), 0);
  std::vector<gid_t> groups = saved;
  groups.push_back(supplementary);
  ASSERT_EQ(setgroups(groups.size(), groups.data()), 0);
  WriteWholeFile("TODAY.BBS", "old\r\n");
  ASSERT_EQ(chown("TODAY.BBS", otherUser, supplementary), 0);
  ASSERT_EQ(chmod("TODAY.BBS", 0664), 0);
  WritePage("TODAY.BBS");
  ASSERT_EQ(setgroups(saved.size(), saved.data()), 0);
  EXPECT_EQ(OwnerOf("TODAY.BBS"), (Owner{0, supplementary, 0644}));
}

// The mode comes from the page that the writer looked at, not from what
// was put in its place a moment later: a link there would give its 0777.
TEST(ReplacedOwners, ALinkSwappedInForTheOldPageGivesNoMode) {
  ScopedWorkDirectory work;
  WriteWholeFile("ELSEWHERE", "elsewhere\r\n");
  auto oldPage = [] {
    WriteWholeFile("TODAY.BBS", "old\r\n");
    ASSERT_EQ(chmod("TODAY.BBS", 0640), 0);
  };
  oldPage();
  std::size_t lock = FirstOperationOf(FileOperation::lock, [] { WritePage("TODAY.BBS"); });
  oldPage();
  TestResetPlatform();
  TestPlantLinkAtFileOperation(lock, "TODAY.BBS", "ELSEWHERE");
  WritePage("TODAY.BBS");
  EXPECT_EQ(ReadWholeFile("TODAY.BBS"), "new page\r\n");
  EXPECT_EQ(OwnerOf("TODAY.BBS").mode, 0640u);
  EXPECT_EQ(ReadWholeFile("ELSEWHERE"), "elsewhere\r\n");
  TestResetPlatform();
}

// A user who may not give a file away replaces the directory owner's page
// with one of their own, as before; that is no failure.
TEST(ReplacedOwners, AUserWhoMayNotGiveThePageAwayKeepsIt) {
  ScopedWorkDirectory work;
  chmod(".", 0777);
  WriteWholeFile("TODAY.BBS", "old\r\n");
  chmod("TODAY.BBS", 0666);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(".", directoryOwner, directoryOwner), 0);
    ASSERT_EQ(chown("TODAY.BBS", directoryOwner, directoryOwner), 0);
  }
  EXPECT_EQ(StopNumberUnprivileged([] { WritePage("TODAY.BBS"); }), 0);
  EXPECT_EQ(ReadWholeFile("TODAY.BBS"), "new page\r\n");
  // The group's right to write was the old group's: the page is now of
  // this user's group, which does not get it.
  EXPECT_EQ(OwnerOf("TODAY.BBS").mode, geteuid() == 0 ? 0646u : 0666u);
  EXPECT_EQ(DirectoryListing("."), "TODAY.BBS ");
}

// A failed fchown or fchmod stops the create: the page would not be what
// the old one was, so that the BBS, as another user, might not read it.
TEST(ReplacedOwners, AFailedChownOrChmodStopsAndLeavesTheOldPage) {
  if (geteuid() != 0) GTEST_SKIP() << "the owner is given away by root";
  ScopedWorkDirectory work;
  ASSERT_EQ(chown(".", directoryOwner, directoryGroup), 0);
  struct Case {
    const char* what;
    bool oldPage;
    std::size_t attributesCall;  // which fchown or fchmod fails, from 1
    int number;
  } cases[] = {
      {"the owner given", true, 1, 5},
      {"the mode kept", true, 2, 5},
      {"the mode of a new page", false, 1, 5},
      {"nothing failed", true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("TODAY.BBS");
    if (c.oldPage) {
      WriteWholeFile("TODAY.BBS", "old\r\n");
      ASSERT_EQ(chown("TODAY.BBS", directoryOwner, directoryGroup), 0);
    }
    TestResetPlatform();
    WritePage("TODAY.BBS");
    std::vector<FileOperation> done = TestFileOperations();
    std::filesystem::remove("TODAY.BBS");
    if (c.oldPage) {
      WriteWholeFile("TODAY.BBS", "old\r\n");
      ASSERT_EQ(chown("TODAY.BBS", directoryOwner, directoryGroup), 0);
    }
    TestResetPlatform();
    std::size_t seen = 0;
    for (std::size_t n = 1; n <= done.size() && c.attributesCall > 0; ++n) {
      if (done[n - 1] == FileOperation::attributes && ++seen == c.attributesCall) TestFailFileOperation(n, EIO);
    }
    ASSERT_GE(seen, c.attributesCall);
    EXPECT_EQ(StopNumber([] { WritePage("TODAY.BBS"); }), c.number);
    if (c.number != 0) {
      EXPECT_EQ(DirectoryListing("."), c.oldPage ? "TODAY.BBS " : "");
      EXPECT_EQ(c.oldPage ? ReadWholeFile("TODAY.BBS") : "old\r\n", "old\r\n");
    }
  }
  TestResetPlatform();
}

// The clean-up removes only the file it locked: one whose name was taken
// from it between the clean-up's open and its lock, and given to another
// run's file, keeps that file.
TEST(StagingFiles, TheCleanUpRemovesOnlyTheFileItLocked) {
  ScopedWorkDirectory work;
  const std::string dead = ".PAGE.BBS.new-AAAAAA";
  WriteWholeFile("LIVE", "the other run's page\r\n");
  WriteWholeFile(dead, "half a page");
  std::size_t lock = FirstOperationOf(FileOperation::lock, [] { WritePage("PAGE.BBS"); });
  ASSERT_FALSE(PathExistsForTest(dead));
  WriteWholeFile(dead, "half a page");
  std::filesystem::remove("PAGE.BBS");
  TestResetPlatform();
  TestPlantLinkAtFileOperation(lock, dead, "LIVE", /*hard*/ true);
  WritePage("PAGE.BBS");
  TestResetPlatform();
  EXPECT_EQ(ReadWholeFile(dead), "the other run's page\r\n");
  EXPECT_EQ(ReadWholeFile("PAGE.BBS"), "new page\r\n");
}

// What the next write of a page removes beside it: the staging files of
// that page whose lock can be taken, left by a run that died; never a live
// run's, which holds its lock, nor anything of another name or kind.
TEST(StagingFiles, ADeadRunsAreRemovedAndALiveRunsKept) {
  ScopedWorkDirectory work;
  WriteWholeFile("PAGE.BBS", "old\r\n");
  WriteWholeFile("precious", "keep\r\n");
  WriteWholeFile(".PAGE.BBS.new-dead01", "half a page\r\n");
  WriteWholeFile(".PAGE.BBS.new-live01", "half a page\r\n");
  WriteWholeFile(".OTHER.BBS.new-dead02", "another page's\r\n");
  WriteWholeFile(".PAGE.BBS.new-seven77", "not one of ours\r\n");
  std::filesystem::create_directory(".PAGE.BBS.new-dir001");
  std::filesystem::create_hard_link("precious", ".PAGE.BBS.new-hard01");
  std::filesystem::create_symlink("precious", ".PAGE.BBS.new-link01");
  int live = open(".PAGE.BBS.new-live01", O_RDONLY);
  ASSERT_EQ(flock(live, LOCK_EX), 0);
  WritePage("PAGE.BBS");
  close(live);
  EXPECT_EQ(DirectoryListing("."),
            ".OTHER.BBS.new-dead02 .PAGE.BBS.new-dir001 .PAGE.BBS.new-hard01 .PAGE.BBS.new-link01 "
            ".PAGE.BBS.new-live01 .PAGE.BBS.new-seven77 PAGE.BBS precious ");
  EXPECT_EQ(ReadWholeFile("precious"), "keep\r\n");
  EXPECT_EQ(ReadWholeFile("PAGE.BBS"), "new page\r\n");
}

// Another run's clean-up never takes this run's staging file for a dead
// run's: one removed in the moment between its making and its lock is made
// again, and one complete and closed holds its lock until the rename.
TEST(StagingFiles, AnotherRunsCleanUpAtAnyMomentLeavesThePageWritten) {
  ScopedWorkDirectory work;
  struct Case {
    const char* what;
    FileOperation cleanedAt;  // its first of that kind
    bool keptToRead;          // the page closed to be read back
  } cases[] = {
      {"between the making and the lock", FileOperation::lock, false},
      {"between the close and the rename", FileOperation::rename, false},
      {"at the rename of a page kept open to be read", FileOperation::rename, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto write = [&c] {
      TextWriter writer;
      CreateTextWriter(writer, "PAGE.BBS", /*safeReplace*/ true);
      WriteTextLine(writer, "new page");
      if (c.keptToRead) {
        TextReader reader;
        CloseTextWriterToRead(writer, reader);
      } else {
        CloseTextWriter(writer);
      }
    };
    WriteWholeFile("PAGE.BBS", "old\r\n");
    std::size_t at = FirstOperationOf(c.cleanedAt, write);
    WriteWholeFile("PAGE.BBS", "old\r\n");
    TestResetPlatform();
    TestCleanStagingFilesAtFileOperation(at, "PAGE.BBS");
    EXPECT_EQ(StopNumber(write), 0) << LastStopReport();
    EXPECT_EQ(ReadWholeFile("PAGE.BBS"), "new page\r\n");
    EXPECT_EQ(DirectoryListing("."), "PAGE.BBS ");
  }
  TestResetPlatform();
}

// The same with real writers: one killed outright in the middle of its
// page, one still writing in another process while the page is written.
TEST(StagingFiles, AKilledRunsAreRemovedAndOneStillWritingFinishes) {
  ScopedWorkDirectory work;
  WriteWholeFile("PAGE.BBS", "old\r\n");
  // A writer that has begun the page, says so, and then waits for a word
  // to finish it.
  auto startWriter = [](int(&told)[2], int(&go)[2]) {
    EXPECT_EQ(pipe(told), 0);
    EXPECT_EQ(pipe(go), 0);
    pid_t child = fork();
    if (child == 0) {
      _exit(StopNumber([&told, &go] {
        TextWriter writer;
        CreateTextWriter(writer, "PAGE.BBS", true);
        WriteTextLine(writer, "the other run's page");
        char word = 'w';
        if (write(told[1], &word, 1) != 1 || read(go[0], &word, 1) != 1) _exit(2);
        CloseTextWriter(writer);
      }));
    }
    char word = 0;
    EXPECT_EQ(read(told[0], &word, 1), 1);
    return child;
  };
  int told[2], go[2];
  pid_t killed = startWriter(told, go);
  kill(killed, SIGKILL);
  waitpid(killed, nullptr, 0);
  ASSERT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 2)
      << "the killed run left no staging file: " << DirectoryListing(".");
  WritePage("PAGE.BBS");
  EXPECT_EQ(DirectoryListing("."), "PAGE.BBS ");

  pid_t writing = startWriter(told, go);
  WritePage("PAGE.BBS");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 2)
      << "the live run's staging file was taken: " << DirectoryListing(".");
  char word = 'g';
  ASSERT_EQ(write(go[1], &word, 1), 1);
  int status = 0;
  waitpid(writing, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadWholeFile("PAGE.BBS"), "the other run's page\r\n");
  EXPECT_EQ(DirectoryListing("."), "PAGE.BBS ");
}

// A page that nobody may read while the run waits for ever, holding the
// nodes' lock, is refused at once; a device is still written.
TEST(PagePaths, AFifoOrASocketIsRefusedAndADeviceWritten) {
  ScopedWorkDirectory work;
  ASSERT_EQ(mkfifo("FIFO.BBS", 0666), 0);
  ASSERT_EQ(mkfifo("READ.BBS", 0666), 0);
  int socketDescriptor = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string socketPath = "SOCKET.BBS";
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(bind(socketDescriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  int reader = open("READ.BBS", O_RDONLY | O_NONBLOCK);  // a FIFO that somebody reads
  struct Case {
    const char* path;
    int number;
  } cases[] = {{"FIFO.BBS", 5}, {"READ.BBS", 5}, {"SOCKET.BBS", 5}, {"/dev/null", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(StopNumberWithin(5, [&c] { WritePage(c.path); }), c.number) << c.path;
  }
  close(reader);
  close(socketDescriptor);
  EXPECT_EQ(DirectoryListing("."), "FIFO.BBS READ.BBS SOCKET.BBS ");
}

// A loop of links stops at once with access denied, a link into a missing
// directory with path not found; neither creates anything.
TEST(PagePaths, ALinkLoopOrALinkIntoNowhereStopsAndCreatesNothing) {
  ScopedWorkDirectory work;
  std::filesystem::create_symlink("SELF.BBS", "SELF.BBS");
  std::filesystem::create_symlink("TWO.BBS", "ONE.BBS");
  std::filesystem::create_symlink("ONE.BBS", "TWO.BBS");
  std::filesystem::create_symlink("missing/TODAY.BBS", "LOST.BBS");
  struct Case {
    const char* path;
    int number;
  } cases[] = {{"SELF.BBS", 5}, {"ONE.BBS", 5}, {"LOST.BBS", 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(StopNumberWithin(5, [&c] { WritePage(c.path); }), c.number) << c.path;
  }
  EXPECT_EQ(DirectoryListing("."), "LOST.BBS ONE.BBS SELF.BBS TWO.BBS ");
}

// In a sticky directory another user's page, though open to all, may not
// be replaced: access denied, and the old page stays.
TEST(PagePaths, ARenameRefusedInAStickyDirectoryIsAccessDenied) {
  if (geteuid() != 0) GTEST_SKIP() << "pages of other users are made by root";
  ScopedWorkDirectory work;
  chmod(".", 01777);
  WriteWholeFile("TODAY.BBS", "old\r\n");
  chmod("TODAY.BBS", 0666);
  EXPECT_EQ(StopNumberUnprivileged([] { WritePage("TODAY.BBS"); }), 5);
  EXPECT_EQ(ReadWholeFile("TODAY.BBS"), "old\r\n");
  EXPECT_EQ(DirectoryListing("."), "TODAY.BBS ");
}

// A first page and a first history get 0666 less the umask.
TEST(PagePaths, AFirstPageGetsTheModeOfTheUmask) {
  ScopedWorkDirectory work;
  WriteWholeFile("T.CFG", "ACT.LOG\r\nTODAY.BBS\r\nTODAY.RIP\r\n1\r\nHDR\\\r\nBbs\r\nOp\r\nY\r\n\r\n\r\n\r\n\r\n");
  WriteWholeFile("ACT.LOG", "14:05 JOHN DOE [2] - LAKEVIEW, OH at 2400 bps\r\n");
  for (mode_t mask : {mode_t{077}, mode_t{022}}) {
    SCOPED_TRACE(mask);
    std::filesystem::remove("TODAY.BBS");
    std::filesystem::remove("TOLVANE.HIS");
    mode_t saved = umask(mask);
    WritePage("TODAY.BBS");
    int number = RunHistoryWith({"T.CFG"});
    umask(saved);
    ASSERT_EQ(number, 0) << LastStopReport();
    EXPECT_EQ(OwnerOf("TODAY.BBS").mode, 0666u & ~mask);
    EXPECT_EQ(OwnerOf("TOLVANE.HIS").mode, 0666u & ~mask);
  }
}

// A sysop's own link and root's are followed wherever they are, also in a
// directory that everybody may write.
TEST(PlantedLinks, ThisUsersAndRootsAreFollowedEverywhere) {
  ScopedWorkDirectory work;
  chmod(".", 0755);
  std::filesystem::create_directories("shared");
  std::filesystem::create_directories("real");
  chmod("shared", 01777);
  chmod("real", 0777);
  std::filesystem::create_symlink("../real/OWN.BBS", "shared/OWN.BBS");
  EXPECT_EQ(StopNumberUnprivileged([] { WritePage("shared/OWN.BBS"); }), 0) << "root's link, for another user";
  EXPECT_EQ(StopNumber([] { WritePage("shared/OWN.BBS"); }), 0) << "this user's link";
  EXPECT_EQ(ReadWholeFile("real/OWN.BBS"), "new page\r\n");
}

// The configuration or a history that is no regular file is refused at
// once, not waited for; a header file that is none, or behind another
// user's link, is a header that is not there.
TEST(PlantedInputs, AreRefusedOrPassedOverAndNeverWaitedFor) {
  ScopedWorkDirectory work;
  const std::string config = "ACT.LOG\r\nTODAY.BBS\r\nTODAY.RIP\r\n1\r\nHDR\\\r\nBbs\r\nOp\r\nY\r\n\r\n\r\n\r\n\r\n";
  WriteWholeFile("T.CFG", config);
  WriteWholeFile("ACT.LOG", "14:05 JOHN DOE [2] - LAKEVIEW, OH at 2400 bps\r\n");
  WriteWholeFile("SECRET", "the secret\r\n");
  std::filesystem::create_directories("HDR");
  chmod("HDR", 01777);
  auto run = [] {
    TestResetPlatform();
    TestQueueRandom({0, 0, 1});
    return RunAnalyserWith("T.CFG");
  };
  auto history = [] { return RunHistoryWith({"T.CFG"}); };
  ASSERT_EQ(mkfifo("HDR/TOLVAN1.HDR", 0666), 0);
  EXPECT_EQ(ExitNumberWithin(5, run), 0) << "a FIFO for the header";
  EXPECT_TRUE(ReadWholeFile("TODAY.BBS").starts_with("@1F@\xC9")) << "the title box";
  if (geteuid() == 0) {
    std::filesystem::remove("HDR/TOLVAN1.HDR");
    std::filesystem::create_symlink("../SECRET", "HDR/TOLVAN1.HDR");
    ASSERT_EQ(lchown("HDR/TOLVAN1.HDR", otherUser, otherUser), 0);
    EXPECT_EQ(ExitNumberWithin(5, run), 0) << "another user's link for the header";
    EXPECT_TRUE(ReadWholeFile("TODAY.BBS").starts_with("@1F@\xC9")) << "the title box";
  }
  EXPECT_EQ(ReadWholeFile("TODAY.BBS").find("the secret"), std::string::npos);

  ASSERT_EQ(mkfifo("TOLVANE.HIS", 0666), 0);
  EXPECT_EQ(ExitNumberWithin(5, history), 5) << "a FIFO for the history";
  std::filesystem::remove("T.CFG");
  ASSERT_EQ(mkfifo("T.CFG", 0666), 0);
  EXPECT_EQ(ExitNumberWithin(5, history), 5) << "a FIFO for the configuration";
  EXPECT_EQ(ExitNumberWithin(5, run), 5) << "a FIFO for the analyser's configuration";
}

// A wildcard's match that is no regular file when it is opened, or behind
// another user's link, is passed over with a line that names it: a planted
// name neither stops every node nor gives its target's lines.
TEST(PlantedInputs, AWildcardPassesOverWhatWasPlantedAmongTheLogs) {
  if (geteuid() != 0) GTEST_SKIP() << "links of other users are made by root";
  ScopedWorkDirectory work;
  WriteWholeFile("T.CFG", "NODE*.LOG\r\nTODAY.BBS\r\nTODAY.RIP\r\n1\r\nHDR\\\r\nBbs\r\nOp\r\nY\r\n\r\n\r\n\r\n\r\n");
  WriteWholeFile("NODE1.LOG", "14:05 JOHN DOE [2] - LAKEVIEW, OH at 2400 bps\r\n14:31 JOHN DOE Time Logged: 26\r\n");
  WriteWholeFile("SECRET", "15:00 MARY ROE [3] - SECRETVILLE at 9600 bps\r\n15:31 MARY ROE Time Logged: 26\r\n");
  std::filesystem::create_symlink("SECRET", "NODE7.LOG");
  ASSERT_EQ(lchown("NODE7.LOG", otherUser, otherUser), 0);
  TestResetPlatform();
  TestQueueRandom({0, 0, 1});
  ASSERT_EQ(RunAnalyserWith("T.CFG"), 0) << LastStopReport();
  std::string page = ReadWholeFile("TODAY.BBS");
  EXPECT_NE(page.find("JOHN DOE"), std::string::npos);
  EXPECT_EQ(page.find("MARY ROE"), std::string::npos);
  std::vector<LineAfterScreen> expected = {
      {ConsoleStream::errors, "Log NODE7.LOG passed over: not a regular file, or behind another user's link"},
      {ConsoleStream::errors, "Header file HDR\\TOLVAN1.HDR not found: the title box was used instead"}};
  EXPECT_EQ(TestLinesAfterScreen(), expected);
}

// Only a page is refused as a FIFO: the activity log may come from a pipe.
TEST(PagePaths, ALogThatIsAPipeIsStillRead) {
  ScopedWorkDirectory work;
  WriteWholeFile("T.CFG", "ACT.LOG\r\nTODAY.BBS\r\nTODAY.RIP\r\n1\r\nHDR\\\r\nBbs\r\nOp\r\nY\r\n\r\n\r\n\r\n\r\n");
  ASSERT_EQ(mkfifo("ACT.LOG", 0666), 0);
  pid_t feeder = fork();
  if (feeder == 0) {
    int log = open("ACT.LOG", O_WRONLY);
    const std::string lines = "14:05 JOHN DOE [2] - LAKEVIEW, OH at 2400 bps\r\n14:31 JOHN DOE Time Logged: 26\r\n";
    _exit(write(log, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size()) ? 0 : 1);
  }
  TestResetPlatform();
  TestQueueRandom({0, 0, 1});
  EXPECT_EQ(RunAnalyserWith("T.CFG"), 0) << LastStopReport();
  waitpid(feeder, nullptr, 0);
  EXPECT_NE(ReadWholeFile("TODAY.BBS").find("JOHN DOE"), std::string::npos);
}

}  // namespace
