/*
 * Builds the RIP display file from one of three headers, drawn at random, followed by a copy of
 * the finished colour page. WriteRipPage relies on the colour page being complete and its reader
 * still standing at the start, as WriteColourPage leaves it.
 */
#include "analyser/rip.h"

#include <array>
#include <string>

#include "analyser/display_file.h"
#include "daily/page_text.h"
#include "platform/files/text_reader.h"
#include "platform/files/text_writer.h"
#include "platform/system/system.h"
#include "platform/text/text.h"
#include "screen/primitives.h"

namespace {

// The five lines of a header; the banner button's line is completed with
// the banner label.
struct RipHeader {
  const char* styleLine;
  const char* titleLine;
  const char* secondStyleLine;
  const char* bannerButton;
  const char* textWindowLine;
};

// Picked by the drawn number less one, so a header added here is not used until DrawVariant's
// range grows with it.
constexpr std::array<RipHeader, 3> ripHeaders = {{
    {"!|1K|*|1B0000020W8O030E080C000400080E09000000|w0010271610|Y07000100",
     "!|1U0000HR120000<>@BBS@ - Today At A Glance\\!<>|Y00000100", "!|1B0000020W8O030E080C000400000E09000000",
     "!|1U007UHR8O0000", "!|w0006270X00|#|#|#"},
    {"!|1K|*|1B0000020PX4050B000B010900080000000000|w0010271610|Y07000100",
     "!|1U0000HR110000<>@BBS@ - Today At A Glance\\!<>|Y02000500", "!|1B0000020W8O050B000B010900000000000000",
     "!|1U0080HR8S0000", "!|w0006270Y00|#|#|#"},
    {"!|1K|*|1B0000020W8O030B090F080700080F07000000|w0010271610|Y07000100",
     "!|1U0001HR170000<>@BBS@ - Today At A Glance\\!<>|Y02000500", "!|1B0000020W8O030B090F080700000F07000000",
     "!|1U0287HR920000", "!|w0006270Z00|#|#|#"},
}};

int DrawVariant() {
  // Gives 0 to 3, and a 0 is drawn again: turning it into one of the other numbers would make that
  // header come up more often.
  int variant = RandomBelow(4);
  while (variant == 0) variant = RandomBelow(4);
  return variant;
}

void WriteRipHeader(const AnalyserRun& run, TextWriter& rip, const RipHeader& header) {
  std::string bannerLabel = "Tolvane " + run.versionText + " - " + ripBannerCredit;
  WriteTextLine(rip, header.styleLine);
  WriteTextLine(rip, header.titleLine);
  WriteTextLine(rip, header.secondStyleLine);
  WriteTextLine(rip, std::string(header.bannerButton) + "<>" + bannerLabel + "<>");
  WriteTextLine(rip, header.textWindowLine);
}

}  // namespace

void WriteRipPage(const AnalyserRun& run, TextReader& colourPage) {
  TextWriter rip;
  CreateDisplayFile(run, rip, run.settings.ripOutputPath, run.settings.colorOutputPath);
  SeedRandom();
  int variant = DrawVariant();
  WriteTextLine(rip, "\x0C");
  WriteRipHeader(run, rip, ripHeaders[static_cast<std::size_t>(variant - 1)]);
  // Goes to the screen, not into the file, and shows the number from 1 rather than the array
  // index.
  WriteAt(5, 60, "Random RIP #:" + IntToText(variant) + " used", MakeAttribute(15, 1));
  CopyOwnTextFile(colourPage, rip);
  // The reader was opened for this copy alone, and the caller must not read from it afterwards.
  CloseTextReader(colourPage);
  CloseTextWriter(rip);
}
