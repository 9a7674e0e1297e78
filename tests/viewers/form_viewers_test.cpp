// GAMELST, TOOLLST and LOANLST run in-process on the headless machine over
// small catalogues in drive C:, their screens checked cell by cell. Most
// behaviour is checked for all three viewers from one table.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "editors/form.h"
#include "tests/menu/run_process.h"
#include "tests/viewers/viewer_testing.h"
#include "viewers/viewer.h"

namespace fx {
namespace {

using namespace viewer_testing;

// Where a value's first cell stands on the screen. ExpectValues and ExpectNoValues take it apart
// by position into row and column, so the two members must keep this order.
struct Place {
  int row = 0;
  int column = 0;
};

// One viewer's row in the table that drives the tests. The rows in Viewers() are filled by
// position, so a member added or moved here has to be added or moved there too. The number of
// places also serves as the number of lines in a record: Tagged and FullWidth build records of
// that length.
struct FormViewer {
  std::string module;
  std::function<void()> run;
  std::string count_file;
  std::string data_file;
  // Points at a layout defined elsewhere, which has to outlive the table. Width indexes its fields
  // with the same zero-based line as places, so the two lists must run in the same order.
  const RecordLayout* record = nullptr;  // for the fields' widths
  std::vector<Place> places;             // where each line's value stands
  std::string prompt;
  int name_width = 0;
  // Cells from column 5 that the key prompt and the blanks around it take. For GAMELST 69 cells
  // end at column 73, and the cell after that must not have the prompt's colour.
  int key_prompt_clear = 0;
  // The same kind of run for the continue question, with its own length: 70 cells from column 5
  // end at column 74 for GAMELST, 65 end at column 69 for LOANLST.
  int continue_clear = 0;
};

// Entry 0 is the record's first line, the name, so line n of the data file stands at entry n - 1.
// The last seven entries are the comment lines, of which the first starts one column further right
// than the rest.
const std::vector<Place> kGamePlaces = {
    {13, 12}, {15, 14}, {15, 46}, {17, 39}, {24, 20}, {26, 26}, {28, 22},
    {28, 35}, {30, 25}, {30, 37}, {32, 23}, {34, 24}, {36, 21}, {38, 16},
    {24, 53}, {25, 52}, {26, 52}, {27, 52}, {28, 52}, {29, 52}, {30, 52},
};

// The games' places with two entries changed. Both move three columns to the right, from 39 to 42
// and from 21 to 24; everything else is shared, so a change to kGamePlaces moves the utilities'
// values as well.
std::vector<Place> UtilityPlaces() {
  std::vector<Place> places = kGamePlaces;
  places[3] = {17, 42};   // version
  places[12] = {36, 24};  // hardware
  return places;
}

// Fifteen lines, against twenty-one for the other two viewers: name, two more lines about the
// person, five disks, and seven comment lines at the same places as in kGamePlaces.
const std::vector<Place> kLoanPlaces = {
    {13, 26}, {15, 15}, {17, 14}, {25, 6},  {28, 6},  {31, 6},  {34, 6},  {37, 6},
    {24, 53}, {25, 52}, {26, 52}, {27, 52}, {28, 52}, {29, 52}, {30, 52},
};

// Tests pick viewers by index, 0 for GAMELST, 1 for TOOLLST and 2 for LOANLST, so the order of the
// rows matters. The table is a function's static: it is built at the first call, when the place
// lists already exist, and the references that test cases keep to its rows stay valid.
const std::vector<FormViewer>& Viewers() {
  static const std::vector<FormViewer> viewers = {
      {"GAMELST", RunGameViewer, "CONJUG.CON", "COMJUG.DAT", &GameRecord, kGamePlaces,
       "*Inserte el nombre del programa:", 37, 69, 70},
      {"TOOLLST", RunUtilityViewer, "CONUTI.CON", "CONUTI.DAT", &UtilityRecord, UtilityPlaces(),
       "*Inserte el nombre del programa:", 38, 70, 71},
      {"LOANLST", RunLoanViewer, "DISPRES.CON", "DISPRES.DAT", &LoanRecord, kLoanPlaces,
       "*Inserte el nombre de la persona:", 28, 67, 65},
  };
  return viewers;
}

using Record = std::vector<std::string>;

// The line is counted from 0, as in places; the failure messages add 1 to give the line's number
// in the record.
int Width(const FormViewer& viewer, std::size_t line) { return viewer.record->fields[line].width; }

// A record whose every line tells its line and its record apart: the tag
// and the line number, cut to the field's width.
Record Tagged(const FormViewer& viewer, const std::string& name, char tag) {
  // The name goes in uncut, which lets NamesAgainstTheFieldWidth store names that are longer than
  // the viewer's field.
  Record record = {name};
  for (std::size_t line = 1; line < viewer.places.size(); ++line) {
    const std::string value = std::string(1, tag) + std::to_string(line + 1);
    record.push_back(value.substr(0, static_cast<std::size_t>(Width(viewer, line))));
  }
  return record;
}

// A record that fills every field to its width.
Record FullWidth(const FormViewer& viewer, const std::string& name) {
  // The name is kept as given, since the look-up and the listing need a known one; the fill starts
  // at the second line.
  Record record = {name};
  for (std::size_t line = 1; line < viewer.places.size(); ++line) {
    record.push_back(std::string(static_cast<std::size_t>(Width(viewer, line)), 'w'));
  }
  return record;
}

// Takes the two files' contents separately, so that a test can make them disagree or leave one out
// with nullopt. The keys are the whole input of the run, from the first name prompt to the end.
ViewerRun View(const FormViewer& viewer, std::string keys, std::optional<std::string> count_file,
               std::optional<std::string> data_file) {
  return RunViewer(
      viewer.module, viewer.run, std::move(keys),
      {{viewer.count_file, std::move(count_file)}, {viewer.data_file, std::move(data_file)}});
}

// Writes a count that matches the records. Tests of a wrong count or a missing file use the other
// overload.
ViewerRun View(const FormViewer& viewer, std::string keys, const std::vector<Record>& records) {
  return View(viewer, std::move(keys), CountFile(records.size()), DataFile(records));
}

void ExpectValues(const FormViewer& viewer, const Screen& screen, const Record& record,
                  const std::string& context) {
  for (std::size_t line = 0; line < record.size(); ++line) {
    const auto [row, column] = viewer.places[line];
    // Screen columns are counted in cells and not in bytes: an accented letter is two bytes of
    // UTF-8 but one cell.
    const int length = Utf8Cells(record[line]);
    EXPECT_EQ(screen.Text(row, column, length), record[line])
        << viewer.module << " " << context << " line " << line + 1;
    for (int c = column; c < column + length; ++c) {
      EXPECT_EQ(screen.Attr(row, c), kValueAttr)
          << viewer.module << " " << context << " line " << line + 1 << " column " << c;
    }
  }
}

// Every value place blank over its field's width.
void ExpectNoValues(const FormViewer& viewer, const Screen& screen, const std::string& context) {
  // Looks at the text and not at the colour, over the field's full width, so that the tail of a
  // longer value would show up too.
  for (std::size_t line = 0; line < viewer.places.size(); ++line) {
    const auto [row, column] = viewer.places[line];
    EXPECT_EQ(screen.Text(row, column, Width(viewer, line)), Blanks(Width(viewer, line)))
        << viewer.module << " " << context << " line " << line + 1;
  }
}

// Takes 37 cells but 39 bytes, because "¿" and "ó" are two bytes each. Code that works out columns
// from it must go through Utf8Cells.
constexpr std::string_view kContinue = "¿Desea continuar en esta sección? S/N";

// The continue question on row 45 after the viewer's blank run, which has
// cleared the name prompt and field; the run's blanks take the question's
// colour up to its last cell and no further.
bool AsksToContinue(const FormViewer& viewer, const Screen& screen) {
  // For GAMELST 70 - 37 leaves 33 blanks after the question, and the run ends at column 5 + 70 - 1
  // = 74. For LOANLST it is 28 blanks and column 69.
  const int blank_after = viewer.continue_clear - Utf8Cells(kContinue);
  const int run_end = 5 + viewer.continue_clear - 1;
  // The answer is typed at column 44, inside the blanks that are compared here, so this holds only
  // while the answer field is still empty. A screen taken after "N" was typed does not match.
  return screen.Text(45, 5, viewer.continue_clear) ==
             std::string(kContinue) + Blanks(blank_after) &&
         screen.Attr(45, 5) == kPromptAttr && screen.Attr(45, run_end) == kPromptAttr &&
         screen.Attr(45, run_end + 1) != kPromptAttr && screen.cursor_row == 45 &&
         screen.cursor_column == 44;
}

// The message takes 38 cells from column 25, so its last one is column 62. Both ends are checked
// for the colour because its first and last characters are blanks, which the text alone cannot
// tell from uncoloured cells.
bool ShowsNotFound(const Screen& screen) {
  return screen.Text(46, 25, 38) == " No se encontró ficha con ese nombre. " &&
         screen.Attr(46, 25) == kBlinkGreenAttr && screen.Attr(46, 62) == kBlinkGreenAttr;
}

// The glyph is a string and not a char because a box-drawing character takes several bytes in
// UTF-8.
std::string Repeated(std::string_view glyph, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += glyph;
  return text;
}

std::string Label(const FormViewer& viewer, const std::string& what) {
  return viewer.module + ": " + what;
}

// What every viewer adds to its editor's form, and the key hints moved up.
std::vector<Cell> ViewerRows(const FormViewer& viewer) {
  // Apart from the prompt these cells are the same for the three viewers. They hold for a form
  // that is waiting for a name; the continue question later replaces the prompt in row 45.
  return {
      {36, 50, "ENTER:", 0x0F},
      {36, 57, "Confirma inserción.", 0x0B},
      {37, 50, "ESC:", 0x0F},
      {37, 57, "Pasa de pregunta.", 0x0B},
      {38, 50, "Pon: ", 0x0B},
      {38, 57, "SAL", 0x0F},
      {38, 61, "para salir.", 0x0B},
      {40, 52, " INSERTE EN MAYUSCULAS ", 0x06},
      {43, 2, "╔═", 0x04},
      {43, 4, " COMENTARIOS / PREGUNTAS ", 0x0E},
      {47, 2, "║", 0x04},
      {47, 3, Blanks(74), 0x04},  // no help lines
      {48, 2, "╚═", 0x04},
      {48, 33, " Escriba TODO para ver todos los registros ", 0x0C},
      {44, 4, "┌─", 0x09},
      {46, 76, "┘", 0x09},
      {45, 4, "│", 0x09},
      {45, 5, viewer.prompt, 0x0B},
  };
}

TEST(FormViewersTest, StartUpScreenIsTheEditorFormWithTheViewerChanges) {
  // The cells in which the viewers differ, keyed by module name. The look-up uses at(), so a
  // viewer added to Viewers() without an entry here makes the test throw instead of passing
  // unchecked.
  const std::map<std::string, std::vector<Cell>> own = {
      {"GAMELST",
       {{8, 41, " Información del visualizador ", 0x0E},
        {3, 41, " ORGANIZADOR COMPLETO. JUEGOS ", 0x0E},
        {4, 40, Blanks(32), 0x02},  // the editor's first description line is gone
        {5, 40, "Visualiza uno o todos los datos ", 0x0B},
        {6, 40, "que halla editado. ", 0x0B},
        {11, 23, " DATOS BASICOS ", 0x0E},
        {17, 23, "Juego", 0x0F},
        {17, 31, "Género:", 0x03},
        {34, 4, "Tarjetas de Sonido:", 0x03},
        {35, 59, " TECLAS ", 0x0E}}},
      {"TOOLLST",
       {{8, 41, " Información del visualizador ", 0x0E},
        {3, 39, " ORGANIZADOR COMPLETO. UTILIDADES ", 0x0E},
        {4, 40, Blanks(33), 0x02},
        {5, 40, "Visualiza uno o todos los regis-", 0x0B},
        {6, 40, "tros clasificados con el Editor.", 0x0B},
        {17, 23, "Utilidad", 0x0F},
        {17, 33, "Versión:", 0x03},
        {36, 4, "Hardware Op./Necs.:", 0x03}}},
      {"LOANLST",
       {{8, 44, " Información del editor ", 0x0E},
        {3, 47, " DISCOS PRESTADOS ", 0x0E},
        {5, 40, "Le mantiene siempre al corriente", 0x0B},
        {6, 40, "de los discos que preste.", 0x0B},
        {11, 21, " DATOS DEL SUJETO ", 0x0E},
        {13, 4, "Nombre de la persona:", 0x03},
        {24, 3, "┌", 0x05},
        {25, 4, "►", 0x08},
        {37, 42, "◄", 0x08},
        {22, 57, " OBSERVACIONES ", 0x0E}}},
  };
  for (const FormViewer& viewer : Viewers()) {
    // Three records are stored so that the count box has a number to show, and SAL ends the run
    // without a look-up.
    const ViewerRun run =
        View(viewer, Answer("SAL"),
             {Tagged(viewer, "A", 'a'), Tagged(viewer, "B", 'b'), Tagged(viewer, "C", 'c')});
    // Screens are counted by key: number 1 is what the user sees while the first key is awaited,
    // before anything typed can have changed it.
    const Screen& first = run.AtKey(1);
    ExpectCells(first, ViewerRows(viewer), viewer.module);
    ExpectCells(first, own.at(viewer.module), viewer.module);
    ExpectCells(first,
                {{5, 12, "Fecha: 15/03/94", 0x0F},
                 {6, 12, "Hora: ", 0x0F},
                 {13, 66, "Existe(n)", 0x0B},
                 {15, 64, " 3 ", 0x0F},
                 {17, 65, "Registro(s).", 0x0B}},
                viewer.module);
    ExpectNoValues(viewer, first, "start-up");
    EXPECT_EQ(first.cursor_row, 45) << viewer.module;
    // The same column for all three, although the loan prompt is one cell longer: it ends at
    // column 37, the other two at column 36.
    EXPECT_EQ(first.cursor_column, 38) << viewer.module;
  }
}

TEST(FormViewersTest, FoundRecordShowsEveryValueAtItsPlace) {
  for (const FormViewer& viewer : Viewers()) {
    // Two records share the name and differ in their tags, so the values on the screen show which
    // of them was taken. Finding 'q' means the search stops at the first match; a search that ran
    // on would show 'r'.
    const std::vector<Record> records = {Tagged(viewer, "PRIMERO", 'p'),
                                         Tagged(viewer, "BUSCADO", 'q'),
                                         Tagged(viewer, "BUSCADO", 'r')};
    const ViewerRun run = View(viewer, Answer("BUSCADO") + Answer("N"), records);
    EXPECT_EQ(run.status, 0) << viewer.module;
    // Seven letters and Enter are keys 1 to 8, so key 9 is the first one of the answer and its
    // screen shows the question still open.
    const Screen& asking = run.AtKey(Utf8Cells("BUSCADO") + 2);
    ExpectValues(viewer, asking, records[1], "the first match");
    EXPECT_TRUE(AsksToContinue(viewer, asking)) << viewer.module;
    // A message would overwrite the frame's border in row 46, so an unbroken border proves that
    // there was none.
    EXPECT_EQ(asking.Text(46, 5, 70), Repeated("─", 70)) << viewer.module;  // no message
    const Screen& end = run.Last();
    EXPECT_EQ(end.Text(45, 44, 1), "N") << viewer.module;
    ExpectValues(viewer, end, records[1], "at the end");  // the screen is not cleared
    EXPECT_EQ(run.text_colour_at_end, 7) << viewer.module;
    // Eight keys for the name, two for the answer and one screen at the end make 11: the viewer
    // reads no further key after N.
    EXPECT_EQ(run.screens.size(), Utf8Cells("BUSCADO") + 1 + 2 + 1u) << viewer.module;
  }
}

// GAMELST and TOOLLST differ in where lines 4 and 13 stand.
TEST(FormViewersTest, UtilitiesShowVersionAndHardwareAtTheirOwnPlaces) {
  // The places are written out again here instead of being read from viewer.places, so a mistake
  // in UtilityPlaces cannot hide itself.
  const struct {
    const FormViewer& viewer;
    Place version_or_genre, hardware_or_controls;
  } cases[] = {
      {Viewers()[0], {17, 39}, {36, 21}},
      {Viewers()[1], {17, 42}, {36, 24}},
  };
  for (const auto& c : cases) {
    Record record = Tagged(c.viewer, "X", 'x');
    record[3] = "LINEA4";
    record[12] = "LINEA13";
    const ViewerRun run = View(c.viewer, Answer("X") + Answer("N"), {record});
    const Screen& asking = run.AtKey(3);
    EXPECT_EQ(asking.Text(c.version_or_genre.row, c.version_or_genre.column, 6), "LINEA4")
        << c.viewer.module;
    EXPECT_EQ(asking.Text(c.hardware_or_controls.row, c.hardware_or_controls.column, 7), "LINEA13")
        << c.viewer.module;
  }
}

TEST(FormViewersTest, TodoListsEveryRecordWithTheRecordAreaRedrawnBetween) {
  // What the redraw puts back inside the boxes it blanks.
  const std::map<std::string, std::vector<Cell>> redrawn = {
      {"GAMELST",
       {{11, 23, " DATOS BASICOS ", 0x0E},
        {22, 15, " DATOS TECNICOS ", 0x0E},
        {22, 57, " COMENTARIO ", 0x0E},
        {13, 4, "Nombre:", 0x03},
        {30, 4, "Requiere Disco Duro:", 0x03},
        {30, 28, "Espacio:", 0x03},
        {17, 23, "Juego", 0x0F},
        {24, 50, "æ", 0x0B},
        {30, 50, "æ", 0x0B}}},
      {"TOOLLST",
       {{11, 23, " DATOS BASICOS ", 0x0E},
        {36, 4, "Hardware Op./Necs.:", 0x03},
        {17, 23, "Utilidad", 0x0F},
        {27, 50, "æ", 0x0B}}},
      {"LOANLST",
       {{11, 21, " DATOS DEL SUJETO ", 0x0E},
        {22, 15, " DISCOS PRESTADOS ", 0x0E},
        {22, 57, " OBSERVACIONES ", 0x0E},
        {35, 59, " TECLAS ", 0x0E},
        {17, 4, "Teléfono:", 0x03},
        {36, 3, "┌", 0x05},
        {37, 4, "►", 0x08},
        {25, 42, "◄", 0x08},
        {29, 50, "æ", 0x0B},
        {3, 47, " DISCOS PRESTADOS ", 0x0E},
        {6, 40, "de los discos que preste.", 0x0B},
        {36, 50, "ENTER:", 0x0F},
        {38, 61, "para salir.", 0x0B}}},
  };
  for (const FormViewer& viewer : Viewers()) {
    // The record with full fields comes first, so that anything the redraw failed to blank would
    // stand behind the short values of the second record.
    const std::vector<Record> records = {FullWidth(viewer, "PRIMERO"), Tagged(viewer, "S", 's'),
                                         Tagged(viewer, "T", 't')};
    const ViewerRun run = View(viewer, Answer("TODO") + "abc" + Answer("N"), records);
    ASSERT_EQ(run.screens.size(), 5u + 3 + 2 + 1) << viewer.module;
    for (std::size_t k = 0; k < 3; ++k) {
      // Keys 1 to 5 ask for the listing, so keys 6, 7 and 8 are the ones awaited while records 1,
      // 2 and 3 are shown.
      const Screen& screen = run.AtKey(6 + k);
      const std::string at = "record " + std::to_string(k + 1);
      EXPECT_EQ(screen.Text(43, 54, 15), " Viendo " + std::to_string(k + 1) + " de 3 ")
          << Label(viewer, at);
      EXPECT_EQ(screen.Attr(43, 55), 0x06u) << Label(viewer, at);
      // The key prompt after the blank run, which clears the name prompt.
      EXPECT_EQ(
          screen.Text(45, 5, viewer.key_prompt_clear),
          Blanks(20) + "PULSE UNA TECLA PARA CONTINUAR." + Blanks(viewer.key_prompt_clear - 51))
          << Label(viewer, at);
      EXPECT_EQ(screen.Attr(45, 25), kBlinkGreenAttr) << Label(viewer, at);
      const int run_end = 5 + viewer.key_prompt_clear - 1;
      EXPECT_EQ(screen.Attr(45, run_end), kBlinkGreenAttr) << Label(viewer, at);
      EXPECT_NE(screen.Attr(45, run_end + 1), kBlinkGreenAttr) << Label(viewer, at);
      ExpectValues(viewer, screen, records[k], at);
      // The name frame and the hint stand, redrawn with the help box.
      ExpectCells(screen,
                  {{44, 4, "┌─", 0x09},
                   {43, 4, " COMENTARIOS / PREGUNTAS ", 0x0E},
                   {48, 33, " Escriba TODO para ver todos los registros ", 0x0C},
                   {40, 52, " INSERTE EN MAYUSCULAS ", 0x06}},
                  Label(viewer, at));
      // The first record is written on the form as it was built at the start, so there is no
      // redraw to check before the second.
      if (k > 0) ExpectCells(screen, redrawn.at(viewer.module), Label(viewer, at));
    }
    // The redraw blanked every full-width value of the first record.
    const Screen& second = run.AtKey(7);
    // Starts after the name because FullWidth does not fill that line. The value and the blanks up
    // to the field's width are compared together, so one leftover 'w' is enough to fail.
    for (std::size_t line = 1; line < viewer.places.size(); ++line) {
      const auto [row, column] = viewer.places[line];
      const int width = Width(viewer, line);
      EXPECT_EQ(second.Text(row, column, width),
                records[1][line] + Blanks(width - Utf8Cells(records[1][line])))
          << Label(viewer, "line " + std::to_string(line + 1));
    }
    // After the last key the continue question, the last record still shown.
    const Screen& asking = run.AtKey(9);
    EXPECT_TRUE(AsksToContinue(viewer, asking)) << viewer.module;
    ExpectValues(viewer, asking, records[2], "at the question");
    EXPECT_EQ(asking.Text(43, 54, 15), " Viendo 3 de 3 ") << viewer.module;
    EXPECT_EQ(run.status, 0) << viewer.module;
  }
}

TEST(FormViewersTest, NotFoundStaysOnTheFrameBorderWhileTheQuestionIsAsked) {
  for (const FormViewer& viewer : Viewers()) {
    // "Sal" reaches the field as "S" (Caps Lock on, lower case refused).
    for (const std::string& name : {std::string("NADIE"), std::string("Sal")}) {
      // The stored name is SAL, which the "S" left over from "Sal" is only the beginning of. A
      // viewer that matched on beginnings would find the record, and one that took "S" for the
      // leaving word would not ask to continue.
      const ViewerRun run =
          View(viewer, Answer(name) + "\r" + Answer("N"), {Tagged(viewer, "SAL", 'a')});
      // The letters, Enter, and then the first key of the answer: 7 for NADIE, 5 for Sal. A letter
      // that the field refuses still counts as a key that was read.
      const std::size_t asked = static_cast<std::size_t>(Utf8Cells(name)) + 2;
      for (const std::size_t key : {asked, asked + 1}) {  // an empty answer asks again
        const Screen& asking = run.AtKey(key);
        EXPECT_TRUE(ShowsNotFound(asking)) << Label(viewer, name);
        EXPECT_TRUE(AsksToContinue(viewer, asking)) << Label(viewer, name);
        ExpectNoValues(viewer, asking, name);
      }
      // The message also outlives the answer, since the viewer ends without clearing the screen.
      EXPECT_TRUE(ShowsNotFound(run.Last())) << Label(viewer, name);
      EXPECT_EQ(run.status, 0) << Label(viewer, name);
    }
  }
}

// A count of 0: the message on the frame's border, the question one column
// further on after a blank run of 70 from column 6 (the prompt's "*" stays),
// and the data file never opened (there is none).
TEST(FormViewersTest, NoDataWithoutADataFile) {
  for (const FormViewer& viewer : Viewers()) {
    // With no records the listing and the look-up must come to the same message, so both ways in
    // are run.
    for (const std::string& name : {std::string("TODO"), std::string("NADIE")}) {
      const ViewerRun run =
          View(viewer, Answer(name) + "\r" + Answer("N"), std::string("0\r\n"), std::nullopt);
      EXPECT_EQ(run.status, 0) << Label(viewer, name);
      const std::size_t asked = static_cast<std::size_t>(Utf8Cells(name)) + 2;
      const Screen& asking = run.AtKey(asked);
      EXPECT_EQ(asking.Text(46, 7, 68),
                " No se encontraron datos, debido a que no ha editado ninguna ficha. ")
          << Label(viewer, name);
      EXPECT_EQ(asking.Attr(46, 7), kBlinkGreenAttr) << Label(viewer, name);
      // The blank run starts at column 6 here and leaves the prompt's "*" in column 5: 1 cell, 37
      // of the question and 33 blanks make the 71 compared. AsksToContinue expects the question at
      // column 5, so it cannot be used for this case.
      EXPECT_EQ(asking.Text(45, 5, 71), "*" + std::string(kContinue) + Blanks(33))
          << Label(viewer, name);
      EXPECT_EQ(asking.Attr(45, 6), kPromptAttr) << Label(viewer, name);
      EXPECT_EQ(asking.cursor_row, 45) << Label(viewer, name);
      // One column beyond the usual 44, because the whole question has moved one to the right.
      EXPECT_EQ(asking.cursor_column, 45) << Label(viewer, name);
      // An empty answer opens the field again, at the same place.
      const Screen& again = run.AtKey(asked + 1);
      EXPECT_EQ(again.cursor_column, 45) << Label(viewer, name);
      EXPECT_EQ(run.Last().Text(45, 45, 1), "N") << Label(viewer, name);
      EXPECT_EQ(run.Last().Text(15, 64, 3), " 0 ") << Label(viewer, name);
    }
  }
}

TEST(FormViewersTest, SalEndsAtOnce) {
  for (const FormViewer& viewer : Viewers()) {
    // A record named SAL is stored to show that the word ends the program before any look-up. The
    // "n" is there to stay unread: had the viewer asked anything more, it would have taken that
    // key and added a screen.
    const ViewerRun run = View(viewer, Answer("SAL") + "n", {Tagged(viewer, "SAL", 'a')});
    EXPECT_EQ(run.status, 0) << viewer.module;
    ASSERT_EQ(run.screens.size(), 5u) << viewer.module;  // 4 keys and the end
    const Screen& end = run.Last();
    EXPECT_EQ(end.Text(45, 5, Utf8Cells(viewer.prompt)), viewer.prompt) << viewer.module;
    // The word is still in the field, followed by a blank, so nothing was redrawn on the way out.
    EXPECT_EQ(end.Text(45, 38, 4), "SAL ") << viewer.module;
    EXPECT_EQ(end.Text(46, 5, 70), Repeated("─", 70)) << viewer.module;
    ExpectNoValues(viewer, end, "SAL");
    EXPECT_EQ(run.text_colour_at_end, 7) << viewer.module;
  }
}

TEST(FormViewersTest, ContinueAnswers) {
  for (const FormViewer& viewer : Viewers()) {
    const std::vector<Record> records = {Tagged(viewer, "A", 'a'), Tagged(viewer, "B", 'b')};
    // Not found, S: a new screen; TODO, an empty answer, then Esc ends.
    const ViewerRun run = View(
        viewer, Answer("NADIE") + Answer("S") + Answer("TODO") + "xy" + "\r" + "\x1b", records);
    EXPECT_EQ(run.status, 0) << viewer.module;
    // NADIE with Enter is six keys and S with Enter two, so key 9 is the first one read by the
    // rebuilt form.
    const Screen& rebuilt = run.AtKey(6 + 2 + 1);  // the first key of the new name
    EXPECT_EQ(rebuilt.Text(46, 25, 38).find("No se encontró"), std::string::npos) << viewer.module;
    EXPECT_EQ(rebuilt.Text(45, 5, Utf8Cells(viewer.prompt)), viewer.prompt) << viewer.module;
    EXPECT_EQ(rebuilt.cursor_column, 38) << viewer.module;
    const std::size_t asked = 9 + 5 + 2;
    EXPECT_TRUE(AsksToContinue(viewer, run.AtKey(asked))) << viewer.module;
    EXPECT_TRUE(AsksToContinue(viewer, run.AtKey(asked + 1))) << viewer.module;  // asked again
    ExpectValues(viewer, run.Last(), records[1], "at the end");
    EXPECT_EQ(run.screens.size(), asked + 2) << viewer.module;
  }
}

// Name fields narrower than the editors' names: a name longer than the
// field is reached only by TODO; a name stored with the blanks of Esc is
// found only by a look-up left with Esc in a field of the editor's width.
TEST(FormViewersTest, NamesAgainstTheFieldWidth) {
  const auto& games = Viewers()[0];
  const auto& tools = Viewers()[1];
  const auto& loans = Viewers()[2];
  // Exactly 38 characters: 26 letters, 10 digits and two more letters. That is TOOLLST's field
  // width and one more than GAMELST's.
  const std::string name38 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789AB";
  // Names are compared whole, blanks included. Enter takes the typed letters as they are, while
  // Esc pads them to the field's width, so "PAD" left with Esc becomes 37, 38 or 28 characters
  // depending on the viewer, and matches only a name stored with just as many.
  const struct {
    const FormViewer& viewer;
    std::string stored;
    std::string keys;
    bool found;
  } cases[] = {
      {games, name38, Answer(name38), false},  // the 38th letter is refused
      {games, name38.substr(0, 37), Answer(name38), true},
      {tools, name38, Answer(name38), true},
      {loans, name38.substr(0, 29), Answer(name38.substr(0, 29)), false},
      {loans, name38.substr(0, 28), Answer(name38.substr(0, 29)), true},
      {games, "PAD" + Blanks(35), Typed("PAD") + "\x1b", false},  // 34 blanks in 37
      {tools, "PAD" + Blanks(35), Typed("PAD") + "\x1b", true},   // 35 blanks in 38
      {tools, "PAD" + Blanks(35), Answer("PAD"), false},
      {loans, "PAD" + Blanks(28), Typed("PAD") + "\x1b", false},  // 25 blanks in 28
  };
  for (const auto& c : cases) {
    const std::string label = Label(c.viewer, testing::PrintToString(c.keys));
    const Record record = Tagged(c.viewer, c.stored, 'z');
    const ViewerRun run = View(c.viewer, c.keys + Answer("N"), {record});
    const Screen& end = run.Last();
    // Counted from the end because the names differ in length: the last three screens are the open
    // question, the typed N and the end.
    EXPECT_TRUE(AsksToContinue(c.viewer, run.screens.at(run.screens.size() - 3))) << label;
    if (c.found) {
      ExpectValues(c.viewer, end, record, label);
    } else {
      EXPECT_TRUE(ShowsNotFound(end)) << label;
      ExpectNoValues(c.viewer, end, label);
    }
  }
}

TEST(FormViewersTest, FileFaultsEndThroughFatalError) {
  for (const FormViewer& viewer : Viewers()) {
    // The data holds a single record. A count of 2 therefore promises one that is not there, and
    // the run fails only if the viewer really tries to read it.
    const std::string one = DataFile({Tagged(viewer, "UNO", 'u')});
    const struct {
      std::string what;
      // nullopt leaves the file out, so opening it fails; a file that is there but too short opens
      // and fails at the first read beyond its end. The two give different messages.
      std::optional<std::string> count_file, data_file;
      std::string keys;
      std::string error;  // "" when the look-up matches before the data runs out
    } cases[] = {
        {"no count file", std::nullopt, one, "", "File not found"},
        {"empty count file", "", one, "", "Input past end of file"},
        {"no data file", "2\r\n", std::nullopt, Answer("TODO"), "File not found"},
        {"listing past the data", "2\r\n", one, Answer("TODO") + "x", "Input past end of file"},
        {"look-up past the data", "2\r\n", one, Answer("DOS"), "Input past end of file"},
        {"match before the end", "2\r\n", one, Answer("UNO") + Answer("N"), ""},
    };
    for (const auto& c : cases) {
      const ViewerRun run = View(viewer, c.keys + "k", c.count_file, c.data_file);
      // The status is 0 even after a fault, so it cannot tell a failed run from a good one; the
      // report on the last screen has to.
      EXPECT_EQ(run.status, 0) << Label(viewer, c.what);
      const std::string report = FatalReportOf(run.Last(), viewer.module);
      // Any report begins with an empty text, so the prefix check below would pass for this case
      // whatever was shown. It needs a comparison of its own.
      if (c.error.empty()) {
        EXPECT_EQ(report, "") << Label(viewer, c.what);
      } else {
        EXPECT_TRUE(StartsWith(report, c.error)) << Label(viewer, c.what) << ": " << report;
      }
    }
    // Without a count file the screen is built up to the key hints.
    const ViewerRun run = View(viewer, "k", std::nullopt, std::nullopt);
    EXPECT_EQ(run.Last().Text(38, 57, 3), "SAL") << viewer.module;
    EXPECT_EQ(run.Last().Text(13, 66, 9), Blanks(9)) << viewer.module;  // no count texts
  }
}

// Records saved by each editor are what its viewer finds, at the places
// where the editor asked for them. The second record's name is left with Esc
// in the editor (padded to its width): only TOOLLST, whose field is as wide,
// finds it with a look-up also left with Esc.
TEST(FormViewersAfterEditorsTest, FindWhatTheEditorsSaved) {
  // Twenty-one values, one for each line of a game or a utility, and used for both. The loan
  // record below has fifteen. A value missing here would shift the later answers to the wrong
  // questions of the editor.
  const Record complete = {"ARKANOID", "Taito", "Erbe", "Arcade", "286",   "1",     "1",
                           "Doble",    "NO",    "0",    "VGA",    "Adlib", "Raton", "Bueno",
                           "c1",       "c2",    "c3",   "c4",     "c5",    "c6",    "c7"};
  const Record loan = {"JUAN",     "Calle Mayor 1",
                       "555 1234", "Tetris",
                       "Doom",     "Lemmings",
                       "Pang",     "Arkanoid",
                       "n1",       "n2",
                       "n3",       "n4",
                       "n5",       "n6",
                       "n7"};
  const struct {
    const FormViewer& viewer;
    std::function<void()> editor;
    std::string editor_module;
    Record record;
    bool finds_padded_name;
  } cases[] = {
      {Viewers()[0], RunGameEditor, "GAMEENT", complete, false},
      {Viewers()[1], RunUtilityEditor, "TOOLENT", complete, true},
      {Viewers()[2], RunLoanEditor, "LOANENT", loan, false},
  };
  for (const auto& c : cases) {
    std::string editor_keys;
    for (const std::string& value : c.record) editor_keys += Answer(value);
    // After the values, two answers follow: the first S saves the record, the second asks for
    // another one, whose name is left with Esc.
    editor_keys += Answer("S") + Answer("S") + Typed("PAD") + "\x1b";
    // One Esc for each line after the name, which leaves those fields unanswered. S and N then
    // save this record and end the editor.
    for (std::size_t line = 1; line < c.record.size(); ++line) editor_keys += "\x1b";
    editor_keys += Answer("S") + Answer("N");
    const std::string viewer_keys =
        Answer(c.record[0]) + Answer("S") + Typed("PAD") + "\x1b" + Answer("N");

    // Both programs read from this one queue of keys. The editor has to use up exactly its own
    // part; one key too many or too few would shift everything the viewer gets.
    TestMachine machine(editor_keys + viewer_keys);
    test::WriteWholeFile(machine.DriveFolder('C') / c.viewer.count_file, "0\r\n");
    ASSERT_EQ(machine.Run(c.editor_module, c.editor), 0) << c.editor_module;
    // The machine keeps adding screens over both runs, so the number after the editor is the index
    // of the viewer's first screen.
    const std::size_t editor_screens = machine.Screens().size();
    ASSERT_EQ(machine.Run(c.viewer.module, c.viewer.run), 0) << c.viewer.module;
    const std::vector<Screen> screens = machine.Screens();

    // An index from 0, unlike the numbers given to AtKey: for JUAN the four letters and Enter are
    // screens + 0 to + 4, so + 5 is the question with the record shown.
    const std::size_t found = editor_screens + static_cast<std::size_t>(Utf8Cells(c.record[0])) + 1;
    ExpectValues(c.viewer, screens.at(found), c.record, "the typed record");
    EXPECT_EQ(screens.at(found).Text(15, 64, 3), " 2 ") << c.viewer.module;
    const Screen& end = screens.back();
    if (c.finds_padded_name) {
      // 3 letters and 35 blanks fill the 38 cells from column 12 on, which is the name as the
      // editor stored it.
      EXPECT_EQ(end.Text(13, 12, 38), "PAD" + Blanks(35)) << c.viewer.module;
    } else {
      EXPECT_TRUE(ShowsNotFound(end)) << c.viewer.module;
    }
  }
}

}  // namespace
}  // namespace fx
