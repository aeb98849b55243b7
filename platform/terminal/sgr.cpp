#include "platform/terminal/sgr.h"

namespace {

// SGR colour offset of each PC colour 0-7 (bits 0 and 2 swapped).
constexpr int sgrColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

int SgrColourOffset(int pcColour) { return sgrColour[pcColour & 7]; }

void AppendAttributeSgr(std::string& out, std::uint8_t attribute) {
  int foreground = attribute & 0x0F;
  out += "\x1b[0;";
  out += std::to_string((foreground < 8 ? 30 : 90) + sgrColour[foreground & 7]);
  out += ';';
  out += std::to_string(40 + sgrColour[(attribute >> 4) & 7]);
  out += (attribute & 0x80) ? ";5m" : "m";
}
