// The catalogue viewer: one routine, CatalogueViewer, that shows a record
// found by its exact name, or every record in turn ("TODO"), on the form
// screen of the catalogue's editor. What tells one viewer from another is a
// ViewerLayout: its files, the record's line count and value places, its
// screen (the editor's form with the viewer's changes and rows), the name
// field, the texts of its messages with their places and colours, the blank
// runs that clear them, and what its record area redraw covers.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editors/form.h"

namespace fx {

struct ScreenPlace {
  int row = 0;
  int column = 0;
};

// Blanks printed to clear a row's earlier text; a length of 0 prints none.
struct BlankRun {
  int row = 0;
  int column = 0;
  int length = 0;
};

// A message: the blank run first, then the text, both in the text's colour.
struct ViewerMessage {
  BlankRun clear;
  FormText text;
};

// A yes/no question answered in a one-character field: S or s is yes, an
// empty answer asks again, anything else is no.
struct ViewerQuestion {
  BlankRun clear;  // printed before the question
  FormText question;
  ScreenPlace field;
  // On an empty answer: the blank run and the question printed anew before
  // the field opens again (true), or the field alone opened again (false).
  bool reprint_on_empty = true;
};

struct ViewerLayout {
  std::string_view module_name;  // shown by FatalError: "QDSKLST"
  // The start-up screen, built from a cleared screen; its count file is the
  // catalogue's, read again before every look-up and listing.
  FormScreen screen;
  std::string_view data_file;  // bare DOS name in the current directory
  std::size_t lines_per_record = 0;
  std::vector<ScreenPlace> value_places;  // one per record line, in line order
  // Drawn between listed records: blanks the values shown.
  std::vector<FormElement> record_area;

  ScreenPlace name_field;
  int name_field_width = 0;

  // " Viendo", then the record's number, "de" and the count, both numbers in
  // the screen form (" 2 de 5 ").
  FormText listing_header;
  ViewerMessage key_prompt;
  ViewerMessage not_found;
  ViewerMessage no_data;
  ViewerQuestion no_data_question;
  ViewerQuestion continue_question;
};

// The viewer program over a layout: start-up screen, name question, look-up
// or listing, continue question, and the end (text colour 7, clock stopped,
// files closed, the screen left as it is). File errors end the program
// through FatalError.
void CatalogueViewer(const ViewerLayout& layout);

// What a text typed into the name field asks for. Only "TODO" and "SAL" or
// "sal" exactly are keywords; every other text, a keyword in another case or
// with the blanks that Esc leaves included, is a name to look up.
enum class NameRequest { LookUp, ListAll, Leave };
NameRequest ClassifyName(std::string_view name);

// --- Pieces that a viewer without a name question builds on --------------

// Lists `count` records from the start of the layout's data file, one a
// screen: the header, the record's values, the key prompt and one key, read
// without echo and not looked at (Esc goes on as well). The record area is
// redrawn between records; the last record stays on the screen. The data
// file is opened whatever the count (the caller decides whether to get
// here) and closed before returning. Returns the records shown.
double ListRecords(const ViewerLayout& layout, float count);

// Redraws the layout's record area.
void RedrawRecordArea(const ViewerLayout& layout);

// Prints a record's values (code page 437 bytes) at the layout's places in
// colour 15.
void ShowRecordValues(const ViewerLayout& layout, std::span<const std::string> values);

void PrintBlankRun(const BlankRun& run);
void PrintFormText(const FormText& text);
void PrintMessage(const ViewerMessage& message);

// Asks a question until the answer is not empty; true for S or s.
bool AskYesNoQuestion(const ViewerQuestion& question);

// The end of every viewer: text colour 7, the live clock stopped, every file
// closed. The screen is left as it is.
void EndViewer();

// --- QDSKLST ---------------------------------------------------------------

const ViewerLayout& QuickDiskViewerLayout();
// The program QDSKLST.
void RunQuickDiskViewer();

// --- GAMELST, TOOLLST, LOANLST ----------------------------------------------

// The viewers on the forms of GAMEENT, TOOLENT and LOANENT.
const ViewerLayout& GameViewerLayout();
const ViewerLayout& UtilityViewerLayout();
const ViewerLayout& LoanViewerLayout();
void RunGameViewer();     // GAMELST
void RunUtilityViewer();  // TOOLLST
void RunLoanViewer();     // LOANLST

// --- MINIVIEW --------------------------------------------------------------

// The quick-disk viewer's screen, record area and listing over the Mini-View
// set (MINIVIEW.CON, MINIVIEW.DAT in the current directory); its continue
// question is "¿Desea volver a visualizar? S/N".
const ViewerLayout& MiniViewLayout();
// The program MINIVIEW: every record in turn, then the question; S or s
// lists them all again on a new screen, anything else but an empty answer
// clears the screen and ends.
void RunPortableViewer();

}  // namespace fx
