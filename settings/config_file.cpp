#include "settings/config_file.h"

#include <sys/stat.h>

#include <cstdint>

#include "platform/files/dos_paths.h"
#include "platform/files/text_reader.h"
#include "platform/files/text_writer.h"
#include "platform/system/runtime_error.h"
#include "platform/text/text.h"
#include "settings/config_lines.h"

namespace {

constexpr std::size_t maxNumberLength = 32;

std::string ReadLine(TextReader& reader, std::size_t capacity) {
  std::string line;
  ReadTextLine(reader, line, capacity);
  return line;
}

// The number of a run such as "12", "-7", "+3" or "$1F"; false when the
// run is no number or does not fit in 32 bits.
bool ParseNumberRun(std::string_view run, std::int32_t& number) {
  bool negative = false;
  if (!run.empty() && (run[0] == '+' || run[0] == '-')) {
    negative = run[0] == '-';
    run.remove_prefix(1);
  }
  int base = 10;
  if (!run.empty() && run[0] == '$') {
    base = 16;
    run.remove_prefix(1);
  }
  if (run.empty() || run.size() > maxNumberLength) return false;
  std::int64_t value = 0;
  std::int64_t limit = base == 16 ? 0xFFFFFFFFLL : 0x80000000LL;
  for (char c : run) {
    int digit = HexDigitValue(c);
    if (digit < 0 || digit >= base) return false;
    value = value * base + digit;
    if (value > limit) return false;
  }
  if (base == 10 && !negative && value == limit) return false;
  auto bits = static_cast<std::uint32_t>(value);
  number = static_cast<std::int32_t>(negative ? 0u - bits : bits);
  return true;
}

// Line 4: the first run of characters above blank within the line, or 0.
std::int16_t ReadHeaderCount(TextReader& reader, std::string_view path) {
  std::string line = ReadLine(reader, maxTextLength);
  std::size_t start = 0;
  while (start < line.size() && static_cast<unsigned char>(line[start]) <= ' ') ++start;
  std::size_t end = start;
  while (end < line.size() && static_cast<unsigned char>(line[end]) > ' ') ++end;
  if (start == end) return 0;
  std::int32_t number = 0;
  if (!ParseNumberRun(std::string_view(line).substr(start, end - start), number)) {
    RuntimeError(invalidNumericFormat, FileLocation("read of a number from", path, reader.nativePath));
  }
  return static_cast<std::int16_t>(number);
}

// A value as saved: its trailing blanks dropped, then the line's save rule.
// A headers path gets its backslash unless it already ends in a separator
// or fills a whole line, which the backslash would push past what the
// programs read of a line; an empty one stays empty (the working
// directory), as a lone backslash would be the root.
std::string NormaliseValue(int line, const std::string& value) {
  std::string normal(TrimTrailingBlanks(value));
  switch (ConfigLineAt(line).saveRule) {
    case SaveRule::asTyped:
      break;
    case SaveRule::oneWhenEmpty:
      if (normal.empty()) normal.push_back('1');
      break;
    case SaveRule::endsInSeparator: {
      bool asGiven = normal.empty() || normal.back() == '\\' || normal.back() == '/';
      if (!asGiven && normal.size() < maxTextLength) normal += '\\';
      break;
    }
  }
  return normal;
}

// A line's value as the programs hold it: as written, or in capitals.
std::string HeldValue(int line, std::string value) {
  return ConfigLineAt(line).keepsCase ? value : UpperCaseText(value);
}

}  // namespace

std::string UpperCaseText(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return upper;
}

bool ConfigurationThere(std::string_view path) {
  struct stat info;
  return stat(ResolveDosPath(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

AnalyserSettings ReadSettings(std::string_view path) {
  TextReader reader;
  OpenTextReader(reader, path);
  AnalyserSettings settings;
  settings.activityLogPath = HeldValue(1, ReadLine(reader, maxTextLength));
  settings.colorOutputPath = HeldValue(2, ReadLine(reader, maxTextLength));
  settings.ripOutputPath = HeldValue(3, ReadLine(reader, maxTextLength));
  settings.headerCount = ReadHeaderCount(reader, path);
  settings.headerDirectory = HeldValue(5, ReadLine(reader, maxTextLength));
  settings.bbsName = HeldValue(6, ReadLine(reader, maxTextLength));
  settings.sysopName = HeldValue(7, ReadLine(reader, maxTextLength));
  std::string showLocalsLine = HeldValue(8, ReadLine(reader, 1));
  settings.showLocals = showLocalsLine.empty() ? 0 : showLocalsLine[0];
  for (int line = 9; line <= 12; ++line) {
    settings.excludeNames[line - 9] = HeldValue(line, ReadLine(reader, maxTextLength));
  }
  CloseTextReader(reader);
  return settings;
}

void LoadConfigFile(std::string_view path, ConfigValues& values) {
  // A directory of that name is opened, to stop as access denied.
  if (!FileExists(path) && !IsDirectory(ResolveDosPath(path))) return;
  TextReader reader;
  OpenTextReader(reader, path);
  for (int line = 1; line <= 12; ++line) {
    values[line - 1] = HeldValue(line, ReadLine(reader, maxTextLength));
  }
  CloseTextReader(reader);
}

void SaveConfigFile(std::string_view path, ConfigValues& values) {
  TextWriter writer;
  CreateTextWriter(writer, path, true);
  for (int line = 1; line <= 12; ++line) {
    values[line - 1] = NormaliseValue(line, values[line - 1]);
    WriteTextLine(writer, values[line - 1]);
  }
  CloseTextWriter(writer);
}
