// FXQUERY run in-process on the headless machine over small catalogues
// written into drive C:, and the keys that lead through its menus.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "platform/testing.h"
#include "query/advanced_viewer.h"
#include "tests/support/text_cells.h"
#include "tests/support/typed_keys.h"

namespace fx::query_test {

using Lines = std::vector<std::string>;

inline Lines QuickDisk(std::string name, std::string type) {
  return {std::move(name), std::move(type), "1 Doble", "VGA", "Bueno"};
}

// The 21 lines of a game: the four searched lines, then technical data,
// rating and comment lines.
inline Lines Game(std::string name, std::string company, std::string distributor,
                  std::string genre) {
  Lines lines = {std::move(name), std::move(company), std::move(distributor), std::move(genre)};
  for (int i = 5; i <= 21; ++i) lines.push_back("dato " + std::to_string(i));
  return lines;
}

// The utilities layout: version in place of genre.
inline Lines Utility(std::string name, std::string company, std::string distributor) {
  return Game(std::move(name), std::move(company), std::move(distributor), "1.0");
}

// Keys as typed under Caps Lock.
using test::Typed;

using test::Utf8Cells;

inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kDown = "\x1b[B";
inline const std::string kLeft = "\x1b[D";
inline const std::string kRight = "\x1b[C";

// From the catalogue menu to a secondary menu, and from a secondary menu to
// its items (the bar starts on item 1 each time).
inline const std::string kQuickDisks = "o";
inline const std::string kGames = kDown + kEnter;
inline const std::string kUtilities = kDown + kDown + kEnter;
inline const std::string kAllNames = "t";
inline const std::string kFirstSearch = "p";  // "Por Tipo" or "Por Compañia"
inline const std::string kThirdItem = kDown + kDown + kEnter;
inline const std::string kFourthItem = kDown + kDown + kDown + kEnter;

// A catalogue's files as the test writes them: the count file's bytes
// (nullopt: no count file) and the records (nullopt: no data file).
struct CatalogueFiles {
  std::optional<std::string> count;
  std::optional<std::vector<Lines>> records;
};

inline CatalogueFiles Files(const std::vector<Lines>& records) {
  return {std::to_string(records.size()) + "\r\n", records};
}

struct QueryRun {
  int status = -1;
  std::vector<Screen> screens;  // one per key read, then the end
  std::int64_t beeps = 0;
  bool clock_stopped_at_end = false;  // by the program itself, before RunProgram's end
  const Screen& Last() const { return screens.back(); }
  // The first screen from `from` on for which the predicate holds; -1 if none.
  template <typename Predicate>
  int Find(Predicate predicate, int from = 0) const {
    for (int i = from; i < static_cast<int>(screens.size()); ++i) {
      if (predicate(screens[static_cast<std::size_t>(i)])) return i;
    }
    return -1;
  }
};

struct CatalogueSet {
  CatalogueFiles quick_disks;
  CatalogueFiles games;
  CatalogueFiles utilities;
};

// One catalogue's files; the other catalogues have none.
inline CatalogueSet QuickDisksOnly(CatalogueFiles files) {
  CatalogueSet set;
  set.quick_disks = std::move(files);
  return set;
}
inline CatalogueSet GamesOnly(CatalogueFiles files) {
  CatalogueSet set;
  set.games = std::move(files);
  return set;
}
inline CatalogueSet UtilitiesOnly(CatalogueFiles files) {
  CatalogueSet set;
  set.utilities = std::move(files);
  return set;
}

inline void WriteCatalogue(const std::filesystem::path& folder, const CatalogueFiles& files,
                           std::string_view count_file, std::string_view data_file) {
  if (files.count) {
    std::ofstream(folder / count_file, std::ios::binary) << *files.count;
  }
  if (files.records) {
    std::ofstream data(folder / data_file, std::ios::binary);
    for (const Lines& record : *files.records) {
      for (const std::string& line : record) data << '"' << line << "\"\r\n";
    }
  }
}

// FXQUERY over the keys; it ends with "Salir" or when the keys run out.
inline QueryRun RunQuery(std::string keys, const CatalogueSet& catalogues = {}) {
  TestMachine machine(std::move(keys));
  const auto folder = machine.DriveFolder('C');
  WriteCatalogue(folder, catalogues.quick_disks, "CONRAP.CON", "RAPIDISC.DAT");
  WriteCatalogue(folder, catalogues.games, "CONJUG.CON", "COMJUG.DAT");
  WriteCatalogue(folder, catalogues.utilities, "CONUTI.CON", "CONUTI.DAT");
  QueryRun run;
  const std::int64_t beeps_before = Pc().BeepCount();
  run.status = machine.Run("LISTA2", [&run] {
    AdvancedViewerMain();
    run.clock_stopped_at_end = Pc().TickVector() == Pc().StartTickVector();
  });
  run.screens = machine.Screens();
  run.beeps = Pc().BeepCount() - beeps_before;
  return run;
}

// Attributes of printed text: colour on black, 16-31 blinking.
inline constexpr unsigned kBright = 0x0F;
inline constexpr unsigned kCyan = 0x0B;

// The row of the k-th name of a page (k from 1).
constexpr int NameRow(int k) { return 3 * k + 3; }

// The names shown in the 11 slots, blank-trimmed ("" for an empty slot).
inline std::vector<std::string> SlotNames(const Screen& screen) {
  std::vector<std::string> names;
  for (int k = 1; k <= 11; ++k) {
    std::string text = screen.Text(NameRow(k), 31, 44);
    const auto last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    names.push_back(text);
  }
  return names;
}

// The slot names with the empty ones at the end left out.
inline std::vector<std::string> ListedNames(const Screen& screen) {
  std::vector<std::string> names = SlotNames(screen);
  while (!names.empty() && names.back().empty()) names.pop_back();
  return names;
}

inline std::string FatalReportOf(const Screen& screen) {
  for (const std::string& row : screen.rows) {
    if (row.find(" in module LISTA2   at address ") != std::string::npos) return row;
  }
  return {};
}

}  // namespace fx::query_test
