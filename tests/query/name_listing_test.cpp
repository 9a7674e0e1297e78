// FXQUERY's listings: all names 11 a page, the six searches (count pass,
// then listing pass), no matches, no records, and the file errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/video.h"
#include "tests/query/query_test_support.h"

namespace fx {
namespace {

using namespace query_test;

constexpr std::string_view kPageChangePrompt = " Pulse una tecla, para siguente pagina... ";
constexpr std::string_view kNoRecords = " No existe ningún registro en este organizador ";
constexpr std::string_view kTypePrompt = "* Programas que correspondan al Tipo:";
constexpr std::string_view kCompanyPrompt = "* Programas que correspondan a la Compañia:";
constexpr std::string_view kTypeCountText = " Registros que corresponden a ese Tipo.";
constexpr std::string_view kCompanyCountText = " Registros que corresponden a esa Compañia.";

std::string Name(int i) {
  std::string number = std::to_string(i);
  return "PROGRAMA " + std::string(3 - number.size(), '0') + number;
}

bool ShowsPageChangePrompt(const Screen& screen) {
  return screen.Text(38, 28, Utf8Cells(kPageChangePrompt)) == kPageChangePrompt &&
         screen.Attr(38, 28) == 0x85;
}

std::string PageLine(const Screen& screen) { return screen.Text(40, 62, 11); }
constexpr std::string_view kNoPageLine = "═══════════";

// Row 45 inside the input frame, blank-trimmed.
std::string MessageRow(const Screen& screen) {
  std::string text = screen.Text(45, 6, 69);
  const auto last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
  return text;
}

// Every record count gives count div 11 page changes (one key each, the
// last one also when no name follows it) and ends on the rest of the names.
TEST(ListAllNames, ElevenNamesAPage) {
  for (int count : {1, 10, 11, 12, 22, 23, 25}) {
    std::vector<Lines> disks;
    for (int i = 1; i <= count; ++i) disks.push_back(QuickDisk(Name(i), "Juego"));
    const int page_changes = count / 11;
    // Any key turns the page: a letter, Esc, Enter.
    const std::string page_keys = std::string("x") + kEsc + kEnter;
    const QueryRun run = RunQuery(kQuickDisks + kAllNames + page_keys.substr(0, page_changes),
                                  QuickDisksOnly(Files(disks)));
    const std::string label = "count " + std::to_string(count);
    ASSERT_EQ(run.status, 3) << label;  // back in the menu when the keys ran out

    int at = 0;
    for (int page = 0; page < page_changes; ++page) {
      at = run.Find(ShowsPageChangePrompt, at + 1);
      ASSERT_GE(at, 0) << label << " page " << page;
      const Screen& screen = run.screens[static_cast<std::size_t>(at)];
      std::vector<std::string> expected;
      for (int i = 1; i <= 11; ++i) expected.push_back(Name(11 * page + i));
      EXPECT_EQ(SlotNames(screen), expected) << label << " page " << page;
      EXPECT_EQ(screen.Attr(NameRow(1), 31), kBright) << label;
      // The page line of the record before the page's last one.
      EXPECT_EQ(PageLine(screen), " Página " + NumberText(page)) << label;
      EXPECT_EQ(screen.Attr(40, 63), kBright) << label;
      const std::string progress = " Viendo" + NumberText(11 * page + 11) + " Nombres de" +
                                   NumberText(count) + " Registros.";
      EXPECT_EQ(MessageRow(screen), progress) << label;
      EXPECT_EQ(screen.Attr(45, 6), kCyan) << label;
    }
    EXPECT_EQ(run.Find(ShowsPageChangePrompt, at + 1), -1) << label;

    const Screen& end = run.Last();
    std::vector<std::string> rest;
    for (int i = 11 * page_changes + 1; i <= count; ++i) rest.push_back(Name(i));
    EXPECT_EQ(ListedNames(end), rest) << label;
    EXPECT_EQ(PageLine(end), " Página " + NumberText(page_changes)) << label;
    EXPECT_EQ(end.Text(38, 28, Utf8Cells(kPageChangePrompt)), std::string(42, ' ')) << label;
    EXPECT_EQ(MessageRow(end), "") << label;  // the messages box drawn again
    EXPECT_EQ(end.Text(27, 10, 6), " MENU ") << label;
    EXPECT_EQ(run.beeps, 0) << label;
  }
}

TEST(ListAllNames, ProgressLineShowsTheRecordBeingListed) {
  std::vector<Lines> disks;
  for (int i = 1; i <= 11; ++i) disks.push_back(QuickDisk(Name(i), "Juego"));
  // Eleven records: the prompt after the 11th shows " Viendo 11 ..."; the
  // screen before it (the menu key) shows nothing yet.
  const QueryRun run = RunQuery(kQuickDisks + kAllNames + "x", QuickDisksOnly(Files(disks)));
  const int at = run.Find(ShowsPageChangePrompt);
  ASSERT_GE(at, 0);
  EXPECT_EQ(MessageRow(run.screens[static_cast<std::size_t>(at)]),
            " Viendo 11  Nombres de 11  Registros.");
  EXPECT_EQ(ListedNames(run.Last()), std::vector<std::string>{});
  EXPECT_EQ(PageLine(run.Last()), " Página  1 ");
}

// A cursor or function key turns one page, and nothing of it reaches the
// menu: Down's scan code would otherwise be read as P, the company search.
TEST(ListAllNames, ExtendedKeyTurnsOnePage) {
  std::vector<Lines> games;
  for (int i = 1; i <= 22; ++i) games.push_back(Game(Name(i), "c", "d", "g"));
  const std::string page_down = "\x1b[6~";
  const QueryRun run = RunQuery(kGames + kAllNames + page_down + kDown, GamesOnly(Files(games)));
  const int first = run.Find(ShowsPageChangePrompt);
  ASSERT_GE(first, 0);
  const Screen& second = run.screens.at(static_cast<std::size_t>(first + 1));
  EXPECT_TRUE(ShowsPageChangePrompt(second));
  EXPECT_EQ(SlotNames(second).front(), Name(12));
  const Screen& end = run.Last();
  EXPECT_EQ(end.Text(27, 10, 6), " MENU ");
  EXPECT_EQ(end.Attr(30, 4), 0x1Fu);  // the bar on item 1, no search started
  EXPECT_EQ(MessageRow(end), "");
  EXPECT_EQ(PageLine(end), " Página  2 ");
  EXPECT_EQ(run.beeps, 0);
}

// Every listing starts on an empty panel: a longer name left by a search
// does not show through a shorter one listed in its slot.
TEST(ListAllNames, StartsOnAnEmptyPanel) {
  const std::vector<Lines> disks = {QuickDisk("B", "Corto"),
                                    QuickDisk("UN NOMBRE BASTANTE MAS LARGO", "Largo")};
  const QueryRun run = RunQuery(kQuickDisks + kFirstSearch + Typed("Largo") + kEnter + kAllNames,
                                QuickDisksOnly(Files(disks)));
  const int after_search =
      run.Find([](const Screen& s) { return s.Text(NameRow(1), 31, 4) == "UN N"; });
  ASSERT_GE(after_search, 0);
  EXPECT_EQ(ListedNames(run.Last()),
            (std::vector<std::string>{"B", "UN NOMBRE BASTANTE MAS LARGO"}));
}

// Each case types an answer into the type search over the same quick disks
// and says what the listing shows: the names found, not found, or SAL.
TEST(ListMatchingNames, WholeFieldCaseSensitiveComparison) {
  const std::vector<Lines> disks = {
      QuickDisk("ZETA1", "Zeta"),
      QuickDisk("ZETA2", "ZETA"),
      QuickDisk("SALREC", "Sal"),
      QuickDisk("BLANKSAL", " SAL"),
      QuickDisk("PADDED", "SAL" + std::string(27, ' ')),  // left with Esc in a 30-wide field
      QuickDisk("JUEGO1", "Juego"),
      QuickDisk("JUEGO2", "Juego "),
      QuickDisk("JUEGO3", "Juego"),
      QuickDisk("BLANKS", std::string(29, ' ')),
  };
  enum class End { Listed, NotFound, Leave };
  const struct {
    std::string keys;
    End end;
    std::vector<std::string> names;
  } cases[] = {
      {Typed("Juego") + kEnter, End::Listed, {"JUEGO1", "JUEGO3"}},
      {Typed("Juego   ") + kEnter, End::Listed, {"JUEGO1", "JUEGO3"}},  // trimmed
      {Typed("Juego") + "\t", End::Listed, {"JUEGO1", "JUEGO3"}},       // every exit key but Esc
      {Typed("Juego") + kDown, End::Listed, {"JUEGO1", "JUEGO3"}},
      {Typed("Juego") + kEsc, End::NotFound, {}},  // 25 trailing blanks kept
      {Typed("ZETA") + kEnter, End::Listed, {"ZETA2"}},
      {Typed("Zeta") + kEnter, End::Listed, {"ZETA1"}},
      {Typed("ZET") + kEnter, End::NotFound, {}},
      {Typed("Sal") + kEnter, End::Listed, {"SALREC"}},
      {Typed(" SAL") + kEnter, End::Listed, {"BLANKSAL"}},
      {Typed("SAL") + kEsc, End::Listed, {"PADDED"}},
      {Typed("SAL") + kEnter, End::Leave, {}},
      {Typed("sal") + kEnter, End::Leave, {}},
      {Typed("SAL  ") + "\t", End::Leave, {}},
      {kEsc, End::NotFound, {}},  // 30 blanks
      // An empty answer asks again on a fresh field, the prompt standing.
      {kEnter + Typed("   ") + kEnter + Typed("Zeta") + kEnter, End::Listed, {"ZETA1"}},
  };
  for (const auto& c : cases) {
    const QueryRun run =
        RunQuery(kQuickDisks + kFirstSearch + c.keys, QuickDisksOnly(Files(disks)));
    const std::string label = "keys " + testing::PrintToString(c.keys);
    ASSERT_EQ(run.status, 3) << label;
    const Screen& end = run.Last();
    EXPECT_EQ(end.Text(27, 10, 6), " MENU ") << label;  // back in the secondary menu
    EXPECT_EQ(ListedNames(end), c.names) << label;
    switch (c.end) {
      case End::Listed:
        EXPECT_EQ(PageLine(end), " Página  0 ") << label;
        EXPECT_EQ(MessageRow(end), "") << label;
        EXPECT_EQ(run.beeps, 0) << label;
        break;
      case End::NotFound:
        // Column 8: two blanks inside the frame before the text.
        EXPECT_EQ(MessageRow(end),
                  "   * No se encontro ningún Registro, perteneciente a ese Tipo. *")
            << label;
        EXPECT_EQ(end.Attr(45, 8), 0x84u) << label;  // blinking red
        EXPECT_EQ(PageLine(end), kNoPageLine) << label;
        EXPECT_GT(run.beeps, 0) << label;  // the alert tune
        break;
      case End::Leave: {
        const std::string typed = MessageRow(end).substr(Utf8Cells(kTypePrompt));
        EXPECT_EQ(MessageRow(end).substr(0, kTypePrompt.size()), kTypePrompt) << label;
        EXPECT_TRUE(typed == " SAL" || typed == " sal") << label << " " << typed;
        EXPECT_EQ(PageLine(end), kNoPageLine) << label;
        EXPECT_EQ(run.beeps, 0) << label;
        break;
      }
    }
  }
}

// The prompt at (45,6) in colour 11 and the answer field in white on black.
TEST(ListMatchingNames, PromptAndAnswerField) {
  const std::vector<Lines> games = {Game("DOOM", "Id", "Gt", "Accion")};
  const struct {
    std::string keys;
    std::string_view prompt;
    int column, width;
  } cases[] = {
      {kGames + kFirstSearch, kCompanyPrompt, 50, 25},
      {kGames + kThirdItem, kTypePrompt, 44, 30},
      {kGames + kFourthItem, kTypePrompt, 44, 30},
  };
  for (const auto& c : cases) {
    // Caps Lock is on: "Ab" arrives as "aB"; the double quote and the other
    // characters outside the set beep and leave the field as it is.
    const QueryRun run = RunQuery(c.keys + "Ab" + "\"#@_'~^", GamesOnly(Files(games)));
    const std::string label = "keys " + testing::PrintToString(c.keys);
    const int first_key = run.Find([](const Screen& s) { return s.cursor_row == 45; });
    ASSERT_GE(first_key, 0) << label;
    const Screen& typing = run.screens[static_cast<std::size_t>(first_key)];
    EXPECT_EQ(typing.Text(45, 6, Utf8Cells(c.prompt)), c.prompt) << label;
    EXPECT_EQ(typing.Attr(45, 6), kCyan) << label;
    EXPECT_EQ(typing.cursor_row, 45) << label;
    EXPECT_EQ(typing.cursor_column, c.column) << label;
    for (int col = c.column; col < c.column + c.width; ++col) {
      EXPECT_EQ(typing.Attr(45, col), kBright) << label << " column " << col;
    }
    EXPECT_EQ(run.Last().Text(45, c.column, c.width), "aB" + std::string(c.width - 2, ' '))
        << label;
    EXPECT_EQ(run.beeps, 7) << label;
  }
}

// Per search: the key line it compares, its texts and where they stand, the
// colour of its page line after a record that did not match, and what the
// messages box keeps at the end.
TEST(ListMatchingNames, EachSearch) {
  // A record whose every searchable line but `line` holds KEY, and also its
  // name, so that only the right line finds the match.
  const auto game = [](const std::string& name, int line) {
    Lines lines = Game(name, "KEY", "KEY", "KEY");
    lines[static_cast<std::size_t>(line)] = "otro";
    return lines;
  };
  const auto match = [](const std::string& name, int line, bool utility) {
    Lines lines = utility ? Utility(name, "otro", "otro") : Game(name, "otro", "otro", "otro");
    lines[static_cast<std::size_t>(line)] = "KEY";
    return lines;
  };
  enum Catalogue { kGame, kUtility };
  const struct {
    std::string menu_keys;
    Catalogue catalogue;
    int line;  // the key line, from 0
    std::string_view count_text;
    std::string not_found;
    int not_found_column;
    unsigned page_attr_after_no_match;
    bool keeps_count_line;
  } cases[] = {
      {kGames + kFirstSearch, kGame, 1, kCompanyCountText,
       " * No se encontro ningúna Compañia con ese nombre. * ", 14, kCyan, false},
      {kGames + kThirdItem, kGame, 2, kTypeCountText,
       " * No se encontro ningúna Distribuidora con ese nombre. *", 10, kCyan, false},
      {kGames + kFourthItem, kGame, 3, kTypeCountText,
       " * No se encontro ningún Registro, perteneciente a ese género. *", 8, kBright, false},
      {kUtilities + kFirstSearch, kUtility, 1, kTypeCountText,
       " * No se encontro ningúna Compañia con ese nombre. * ", 14, kCyan, false},
      {kUtilities + kThirdItem, kUtility, 2, kTypeCountText,
       " * No se encontro ningúna Distribuidora con ese nombre. *", 10, kCyan, true},
  };
  for (const auto& c : cases) {
    const std::string label = "keys " + testing::PrintToString(c.menu_keys);
    const bool utility = c.catalogue == kUtility;
    const auto catalogue = [&](const std::vector<Lines>& records) {
      return utility ? UtilitiesOnly(Files(records)) : GamesOnly(Files(records));
    };
    const std::string search = Typed("KEY") + kEnter;
    // The last record does not match, then (second run) it does.
    for (const bool last_matches : {false, true}) {
      const std::vector<Lines> records = {
          game("KEY", c.line), match("FOUND", c.line, utility),
          last_matches ? match("LAST", c.line, utility) : game("LAST", c.line)};
      const QueryRun run = RunQuery(c.menu_keys + search, catalogue(records));
      const std::string at = label + (last_matches ? " last matching" : " last not matching");
      const Screen& end = run.Last();
      EXPECT_EQ(ListedNames(end), last_matches ? (std::vector<std::string>{"FOUND", "LAST"})
                                               : std::vector<std::string>{"FOUND"})
          << at;
      EXPECT_EQ(PageLine(end), " Página  0 ") << at;
      EXPECT_EQ(end.Attr(40, 63), last_matches ? kBright : c.page_attr_after_no_match) << at;
      const std::string count_line =
          " Hay " + NumberText(last_matches ? 2 : 1) + std::string(c.count_text);
      if (c.keeps_count_line) {
        EXPECT_EQ(MessageRow(end), count_line) << at;
        EXPECT_EQ(end.Attr(45, 6), kCyan) << at;
      } else {
        EXPECT_EQ(MessageRow(end), "") << at;
      }
    }
    // Nothing matches: the not-found text alone, no page line.
    const QueryRun run = RunQuery(c.menu_keys + Typed("NADA") + kEnter,
                                  catalogue({game("KEY", c.line), match("X", c.line, utility)}));
    const Screen& end = run.Last();
    EXPECT_EQ(end.Text(45, c.not_found_column, Utf8Cells(c.not_found)), c.not_found) << label;
    EXPECT_EQ(end.Attr(45, c.not_found_column), 0x84u) << label;
    EXPECT_EQ(end.Text(45, 6, c.not_found_column - 6), std::string(c.not_found_column - 6, ' '))
        << label;
    EXPECT_EQ(PageLine(end), kNoPageLine) << label;
    EXPECT_TRUE(ListedNames(end).empty()) << label;
    EXPECT_GT(run.beeps, 0) << label;
  }
}

// During the listing pass the match count line shows the total of matches.
// It is written over the prompt, so the end of a long answer stays beside
// it; the company search of the games draws the messages box first, so its
// line stands alone.
TEST(ListMatchingNames, MatchCountLineOverThePrompt) {
  const std::string type = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";    // 26 of the 30 columns
  const std::string company = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // all 25
  std::vector<Lines> disks, games;
  for (int i = 1; i <= 14; ++i) {
    const bool matches = i % 7 != 0;  // 12 of them
    disks.push_back(QuickDisk(Name(i), matches ? type : "Otro"));
    games.push_back(Game(Name(i), matches ? company : "Otra", "d", "g"));
  }
  const struct {
    std::string keys;
    CatalogueSet files;
    std::string count_line;
    std::string beside;  // what stays right of it in the answer field
  } cases[] = {
      {kQuickDisks + kFirstSearch + Typed(type) + kEnter + "x", QuickDisksOnly(Files(disks)),
       " Hay  12 " + std::string(kTypeCountText), "KLMNOPQRSTUVWXYZ"},
      {kGames + kFirstSearch + Typed(company) + kEnter + "x", GamesOnly(Files(games)),
       " Hay  12 " + std::string(kCompanyCountText), ""},
  };
  for (const auto& c : cases) {
    const QueryRun run = RunQuery(c.keys, c.files);
    const std::string label = "keys " + testing::PrintToString(c.keys);
    const int at = run.Find(ShowsPageChangePrompt);
    ASSERT_GE(at, 0) << label;
    const Screen& page = run.screens[static_cast<std::size_t>(at)];
    EXPECT_EQ(MessageRow(page), c.count_line + c.beside) << label;
    EXPECT_EQ(page.Attr(45, 6), kCyan) << label;
    if (!c.beside.empty()) {
      EXPECT_EQ(page.Attr(45, 6 + Utf8Cells(c.count_line)), kBright) << label;
    }
    // 11 of the 12 names on the first page, in file order.
    std::vector<std::string> first_page;
    for (int i = 1; i <= 12; ++i) {
      if (i % 7 != 0) first_page.push_back(Name(i));
    }
    EXPECT_EQ(SlotNames(page), first_page) << label;
    const Screen& end = run.Last();
    EXPECT_EQ(ListedNames(end), std::vector<std::string>{Name(13)}) << label;
    // Record 14 did not match; the page line is still written after it.
    EXPECT_EQ(PageLine(end), " Página  1 ") << label;
  }
}

// A count of 0 or less: the no-records text, and no data file is needed.
TEST(Listings, NoRecords) {
  const std::vector<std::string> quick_disk_items = {kAllNames, kFirstSearch};
  const std::vector<std::string> game_items = {kAllNames, kFirstSearch, kThirdItem, kFourthItem};
  const std::vector<std::string> utility_items = {kAllNames, kFirstSearch, kThirdItem};
  struct Case {
    std::string keys;
    std::string count;
    CatalogueSet files;
  };
  std::vector<Case> cases;
  for (const std::string& count : {std::string("0\r\n"), std::string("-1\r\n")}) {
    const CatalogueFiles empty{count, std::nullopt};
    for (const std::string& item : quick_disk_items) {
      cases.push_back({kQuickDisks + item, count, QuickDisksOnly(empty)});
    }
    for (const std::string& item : game_items) {
      cases.push_back({kGames + item, count, GamesOnly(empty)});
    }
    for (const std::string& item : utility_items) {
      cases.push_back({kUtilities + item, count, UtilitiesOnly(empty)});
    }
  }
  for (const Case& c : cases) {
    const QueryRun run = RunQuery(c.keys, c.files);
    const std::string label =
        "keys " + testing::PrintToString(c.keys) + " count " + testing::PrintToString(c.count);
    ASSERT_EQ(run.status, 3) << label;  // no error; back in the menu
    const Screen& end = run.Last();
    EXPECT_EQ(end.Text(45, 15, Utf8Cells(kNoRecords)), kNoRecords) << label;
    EXPECT_EQ(end.Attr(45, 15), 0x0Du) << label;
    EXPECT_EQ(end.Text(45, 6, 9), std::string(9, ' ')) << label;  // no prompt
    EXPECT_TRUE(ListedNames(end).empty()) << label;
    EXPECT_EQ(PageLine(end), kNoPageLine) << label;
    EXPECT_EQ(end.Text(27, 10, 6), " MENU ") << label;
  }
}

TEST(Listings, FileErrorsEndThroughFatalError) {
  const std::vector<Lines> two = {QuickDisk("ARKANOID", "Juego"), QuickDisk("TETRIS", "Bloques")};
  const CatalogueFiles no_data{std::string("2\r\n"), std::nullopt};
  const CatalogueFiles short_data{std::string("4\r\n"), two};
  const struct {
    std::string keys;
    CatalogueFiles files;
    std::string error;  // "" for no error
    std::vector<std::string> names_left;
  } cases[] = {
      {kQuickDisks + kAllNames, {std::nullopt, std::nullopt}, "File not found", {}},
      {kQuickDisks + kFirstSearch, {std::nullopt, std::nullopt}, "File not found", {}},
      {kQuickDisks + kAllNames, no_data, "File not found", {}},
      {kQuickDisks + kFirstSearch + Typed("Juego") + kEnter, no_data, "File not found", {}},
      // The data file is opened only after the answer: SAL leaves first.
      {kQuickDisks + kFirstSearch + Typed("SAL") + kEnter, no_data, "", {}},
      {kQuickDisks + kFirstSearch + Typed("Juego") + kEnter,
       short_data,
       "Input past end of file",
       {}},
      {kQuickDisks + kAllNames, short_data, "Input past end of file", {"ARKANOID", "TETRIS"}},
      {kQuickDisks + kAllNames, {std::string(""), std::nullopt}, "Input past end of file", {}},
  };
  for (const auto& c : cases) {
    const QueryRun run = RunQuery(c.keys + "k", QuickDisksOnly(c.files));
    const std::string label = "keys " + testing::PrintToString(c.keys);
    EXPECT_EQ(run.status, c.error.empty() ? 3 : 0) << label;
    const std::string report = FatalReportOf(run.Last());
    EXPECT_EQ(report.substr(0, c.error.size()), c.error) << label;
    if (c.error.empty()) {
      EXPECT_EQ(report, "") << label;
    } else {
      EXPECT_EQ(ListedNames(run.Last()), c.names_left) << label;
    }
  }
}

}  // namespace
}  // namespace fx
