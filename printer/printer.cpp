// FXPRINT: the menu loop and the print section, one routine over the three
// catalogues' differences.
#include "printer/printer.h"

#include <string>

#include "console/console.h"
#include "eraser/utility_menu_screen.h"
#include "platform/video.h"

namespace fx {

namespace {

constexpr int kFieldPage = 0;
constexpr int kLastExitKey = 8;  // Esc, Enter, Ctrl+Enter, Tab, Shift+Tab, Up, Down, PgUp, PgDn
constexpr int kQuestionColour = 11;
constexpr int kNameWidth = 36;
constexpr int kNameColumn = 39;
constexpr int kExitItem = 4;
// After the 15th record of a print-all one empty line is printed.
constexpr int kEmptyLineAfterRecord = 15;

// The progress bar fills the inside of the progress box's inner frame.
constexpr int kBarRow = 34;
constexpr int kBarFirstColumn = 8;
constexpr int kBarLastColumn = 54;
constexpr int kBarColour = 4;

constexpr std::string_view kNotFound =
    "* No se encontraron datos de ese Registro a la hora de imprimir *";
constexpr std::string_view kPrinterOff = " * No tiene la impresora encendida o no la posee *";
constexpr std::string_view kContinue = "* ¿Desea continuar en esta sección? S/N";

const UtilityMenuScreen& PrinterScreen() { return UtilityMenuScreenFor(UtilityProgram::Printer); }

void Message(int column, std::string_view utf8) {
  Color(kQuestionColour);
  PrintAt(kUtilityQuestionRow, column, utf8);
}

void TrimRight(std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
}

// A field of `width` blanks on the question row, edited until the answer is
// not empty: trimmed after every exit key but Esc, which leaves the field's
// whole width, blanks included.
std::string AskField(std::string_view allowed, int width, int column) {
  std::string text;
  do {
    text.assign(static_cast<std::size_t>(width), ' ');
    const int exit_key = EditField(allowed, text, kUtilityQuestionRow, column, ColorAttr(0, 15),
                                   kFieldPage, kLastExitKey);
    if (exit_key > 0) TrimRight(text);
  } while (text.empty());
  return text;
}

bool IsAnswer(const std::string& answer, char upper) {
  return answer.size() == 1 && (answer[0] == upper || answer[0] == upper - 'A' + 'a');
}

// Any key, not looked at; a cursor or function key is read whole, since a
// scan code left behind would be typed into the next question (Del's is S).
void WaitForKey() { (void)ReadWholeKey(); }

void DrawProgressBar() {
  Color(kBarColour);
  for (int column = kBarFirstColumn; column <= kBarLastColumn; ++column)
    PrintAt(kBarRow, column, "▒");
}

void DrawPrinterPrompt(std::string_view first_line) {
  Color(kBarColour);
  PrintAt(33, 56, first_line);
  Color(8);
  PrintAt(34, 57, "...............");
  Color(20);  // blinking red
  PrintAt(35, 57, "Pulse una tecla");
  Color(8);
  PrintAt(36, 57, "...............");
}

// True when the printer is ready; else the notice at `column` and false.
bool PrinterReady(const PrinterDevice& printer, int column) {
  if (printer.NotReady() == 0) return true;
  DrawPrinterQuestionsBox();
  Message(column, kPrinterOff);
  return false;
}

enum class Next { NameQuestion, PrintAllConfirmation, PrintAll, Menu };

// What a visit of a section keeps between its steps.
struct SectionVisit {
  const PrintSection& section;
  const Catalogue& catalogue;
  PrinterDevice& printer;
  int run_count = 0;    // records printed by the current print-all
  int sheet_count = 0;  // records of print-alls since the last form feed
};

// The name question, the look-up, one record printed, and the
// continue question.
Next NameQuestion(SectionVisit& visit) {
  visit.run_count = 0;
  DrawPrinterQuestionsBox();
  DrawPrinterProgressBox();
  Message(5, "* Inserte el nombre del registro:");
  const std::string name = AskField(UpperSet, kNameWidth, kNameColumn);
  if (name == "TODO") return Next::PrintAllConfirmation;
  if (name == "SAL") {
    DrawPrinterQuestionsBox();
    return Next::Menu;
  }

  Record record;
  RecordReader reader = RecordReader::Open(visit.catalogue, ReadRecordCount(visit.catalogue));
  const bool found = reader.NextWithKey(0, name, record);
  reader.Close();
  if (!found) {
    DrawPrinterQuestionsBox();
    Message(7, kNotFound);
    return Next::Menu;
  }

  DrawProgressBar();
  DrawPrinterPrompt(visit.section.one_record_prompt);
  if (visit.section.check_printer_before_key) {
    if (!PrinterReady(visit.printer, 15)) return Next::Menu;
    WaitForKey();
  } else {
    WaitForKey();
    if (!PrinterReady(visit.printer, 15)) return Next::Menu;
  }
  PrintRecord(visit.printer, visit.catalogue.id, record, PrintForm::OneRecord);
  visit.printer.EndJob();

  DrawPrinterQuestionsBox();
  Message(5, kContinue);
  const std::string answer = AskField(YesNoSet, 1, 45);
  if (IsAnswer(answer, 'S')) return Next::NameQuestion;
  if (IsAnswer(answer, 'N')) {
    DrawPrinterQuestionsBox();
    return Next::Menu;
  }
  return Next::PrintAllConfirmation;  // Esc left the field blank
}

// The print-all confirmation, asked over the question row as it stands.
Next PrintAllConfirmation() {
  Message(5, "¿Está seguro de querer imprimir todo? S/N");
  const std::string answer = AskField(YesNoSet, 1, 47);
  if (IsAnswer(answer, 'N')) {
    DrawPrinterQuestionsBox();
    return Next::Menu;
  }
  return Next::PrintAll;  // S, or the blank that Esc leaves
}

// The print-all: every record in file order, then the continue question.
Next PrintAll(SectionVisit& visit) {
  const PrintSection& section = visit.section;
  const float announced = ReadRecordCount(visit.catalogue);
  if (!(announced > 0)) {
    DrawPrinterQuestionsBox();
    Message(section.print_all_none_column, kNotFound);
    return Next::Menu;
  }
  DrawPrinterQuestionsBox();
  Message(25, "Se imprimirán " + NumberText(announced) + " registros");

  DrawProgressBar();
  DrawPrinterPrompt(" Prepare Impresora");
  WaitForKey();
  if (!PrinterReady(visit.printer, 15)) return Next::Menu;

  if (section.sheet_count_per_print_all) visit.sheet_count = 0;
  RecordReader reader = RecordReader::Open(visit.catalogue, ReadRecordCount(visit.catalogue));
  Record record;
  while (reader.Next(record)) {
    if (section.check_printer_every_record && visit.printer.NotReady() != 0) {
      reader.Close();
      visit.printer.EndJob();  // the records printed so far
      DrawPrinterQuestionsBox();
      Message(10, kPrinterOff);
      return Next::Menu;
    }
    PrintRecord(visit.printer, visit.catalogue.id, record, PrintForm::PrintAll);
    if (section.form_feed_every_second && ++visit.sheet_count == 2) {
      visit.sheet_count = 0;
      PrintFormFeedLine(visit.printer);
    }
    if (++visit.run_count == kEmptyLineAfterRecord) PrintEmptyLine(visit.printer);
  }
  reader.Close();
  visit.printer.EndJob();

  DrawPrinterQuestionsBox();
  Message(5, kContinue);
  const std::string answer = AskField(YesNoSet, 1, 45);
  if (IsAnswer(answer, 'S')) return Next::NameQuestion;
  if (IsAnswer(answer, 'N')) DrawPrinterQuestionsBox();
  return Next::Menu;  // after Esc with the question left on the row
}

const PrintSection kSections[] = {
    {CatalogueId::QuickDisks, " Prepare Impresora", true, false, false, false, 7},
    {CatalogueId::Games, "Prepare Impresora", false, true, false, false, 7},
    {CatalogueId::Utilities, " Prepare Impresora", false, true, true, true, 10},
};

}  // namespace

const PrintSection& PrintSectionFor(CatalogueId catalogue) {
  for (const PrintSection& section : kSections)
    if (section.catalogue == catalogue) return section;
  return kSections[0];
}

void DrawPrinterQuestionsBox() { DrawUtilityQuestionsBox(PrinterScreen()); }

void DrawPrinterProgressBox() { DrawUtilityProgressBox(PrinterScreen()); }

void RunPrintSection(const PrintSection& section, PrinterDevice& printer) {
  const Catalogue& catalogue = CatalogueFor(section.catalogue);
  if (ReadRecordCount(catalogue) == 0) {
    Message(23, "No EXISTEN registros para imprimir");
    return;
  }
  SectionVisit visit{section, catalogue, printer};
  Next next = Next::NameQuestion;
  while (next != Next::Menu) {
    switch (next) {
      case Next::NameQuestion:
        next = NameQuestion(visit);
        break;
      case Next::PrintAllConfirmation:
        next = PrintAllConfirmation();
        break;
      case Next::PrintAll:
        next = PrintAll(visit);
        break;
      case Next::Menu:
        break;
    }
  }
}

void PrintQuickDisks(PrinterDevice& printer) {
  RunPrintSection(PrintSectionFor(CatalogueId::QuickDisks), printer);
}

void PrintGames(PrinterDevice& printer) {
  RunPrintSection(PrintSectionFor(CatalogueId::Games), printer);
}

void PrintUtilities(PrinterDevice& printer) {
  RunPrintSection(PrintSectionFor(CatalogueId::Utilities), printer);
}

void PrinterMain() {
  PrinterDevice lpt1;
  PrinterMain(lpt1);
}

void PrinterMain(PrinterDevice& printer) {
  const UtilityMenuScreen& screen = PrinterScreen();
  DrawUtilityMenuScreen(screen);
  for (;;) {
    DrawPrinterProgressBox();
    const int choice = RunUtilityMenu(screen);
    if (choice == 1) {
      PrintQuickDisks(printer);
    } else if (choice == 2) {
      PrintGames(printer);
    } else if (choice == 3) {
      PrintUtilities(printer);
    } else if (choice == kExitItem) {
      StopUtilityMenuClock(screen);
      return;
    } else if (choice == -1 || choice == -2) {
      Beep();
    } else if (choice == 0) {
      // Esc leaves at once; the end of the program takes the clock away.
      Beep();
      return;
    }
  }
}

}  // namespace fx
