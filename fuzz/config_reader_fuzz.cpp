// The configuration readers over a file of the fuzzed bytes: the analyser's
// settings stop only on a line 4 that is no number; the editor's values
// saved are twelve CR LF lines that read back as the same values.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/system/runtime_error.h"
#include "settings/config_file.h"
#include "tests/test_support.h"

namespace {

// A value of a line: at most 255 characters, none that ends a line.
bool IsLineValue(const std::string& value) {
  return value.size() <= 255 && value.find_first_of("\r\n") == std::string::npos;
}

// Twelve lines, each ended by CR LF, and nothing else.
bool IsTwelveLines(std::string_view bytes) {
  std::size_t ends = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string_view::npos; at = bytes.find("\r\n", at + 2)) ++ends;
  return ends == 12 && LinesEndInCrLf(bytes);
}

void CheckSettings() {
  try {
    AnalyserSettings settings = ReadSettings("T.CFG");
    for (const std::string* text : {&settings.activityLogPath, &settings.colorOutputPath, &settings.ripOutputPath,
                                    &settings.headerDirectory, &settings.bbsName, &settings.sysopName}) {
      Require(IsLineValue(*text), "each setting is one line's value");
    }
    for (const std::string& name : settings.excludeNames) Require(IsLineValue(name), "each name is one line's value");
  } catch (const RuntimeStop& stop) {
    Require(stop.number == invalidNumericFormat, "the settings stop only on line 4");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnterScratchDirectory();
  WriteWholeFile("T.CFG", std::string(BytesAsText(data, size)));
  CheckSettings();
  ConfigValues values;
  LoadConfigFile("T.CFG", values);
  for (const std::string& value : values) Require(IsLineValue(value), "each value is one line's");
  SaveConfigFile("T.CFG", values);
  std::string saved = ReadWholeFile("T.CFG");
  Require(IsTwelveLines(saved), "the saved configuration is twelve CR LF lines");
  ConfigValues again;
  LoadConfigFile("T.CFG", again);
  // A Ctrl-Z that ends the last value but empty lines ends the file.
  bool cut = BeforeEndMark(saved).size() < saved.size();
  Require(cut || again == values, "the saved values read back as they were saved");
  Require(ScratchNames() == std::set<std::string>{"T.CFG"}, "no new file is left beside it");
  return 0;
}
