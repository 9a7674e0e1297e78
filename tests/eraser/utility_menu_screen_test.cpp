// The catalogue utilities' menu screen: BORRA's screen cell by cell, what the
// other three programs' screens change, the menus and the box redraws.
#include "eraser/utility_menu_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/testing.h"
#include "platform/video.h"
#include "tests/support/text_cells.h"

namespace fx {
namespace {

using test::Utf8Cells;

// Draws the menu screens of the Eraser, Printer, Backup and Restore programs on a test machine and
// compares them with tables of text and attribute at fixed places. BuildAndRunMenu() draws a
// screen and runs its menu with given keys, while AfterRedraw() dirties the boxes first and then
// redraws some of them; both stop the clock before the machine's run ends. The recorded screens go
// to ExpectCells(), on which ExpectFrame() builds, and to ExpectShadow(). Rows and columns count
// from 1.
struct Cells {
  int row, column;
  std::string_view text;
  unsigned attr;
};

// Uses EXPECT throughout, so one run reports every wrong cell of a table. The attribute is
// compared cell by cell, which makes entries of nothing but blanks meaningful: they check the
// colour of an emptied area.
void ExpectCells(const Screen& screen, const std::vector<Cells>& table, std::string_view context) {
  for (const Cells& cells : table) {
    // Cells, not bytes: "Menú" has five bytes in UTF-8 but takes four columns.
    const int length = Utf8Cells(cells.text);
    EXPECT_EQ(screen.Text(cells.row, cells.column, length), cells.text)
        << context << " at " << cells.row << "," << cells.column;
    for (int column = cells.column; column < cells.column + length; ++column)
      EXPECT_EQ(screen.Attr(cells.row, column), cells.attr)
          << context << " '" << cells.text << "' attribute at " << cells.row << "," << column;
  }
}

// The four corners of a frame, with the frame's attribute.
void ExpectFrame(const Screen& screen, int top, int left, int bottom, int right, bool double_line,
                 unsigned attr, std::string_view context) {
  // Just the corners are compared, because titles such as " MENU. Opciones " are printed over the
  // top and bottom edges.
  const std::vector<Cells> corners = {
      {top, left, double_line ? "╔" : "┌", attr},
      {top, right, double_line ? "╗" : "┐", attr},
      {bottom, left, double_line ? "╚" : "└", attr},
      {bottom, right, double_line ? "╝" : "┘", attr},
  };
  ExpectCells(screen, corners, context);
}

// A box's shadow: black on black one row below and two columns to the right.
void ExpectShadow(const Screen& screen, int top, int left, int bottom, int right,
                  std::string_view context) {
  // For the menu box from 15,2 to 23,39 the three cells checked are 24,4 below, 16,40 at the right
  // and 24,41 at the corner. The shadow is shifted to the right, so the cells directly below the
  // left edge are not part of it.
  EXPECT_EQ(screen.Attr(bottom + 1, left + 2), 0u) << context << " shadow below";
  EXPECT_EQ(screen.Attr(top + 1, right + 1), 0u) << context << " shadow right";
  EXPECT_EQ(screen.Attr(bottom + 1, right + 2), 0u) << context << " shadow corner";
}

struct Built {
  // A value that no menu result in these tests has, so a run that never reached the menu cannot
  // pass for a choice.
  int menu_result = -99;
  // No colour is negative, so -1 shows that the build was never finished.
  int text_colour = -1;
  // One screen for each wait for a key and one at the end; front() is the menu as first drawn.
  std::vector<Screen> screens;
};

// Builds a program's screen, records the text colour the build leaves, and
// runs its menu with these keys.
Built BuildAndRunMenu(UtilityProgram program, std::string keys) {
  TestMachine machine(std::move(keys));
  Built built;
  // The drawing has to happen inside Run(), where Pc() is the test machine.
  machine.Run("TEST", [&] {
    const UtilityMenuScreen& screen = UtilityMenuScreenFor(program);
    DrawUtilityMenuScreen(screen);
    // Read before the menu runs, since the menu prints in its own colours and could leave another
    // one.
    built.text_colour = Pc().video().TextColor();
    built.menu_result = RunUtilityMenu(screen);
    // The clock goes on running through the menu and has to be stopped before the program function
    // returns.
    StopUtilityMenuClock(screen);
  });
  // Copied out here, because the machine ends with this function.
  built.screens = machine.Screens();
  return built;
}

TEST(UtilityMenuScreen, EraserScreenCellByCell) {
  // The exit letter ends the menu at its first wait, so the bar never leaves the first item.
  const Built built = BuildAndRunMenu(UtilityProgram::Eraser, "s");
  ASSERT_FALSE(built.screens.empty());
  const Screen& screen = built.screens.front();  // the menu waiting for its key
  // Bright white is the colour the caller's own printing continues in after the build.
  EXPECT_EQ(built.text_colour, 15);

  // Shaded blue all over where no box is.
  for (const auto& [row, column] : {std::pair{1, 1}, {50, 80}, {28, 40}, {49, 1}})
    EXPECT_EQ(screen.Attr(row, column), 0x90u) << row << "," << column;

  // The four edges are the rows and columns of the frame itself, not of its inside.
  struct Box {
    int top, left, bottom, right;
    unsigned attr;
    std::string_view name;
  };
  // These boxes have double lines and a shadow. The four count panels share rows 30 to 39.
  const std::vector<Box> boxes = {
      {4, 7, 12, 34, 0x02, "menu help"},    {3, 48, 7, 73, 0x02, "date and time"},
      {15, 2, 23, 39, 0x06, "menu"},        {10, 43, 26, 77, 0x04, "options help"},
      {30, 2, 39, 18, 0x04, "quick disks"}, {30, 22, 39, 38, 0x04, "games"},
      {30, 42, 39, 58, 0x04, "utilities"},  {30, 62, 39, 77, 0x04, "loaned disks"},
      {42, 2, 47, 77, 0x04, "questions"},
  };
  for (const Box& box : boxes) {
    ExpectFrame(screen, box.top, box.left, box.bottom, box.right, true, box.attr, box.name);
    ExpectShadow(screen, box.top, box.left, box.bottom, box.right, box.name);
  }
  // The inner frames have single lines, and no shadow is expected of them. Each lies inside one of
  // the boxes above, such as 33,4 to 36,16 in the quick disks panel.
  const std::vector<Box> frames = {
      {33, 4, 36, 16, 0x09, "quick disks count"}, {33, 24, 36, 36, 0x09, "games count"},
      {33, 44, 36, 56, 0x09, "utilities count"},  {33, 63, 36, 75, 0x09, "loans count"},
      {43, 4, 45, 75, 0x09, "questions frame"},
  };
  for (const Box& frame : frames)
    ExpectFrame(screen, frame.top, frame.left, frame.bottom, frame.right, false, frame.attr,
                frame.name);

  // The pick list's frame fills the menu box's interior.
  ExpectFrame(screen, 16, 3, 22, 38, false, 0x03, "pick list");

  // Titles stand on the rows of their frames. The time is given as "10:15:3" without its last
  // digit, so any second from 30 to 39 passes while the clock runs. The chosen item is one piece
  // of 34 cells in the bar's colour, columns 4 to 37; each other item is split into its hot first
  // letter and the remaining 33 cells.
  const std::vector<Cells> texts = {
      {4, 9, " AYUDA. Utilización Menú ", 0x0E},
      {15, 13, " MENU. Opciones ", 0x0E},
      {10, 47, " AYUDA. Opciones del Menú ", 0x0E},
      {30, 5, " O. RAPIDO ", 0x0E},
      {30, 25, " O. JUEGOS ", 0x0E},
      {30, 43, " O. UTILIDADES ", 0x0E},
      {30, 63, " D. PRESTADOS ", 0x0E},
      {39, 4, " INFORMACION ", 0x0E},
      {39, 24, " INFORMACION ", 0x0E},
      {39, 44, " INFORMACION ", 0x0E},
      {39, 64, " INFORMACION ", 0x0E},
      {32, 6, "Existe(n)", 0x0B},
      {32, 26, "Existe(n)", 0x0B},
      {32, 46, "Existe(n)", 0x0B},
      {32, 65, "Existe(n)", 0x0B},
      {37, 5, "Registro(s).", 0x0B},
      {37, 25, "Registro(s).", 0x0B},
      {37, 45, "Registro(s).", 0x0B},
      {37, 64, "Registro(s).", 0x0B},
      {34, 5, "           ", 0x09},  // no count yet
      {42, 4, " PREGUNTAS ", 0x0E},
      {6, 10, "Para acceder ha las di-", 0x0B},
      {7, 9, "ferentes opciones del me-", 0x0B},
      {8, 9, "nú, deberá de utilizar ", 0x0B},
      {9, 9, "los cursores y pulsar, ", 0x0B},
      {10, 9, "ENTER para seleccionar.", 0x0B},
      {12, 44, "BORRA DATOS DEL O. RAPIDO", 0x0B},
      {13, 45, "► Destruye datos del Organizador", 0x09},
      {14, 45, "  Rápido de Discos.", 0x09},
      {15, 44, "BORRA DATOS DEL O.C. JUEGOS", 0x0B},
      {16, 45, "► Destruye datos del Organizador", 0x09},
      {17, 45, "  Completo de Juegos.", 0x09},
      {18, 44, "BORRA DATOS DEL O.C. UTILIDADES", 0x0B},
      {19, 45, "► Destruye datos del Organizador", 0x09},
      {20, 45, "  Completo de Utilidades.", 0x09},
      {21, 44, "BORRA DATOS DEL O. de D.", 0x0B},
      {22, 44, "PRESTADOS", 0x0B},
      {23, 45, "► Destruye datos del Organizador", 0x09},
      {24, 45, "  de Discos Prestados.", 0x09},
      {4, 54, "Fecha: 15/03/94", 0x0F},
      {6, 54, "Hora: ", 0x0F},
      {6, 61, "10:15:3", 0x0F},  // the clock runs from the start time
      {6, 69, "am", 0x0F},
      {47, 33, " Ponga TODO para BORRAR todos los registros ", 0x0F},
      {42, 44, " Ponga SAL para REGRESAR al Menú ", 0x0F},
      // The menu: the bar on the first item, the others with hot first letters.
      {17, 4, "Borra datos del O. Rápido         ", 0x1F},
      {18, 4, "B", 0x04},
      {18, 5, "orra datos del O.C. de Juegos    ", 0x03},
      {19, 4, "B", 0x04},
      {19, 5, "orra datos del O.C. de Utilidades", 0x03},
      {20, 4, "B", 0x04},
      {20, 5, "orra datos del O. de D. Prestados", 0x03},
      {21, 4, "S", 0x04},
      {21, 5, "alir de la sección Borrar datos  ", 0x03},
  };
  ExpectCells(screen, texts, "BORRA");
  // The character 16 of code page 437 on the screen, not a look-alike.
  EXPECT_EQ(Utf8ToCp437(screen.Text(13, 45, 1)), std::string("\x10"));
}

TEST(UtilityMenuScreen, WhatTheOtherProgramsChange) {
  // Holds what differs between the three programs; whatever they share is checked from one common
  // table in the loop.
  struct Variant {
    UtilityProgram program;
    std::string_view name;
    int menu_top, menu_left, menu_bottom, menu_right;
    int list_left, list_bottom, list_right;
    int help_bottom;
    int date_column;
    std::string_view progress_title;
    std::string_view questions_title;
    bool inner_frame;
    std::vector<Cells> texts;
  };
  // The date column is written as the column of the time less 7: for the Printer 61 - 7 = 54, with
  // the digits of the time back at 61. The Printer has four menu items, on rows 17 to 20, so its
  // list frame ends in row 21; Backup and Restore have five and end in row 22.
  const std::vector<Variant> variants = {
      {UtilityProgram::Printer,
       "FXPRINT",
       15,
       1,
       22,
       39,
       2,
       21,
       38,
       26,
       61 - 7,
       " Tiempo total de lectura ",
       " PREGUNTAS ",
       true,
       {{12, 44, "IMPRIME DATOS DEL O. RAPIDO", 0x0B},
        {13, 44, "                           ", 0x04},
        {14, 45, "► Imprime datos del Organizador", 0x09},
        {15, 45, "  Rápido de Discos.", 0x09},
        {17, 44, "IMPRIME DATOS DEL O.C. JUEGOS", 0x0B},
        {19, 45, "► Imprime datos del Organizador", 0x09},
        {20, 45, "  Completo de Juegos.", 0x09},
        {22, 44, "IMPRIME DATOS DEL O.C. UTILIDADES", 0x0B},
        {24, 45, "► Imprime datos del Organizador", 0x09},
        {25, 45, "  Completo de Utilidades.", 0x09},
        {47, 31, " Ponga TODO para IMPRIMIR todos los registros ", 0x0F},
        {42, 44, " Ponga SAL para REGRESAR al Menú ", 0x0F},
        {17, 3, "Imprime datos del O. Rápido        ", 0x1F},
        {20, 3, "S", 0x04},
        {20, 4, "ale de la Sección Imprimir datos  ", 0x03}}},
      {UtilityProgram::Backup,
       "BACKUP",
       15,
       3,
       23,
       37,
       5,
       22,
       35,
       28,
       60 - 7,
       " Tiempo total de copia ",
       " MENSAJES / PREGUNTAS ",
       false,
       {{12, 44, "BACKUP DEL O. RAPIDO", 0x0B},
        {13, 45, "► Hace Backup del Organizador", 0x09},
        {14, 45, "  Rápido de Discos.", 0x09},
        {16, 44, "BACKUP DEL O.C. JUEGOS", 0x0B},
        {20, 44, "BACKUP DEL O.C. UTILIDADES", 0x0B},
        {21, 45, "► Hace Backup del Organizador", 0x09},
        {24, 44, "BACKUP DEL O. de D. PRESTADOS", 0x0B},
        {25, 44, "► Hace Backup del Organizador", 0x09},
        {26, 45, "  de Discos Prestados.", 0x09},
        {47, 62, " Q Para Salir ", 0x0F},
        {17, 6, "Backup del O. Rápido         ", 0x1F},
        {21, 6, "S", 0x04},
        {21, 7, "alir de la sección Backup   ", 0x03}}},
      {UtilityProgram::Restore,
       "RESTORE",
       15,
       3,
       23,
       38,
       5,
       22,
       36,
       28,
       60 - 7,
       " Tiempo total de restauración ",
       " MENSAJES / PREGUNTAS ",
       false,
       {{12, 44, "RESTORE DEL O. RAPIDO", 0x0B},
        {13, 45, "► Hace Restore del Organizador", 0x09},
        {24, 44, "RESTORE DEL O. de D. PRESTADOS", 0x0B},
        {25, 44, "► Hace Restore del Organizador", 0x09},
        {26, 45, "  de Discos Prestados.", 0x09},
        {47, 62, " Q Para Salir ", 0x0F},
        {17, 6, "Restore del O. Rápido         ", 0x1F},
        {21, 6, "S", 0x04},
        {21, 7, "alir de la sección Restore   ", 0x03}}},
  };
  for (const Variant& v : variants) {
    // The letter s chooses the exit item in all of these programs.
    const Built built = BuildAndRunMenu(v.program, "s");
    ASSERT_FALSE(built.screens.empty()) << v.name;
    const Screen& screen = built.screens.front();
    EXPECT_EQ(built.text_colour, 15) << v.name;
    ExpectFrame(screen, v.menu_top, v.menu_left, v.menu_bottom, v.menu_right, true, 0x06, v.name);
    ExpectFrame(screen, 16, v.list_left, v.list_bottom, v.list_right, false, 0x03, v.name);
    ExpectFrame(screen, 10, 43, v.help_bottom, 77, true, 0x04, v.name);
    ExpectShadow(screen, 10, 43, v.help_bottom, 77, v.name);
    // One wide progress box takes the place of the Eraser's four count panels, with a single-line
    // frame for the bar in rows 33 to 35.
    ExpectFrame(screen, 31, 5, 37, 74, true, 0x04, v.name);
    ExpectShadow(screen, 31, 5, 37, 74, v.name);
    ExpectFrame(screen, 33, 7, 35, 55, false, 0x0D, v.name);
    ExpectFrame(screen, 42, 2, 47, 77, true, 0x04, v.name);
    const int c = v.date_column;
    // The last entry looks at row 30, where the Eraser has the title of its first panel; here the
    // plain background must show.
    const std::vector<Cells> common = {
        {31, 7, v.progress_title, 0x0E},
        {42, 4, v.questions_title, 0x0E},
        {4, c, "Fecha: 15/03/94", 0x0F},
        {6, c, "Hora: ", 0x0F},
        {6, c + 7, "10:15:3", 0x0F},
        {6, c + 15, "am", 0x0F},
        {4, 9, " AYUDA. Utilización Menú ", 0x0E},
        {6, 10, "Para acceder ha las di-", 0x0B},
        {30, 5, "  ", 0x90},  // no count panels
    };
    ExpectCells(screen, common, v.name);
    ExpectCells(screen, v.texts, v.name);
    // Row 43, column 4 is the upper left corner of the frame inside the questions box. The Printer
    // has that frame; in the other two the cell is blank.
    EXPECT_EQ(screen.Text(43, 4, 1), v.inner_frame ? "┌" : " ") << v.name;
  }
}

// Results above zero are item numbers counted from 1. Esc gives 0, Left -1 and Right -2, so
// callers can tell these keys from a choice.
TEST(UtilityMenuScreen, HotLettersChooseTheFirstAndTheExitItem) {
  struct Case {
    UtilityProgram program;
    std::string_view keys;
    int expected;
  };
  // Several items begin with the same letter, as with "Borra" in the Eraser, and the letter takes
  // the first of them. The exit item is 4 in the Printer and 5 elsewhere. Two cursor-downs and
  // Enter move the bar from item 1 to item 3.
  const std::vector<Case> cases = {
      {UtilityProgram::Eraser, "b", 1},
      {UtilityProgram::Eraser, "s", 5},
      {UtilityProgram::Printer, "i", 1},
      {UtilityProgram::Printer, "s", 4},
      {UtilityProgram::Backup, "b", 1},
      {UtilityProgram::Backup, "s", 5},
      {UtilityProgram::Restore, "r", 1},
      {UtilityProgram::Restore, "s", 5},
      {UtilityProgram::Eraser, "\x1b[B\x1b[B\r", 3},
      {UtilityProgram::Eraser, "\x1b", 0},
      {UtilityProgram::Eraser, "\x1b[D", -1},
      {UtilityProgram::Restore, "\x1b[C", -2},
  };
  for (const Case& c : cases) {
    const Built built = BuildAndRunMenu(c.program, std::string(c.keys));
    // The message prints the keys as they are, so for the cursor keys it contains an escape
    // sequence.
    EXPECT_EQ(built.menu_result, c.expected)
        << "program " << static_cast<int>(c.program) << " keys " << c.keys;
  }
}

// Writes marks into the questions box and the lower area, then runs a redraw.
Screen AfterRedraw(UtilityProgram program, const std::function<void()>& redraw,
                   int* text_colour = nullptr) {
  // No keys are given, because nothing here waits for one; the result is read with Now() after the
  // run.
  TestMachine machine;
  machine.Run("TEST", [&] {
    const UtilityMenuScreen& screen = UtilityMenuScreenFor(program);
    DrawUtilityMenuScreen(screen);
    // Colour 12 gives the marks the attribute 0x0C, which none of the redrawn areas uses, so a
    // mark that survived can be told by its colour too.
    Color(12);
    // Fills the inside of the inner frame, columns 5 to 74.
    PrintAt(44, 5, std::string(70, 'x'));
    // Fills columns 3 to 76, the inside of the outer box, on a row below the inner frame. It tells
    // a redraw of the whole box from one of the inner frame.
    PrintAt(46, 3, std::string(74, 'y'));
    // Fills columns 8 to 54, the inside of the progress bar's frame. On the Eraser's screen the
    // same cells run across the count panels.
    PrintAt(34, 8, std::string(47, 'z'));
    // Has to come after the row of z: the two overlap in columns 8 and 9, and printed earlier the
    // digit 3 in column 8 would be lost.
    PrintAt(34, 5, " 123 ");
    PrintAt(34, 64, " 9 ");
    redraw();
    // Taken straight after the redraw, so it is the colour the redraw itself leaves behind.
    if (text_colour) *text_colour = Pc().video().TextColor();
    StopUtilityMenuClock(screen);
  });
  return machine.Now();
}

TEST(UtilityMenuScreen, EraserQuestionsBoxRedrawBlanksOnlyTheInnerFrame) {
  // Starts at a value that is no colour, in case the redraw is never reached.
  int colour = -1;
  const Screen screen = AfterRedraw(UtilityProgram::Eraser, DrawEraserQuestionsBox, &colour);
  // The marks were printed in colour 12, so 15 can only have been set by the redraw.
  EXPECT_EQ(colour, 15);
  // The y marks in row 46 keep their own colour 0x0C, and so do the digits 123 in the first panel,
  // which proves that neither area was written to.
  ExpectCells(screen,
              {{44, 5, std::string(70, ' '), 0x09},
               {46, 3, std::string(74, 'y'), 0x0C},  // the outer box is not redrawn
               {42, 4, " PREGUNTAS ", 0x0E},
               {47, 33, " Ponga TODO para BORRAR todos los registros ", 0x0F},
               {42, 44, " Ponga SAL para REGRESAR al Menú ", 0x0F},
               {34, 6, "123", 0x0C}},  // the panels are left alone
              "questions box");
  // The frame around the blanked row has to be whole after the redraw, in the same colour as when
  // first built.
  ExpectFrame(screen, 43, 4, 45, 75, false, 0x09, "questions frame");
}

TEST(UtilityMenuScreen, EraserCountPanelsRedrawBlanksTheCounts) {
  const Screen screen = AfterRedraw(UtilityProgram::Eraser, DrawEraserCountPanels);
  // The eleven blanks are the full inside of a count frame, columns 5 to 15 or 64 to 74. A shorter
  // count printed next would therefore leave no digits of the old one.
  ExpectCells(screen,
              {{34, 5, "           ", 0x09},
               {34, 64, "           ", 0x09},
               {30, 5, " O. RAPIDO ", 0x0E},
               {39, 64, " INFORMACION ", 0x0E},
               {32, 65, "Existe(n)", 0x0B},
               {37, 45, "Registro(s).", 0x0B},
               {44, 5, "x", 0x0C}},  // the questions are left alone
              "count panels");
  // One panel at the far right and one count frame at the far left stand for the row of four.
  ExpectFrame(screen, 30, 62, 39, 77, true, 0x04, "loans panel");
  ExpectFrame(screen, 33, 4, 36, 16, false, 0x09, "quick disks count frame");
}

TEST(UtilityMenuScreen, WholeBoxRedrawsOfTheOtherPrograms) {
  // Questions box and progress box are redrawn one after the other, so a redraw that spilled over
  // into the other box would show as well.
  const Screen printer = AfterRedraw(UtilityProgram::Printer, [] {
    const UtilityMenuScreen& screen = UtilityMenuScreenFor(UtilityProgram::Printer);
    DrawUtilityQuestionsBox(screen);
    DrawUtilityProgressBox(screen);
  });
  // Two attributes show the two layers: 0x09 inside the inner frame in row 44, and 0x04 in row 46,
  // where the y marks are gone because the outer box is redrawn too.
  ExpectCells(printer,
              {{44, 5, std::string(70, ' '), 0x09},
               {46, 3, std::string(74, ' '), 0x04},
               {34, 8, std::string(47, ' '), 0x0D},
               {31, 7, " Tiempo total de lectura ", 0x0E},
               {42, 4, " PREGUNTAS ", 0x0E},
               {47, 31, " Ponga TODO para IMPRIMIR todos los registros ", 0x0F},
               {42, 44, " Ponga SAL para REGRESAR al Menú ", 0x0F}},
              "FXPRINT");
  ExpectFrame(printer, 43, 4, 45, 75, false, 0x09, "FXPRINT questions frame");
  // The z marks inside this frame are blanked while the frame itself stays complete.
  ExpectFrame(printer, 33, 7, 35, 55, false, 0x0D, "FXPRINT bar frame");

  // Backup has no inner frame, so its whole box is one area.
  const Screen backup = AfterRedraw(UtilityProgram::Backup, [] {
    const UtilityMenuScreen& screen = UtilityMenuScreenFor(UtilityProgram::Backup);
    DrawUtilityQuestionsBox(screen);
    DrawUtilityProgressBox(screen);
  });
  // Rows 43 and 44 are blank from column 3 to 76 in the outer box's colour 0x04, with no side of a
  // frame in columns 4 and 75. In the Printer's table row 44 has 0x09 instead.
  ExpectCells(backup,
              {{43, 3, std::string(74, ' '), 0x04},
               {44, 3, std::string(74, ' '), 0x04},
               {46, 3, std::string(74, ' '), 0x04},
               {34, 8, std::string(47, ' '), 0x0D},
               {31, 7, " Tiempo total de copia ", 0x0E},
               {42, 4, " MENSAJES / PREGUNTAS ", 0x0E},
               {47, 62, " Q Para Salir ", 0x0F}},
              "BACKUP");
}

}  // namespace
}  // namespace fx
