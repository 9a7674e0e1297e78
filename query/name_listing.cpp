// FXQUERY's listings: the names of all records of a catalogue, or of those
// whose key line equals a typed text, 11 a page in the records panel, with
// row 45 of the messages box for the prompt, the answer and the messages.
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "platform/machine.h"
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

void PrintIn(int colour, int row, int column, std::string_view utf8) {
  Color(colour);
  PrintAt(row, column, utf8);
}

// Where the next name goes and which page is shown. A page changes right
// after its 11th name, also when no name follows: the user is asked for a
// key and the panel is drawn again, empty.
class NamePages {
 public:
  void Write(std::string_view name_cp437) {
    Color(kNameColour);
    Pc().video().Locate(row_, kNameColumn);
    Pc().video().PrintBytes(name_cp437);
    row_ += 3;
    if (row_ > kLastNameRow) NextPage();
  }

  void WritePageLine(int colour) const { PrintIn(colour, 40, 62, " Página " + NumberText(page_)); }

 private:
  void NextPage() {
    row_ = kFirstNameRow;
    ++page_;
    PrintIn(21, 38, 28, " Pulse una tecla, para siguente pagina... ");
    // Any key, not looked at; a cursor or function key is read whole, since a
    // scan code left behind would turn the next page unseen or pass for a
    // menu letter (Down's is P).
    (void)ReadWholeKey();
    DrawRecordsPanel();
  }

  int row_ = kFirstNameRow;
  double page_ = 0;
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
  for (double i = 1; i <= count; ++i) {
    data.Next(record);
    if (record[search.key_line] == text) ++matches;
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

  const std::string count_line = " Hay " + NumberText(matches) + std::string(search.count_text);
  RecordReader data = RecordReader::Open(catalogue, count);
  Record record;
  NamePages pages;
  for (double i = 1; i <= count; ++i) {
    if (search.redraw_box_before_each_record) DrawQueryMessagesBox();
    PrintIn(kPromptColour, kMessageRow, kPromptColumn, count_line);
    data.Next(record);
    const bool listed = record[search.key_line] == text;
    if (listed) pages.Write(record[kNameLine]);
    const bool bright = listed || search.page_line_colour == PageLineColour::Always15;
    pages.WritePageLine(bright ? 15 : kPromptColour);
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
  RecordReader data = RecordReader::Open(catalogue, count);
  Record record;
  NamePages pages;
  for (double i = 1; i <= count; ++i) {
    PrintIn(kPromptColour, kMessageRow, kPromptColumn,
            " Viendo" + NumberText(i) + " Nombres de" + NumberText(count) + " Registros.");
    data.Next(record);
    pages.Write(record[kNameLine]);
    pages.WritePageLine(15);
  }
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
