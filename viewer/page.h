// A display file read as a caller's terminal shows it: each line's `@XY@`
// colour codes taken into the attribute of its cells, `@PAUSE@` noted where
// it stands, every other byte one cell. The RIP page's form-feed line and
// RIPscrip lines at the start are left out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/text_reader.h"
#include "platform/terminal/cells.h"

// Columns of the page: a longer line goes on in the next row.
constexpr std::size_t pageColumns = 80;

// Bytes of a line kept; the rest of a longer line is skipped.
constexpr std::size_t pageLineCapacity = 65536;

// Light grey on black: the colour before the first code.
constexpr std::uint8_t pageStartAttribute = 0x07;

// One line of the file as cells, and where its `@PAUSE@` codes stood: the
// number of cells before each.
struct PageLine {
  std::vector<ScreenCell> cells;
  std::vector<std::size_t> pauses;
};

struct PageReader {
  TextReader text;
  std::string line;                             // the line being taken apart
  std::uint8_t attribute = pageStartAttribute;  // carried from line to line
  bool atStart = true;                          // no line of the page shown yet
};

void OpenPage(PageReader& reader, std::string_view dosPath);

// Reads the next line of the page into `line`; false at the end of the file.
bool ReadPageLine(PageReader& reader, PageLine& line);

void ClosePage(PageReader& reader);

// Takes one line of text apart into `line`, starting in `attribute` and
// leaving there the attribute in force at its end. An `@` that does not
// begin a colour code or `@PAUSE@` is a character like any other.
void TakeLineApart(std::string_view text, std::uint8_t& attribute, PageLine& line);

// Rows the line fills on an 80-column screen: at least one, a new one after
// every 80 cells (a line of exactly 80 fills one row).
std::size_t RowCount(const PageLine& line);

// The cells of row `row` (from 0) of the line.
std::span<const ScreenCell> RowCells(const PageLine& line, std::size_t row);
