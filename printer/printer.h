// FXPRINT, the record printer: on the catalogue utilities' menu screen it
// prints records of the quick-disk, games or utilities catalogue on LPT1,
// one found by its exact name or every record after "TODO". It reads the
// catalogue files and writes none.
#pragma once

#include <string_view>

#include "catalogue/catalogue.h"
#include "printer/printed_layouts.h"

namespace fx {

// What distinguishes the three print sections; the steps are the same.
struct PrintSection {
  CatalogueId catalogue = CatalogueId::QuickDisks;
  // First line of the printer prompt before one record is printed.
  std::string_view one_record_prompt;
  // One record: the printer is checked before the key is read (quick disks)
  // or after it.
  bool check_printer_before_key = false;
  // A form-feed line after every second record of a print-all.
  bool form_feed_every_second = false;
  // When the count of records sharing a sheet starts again at 0: on entering
  // the section from the menu (games), or at every print-all (utilities).
  bool sheet_count_per_print_all = false;
  // The printer is checked again before every record of a print-all.
  bool check_printer_every_record = false;
  // Column of "no records found" when a print-all finds a count not above 0.
  int print_all_none_column = 7;
};

// The sections in menu order (items 1 to 3): quick disks, games, utilities.
const PrintSection& PrintSectionFor(CatalogueId catalogue);

// The program: the screen, then the menu until its exit item (clock
// stopped) or Esc (a beep). Printing goes to LPT1, or to the device given.
void PrinterMain();
void PrinterMain(PrinterDevice& printer);

// One visit of a print section, back to the menu afterwards.
void RunPrintSection(const PrintSection& section, PrinterDevice& printer);
void PrintQuickDisks(PrinterDevice& printer);
void PrintGames(PrinterDevice& printer);
void PrintUtilities(PrinterDevice& printer);

// The questions box redrawn whole, every question and message blanked.
void DrawPrinterQuestionsBox();
// The progress box redrawn whole, the bar and the printer prompt blanked.
void DrawPrinterProgressBox();

}  // namespace fx
