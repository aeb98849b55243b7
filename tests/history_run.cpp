// TVNHIST run in-process, apart from the other helpers so that a test
// below it links without it.
#include <string>
#include <vector>

#include "history/history.h"
#include "tests/test_support.h"

int RunHistoryWith(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv = {"TVNHIST"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  return ExitOrStopNumber([&] { return RunHistory(static_cast<int>(argv.size()) - 1, argv.data()); });
}
