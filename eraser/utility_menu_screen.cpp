// The menu screen of the catalogue utilities: the four screen values and the
// routines that draw the screen and its boxes.
#include "eraser/utility_menu_screen.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"

namespace fx {

namespace {

// Drawing, the pick list and the clock all use this one page, so they have to change together.
constexpr int kPage = 0;
constexpr int kBoxStyle = 2;    // double lines
constexpr int kPanelStyle = 1;  // single lines
constexpr int kClockStart = 1;
constexpr int kClockStop = 0;

constexpr int kTitleColour = 14;
constexpr int kHintColour = 15;
constexpr int kHelpColour = 11;
constexpr int kLineColour = 9;

// UtilityRect holds its edges in the order DrawBox takes them: top, left, bottom, right. A box
// covers whatever stood on its border, so titles and hints that sit there are printed after it.
void Box(const UtilityRect& r, int box_attr, int shadow_attr) {
  DrawBox(r.top, r.left, r.bottom, r.right, kBoxStyle, box_attr, shadow_attr, kPage);
}

// The 0 and the empty list ask for a panel without divider rows. The frame blanks its inside, so
// text meant to stand within it has to be printed afterwards.
void Frame(const UtilityRect& r, int attr) {
  DrawPanel(r.top, r.left, r.bottom, r.right, 0, {}, kPanelStyle, attr, kPage);
}

// The colour stays set after the call, and code such as DrawDateAndClock relies on that when it
// goes on with a plain Print.
void Text(const UtilityText& text) {
  Color(text.colour);
  PrintAt(text.row, text.column, text.text);
}

void Text(int row, int column, int colour, std::string_view text) {
  Text(UtilityText{row, column, colour, text});
}

// --- BORRA's count panels ------------------------------------------------------

struct CountPanel {
  UtilityRect box;
  UtilityText title;       // row 30, on the top border
  int information_column;  // " INFORMACION " on the bottom border, row 39
  int exists_column;       // "Existe(n)", row 32
  int records_column;      // "Registro(s).", row 37
  // The count is printed inside this frame, on row 34 at frame.left + 1. EraserCountColumn holds
  // those columns separately (5, 25, 45, 64), so moving a frame means changing it too.
  UtilityRect frame;
};

// The panels run quick disks, games, utilities, loans. The first three are 20 columns apart; the
// fourth has a narrower box, and its frame starts at column 63 instead of 64.
constexpr std::array<CountPanel, 4> kCountPanels = {{
    {{30, 2, 39, 18}, {30, 5, kTitleColour, " O. RAPIDO "}, 4, 6, 5, {33, 4, 36, 16}},
    {{30, 22, 39, 38}, {30, 25, kTitleColour, " O. JUEGOS "}, 24, 26, 25, {33, 24, 36, 36}},
    {{30, 42, 39, 58}, {30, 43, kTitleColour, " O. UTILIDADES "}, 44, 46, 45, {33, 44, 36, 56}},
    {{30, 62, 39, 77}, {30, 63, kTitleColour, " D. PRESTADOS "}, 64, 65, 64, {33, 63, 36, 75}},
}};

// Kept apart from the texts so that the full screen build can draw all its boxes before any title.
void DrawCountPanelBoxes() {
  for (const CountPanel& panel : kCountPanels) Box(panel.box, ColorAttr(4, 0), ColorAttr(3, 0));
}

// Needs the boxes already drawn, since the titles lie on their top and bottom borders (rows 30 and
// 39). The inner frames cover rows 33 to 36 and so miss the labels on rows 32 and 37.
void DrawCountPanelTextsAndFrames() {
  for (const CountPanel& panel : kCountPanels) {
    Text(panel.title);
    Text(39, panel.information_column, kTitleColour, " INFORMACION ");
    Text(32, panel.exists_column, kHelpColour, "Existe(n)");
    Text(37, panel.records_column, kHelpColour, "Registro(s).");
  }
  for (const CountPanel& panel : kCountPanels) Frame(panel.frame, ColorAttr(9, 0));
}

// --- The four screens ------------------------------------------------------------

// Options help with the heading and its two lines on consecutive rows
// (BORRA, BACKUP, RESTORE) or with a blank row after the heading (FXPRINT).
std::vector<UtilityText> OptionsHelp(std::string_view first_line,
                                     const std::vector<std::string_view>& headings,
                                     const std::vector<int>& heading_rows, int line_gap) {
  // Matched to the headings by index, so a caller may pass at most four headings. FXPRINT passes
  // three and leaves the loans line unused.
  static constexpr std::array<std::string_view, 4> kSecondLines = {
      "  Rápido de Discos.", "  Completo de Juegos.", "  Completo de Utilidades.",
      "  de Discos Prestados."};
  std::vector<UtilityText> texts;
  // The headings set the number of rounds, so heading_rows needs at least as many entries.
  for (std::size_t i = 0; i < headings.size(); ++i) {
    const int row = heading_rows[i];
    texts.push_back({row, 44, kHelpColour, headings[i]});
    // With heading row 12, a gap of 1 puts the two lines on rows 13 and 14, and a gap of 2 puts
    // them on rows 14 and 15.
    texts.push_back({row + line_gap, 45, kLineColour, first_line});
    texts.push_back({row + line_gap + 1, 45, kLineColour, kSecondLines[i]});
  }
  // The texts only refer to the caller's characters, which must outlive the screen value; the
  // callers here pass string literals.
  return texts;
}

UtilityMenuScreen EraserScreen() {
  UtilityMenuScreen s;
  s.program = UtilityProgram::Eraser;
  s.menu_box = {15, 2, 23, 39};
  s.menu_column = 3;
  // EraserMain takes choices 1 to 4 as positions in Catalogues() and 5 as the exit, so the order
  // of these items decides which catalogue is erased from.
  s.menu_items = {"Borra datos del O. Rápido         ", "Borra datos del O.C. de Juegos",
                  "Borra datos del O.C. de Utilidades", "Borra datos del O. de D. Prestados",
                  "Salir de la sección Borrar datos"};
  s.options_help_bottom = 26;
  constexpr std::string_view first = "► Destruye datos del Organizador";
  // Written out instead of built by OptionsHelp because the last heading takes two rows, 21 and
  // 22, which pushes its lines down to 23 and 24.
  s.options_help = {
      {12, 44, kHelpColour, "BORRA DATOS DEL O. RAPIDO"},
      {13, 45, kLineColour, first},
      {14, 45, kLineColour, "  Rápido de Discos."},
      {15, 44, kHelpColour, "BORRA DATOS DEL O.C. JUEGOS"},
      {16, 45, kLineColour, first},
      {17, 45, kLineColour, "  Completo de Juegos."},
      {18, 44, kHelpColour, "BORRA DATOS DEL O.C. UTILIDADES"},
      {19, 45, kLineColour, first},
      {20, 45, kLineColour, "  Completo de Utilidades."},
      {21, 44, kHelpColour, "BORRA DATOS DEL O. de D."},
      {22, 44, kHelpColour, "PRESTADOS"},
      {23, 45, kLineColour, first},
      {24, 45, kLineColour, "  de Discos Prestados."},
  };
  s.date_column = 54;
  s.date_before_titles = false;
  s.lower_area = UtilityLowerArea::CountPanels;
  s.questions_title = " PREGUNTAS ";
  s.questions_inner_frame = true;
  s.question_hints = {{47, 33, kHintColour, " Ponga TODO para BORRAR todos los registros "},
                      {42, 44, kHintColour, " Ponga SAL para REGRESAR al Menú "}};
  return s;
}

UtilityMenuScreen PrinterScreen() {
  UtilityMenuScreen s;
  s.program = UtilityProgram::Printer;
  // Four items instead of five, so the box ends one row higher than the eraser's.
  s.menu_box = {15, 1, 22, 39};
  s.menu_column = 2;
  s.menu_items = {"Imprime datos del O. Rápido        ", "Imprime datos del O.C.de Juegos",
                  "Imprime datos del O.C.de Utilidades", "Sale de la Sección Imprimir datos"};
  s.options_help_bottom = 26;
  // There is no entry for the loaned disks. The gap of 2 gives lines on rows 14-15, 19-20 and
  // 24-25, just above the box's bottom border at row 26.
  s.options_help = OptionsHelp("► Imprime datos del Organizador",
                               {"IMPRIME DATOS DEL O. RAPIDO", "IMPRIME DATOS DEL O.C. JUEGOS",
                                "IMPRIME DATOS DEL O.C. UTILIDADES"},
                               {12, 17, 22}, 2);
  s.date_column = 54;
  s.date_before_titles = false;
  s.lower_area = UtilityLowerArea::ProgressBox;
  s.progress_title = " Tiempo total de lectura ";
  s.questions_title = " PREGUNTAS ";
  s.questions_inner_frame = true;
  s.question_hints = {{47, 31, kHintColour, " Ponga TODO para IMPRIMIR todos los registros "},
                      {42, 44, kHintColour, " Ponga SAL para REGRESAR al Menú "}};
  return s;
}

// BACKUP and RESTORE: the same screen but for the words.
UtilityMenuScreen CopyScreen(UtilityProgram program, int menu_box_right,
                             std::vector<std::string_view> items, std::string_view first_line,
                             std::vector<std::string_view> headings,
                             std::string_view progress_title) {
  UtilityMenuScreen s;
  s.program = program;
  s.menu_box = {15, 3, 23, menu_box_right};
  s.menu_column = 5;
  s.menu_items = std::move(items);
  s.options_help_bottom = 28;
  // The fourth heading is on row 24, so its first line falls on row 25, where no other text
  // stands. The loop below finds it by that row number alone, so moving the headings or changing
  // the gap means changing the test as well.
  s.options_help = OptionsHelp(first_line, headings, {12, 16, 20, 24}, 1);
  // The loaned disks' first line stands one column to the left.
  for (UtilityText& text : s.options_help)
    if (text.row == 25) text.column = 44;
  s.date_column = 53;
  s.date_before_titles = true;
  s.lower_area = UtilityLowerArea::ProgressBox;
  s.progress_title = progress_title;
  s.questions_title = " MENSAJES / PREGUNTAS ";
  s.questions_inner_frame = false;
  s.question_hints = {{47, 62, kHintColour, " Q Para Salir "}};
  return s;
}

UtilityMenuScreen BackupScreen() {
  return CopyScreen(UtilityProgram::Backup, 37,
                    {"Backup del O. Rápido         ", "Backup del O.C. de Juegos",
                     "Backup del O.C. de Utilidades", "Backup del O. de D. Prestados",
                     "Salir de la sección Backup"},
                    "► Hace Backup del Organizador",
                    {"BACKUP DEL O. RAPIDO", "BACKUP DEL O.C. JUEGOS", "BACKUP DEL O.C. UTILIDADES",
                     "BACKUP DEL O. de D. PRESTADOS"},
                    " Tiempo total de copia ");
}

UtilityMenuScreen RestoreScreen() {
  // The longest item has 30 characters against 29 in the Backup menu, which is why the menu box
  // reaches one column further, to 38.
  return CopyScreen(UtilityProgram::Restore, 38,
                    {"Restore del O. Rápido         ", "Restore del O.C. de Juegos",
                     "Restore del O.C. de Utilidades", "Restore del O. de D. Prestados",
                     "Salir de la sección Restore "},
                    "► Hace Restore del Organizador",
                    {"RESTORE DEL O. RAPIDO", "RESTORE DEL O.C. JUEGOS",
                     "RESTORE DEL O.C. UTILIDADES", "RESTORE DEL O. de D. PRESTADOS"},
                    " Tiempo total de restauración ");
}

// Expects the date box to be drawn already. "Fecha: " is seven characters long, so the date
// printed right after it starts at date_column + 7, the same column as the clock: 61 for a
// date_column of 54, 60 for 53.
void DrawDateAndClock(const UtilityMenuScreen& screen) {
  Text(kUtilityDateRow, screen.date_column, 15, "Fecha: ");
  Print(DateText("E"));
  ScreenClock(kUtilityClockRow, screen.date_column + 7, ColorAttr(15, 0), kPage, kClockStart);
  Text(kUtilityClockRow, screen.date_column, 15, "Hora: ");
}

// Shared by the full build and the single redraw. The box comes first in both, because the title
// lies on its top border and the frame inside it.
void DrawProgressBoxParts(const UtilityMenuScreen& screen) {
  Text(kUtilityProgressBox.top, 7, kTitleColour, screen.progress_title);
  Frame(kUtilityProgressFrame, ColorAttr(13, 0));
}

}  // namespace

// The first call builds all four values, and they last until the program ends, so callers may keep
// the reference.
const UtilityMenuScreen& UtilityMenuScreenFor(UtilityProgram program) {
  static const UtilityMenuScreen eraser = EraserScreen();
  static const UtilityMenuScreen printer = PrinterScreen();
  static const UtilityMenuScreen backup = BackupScreen();
  static const UtilityMenuScreen restore = RestoreScreen();
  switch (program) {
    case UtilityProgram::Eraser:
      return eraser;
    case UtilityProgram::Printer:
      return printer;
    case UtilityProgram::Backup:
      return backup;
    case UtilityProgram::Restore:
      return restore;
  }
  // Reached only with a value outside the enumeration.
  return eraser;
}

// The order is back to front: shading, boxes, then titles, inner frames and texts. Drawing a box
// later would wipe out the texts on its border or inside it.
void DrawUtilityMenuScreen(const UtilityMenuScreen& screen) {
  Cls();
  CapsLockOn();
  Color(3);
  ScreenReset();
  // Row 51 lies below the screen and is not seen.
  ShadeRect(1, 1, 51, 80, ColorAttr(1, 9), kPage);

  Box({4, 7, 12, 34}, ColorAttr(2, 0), ColorAttr(0, 0));   // menu help
  Box({3, 48, 7, 73}, ColorAttr(2, 0), ColorAttr(0, 0));   // date and time
  Box(screen.menu_box, ColorAttr(6, 0), ColorAttr(2, 0));  // menu
  Box({10, 43, screen.options_help_bottom, 77}, ColorAttr(4, 0), ColorAttr(3, 0));
  if (screen.lower_area == UtilityLowerArea::CountPanels)
    DrawCountPanelBoxes();
  else
    Box(kUtilityProgressBox, ColorAttr(4, 0), ColorAttr(3, 0));
  Box(kUtilityQuestionsBox, ColorAttr(4, 0), ColorAttr(3, 0));

  // Only one of the two date_before_titles tests holds for a given screen, so the date is drawn
  // and the clock started once per build.
  if (screen.date_before_titles) DrawDateAndClock(screen);

  Text(4, 9, kTitleColour, " AYUDA. Utilización Menú ");
  Text(15, 13, kTitleColour, " MENU. Opciones ");
  Text(10, 47, kTitleColour, " AYUDA. Opciones del Menú ");

  if (screen.lower_area == UtilityLowerArea::CountPanels)
    DrawCountPanelTextsAndFrames();
  else
    DrawProgressBoxParts(screen);
  if (screen.questions_inner_frame) Frame(kUtilityQuestionsFrame, ColorAttr(9, 0));

  Text(kUtilityQuestionsBox.top, 4, kTitleColour, screen.questions_title);

  Text(6, 10, kHelpColour, "Para acceder ha las di-");
  Text(7, 9, kHelpColour, "ferentes opciones del me-");
  Text(8, 9, kHelpColour, "nú, deberá de utilizar ");
  Text(9, 9, kHelpColour, "los cursores y pulsar, ");
  Text(10, 9, kHelpColour, "ENTER para seleccionar.");

  for (const UtilityText& text : screen.options_help) Text(text);

  if (!screen.date_before_titles) DrawDateAndClock(screen);

  // Comes after the questions box and its frame, since the hints overwrite parts of the box's
  // border.
  for (const UtilityText& hint : screen.question_hints) Text(hint);
  Color(15);
}

// Copies the items into strings behind an empty element 0. The eraser's five items make a vector
// of six, but the count passed is 5, so the results for items match their positions from 1.
int RunUtilityMenu(const UtilityMenuScreen& screen) {
  std::vector<std::string> items;
  items.reserve(screen.menu_items.size() + 1);
  items.emplace_back();  // PickList's items start at 1
  for (std::string_view item : screen.menu_items) items.emplace_back(item);
  return PickList(static_cast<int>(screen.menu_items.size()), items, kUtilityMenuRow,
                  screen.menu_column, ColorAttr(3, 0), ColorAttr(4, 0), ColorAttr(31, 0), kPage);
}

// Repeats the place and colour of the start call in DrawDateAndClock; only the mode differs.
void StopUtilityMenuClock(const UtilityMenuScreen& screen) {
  ScreenClock(kUtilityClockRow, screen.date_column + 7, ColorAttr(15, 0), kPage, kClockStop);
}

// Since the box is drawn anew, everything on its border has to be printed again after it, hints
// and title included.
void DrawUtilityQuestionsBox(const UtilityMenuScreen& screen) {
  Box(kUtilityQuestionsBox, ColorAttr(4, 0), ColorAttr(3, 0));
  if (screen.questions_inner_frame) Frame(kUtilityQuestionsFrame, ColorAttr(9, 0));
  for (const UtilityText& hint : screen.question_hints) Text(hint);
  Text(kUtilityQuestionsBox.top, 4, kTitleColour, screen.questions_title);
}

void DrawUtilityProgressBox(const UtilityMenuScreen& screen) {
  Box(kUtilityProgressBox, ColorAttr(4, 0), ColorAttr(3, 0));
  DrawProgressBoxParts(screen);
}

// The eraser calls this before each question to wipe the previous one. The frame spans rows 43 to
// 45, so the only row inside it is 44, where questions are printed. Title and hints lie outside
// the frame, on rows 42 and 47, and are printed over themselves.
void DrawEraserQuestionsBox() {
  const UtilityMenuScreen& screen = UtilityMenuScreenFor(UtilityProgram::Eraser);
  Frame(kUtilityQuestionsFrame, ColorAttr(9, 0));
  Text(kUtilityQuestionsBox.top, 4, kTitleColour, screen.questions_title);
  for (const UtilityText& hint : screen.question_hints) Text(hint);
  Color(15);
}

// The text colour is not put back to 15: the last one set is the labels' 11. EraseRecords restores
// it itself, and the counts return with the next ShowCatalogueCounts.
void DrawEraserCountPanels() {
  DrawCountPanelBoxes();
  DrawCountPanelTextsAndFrames();
}

}  // namespace fx
