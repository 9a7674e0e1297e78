// FXQUERY's listings: the names of all records of a catalogue, or of those
// whose key line equals a typed text, 11 a page in the records panel, with
// row 45 of the messages box for the prompt, the answer and the messages.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/video.h"
#include "query/advanced_viewer.h"

namespace fx {

// "0123456789" and the letters, ñ Ñ ª, signs and ¡ ¿ ∩ as the search field
// has always listed them (code page 437).
const std::string_view kSearchTextSet =
    "0123456789"
    "qwertyuiopasdfghjkl\xA4zxcvbnm"
    "ABCDEFGHIJKL\xA5MNOPKRSQTUVWXYZ\xA6"
    "!,$%&/()=?\xAD\xA8"
    "+-*/\xEF"
    " :.;=+-*\\><";

namespace {

constexpr int kMessageRow = 45;
constexpr int kPromptColumn = 6;
constexpr int kPromptColour = 11;
constexpr int kNameColour = 15;
constexpr int kNameColumn = 31;
constexpr int kFirstNameRow = 6;
constexpr int kLastNameRow = 36;      // the middle row of slot 11
constexpr int kLastExitKey = 8;       // Esc to PgDn end the answer field
constexpr std::size_t kNameLine = 0;  // the first line of every record
constexpr int kEscResult = 0;

constexpr std::string_view kNoRecords = " No existe ningún registro en este organizador ";
// The texts written while a listing runs, in code page 437 from the start.
constexpr Cp437Literal kPageChangePrompt(" Pulse una tecla, para siguente pagina... ");
constexpr Cp437Literal kPageLineText(" Página ");
constexpr Cp437Literal kProgressText(" Viendo");
constexpr Cp437Literal kProgressNamesOf(" Nombres de");
constexpr Cp437Literal kProgressRecords(" Registros.");

void PrintIn(int colour, int row, int column, std::string_view utf8) {
  Color(colour);
  PrintAt(row, column, utf8);
}

void PrintBytesIn(int colour, int row, int column, std::string_view cp437) {
  Color(colour);
  Video& video = Pc().video();
  video.Locate(row, column);
  video.PrintBytes(cp437);
}

// The records panel as DrawRecordsPanel leaves it (its box, rows 3 to 40,
// columns 27 to 77; its shadow never changes), and the runs of it that the
// listing wrote over since. Putting those runs back is drawing the panel
// anew, cell for cell, at a tiny part of the cost: a page change comes every
// 11 names. A write that reaches beyond the box makes the next page change
// draw the panel as before.
class PanelImage {
 public:
  // Takes the panel as it stands: just drawn.
  PanelImage() { Capture(); }

  // A run of `length` cells written at (row, column), and no other cell.
  void Written(int row, int column, std::size_t length) {
    if (row < kTop || row > kBottom || column < kLeft ||
        static_cast<std::size_t>(kRight - column + 1) < length) {
      whole_ = true;
      return;
    }
    runs_.push_back({row, column, length});
  }
  // Something was written whose cells are not known.
  void Untracked() { whole_ = true; }

  // The panel drawn anew.
  void Redraw() {
    if (whole_) {
      DrawRecordsPanel();
      Capture();
    } else {
      Video& video = Pc().video();
      for (const Run& run : runs_) {
        const std::size_t from = Offset(run.row, run.column);
        video.WriteMemory(CellOffset(run.row, run.column),
                          std::span(cells_.data() + from, run.length * 2));
      }
    }
    runs_.clear();
    whole_ = false;
  }

 private:
  static constexpr int kTop = 3, kBottom = 40, kLeft = 27, kRight = 77;
  static constexpr std::size_t kWidth = kRight - kLeft + 1;

  struct Run {
    int row = 0;
    int column = 0;
    std::size_t length = 0;
  };

  static std::size_t Offset(int row, int column) {
    return (static_cast<std::size_t>(row - kTop) * kWidth + static_cast<std::size_t>(column - kLeft)) * 2;
  }

  void Capture() {
    const auto& memory = Pc().video().TextMemory();
    for (int row = kTop; row <= kBottom; ++row) {
      const std::size_t at = CellOffset(row, kLeft);
      std::copy_n(memory.begin() + static_cast<std::ptrdiff_t>(at), kWidth * 2,
                  cells_.begin() + static_cast<std::ptrdiff_t>(Offset(row, kLeft)));
    }
  }

  std::array<std::uint8_t, (kBottom - kTop + 1) * kWidth * 2> cells_{};
  std::vector<Run> runs_;
  bool whole_ = false;
};

// Where the next name goes and which page is shown. A page changes right
// after its 11th name, also when no name follows: the user is asked for a
// key and the panel is drawn again, empty. The panel must be as
// DrawRecordsPanel leaves it when the pages start.
class NamePages {
 public:
  // Writes the name in the next slot; true when that filled the page, whose
  // change (NextPage) is then due.
  bool Write(std::string_view name_cp437) {
    // The colour and the cursor that printing would leave are set anew by
    // what follows a name (the page line, the page change, the progress
    // line) before any key is waited for: a plain name goes into its cells
    // alone.
    constexpr std::uint8_t kNameAttr = Video::AttrOfColour(kNameColour);
    if (!PutTracked(row_, kNameColumn, name_cp437, kNameAttr)) {
      PrintTracked(kNameColour, row_, kNameColumn, name_cp437);
    }
    row_ += 3;
    return row_ > kLastNameRow;
  }

  void NextPage() {
    row_ = kFirstNameRow;
    ++page_;
    page_line_.assign(kPageLineText.view());
    AppendNumberText(page_line_, page_);
    PrintTracked(21, 38, 28, kPageChangePrompt.view());
    // Any key, not looked at; a cursor or function key is read whole, since a
    // scan code left behind would turn the next page unseen or pass for a
    // menu letter (Down's is P).
    (void)ReadWholeKey();
    panel_.Redraw();
  }

  void WritePageLine(int colour) { PrintTracked(colour, 40, 62, page_line_); }

 private:
  // A plain text that ends before the row's last column (where printing
  // would leave a wrap pending) goes into its cells at once; false when it
  // is not such a text, nothing written.
  bool PutTracked(int row, int column, std::string_view cp437, std::uint8_t attr) {
    const bool fits = column >= 1 && static_cast<std::size_t>(column) + cp437.size() <= 80;
    if (!fits || !video_.PutGlyphs(row, column, cp437, attr)) return false;
    panel_.Written(row, column, cp437.size());
    return true;
  }

  // As PrintBytesIn, the cells written told to the panel's image.
  void PrintTracked(int colour, int row, int column, std::string_view cp437) {
    video_.SetTextColor(colour);
    if (PutTracked(row, column, cp437, video_.TextAttr())) {
      video_.Locate(row, column + static_cast<int>(cp437.size()));
      return;
    }
    panel_.Untracked();
    video_.Locate(row, column);
    video_.PrintBytes(cp437);
  }

  Video& video_ = Pc().video();
  PanelImage panel_;
  int row_ = kFirstNameRow;
  double page_ = 0;
  std::string page_line_ = std::string(kPageLineText.view()) + NumberText(0);
};

void ShowNoRecords() { PrintIn(13, kMessageRow, 15, kNoRecords); }

// The search text: a fresh field of blanks until the answer is not empty.
// Every exit key but Esc trims the trailing blanks; after Esc the field is
// taken whole, blanks and all.
std::string AskSearchText(const NameSearch& search) {
  for (;;) {
    std::string text(static_cast<std::size_t>(search.field_width), ' ');
    const int result = EditField(kSearchTextSet, text, kMessageRow, search.field_column,
                                 ColorAttr(0, 15), 0, kLastExitKey);
    if (result != kEscResult) {
      const auto last = text.find_last_not_of(' ');
      text.erase(last == std::string::npos ? 0 : last + 1);
    }
    if (!text.empty()) return text;
  }
}

// The records of the catalogue whose key line equals the text: one whole
// pass over the count's records.
double CountMatches(const Catalogue& catalogue, float count, const NameSearch& search,
                    const std::string& text) {
  RecordReader data = RecordReader::Open(catalogue, count);
  Record record;
  double matches = 0;
  const std::uint64_t total = RecordsToRead(count);
  while (data.records_read() < total) {
    bool found = false;
    const DosError error =
        data.TryNextWithKey(search.key_line, text, total - data.records_read(), record, found);
    if (error != DosError::None) FatalError(error);
    if (!found) break;
    ++matches;
  }
  return matches;
}

const NameSearch kQuickDisksByType = {
    .catalogue = CatalogueId::QuickDisks,
    .key_line = QuickDiskLines::program_type,
    .prompt = "* Programas que correspondan al Tipo:",
    .field_width = 30,
    .field_column = 44,
    .count_text = " Registros que corresponden a ese Tipo.",
    .not_found_text = " * No se encontro ningún Registro, perteneciente a ese Tipo. *",
    .not_found_column = 8,
    .redraw_box_before_each_record = false,
    .redraw_box_after_listing = true,
    .page_line_colour = PageLineColour::Always15,
};

const NameSearch kGamesByCompany = {
    .catalogue = CatalogueId::Games,
    .key_line = GameLines::company,
    .prompt = "* Programas que correspondan a la Compañia:",
    .field_width = 25,
    .field_column = 50,
    .count_text = " Registros que corresponden a esa Compañia.",
    .not_found_text = " * No se encontro ningúna Compañia con ese nombre. * ",
    .not_found_column = 14,
    .redraw_box_before_each_record = true,
    .redraw_box_after_listing = true,
    .page_line_colour = PageLineColour::NameOr11,
};

const NameSearch kGamesByDistributor = {
    .catalogue = CatalogueId::Games,
    .key_line = GameLines::distributor,
    .prompt = "* Programas que correspondan al Tipo:",
    .field_width = 30,
    .field_column = 44,
    .count_text = " Registros que corresponden a ese Tipo.",
    .not_found_text = " * No se encontro ningúna Distribuidora con ese nombre. *",
    .not_found_column = 10,
    .redraw_box_before_each_record = false,
    .redraw_box_after_listing = true,
    .page_line_colour = PageLineColour::NameOr11,
};

const NameSearch kGamesByGenre = {
    .catalogue = CatalogueId::Games,
    .key_line = GameLines::genre,
    .prompt = "* Programas que correspondan al Tipo:",
    .field_width = 30,
    .field_column = 44,
    .count_text = " Registros que corresponden a ese Tipo.",
    .not_found_text = " * No se encontro ningún Registro, perteneciente a ese género. *",
    .not_found_column = 8,
    .redraw_box_before_each_record = false,
    .redraw_box_after_listing = true,
    .page_line_colour = PageLineColour::Always15,
};

const NameSearch kUtilitiesByCompany = {
    .catalogue = CatalogueId::Utilities,
    .key_line = UtilityLines::company,
    .prompt = "* Programas que correspondan a la Compañia:",
    .field_width = 25,
    .field_column = 50,
    .count_text = " Registros que corresponden a ese Tipo.",
    .not_found_text = " * No se encontro ningúna Compañia con ese nombre. * ",
    .not_found_column = 14,
    .redraw_box_before_each_record = false,
    .redraw_box_after_listing = true,
    .page_line_colour = PageLineColour::NameOr11,
};

const NameSearch kUtilitiesByDistributor = {
    .catalogue = CatalogueId::Utilities,
    .key_line = UtilityLines::distributor,
    .prompt = "* Programas que correspondan al Tipo:",
    .field_width = 30,
    .field_column = 44,
    .count_text = " Registros que corresponden a ese Tipo.",
    .not_found_text = " * No se encontro ningúna Distribuidora con ese nombre. *",
    .not_found_column = 10,
    .redraw_box_before_each_record = false,
    .redraw_box_after_listing = false,
    .page_line_colour = PageLineColour::NameOr11,
};

}  // namespace

void ListMatchingNames(const NameSearch& search) {
  const Catalogue& catalogue = CatalogueFor(search.catalogue);
  DrawRecordsPanel();
  DrawQueryMessagesBox();
  const float count = ReadRecordCount(catalogue);
  if (count <= 0) {
    ShowNoRecords();
    return;
  }
  PrintIn(kPromptColour, kMessageRow, kPromptColumn, search.prompt);
  const std::string text = AskSearchText(search);
  // The prompt and the answer stay in the messages box.
  if (text == "SAL" || text == "sal") return;

  const double matches = CountMatches(catalogue, count, search, text);
  if (matches == 0) {
    DrawQueryMessagesBox();
    PrintIn(20, kMessageRow, search.not_found_column, search.not_found_text);
    AlertTune();
    return;
  }

  const std::string count_line =
      Utf8ToCp437(" Hay " + NumberText(matches) + std::string(search.count_text));
  // Before each record is read: the messages box again for the members that
  // draw it, and the match count line.
  auto before_each_record = [&] {
    if (search.redraw_box_before_each_record) DrawQueryMessagesBox();
    PrintBytesIn(kPromptColour, kMessageRow, kPromptColumn, count_line);
  };
  const int unlisted_page_line_colour =
      search.page_line_colour == PageLineColour::Always15 ? 15 : kPromptColour;

  // A record that is not listed draws exactly what the one before it drew
  // when that one was not listed either: such runs go by in the reader, and
  // their drawing is done once, which leaves the screen as the record by
  // record drawing does at every key wait and at the end.
  RecordReader data = RecordReader::Open(catalogue, count);
  Record record;
  NamePages pages;
  const std::uint64_t total = RecordsToRead(count);
  bool unlisted_drawn = false;  // the last drawing on the screen is an unlisted record's
  while (data.records_read() < total) {
    const std::size_t read_before = data.records_read();
    bool found = false;
    const DosError error =
        data.TryNextWithKey(search.key_line, text, total - read_before, record, found);
    const std::size_t passed = data.records_read() - read_before - (found ? 1 : 0);
    if (passed > 0 && !unlisted_drawn) {
      before_each_record();
      pages.WritePageLine(unlisted_page_line_colour);
      unlisted_drawn = true;
    }
    if (error != DosError::None) {
      before_each_record();  // for the record that could not be read
      FatalError(error);
    }
    if (!found) break;
    before_each_record();
    if (pages.Write(record[kNameLine])) pages.NextPage();
    pages.WritePageLine(15);
    unlisted_drawn = false;
  }
  data.Close();
  if (search.redraw_box_after_listing) DrawQueryMessagesBox();
}

void ListAllNames(CatalogueId id) {
  const Catalogue& catalogue = CatalogueFor(id);
  DrawRecordsPanel();
  DrawQueryMessagesBox();
  const float count = ReadRecordCount(catalogue);
  if (count <= 0) {
    ShowNoRecords();
    return;
  }
  // The progress line is written for the record being listed; it is drawn
  // where it can be seen (at a page change, at an error and at the end), and
  // the page line once a page, as neither changes in between.
  const std::string count_part = std::string(kProgressNamesOf.view()) + NumberText(count) +
                                 std::string(kProgressRecords.view());
  std::string progress;
  auto show_progress = [&](std::uint64_t record_number) {
    progress.assign(kProgressText.view());
    AppendNumberText(progress, static_cast<double>(record_number));
    progress += count_part;
    PrintBytesIn(kPromptColour, kMessageRow, kPromptColumn, progress);
  };
  RecordReader data = RecordReader::Open(catalogue, count);
  NamePages pages;
  const std::uint64_t total = RecordsToRead(count);
  bool page_line_drawn = false;
  std::uint64_t listed = 0;
  std::array<std::string_view, 128> names;
  DosError error = DosError::None;
  while (listed < total && error == DosError::None) {
    std::size_t got = 0;
    error = data.TryNextFirstLineBatch(total - listed, names, got);
    for (std::size_t k = 0; k < got; ++k) {
      ++listed;
      if (pages.Write(names[k])) {
        show_progress(listed);
        pages.NextPage();
        page_line_drawn = false;
      }
      if (!page_line_drawn) {
        pages.WritePageLine(15);
        page_line_drawn = true;
      }
    }
  }
  if (error != DosError::None) {
    show_progress(listed + 1);
    FatalError(error);
  }
  if (total > 0) show_progress(total);
  data.Close();
  DrawQueryMessagesBox();
}

void ListQuickDisksByType() { ListMatchingNames(kQuickDisksByType); }
void ListGamesByCompany() { ListMatchingNames(kGamesByCompany); }
void ListGamesByDistributor() { ListMatchingNames(kGamesByDistributor); }
void ListGamesByGenre() { ListMatchingNames(kGamesByGenre); }
void ListUtilitiesByCompany() { ListMatchingNames(kUtilitiesByCompany); }
void ListUtilitiesByDistributor() { ListMatchingNames(kUtilitiesByDistributor); }
void ListAllQuickDisks() { ListAllNames(CatalogueId::QuickDisks); }
void ListAllGames() { ListAllNames(CatalogueId::Games); }
void ListAllUtilities() { ListAllNames(CatalogueId::Utilities); }

}  // namespace fx
