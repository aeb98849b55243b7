#include "platform/locale_posix.h"

#include <langinfo.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace {

// True when a locale name that the system cannot load still says UTF-8
// ("en_US.UTF-8" where only C.UTF-8 is installed): the terminal behind it
// almost surely is.
bool NamesUtf8() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    std::string name;
    for (const char* at = value; *at != '\0'; ++at) {
      if (*at != '-' && *at != '_') name += static_cast<char>(*at | 0x20);
    }
    return name.find("utf8") != std::string::npos;
  }
  return false;
}

// The tables of a set of one byte a character, from the locale in force.
void ReadSingleByteSet(LocaleCharacters& locale) {
  for (int code = 0; code < 256; ++code) {
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    auto character = static_cast<wchar_t>(Cp437ToUnicode(static_cast<unsigned char>(code)));
    if (std::wcrtomb(bytes, character, &state) == 1) locale.byteOfCode[code] = bytes[0];
  }
  for (int byte = 0x80; byte < 0x100; ++byte) {
    std::wint_t character = std::btowc(byte);
    if (character != WEOF) locale.characterOfByte[byte - 0x80] = static_cast<char32_t>(character);
  }
}

LocaleCharacters ReadUserLocale() {
  LocaleCharacters locale;
  std::string previous = std::setlocale(LC_CTYPE, nullptr);
  if (std::setlocale(LC_CTYPE, "") == nullptr) {
    locale.utf8 = NamesUtf8();
  } else {
    locale.utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
    if (!locale.utf8) ReadSingleByteSet(locale);
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  return locale;
}

}  // namespace

const LocaleCharacters& UserLocale() {
  static const LocaleCharacters locale = ReadUserLocale();
  return locale;
}
