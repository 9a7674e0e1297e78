// BORRA: the menu loop, the count panels and the erase dialogue.
#include "eraser/eraser.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_pair.h"
#include "console/console.h"
#include "eraser/utility_menu_screen.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace fx {

namespace {

constexpr int kCountRow = 34;
constexpr int kNameWidth = 36;
constexpr int kNameColumn = 39;
constexpr int kFieldPage = 0;
constexpr int kLastExitKey = 8;  // Esc, Enter, Ctrl+Enter, Tab, Shift+Tab, Up, Down, PgUp, PgDn
constexpr int kPromptColour = 11;
constexpr int kNotFoundColour = 4;
constexpr int kWarningColour = 20;  // blinking red
constexpr int kTextColour = 15;
constexpr int kExitItem = 5;

enum class Next { Finish, AskAgain };

void ClearQuestions() { DrawEraserQuestionsBox(); }

void Prompt(int column, int colour, std::string_view utf8) {
  Color(colour);
  PrintAt(kUtilityQuestionRow, column, utf8);
}

void TrimRight(std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
}

// The name, as EditField hands it back (code page 437 bytes): trimmed after
// every exit key but Esc, which keeps the whole blank-padded field.
std::string AskName() {
  ClearQuestions();
  Prompt(5, kPromptColour, "* Inserte el Nombre del registro:");
  std::string name;
  do {
    name.assign(kNameWidth, ' ');
    const int exit_key = EditField(UpperSet, name, kUtilityQuestionRow, kNameColumn,
                                   ColorAttr(0, 15), kFieldPage, kLastExitKey);
    if (exit_key > 0) TrimRight(name);
  } while (name.empty());
  return name;
}

bool IsKey(const std::string& key, char lower) {
  return key.size() == 1 && (key[0] == lower || key[0] == lower - 'a' + 'A');
}

// The number (from 1) of the first record whose first line is the name,
// byte for byte; the data file is closed again at once.
std::optional<std::size_t> FindRecord(const Catalogue& catalogue, float count,
                                      const std::string& name) {
  RecordReader reader = RecordReader::Open(catalogue, count);
  Record record;
  const bool found = reader.NextWithKey(0, name, record);
  reader.Close();
  if (!found) return std::nullopt;
  return reader.records_read();
}

// Deletes the first record with the name. The pair is this program's from
// the count's reading until the new files are in place; every read comes
// before any file is changed, and the new data file and count arrive as one
// change.
void DeleteRecord(const Catalogue& catalogue, const std::string& name) {
  PairChange change(PairInFolder(catalogue, ""));
  const float count = ReadRecordCount(catalogue);
  const std::optional<std::size_t> number = FindRecord(catalogue, count, name);
  if (!number) {
    ClearQuestions();
    Prompt(19, kNotFoundColour, "* No se han encontrado datos de esa Ficha *");
    return;
  }
  RewriteWithoutRecord(change, catalogue, count, *number);
  ClearQuestions();
}

Next ConfirmDeleteRecord(const Catalogue& catalogue, const std::string& name) {
  for (;;) {
    ClearQuestions();
    Prompt(5, kPromptColour, "¿Esta seguro de querer borrar:");
    Pc().video().PrintBytes(name);
    Print("?S/N");
    const std::string key = ReadWholeKey();
    if (IsKey(key, 'n')) {
      ClearQuestions();
      return Next::AskAgain;
    }
    if (IsKey(key, 's')) {
      DeleteRecord(catalogue, name);
      return Next::Finish;
    }
  }
}

Next ConfirmDeleteAll(const Catalogue& catalogue) {
  for (;;) {
    ClearQuestions();
    // The same warning for every catalogue.
    Prompt(5, kWarningColour,
           "TODOS LOS REGISTROS DEL O. R. DE DISCOS SE BORRARAN... ¿CONTINUA S/N?");
    AlertTune();
    const std::string key = ReadWholeKey();
    if (IsKey(key, 'n')) {
      ClearQuestions();
      return Next::AskAgain;
    }
    if (IsKey(key, 's')) {
      ClearQuestions();
      EraseAllRecords(catalogue);
      return Next::Finish;
    }
  }
}

// The panel counts 0, 1, 2, ... up to the count in one place. Nothing waits
// between the numbers, so only the last one is ever shown: print that one
// (the whole part of the count; nothing for a negative count), which keeps a
// huge count from a damaged count file from holding the program up.
void CountUp(int column, float count) {
  if (!(count >= 0)) return;
  PrintAt(kCountRow, column, NumberText(std::floor(static_cast<double>(count))));
}

}  // namespace

int EraserCountColumn(CatalogueId catalogue) {
  switch (catalogue) {
    case CatalogueId::QuickDisks:
      return 5;
    case CatalogueId::Games:
      return 25;
    case CatalogueId::Utilities:
      return 45;
    case CatalogueId::Loans:
      return 64;
  }
  return 5;
}

void ShowCatalogueCounts() {
  const std::span<const Catalogue> catalogues = Catalogues();
  std::array<float, 4> counts{};
  for (std::size_t i = 0; i < counts.size(); ++i) counts[i] = ReadRecordCount(catalogues[i]);
  for (std::size_t i = 0; i < counts.size(); ++i)
    CountUp(EraserCountColumn(catalogues[i].id), counts[i]);
}

void EraseRecords(const Catalogue& catalogue) {
  for (;;) {
    if (ReadRecordCount(catalogue) == 0) {
      Prompt(13, kPromptColour, "No existe ningún registro para borrar en este apartado");
      break;
    }
    const std::string name = AskName();
    if (name == "SAL") {
      ClearQuestions();
      break;
    }
    const Next next =
        name == "TODO" ? ConfirmDeleteAll(catalogue) : ConfirmDeleteRecord(catalogue, name);
    if (next == Next::Finish) break;
  }
  DrawEraserCountPanels();
  if (ReadRecordCount(catalogue) == 0) ShowCatalogueCounts();
  Color(kTextColour);
}

void EraserMain() {
  const UtilityMenuScreen& screen = UtilityMenuScreenFor(UtilityProgram::Eraser);
  DrawUtilityMenuScreen(screen);
  for (;;) {
    ShowCatalogueCounts();
    const int choice = RunUtilityMenu(screen);
    if (choice == -1 || choice == -2) {
      Beep();
    } else if (choice >= 1 && choice < kExitItem) {
      ClearQuestions();
      EraseRecords(Catalogues()[static_cast<std::size_t>(choice - 1)]);
    } else if (choice == kExitItem) {
      StopUtilityMenuClock(screen);
      return;
    }
  }
}

}  // namespace fx
