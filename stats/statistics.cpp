/*
 * Draws a full-screen statistics page with one window per catalogue, showing the record count, the
 * data file's size in bytes and a bar for the count relative to the largest one. StatisticsMain
 * draws the empty windows first, then reads the files of all four catalogues into an array that
 * runs parallel to the window table, and only then prints, because a bar's length depends on the
 * counts of the others. The count goes from raw file bytes through CountText to the text shown,
 * and through LeadingNumber to the value that BarBlocks scales. An unreadable count file shows as
 * 0 and does not stop the page.
 */
#include "stats/statistics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_pair.h"
#include "platform/cp437.h"
#include "platform/cxl.h"
#include "platform/dos.h"
#include "platform/machine.h"

namespace fx {

namespace {

// Text attributes: foreground + 16 x background.
constexpr std::uint8_t kBlue = 1;
constexpr std::uint8_t kGreen = 2;
constexpr std::uint8_t kRed = 4;
constexpr std::uint8_t kLightRed = 12;
constexpr std::uint8_t kLightMagenta = 13;
constexpr std::uint8_t kYellow = 14;
constexpr std::uint8_t kWhite = 15;
constexpr std::uint8_t kBlack = 0;

constexpr std::uint8_t kFullBlock = 219;
constexpr std::uint8_t kCtrlZ = 0x1A;

// The size field: columns 27 to 31, before "Bytes".
constexpr int kSizeWidth = 5;
constexpr int kSizeLastColumn = 31;

// One window per catalogue, top to bottom.
struct CatalogueWindow {
  CatalogueId catalogue = CatalogueId::QuickDisks;
  int top_row = 0;
  std::string_view title;
};

// The top rows lie 10 apart and a window takes 8 rows, so two rows stay free between neighbours.
// The index here also picks the entry in the figures array.
constexpr std::array<CatalogueWindow, 4> kWindows = {{
    {CatalogueId::QuickDisks, 3, "[ ESTADISTICA SOBRE EL ORGANIZADOR RAPIDO DE DISCOS ]"},
    {CatalogueId::Utilities, 13, "[ ESTADISTICA SOBRE EL ORGANIZADOR COMPLETO DE UTILIDADES ]"},
    {CatalogueId::Games, 23, "[ ESTADISTICA SOBRE EL ORGANIZADOR COMPLETO DE JUEGOS ]"},
    {CatalogueId::Loans, 33, "[ ESTADISTICA SOBRE EL ORGANIZADOR DE DISCOS PRESTADOS ]"},
}};

// What the program learns about one catalogue.
struct CatalogueFigures {
  // An empty but readable count file keeps this true and shows a blank count, while a failed read
  // shows "0".
  bool opened = true;      // the count file could be read
  std::string count_text;  // code page 437 bytes
  float count = 0;
  std::int64_t length = 0;  // bytes of the data file
  int bar_length = 0;
};

// Lays out the fixed parts only. StatisticsMain later writes into the gaps left here: the count at
// r+5 from column 13, the size ending at column 31, and the bar at r+4 from column 46, just inside
// its frame. Moving a label means moving those too.
void DrawWindow(const CatalogueWindow& window) {
  const int r = window.top_row;
  cxl::wopen(r, 4, r + 7, 75, cxl::kDoubleBox, kLightRed, kRed);
  cxl::wshadow(kBlack);
  cxl::wmessage(window.title, cxl::kTopBorder, 2, kYellow);
  cxl::prints(r + 3, 8, kWhite, "Nº DE REGISTROS");
  cxl::prints(r + 5, 12, kWhite, "[    ]");
  cxl::prints(r + 3, 25, kWhite, "ESPACIO QUE OCUPA");
  cxl::prints(r + 5, 35, kWhite, "Bytes");
  cxl::prints(r + 2, 45, kWhite, "   % OCUPADO RELATIVO");
  cxl::prints(r + 3, 45, kWhite, "┌─────────────────────────┐");
  cxl::prints(r + 4, 45, kWhite, "│                         │ ");
  cxl::prints(r + 5, 45, kWhite, "└─────────────────────────┘");
}

// The first bytes of a count file, or nullopt when it cannot be read.
std::optional<std::string> ReadCountFileStart(std::string_view count_file) {
  DosResult<DosFile> opened = DosFile::Open(count_file, OpenMode::Read);
  if (!opened.ok()) return std::nullopt;
  DosFile& file = opened.value;
  std::string bytes;
  std::array<std::uint8_t, kCountFileBytesUsed> buffer{};
  // A read may deliver fewer bytes than asked for, so it repeats until the limit or the end of the
  // file. The room shrinks by what has arrived, which keeps the total within kCountFileBytesUsed.
  while (bytes.size() < kCountFileBytesUsed) {
    const std::span<std::uint8_t> room(buffer.data(), kCountFileBytesUsed - bytes.size());
    const DosResult<std::size_t> read = file.Read(room);
    if (!read.ok()) return std::nullopt;
    if (read.value == 0) break;
    bytes.append(reinterpret_cast<const char*>(buffer.data()), read.value);
  }
  file.Close();
  return bytes;
}

// The data file's length; 0 when it is missing or cannot be measured.
std::int64_t DataFileLength(std::string_view data_file) {
  const DosResult<std::uintmax_t> size = Dos::Get().FileSize(data_file);
  if (!size.ok()) return 0;
  // Capped before the cast, so that a huge unsigned size can't turn negative.
  return static_cast<std::int64_t>(
      std::min<std::uintmax_t>(size.value, std::numeric_limits<std::int64_t>::max()));
}

}  // namespace

// Reduces the file's start to its count text, as a text-mode read would see it: Ctrl-Z ends it and
// CR LF becomes LF. "12\r\n" becomes "12\n", then "12". The last character is dropped whatever it
// is, so the input is expected to end with a line end.
std::string CountText(std::string_view file_start) {
  std::string characters;
  for (std::size_t i = 0; i < file_start.size(); ++i) {
    const char byte = file_start[i];
    if (static_cast<std::uint8_t>(byte) == kCtrlZ) break;
    if (byte == '\r' && i + 1 < file_start.size() && file_start[i + 1] == '\n') continue;
    characters.push_back(byte);
  }
  if (characters.empty()) return {};
  characters.pop_back();  // the line end
  if (characters.size() > kCountTextMax) characters.resize(kCountTextMax);
  // Text after a zero byte is not part of the count.
  if (const std::size_t zero = characters.find('\0'); zero != std::string::npos) {
    characters.resize(zero);
  }
  return characters;
}

// Reads blanks, one optional sign, digits and an optional fraction, and ignores whatever follows:
// " -3.5x" gives -3.5 and "1e3" gives 1, as exponents are not read. Text without a digit, such as
// "" or "-", gives 0.
float LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  const auto is_space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  };
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  while (i < text.size() && is_space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  double value = 0;
  bool any_digit = false;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    any_digit = true;
  }
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && is_digit(text[i]); ++i, scale /= 10) {
      value += (text[i] - '0') * scale;
      any_digit = true;
    }
  }
  if (!any_digit) return 0;
  return static_cast<float>(negative ? -value : value);
}

// One block stands for 4 percent of the largest count, fractions dropped: 50 of 200 is 25 percent,
// 6.25 quarters, so 6 blocks. A zero or negative argument gives no bar, which also avoids dividing
// by zero.
int BarBlocks(float count, std::int64_t largest) {
  if (largest <= 0 || count <= 0) return 0;
  // Each step rounded to single precision, as the bars have always been drawn.
  const float share = count / static_cast<float>(largest);
  const float percent = share * 100.0f;
  const float quarter = percent / 4.0f;
  // The clamp matters for fractional counts, since the caller truncates the largest: 7.9 against 7
  // would give 28 blocks.
  return std::clamp(static_cast<int>(quarter), 0, kBarBlocksMax);
}

int StatisticsMain() {
  cxl::videoinit();
  cxl::clrscrn();
  cxl::setlines(50);
  cxl::fill_(0, 0, 51, 79, kFullBlock, kBlue);
  cxl::hidecur();

  for (const CatalogueWindow& window : kWindows) DrawWindow(window);

  std::array<CatalogueFigures, kWindows.size()> figures{};
  for (std::size_t i = 0; i < kWindows.size(); ++i) {
    const Catalogue& catalogue = CatalogueFor(kWindows[i].catalogue);
    // The count and the data file's size of one state of the pair, even
    // while another program changes it.
    const PairReading pair(PairInFolder(catalogue, ""));
    // Both files are reached through the paths that pair supplies, so these reads have to stay
    // within its scope.
    if (const auto start = ReadCountFileStart(pair.count_file())) {
      figures[i].count_text = CountText(*start);
    } else {
      figures[i].opened = false;
    }
    figures[i].length = pair.data_present() ? DataFileLength(pair.data_file()) : 0;
  }

  // The count is shown as the file spells it, not as the parsed number, so leading zeros stay.
  for (std::size_t i = 0; i < kWindows.size(); ++i) {
    const CatalogueFigures& f = figures[i];
    cxl::prints(kWindows[i].top_row + 5, 13, kLightMagenta,
                f.opened ? Cp437ToUtf8(f.count_text) : "0");
  }

  for (CatalogueFigures& f : figures) f.count = f.opened ? LeadingNumber(f.count_text) : 0;

  const bool all_empty = std::all_of(figures.begin(), figures.end(),
                                     [](const CatalogueFigures& f) { return f.count == 0; });
  // With every count at 0 the size fields and bars stay as DrawWindow left them, whatever the data
  // files' lengths.
  if (!all_empty) {
    std::string size_text;
    for (std::size_t i = 0; i < kWindows.size(); ++i) {
      // The start column follows from the text's length: five characters start at column 27, seven
      // at column 25.
      cxl::cvtic(size_text, figures[i].length, kSizeWidth);
      // The field ends at column 31; a size of more than five digits runs on
      // to the left, into the blanks after the count, and keeps "Bytes" clear.
      const int column = kSizeLastColumn + 1 - static_cast<int>(size_text.size());
      cxl::prints(kWindows[i].top_row + 5, column, kLightMagenta, size_text);
    }

    float largest = figures[0].count;
    for (const CatalogueFigures& f : figures) largest = std::max(largest, f.count);
    // A largest count below 1 truncates to 0, and BarBlocks then draws no bar at all.
    const auto big = static_cast<std::int64_t>(std::trunc(largest));
    for (std::size_t i = 0; i < kWindows.size(); ++i) {
      figures[i].bar_length = BarBlocks(figures[i].count, big);
      std::string bar;
      for (int block = 0; block < figures[i].bar_length; ++block) bar += "█";
      cxl::prints(kWindows[i].top_row + 4, 46, kLightMagenta, bar);
    }
  }

  cxl::wopen(43, 20, 47, 60, cxl::kDoubleBox, kGreen, kBlack);
  cxl::wshadow(kBlack);
  cxl::wmessage("[ ESTADISTICA ]", cxl::kTopBorder, 2, kYellow);
  cxl::prints(45, 23, kLightRed, "PULSE UNA TECLA PARA VOLVER AL MENU");
  // Holds the page until a key arrives; the byte itself is not used. The cursor hidden at the
  // start is shown again only after that.
  Pc().ReadConsoleByte();
  cxl::showcur();
  return 1;
}

}  // namespace fx
