// WORK.DAT in whole analyser runs: never written through what someone put
// in its place, and runs in one directory taking turns with it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/system/test_platform.h"
#include "tests/test_support.h"

namespace {

const std::string config = "ACT.LOG\r\nOUT.BBS\r\nOUT.RIP\r\n1\r\nHDR\\\r\nBbs\r\nOp\r\nY\r\n\r\n\r\n\r\n\r\n";
const std::string log =
    "14:05 JOHN DOE [2] - LAKEVIEW, OH at 2400 bps\r\n14:31 JOHN DOE Time Logged: 26 with 34 left\r\nend\r\n";

class WorkFile : public ::testing::Test {
 protected:
  void SetUp() override {
    TestResetPlatform();
    TestQueueRandom({0, 0, 1});
    WriteWholeFile("T.CFG", config);
    WriteWholeFile("ACT.LOG", log);
  }
  ScopedWorkDirectory work;
};

// A stale WORK.DAT of a killed run goes; a link or a second name of a file
// stops the run before anything is written through it.
TEST_F(WorkFile, AStaleOneIsReplacedAndAPlantedLinkRefused) {
  struct Case {
    const char* what;
    std::function<void()> plant;
    int number;
  } cases[] = {
      {"a stale work file", [] { WriteWholeFile("WORK.DAT", "@0F@STALE ROW\r\n"); }, 0},
      {"a symbolic link", [] { std::filesystem::create_symlink("precious", "WORK.DAT"); }, 5},
      {"a hard link", [] { std::filesystem::create_hard_link("precious", "WORK.DAT"); }, 5},
  };
  for (const Case& c : cases) {
    TestResetPlatform();
    TestQueueRandom({0, 0, 1});
    std::filesystem::remove("WORK.DAT");
    std::filesystem::remove("OUT.BBS");
    WriteWholeFile("precious", "the sysop's own\r\n");
    c.plant();
    EXPECT_EQ(RunAnalyserWith("T.CFG"), c.number) << c.what << ": " << LastStopReport();
    EXPECT_EQ(ReadWholeFile("precious"), "the sysop's own\r\n") << c.what;
    if (c.number == 0) {
      std::string page = ReadWholeFile("OUT.BBS");
      EXPECT_NE(page.find("JOHN DOE"), std::string::npos) << c.what;
      EXPECT_EQ(page.find("STALE"), std::string::npos) << c.what;
      EXPECT_FALSE(PathExistsForTest("WORK.DAT")) << c.what;
    } else {
      EXPECT_EQ(LastStopReport(), "Runtime error 5 at create of WORK.DAT.") << c.what;
      EXPECT_FALSE(PathExistsForTest("OUT.BBS")) << c.what;
      EXPECT_TRUE(std::filesystem::is_symlink("WORK.DAT") || std::filesystem::hard_link_count("WORK.DAT") == 2)
          << c.what;
    }
  }
}

// While another node holds the directory, the run says so in the activity
// window and waits: it makes no file until the other lets go.
TEST_F(WorkFile, ASecondNodeWaitsItsTurn) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t otherNode = fork();
  if (otherNode == 0) {
    int directory = open(".", O_RDONLY | O_DIRECTORY);
    if (directory < 0 || flock(directory, LOCK_EX) != 0 || write(ready[1], "L", 1) != 1) _exit(2);
    usleep(300000);
    bool touched = PathExistsForTest("WORK.DAT") || PathExistsForTest("OUT.BBS");
    _exit(touched ? 1 : 0);
  }
  char locked = 0;
  ASSERT_EQ(read(ready[0], &locked, 1), 1);
  EXPECT_EQ(RunAnalyserWith("T.CFG"), 0) << LastStopReport();
  int status = 0;
  ASSERT_EQ(waitpid(otherNode, &status, 0), otherNode);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run did not wait for the other node";
  EXPECT_EQ(TestScreenRowAtPause(0, 18).substr(2, 27), "Waiting for another node...");
  EXPECT_EQ(TestScreenRowAtPause(0, 19).substr(2, 18), "14:05 JOHN DOE [2]");
  close(ready[0]);
  close(ready[1]);

  TestResetPlatform();
  TestQueueRandom({0, 0, 1});
  EXPECT_EQ(RunAnalyserWith("T.CFG"), 0) << LastStopReport();
  EXPECT_EQ(TestScreenRowAtPause(0, 18).substr(2, 18), "14:05 JOHN DOE [2]") << "waited for nobody";
}

}  // namespace
