/*
 * Turns the command line into one run of the viewer and picks where the page goes. ReadArguments
 * fills a ViewRequest or gives a reason to refuse, and nothing is opened until that reason is
 * known to be empty. RunViewer then chooses the screen preview, standard output or a file. For the
 * two writers, PageRequestOf turns the request into a format and the names from the configuration.
 * Stops are not caught here but pass up to the caller.
 */
#include "viewer/viewer.h"

#include <string_view>

#include "platform/files/file_identity.h"
#include "platform/system/standard_output.h"
#include "platform/terminal/console.h"
#include "settings/command_line.h"
#include "settings/config_file.h"
#include "viewer/preview.h"
#include "viewer/writers.h"

namespace {

constexpr char usageText[] =
    "TVNVIEW shows a display file of TOLVAN30 as the callers see it, or writes\n"
    "it out for any BBS and for the web.\n"
    "\n"
    "Usage: TVNVIEW [--ansi | --utf8 [--plain] | --html] [-o OUT] [--config CFG]\n"
    "               FILE\n"
    "\n"
    "  TVNVIEW FILE          the page on this terminal in its colours, with a\n"
    "                        \"more\" prompt at each @PAUSE@ and each full screen\n"
    "                        (a key goes on, Esc or Q leaves); with standard\n"
    "                        output not a terminal, the same as --ansi\n"
    "  --ansi                an ANSI file: code page 437, CR LF, SAUCE record\n"
    "  --utf8                UTF-8 text with ANSI colours and LF line ends\n"
    "  --utf8 --plain        the same text without colours\n"
    "  --html                one self-contained HTML page\n"
    "  -o, --output OUT      the page into the file OUT instead of standard\n"
    "                        output, OUT replaced only once it is complete\n"
    "  --config CFG          the BBS's and the sysop's names from that\n"
    "                        configuration file: the SAUCE record's group and\n"
    "                        author, the HTML page's title and description\n"
    "  --help, -h            this text\n"
    "  --version, -V         the version\n"
    "\n"
    "FILE is the colour display file or the RIP display file (its RIPscrip lines\n"
    "are left out). The page goes to standard output or to OUT, for example:\n"
    "\n"
    "  TVNVIEW --ansi -o TODAY.ANS 'C:\\BBS\\DISPLAY\\TODAY.BBS'\n"
    "\n"
    "Exit codes: 0 done, 1 wrong command line, 2 file not found, 3 path not\n"
    "found, 5 access denied, 100 read error, 101 write error, 106 line 4 of\n"
    "the configuration is not a number.\n";

// The options as given, before any file is touched. The format and file texts are views into argv,
// not copies, so the request must not outlive the arguments.
struct ViewRequest {
  std::string_view format;  // --ansi, --utf8 or --html as given; empty: none
  bool plain = false;
  bool help = false;
  bool version = false;
  int files = 0;
  std::string_view file;
  std::string_view output;  // empty: standard output
  std::string_view config;  // empty: none
};

// The request of the arguments; the reason when they make no sense, else
// empty.
std::string ReadArguments(int argc, char** argv, ViewRequest& request) {
  for (int index = 1; index < argc; ++index) {
    std::string_view argument = argv[index];
    if (argument == "--ansi" || argument == "--utf8" || argument == "--html") {
      // The same format given twice passes; only two different ones, such as --ansi with --html,
      // are refused.
      if (!request.format.empty() && request.format != argument) return NotTogetherReason(request.format, argument);
      request.format = argument;
    } else if (argument == "--plain") {
      request.plain = true;
    } else if (argument == "-o" || argument == "--output") {
      if (!TakeOptionValue(argc, argv, index, request.output)) return ValueMissingReason(argument);
    } else if (argument == "--config") {
      if (!TakeOptionValue(argc, argv, index, request.config)) return ValueMissingReason(argument);
    } else if (argument == "--help" || argument == "-h") {
      request.help = true;
    } else if (argument == "--version" || argument == "-V") {
      request.version = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      // The size test above keeps a lone "-" out of this branch: it counts as a FILE name.
      return UnknownOptionReason(argument);
    } else if (++request.files > 1) {
      // The count is raised in the condition itself: the first name makes it 1 and goes on to be
      // stored, the second makes it 2 and is refused here.
      return "one FILE only, not also " + std::string(argument);
    } else {
      request.file = argument;
    }
  }
  // Checked only after the loop, because --plain may stand before --utf8. It comes ahead of the
  // help and version exemption, so "--plain --help" is refused too.
  if (request.plain && request.format != "--utf8") return "--plain goes only with --utf8";
  if (request.files == 0 && !request.help && !request.version) return "FILE is not named";
  return {};
}

PageFormat FormatOf(const ViewRequest& request) {
  if (request.format == "--html") return PageFormat::html;
  if (request.format == "--utf8") return request.plain ? PageFormat::utf8Plain : PageFormat::utf8;
  // Also the answer when no format was named, which is how a redirected run or a bare -o comes to
  // write ANSI.
  return PageFormat::ansi;
}

// The page's format, and whose page it is when a configuration was given.
PageRequest PageRequestOf(const ViewRequest& request) {
  PageRequest page;
  page.format = FormatOf(request);
  if (!request.config.empty()) {
    // The configuration is read only when one was named; otherwise both names stay empty and the
    // writers do without them.
    AnalyserSettings settings = ReadSettings(request.config);
    page.bbsName = settings.bbsName;
    page.sysopName = settings.sysopName;
  }
  return page;
}

}  // namespace

int RunViewer(int argc, char** argv) {
  ViewRequest request;
  // No arguments at all is a request for the usage with exit code 0. It must be caught before
  // ReadArguments, which would refuse the missing FILE.
  if (argc < 2) {
    WriteStandardOutput(usageText);
    FlushStandardOutput();
    return 0;
  }
  std::string fault = ReadArguments(argc, argv, request);
  if (!fault.empty()) return RefuseCommandLine(fault, usageText);
  if (request.help || request.version) {
    // With both --help and --version given, help wins.
    WriteStandardOutput(request.help ? std::string(usageText) : VersionText() + "\n");
    FlushStandardOutput();
    return 0;
  }
  // The preview needs all three: no format, no OUT and a terminal. An explicit --ansi therefore
  // writes the raw page even to a terminal. The preview takes only the file, so a configuration
  // named with it is not read.
  if (request.format.empty() && request.output.empty() && OutputIsTerminal()) {
    PreviewPage(request.file);
  } else if (request.output.empty()) {
    WritePage(request.file, PageRequestOf(request));
  } else {
    // The page never goes over what it is made from.
    RefuseCreateOverFiles(request.output, {request.file, request.config});
    // PageRequestOf runs before the call is entered, so a configuration that cannot be read stops
    // the run before OUT is created.
    WritePageToFile(request.file, PageRequestOf(request), request.output);
  }
  return 0;
}
