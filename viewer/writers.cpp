#include "viewer/writers.h"

#include <algorithm>
#include <span>

#include "platform/files/text_writer.h"
#include "platform/system/runtime_error.h"
#include "platform/system/standard_output.h"
#include "platform/terminal/sgr.h"
#include "platform/text/cp437.h"
#include "viewer/page.h"

namespace {

// The standard VGA text palette, PC colours 0-15.
constexpr const char* vgaPalette[16] = {"#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa",
                                        "#aa5500", "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff",
                                        "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

constexpr std::uint8_t blinkBit = 0x80;

struct PageWriter {
  PageFormat format = PageFormat::ansi;
  TextWriter* file = nullptr;  // the file of --output, else standard output
  std::string pending;         // the bytes of the row being made
  std::uint32_t bytesWritten = 0;
  std::size_t rows = 0;
  int shownAttribute = -1;  // the attribute in force, -1 the terminal's default
};

void Flush(PageWriter& writer) {
  if (writer.file) {
    WriteTextPiece(*writer.file, writer.pending);
  } else {
    WriteStandardOutput(writer.pending);
  }
  writer.bytesWritten += static_cast<std::uint32_t>(writer.pending.size());
  writer.pending.clear();
}

// The SGR of an attribute as ANSI art files have it: bright foreground by
// bold (SGR 1), blink by SGR 5, colours 30-37 and 40-47.
void AppendAnsiArtSgr(std::string& out, std::uint8_t attribute) {
  out += "\x1b[0;";
  if (attribute & 0x08) out += "1;";
  if (attribute & blinkBit) out += "5;";
  out += std::to_string(30 + SgrColourOffset(attribute & 7));
  out += ';';
  out += std::to_string(40 + SgrColourOffset((attribute >> 4) & 7));
  out += 'm';
}

// The byte of a cell in the ANSI file: the controls that a terminal or an
// ANSI reader acts on (bell, backspace, tab, line ends, end of file, escape)
// are written as "?", so that they can neither move nor hide anything.
char AnsiByte(std::uint8_t character) {
  switch (character) {
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 26:
    case 27:
      return '?';
    default:
      return static_cast<char>(character);
  }
}

// The classes of an attribute's colours: foreground, background, blink.
std::string HtmlClasses(std::uint8_t attribute) {
  std::string classes = "f" + std::to_string(attribute & 0x0F);
  if (attribute & 0x70) classes += " b" + std::to_string((attribute >> 4) & 7);
  if (attribute & blinkBit) classes += " k";
  return classes;
}

// The head: the title, and with the BBS's name a description of the page
// that names the file and the BBS: the same head serves today's page and
// the history's, so it claims neither.
void BeginHtml(PageWriter& writer, std::string_view title, std::string_view fileName, std::string_view bbsName) {
  std::string& out = writer.pending;
  out +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  if (!bbsName.empty()) {
    out += "<meta name=\"description\" content=\"" + Cp437ToHtml(fileName, true) + ": callers and statistics of ";
    out += Cp437ToHtml(bbsName, true) + "\">\n";
  }
  out += "<title>";
  out += Cp437ToHtml(title);
  out +=
      "</title>\n<style>\n"
      "html { background: #000000; }\n"
      "body { margin: 0; padding: 8px; }\n"
      // 80 columns of a monospaced font fill the width, up to 20px a letter.
      "pre { margin: 0; color: #aaaaaa; font-family: \"DejaVu Sans Mono\", \"Liberation Mono\", Menlo, Consolas, "
      "monospace;\n"
      "      font-size: min(20px, calc((100vw - 16px) / 48.5)); line-height: 1.15; }\n";
  for (int colour = 0; colour < 16; ++colour) {
    out += ".f" + std::to_string(colour) + " { color: " + vgaPalette[colour] + "; }\n";
  }
  for (int colour = 1; colour < 8; ++colour) {
    out += ".b" + std::to_string(colour) + " { background: " + vgaPalette[colour] + "; }\n";
  }
  out +=
      ".k { animation: blink 1.07s step-end infinite; }\n"
      "@keyframes blink { 50% { color: transparent; } }\n"
      "@media (prefers-reduced-motion: reduce) { .k { animation: none; } }\n"
      "</style>\n</head>\n<body>\n<main>\n<pre>";
}

void EndHtml(PageWriter& writer) { writer.pending += "</pre>\n</main>\n</body>\n</html>\n"; }

// One row as runs of one attribute, each run in a span (light grey on
// black, the page's own colours, without one).
void AppendHtmlRow(PageWriter& writer, std::span<const ScreenCell> cells) {
  std::string& out = writer.pending;
  if (writer.rows > 0) out += '\n';
  for (std::size_t at = 0; at < cells.size();) {
    std::uint8_t attribute = cells[at].attribute;
    bool spanned = attribute != pageStartAttribute;
    if (spanned) out += "<span class=\"" + HtmlClasses(attribute) + "\">";
    for (; at < cells.size() && cells[at].attribute == attribute; ++at) out += Cp437ToHtmlGlyph(cells[at].character);
    if (spanned) out += "</span>";
  }
}

// One row of an ANSI or UTF-8 text. The colours go back to the terminal's
// own at the row's end, so that a terminal that scrolls fills no new row
// with a background colour. A full ANSI row has no line end: a PC terminal
// and ANSI readers go on in the next row by themselves.
void AppendTextRow(PageWriter& writer, std::span<const ScreenCell> cells) {
  std::string& out = writer.pending;
  bool colours = writer.format != PageFormat::utf8Plain;
  for (ScreenCell cell : cells) {
    if (colours && cell.attribute != writer.shownAttribute) {
      if (writer.format == PageFormat::ansi) {
        AppendAnsiArtSgr(out, cell.attribute);
      } else {
        AppendAttributeSgr(out, cell.attribute);
      }
      writer.shownAttribute = cell.attribute;
    }
    if (writer.format == PageFormat::ansi) {
      out += AnsiByte(cell.character);
    } else {
      out += Cp437ToUtf8(cell.character);
    }
  }
  if (writer.shownAttribute >= 0) {
    out += "\x1b[0m";
    writer.shownAttribute = -1;
  }
  if (writer.format != PageFormat::ansi) {
    out += '\n';
  } else if (cells.size() < pageColumns) {
    out += "\r\n";
  }
}

// A SAUCE text field: the text cut or padded with blanks to its width, each
// control byte written as "?" so that a listing of the file cannot drive a
// terminal.
std::string SauceField(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, width));
  for (char& character : field) {
    auto byte = static_cast<std::uint8_t>(character);
    if (byte < 32 || byte == 127) character = '?';
  }
  field.resize(width, ' ');
  return field;
}

// A SAUCE number: `bytes` bytes, least significant first.
std::string SauceNumber(std::uint32_t value, int bytes) {
  std::string number;
  for (int byte = 0; byte < bytes; ++byte) number += static_cast<char>((value >> (8 * byte)) & 0xFF);
  return number;
}

}  // namespace

std::string_view FileNameOf(std::string_view path) {
  std::size_t separator = path.find_last_of("\\/:");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string SauceRecord(const SauceTexts& texts, std::uint32_t fileSize, std::uint16_t lines, CalendarDate date) {
  char day[9];
  std::snprintf(day, sizeof day, "%04u%02u%02u", static_cast<unsigned>(date.year) % 10000,
                static_cast<unsigned>(date.month) % 100, static_cast<unsigned>(date.day) % 100);
  std::string record =
      "\x1A"
      "SAUCE00";
  record += SauceField(texts.title, 35);
  record += SauceField(texts.author, 20);
  record += SauceField(texts.group, 20);
  record += day;
  record += SauceNumber(fileSize, 4);
  record += '\x01';  // data type: character
  record += '\x01';  // file type: ANSI
  record += SauceNumber(pageColumns, 2);
  record += SauceNumber(lines, 2);
  record += SauceNumber(0, 4);  // TInfo3, TInfo4
  record += '\x00';             // no comment lines
  record += '\x00';             // flags: blink, not iCE colours
  std::string font = "IBM VGA";
  font.resize(22, '\0');
  record += font;
  return record;
}

namespace {

// The page of the open reader into the writer's stream or file, the reader
// closed at the end.
void WritePageWith(PageReader& reader, std::string_view dosPath, const PageRequest& request, PageWriter& writer) {
  PageFormat format = request.format;
  writer.format = format;
  std::string_view fileName = FileNameOf(dosPath);
  std::string_view title = request.bbsName.empty() ? fileName : request.bbsName;
  if (format == PageFormat::html) BeginHtml(writer, title, fileName, request.bbsName);
  PageLine line;
  while (ReadPageLine(reader, line)) {
    for (std::size_t row = 0; row < RowCount(line); ++row) {
      if (format == PageFormat::html) {
        AppendHtmlRow(writer, RowCells(line, row));
      } else {
        AppendTextRow(writer, RowCells(line, row));
      }
      ++writer.rows;
    }
    Flush(writer);
  }
  ClosePage(reader);
  if (format == PageFormat::html) EndHtml(writer);
  Flush(writer);
  if (format == PageFormat::ansi) {
    auto lines = static_cast<std::uint16_t>(std::min<std::size_t>(writer.rows, 0xFFFF));
    SauceTexts texts{fileName, request.sysopName, request.bbsName};
    writer.pending = SauceRecord(texts, writer.bytesWritten, lines, TodayDate());
    Flush(writer);
  }
}

}  // namespace

void WritePage(std::string_view dosPath, const PageRequest& request) {
  PageReader reader;
  OpenPage(reader, dosPath);
  PageWriter writer;
  WritePageWith(reader, dosPath, request, writer);
  FlushStandardOutput();
}

void WritePageToFile(std::string_view dosPath, const PageRequest& request, std::string_view outputPath) {
  PageReader reader;
  OpenPage(reader, dosPath);
  TextWriter file;
  CreateTextWriter(file, outputPath, true);
  PageWriter writer;
  writer.file = &file;
  WritePageWith(reader, dosPath, request, writer);
  CloseTextWriter(file);
}
