// AYUDA: the topic texts checked against the help window's layout, and the
// program in-process on the test machine, its screens checked cell by cell.
#include "help/help.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/testing.h"
#include "tests/support/terminal_keys.h"
#include "tests/support/text_cells.h"

namespace fx {
namespace {

namespace keys = test::keys;

using test::Utf8Cells;

// Checks the help browser in two halves: its topic tables as plain data, then the program itself,
// driven by scripted keys. ExpectWindowLayout holds the rules common to the topics, and Layouts
// lists what single topics must contain. For the program a Script counts keys while collecting
// their bytes, RunHelp plays it on a new machine, and a count taken with Mark is the index of the
// screen to look at. ExpectWindowShows compares the screen with the same topic tables, so a wrong
// text in a table can only be caught by the first half.
std::vector<std::string> Cells(std::string_view utf8) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and join the last cell; any other byte opens
    // a new one. "ó", the bytes C3 B3, becomes one cell of two bytes. The text must not begin with
    // a continuation byte, as there would be no cell to join.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) cells.emplace_back();
    cells.back() += utf8[i];
  }
  return cells;
}

// Colours 16 to 31 are the blinking forms of 0 to 15, and bit 7 of the attribute makes a cell
// blink. Colour 21 gives 21 & 15 = 5 with 0x80, so 0x85; colour 13 stays 0x0D.
unsigned TextAttrOf(int colour) {
  return static_cast<unsigned>((colour & 15) | (colour >= 16 ? 0x80 : 0));
}

// --- The topic texts -----------------------------------------------------------

struct TopicLayout {
  HelpTopicId id;
  // Row and text only: the test adds column 34 and colour 10, which headings share.
  std::vector<std::pair<int, std::string>> headings;
  // The row of the topic's last line, so that text added or lost at the end is noticed.
  int last_row = 0;
  std::vector<std::string> opening;  // row 8 at column 36, then column 34
  std::vector<HelpLine> fixed;       // list lines and other lines that stand as given
};

// The table is built at the first call and kept, so the reference stays good for the rest of the
// run. It covers 16 topics; the editors topic is missing because EditorsTopicInFull compares it
// line by line. The values in each entry follow the order of the fields: topic, headings, last
// row, opening lines, fixed lines.
const std::vector<TopicLayout>& Layouts() {
  static const std::vector<TopicLayout> layouts = {
      {HelpTopicId::General,
       {{6, "Para que sirve este apartado:"},
        {18, "Como utilizar este apartado:"},
        {30, "Como seleccionar un tema de consulta:"}},
       35,
       {" En este apartado (al cual se llega pul-", "sando la opción Ayuda General del Menú ",
        "Principal), encontrará toda la información", "sobre las opciones del programa, asi como",
        "su funcionamiento. Encontrará información"},
       {}},
      {HelpTopicId::Viewers,
       {{6, "Para que sirven los Visualizadores:"}, {15, "Como utilizar los Visualizadores:"}},
       34,
       {"Los Visualizadores se encargan de mons-", "trale todos aquellos registros que usted ",
        "ha ido editando con cualquiera de los 4", "Organizadores disponibles. Los visualiza-"},
       {}},
      {HelpTopicId::Printer,
       {{6, "Para que sirve el Impresor de Datos:"}, {15, "Como utilizar el Impresor de Datos:"}},
       38,
       {"El Impresor de datos, como su propio ", "nombre indica se encarga de imprimir los ",
        "datos que usted halla editado anteriormente", "en cualquiera de los 4 organizadores. El "},
       {}},
      {HelpTopicId::Eraser,
       {{6, "Para que sirve el Borrador de Datos:"}, {15, "Como utilizar el Borrador de Datos:"}},
       36,
       {"El Borrador de datos, como su propio ", "nombre indica se encarga de borrar los ",
        "datos que usted halla editado anteriormente",
        "y ya no le sean útiles. El borrador se con-"},
       {}},
      {HelpTopicId::AdvancedViewer,
       {{6, "Para que sirve el Visualizador avanzado:"},
        {16, "Como utilizar el Visualizador avanzado:"}},
       33,
       {"El Visualizador avanzado, es una visuali-", "dor pero mucho más avanzado debido a que",
        "puede buscar los registros atendiendo a di-",
        "ferentes tipos de preguntas. El V. avanzado"},
       {}},
      {HelpTopicId::Statistics,
       {{6, "Para que sirve Estadística:"}, {15, "Como utilizar Estadística:"}},
       31,
       {"Es una sencilla pero útil opción, ya que", "le muestra el estado de uso de los 4 orga",
        "nizadores, atendiendo a número de registros"},
       {{21, 34, 13, "El Número de registros de cada Organizador"},
        {23, 34, 13, "Espacio en Bytes que ocupa cada Archivo"},
        {25, 34, 13, "Tanto por ciento de cada Organizador"}}},
      {HelpTopicId::Backup,
       {{6, "Para que sirve el Backup de Datos:"}, {16, "Como utilizar el Backup de Datos:"}},
       39,
       {"El Backup de Datos sirve para sacar co-", "pias de seguridad de los datos que halla",
        "editado en cualquiera de los organizadores ",
        "existentes. Es pues una opción importante "},
       {}},
      {HelpTopicId::Restore,
       {{6, "Para que sirve el Restore de Datos:"}, {16, "Como utilizar el Restore de Datos:"}},
       36,
       {"El Restore de Datos sirve para restaurar", "una copia de seguridad creada en un deter-",
        "minado disco con el Backup de Datos. Sin el"},
       {}},
      {HelpTopicId::MiniView,
       {{6, "Para que sirve el Mini-View:"}, {22, "Como utilizar el Mini-View:"}},
       45,
       {"El Mini-View, es un programa que le per-", "mite visualizar, todos los archivos del O.",
        "Rápido de Discos, o los que usted escoga,", "sin necesidad de tener que utilizar el",
        "Fichalia, ya que es un Visualizador", "Autónomo. El Mini-View tiene como finalidad"},
       // Passing chosen records, in the order the export asks: the drive,
       // a key, S or N for each record, a key to copy.
       {{34, 36, 12, "Si elige pasar sólo los que usted escoja,"},
        {35, 34, 12, "el programa le preguntará primero la uni-"},
        {36, 34, 12, "dad (A: o B:). Tenga preparado un disco en"},
        {37, 34, 12, "ella y pulse una tecla: se le mostrarán"},
        {38, 34, 12, "entonces todos los registros uno a uno;"},
        {39, 34, 12, "pulse S para tomar el que aparece en la"},
        {40, 34, 12, "pantalla o N para dejarlo."},
        {42, 36, 12, "Al acabar, pulse otra tecla y se copiará"},
        {43, 34, 12, "en esa unidad el Mini-View con los regis-"},
        {44, 34, 12, "tros elegidos, que podrá ver igual que"},
        {45, 34, 12, "antes escribiendo MINIVIEW en esa unidad."}}},
      {HelpTopicId::ScreenSaver,
       {{6, "Para que sirve el Screen Saver:"}, {17, "Como utilizar el Screen Saver:"}},
       24,
       {"Los Screen Saver sirven para proteger la", "pantalla de su monitor cuando se encuentre ",
        "realizando con el programa encendido algún", "tipo de acción que deje desatendido este ",
        "por algún tiempo. Cuando esto ocurre lo "},
       {}},
      {HelpTopicId::DosShell,
       {{6, "Para que sirve el DosShell:"}, {17, "Como utilizar el DosShell:"}},
       24,
       {"El DosShell le permite, salir al Dos sin", "necesidad de tener que quitar el programa. "},
       {}},
      {HelpTopicId::Uninstall,
       {{6, "Para que sirve Desinstalar programa:"}, {14, "Como utilizar Desinstalar Programa:"}},
       29,
       {"Es el inverso de la instalación, ya que ", "como su nombre indica, se encarga de des-",
        "truir, tanto los archivos como el directo-", "rio en el que se encuentra el Fichalia."},
       {}},
      {HelpTopicId::QuickDisks,
       {{6, "Para que sirve este organizador:"}, {17, "Como utilizar este organizador:"}},
       43,
       {"El Organizador Rápido de Discos, no es", "más que una sencilla pero eficaz manera de",
        "tener los discos organizados. Con este or-"},
       {{25, 36, 13, "* Nombre"},
        {26, 36, 13, "* Tipo"},
        {27, 36, 13, "* Disco(s) y Densidad"},
        {28, 36, 13, "* Breve Comentario"}}},
      {HelpTopicId::Utilities,
       {{6, "Para que sirve este organizador:"}, {15, "Como utilizar este organizador:"}},
       40,
       {"El Organizador Completo de Utilidades,", "sirve para organizar de la manera más com-",
        "pleta sus programas que sean lógicamente", "utilidades. Al ser un organizador completo"},
       {{17, 34, 12, "Este organizador cuenta de 3 partes:"},
        {19, 36, 13, "Datos Básicos (con 4 preguntas)."},
        {20, 36, 13, "Datos Técnicos (con 10 preguntas)."},
        {21, 36, 13, "Comentario (con 7 líneas)."}}},
      {HelpTopicId::Games,
       {{6, "Para que sirve este organizador:"}, {15, "Como utilizar este organizador:"}},
       40,
       {"El Organizador Completo de Juegos,", "sirve para organizar de la manera más com-",
        "pleta sus programas que sean lógicamente", "juegos. Al ser un organizador completo es,"},
       {{17, 34, 12, "Este organizador cuenta de 3 partes:"},
        {19, 36, 13, "Datos Básicos (con 4 preguntas)."},
        {20, 36, 13, "Datos Técnicos (con 10 preguntas)."},
        {21, 36, 13, "Comentario (con 7 líneas)."}}},
      {HelpTopicId::Loans,
       {{6, "Para que sirve este organizador:"}, {16, "Como utilizar este organizador:"}},
       44,
       {"El Organizador de Discos Prestados, le", "permite tenerle al tanto de los discos que,",
        "deje a otra persona, por ejemplo, si usted "},
       {{18, 34, 12, "Este organizador cuenta de 3 partes:"},
        {20, 34, 13, "Datos del Sujeto (con 3 preguntas)."},
        {21, 34, 13, "Discos Prestados (con 5 casillas grandes)."},
        {22, 34, 13, "Observaciones (con 7 líneas)."}}},
  };
  return layouts;
}

// Puts row, column, colour and text into one string. The tests compare lines through it, so a
// mismatch in any of the four fails and the message shows both lines in readable form.
std::string Describe(const HelpLine& line) {
  return "(" + std::to_string(line.row) + "," + std::to_string(line.column) + ") colour " +
         std::to_string(line.colour) + " \"" + std::string(line.text) + "\"";
}

// Checks the rules that every topic's text keeps in the help window.
void ExpectWindowLayout(const HelpTopic& topic) {
  SCOPED_TRACE(std::string(topic.name));
  // Filled by the first loop and asked by the second. The checks for empty rows need the rows of
  // the whole topic, so the two loops cannot be joined.
  std::set<int> rows;
  int previous_row = 0;
  for (const HelpLine& line : topic.lines) {
    const std::string what = Describe(line);
    // Strictly greater, so no two lines share a row. The map from row to line in the next test
    // depends on this: of two lines on one row it would keep only the later.
    EXPECT_GT(line.row, previous_row) << what << ": lines go down the window in list order";
    previous_row = line.row;
    rows.insert(line.row);
    EXPECT_GE(line.row, 6) << what;
    EXPECT_LE(line.row, kHelpWindowLastRow) << what;
    EXPECT_GE(line.column, kHelpWindowFirstColumn) << what;
    // The last cell is column plus length minus 1: 43 cells from column 34 end in column 76, just
    // inside the window's frame at column 77.
    EXPECT_LE(line.column + Utf8Cells(line.text) - 1, kHelpWindowLastColumn) << what;
    switch (line.colour) {
      case 10:  // heading
        EXPECT_EQ(line.column, 34) << what;
        break;
      case 12:  // body: 43 cells from column 34, 41 from column 36
        EXPECT_TRUE(line.column == 34 || line.column == 36) << what;
        EXPECT_LE(line.column - 34 + Utf8Cells(line.text), 43) << what << ": body line too long";
        break;
      case 13:  // list
        EXPECT_TRUE(line.column == 34 || line.column == 36) << what;
        break;
      case 21:  // the editors topic's blinking lines
        // Blinking text is tied to one topic by its name, so using colour 21 in another topic
        // means changing this rule first.
        EXPECT_EQ(topic.name, "editors") << what;
        break;
      default:
        ADD_FAILURE() << what << ": colour";
    }
    // Starts as false, so the check passes only if Utf8ToCp437 reports success itself.
    bool converts = false;
    Utf8ToCp437(line.text, &converts);
    EXPECT_TRUE(converts) << what << ": a character without a code page 437 byte";
  }
  // Stops here for an empty topic, because front() below needs a line.
  ASSERT_FALSE(topic.lines.empty());
  EXPECT_EQ(topic.lines.front().row, 6);
  EXPECT_EQ(topic.lines.front().colour, 10);
  for (const HelpLine& line : topic.lines) {
    const std::string what = Describe(line);
    if (line.colour == 10) {
      EXPECT_FALSE(rows.contains(line.row + 1)) << what << ": no empty row after the heading";
    }
    // An indented body line opens a paragraph. List lines in column 36 have colour 13 and do not
    // count, so the four list lines of the quick disks topic may stand on rows 25 to 28 without
    // gaps. Row 6 is exempt as the first row of the text.
    const bool starts_block = line.colour == 10 || (line.colour == 12 && line.column == 36);
    if (starts_block && line.row != 6) {
      EXPECT_FALSE(rows.contains(line.row - 1)) << what << ": no empty row before it";
    }
  }
}

TEST(HelpTopics, EveryTopicKeepsToTheWindowLayout) {
  // The 16 topics of Layouts and the editors topic. A new topic needs this number raised, and its
  // own entry in Layouts if its contents are to be checked.
  ASSERT_EQ(AllHelpTopics().size(), 17u);
  for (const HelpTopic& topic : AllHelpTopics()) ExpectWindowLayout(topic);
}

TEST(HelpTopics, HeadingsRowsOpeningLinesAndListsAsGiven) {
  for (const TopicLayout& layout : Layouts()) {
    const HelpTopic& topic = TopicFor(layout.id);
    SCOPED_TRACE(std::string(topic.name));
    // The pointers lead into topic.lines, which stays unchanged while the map is in use.
    std::map<int, const HelpLine*> by_row;
    for (const HelpLine& line : topic.lines) by_row[line.row] = &line;
    // Gathers everything expected as full lines: the fixed lines as given, the headings, and then
    // the opening lines. Body lines outside this list are not compared here, so they can be
    // reworded without touching the table.
    std::vector<HelpLine> expected = layout.fixed;
    for (const auto& [row, text] : layout.headings) expected.push_back({row, 34, 10, text});
    for (std::size_t i = 0; i < layout.opening.size(); ++i) {
      // The first opening line is indented: index 0 gives row 8, column 36, and index 1 gives row
      // 9, column 34.
      expected.push_back({8 + static_cast<int>(i), i == 0 ? 36 : 34, 12, layout.opening[i]});
    }
    for (const HelpLine& want : expected) {
      // Looked up by row alone, so a line with the right row but a wrong column, colour or text is
      // reported against the wanted one instead of as missing.
      const auto found = by_row.find(want.row);
      ASSERT_NE(found, by_row.end()) << "missing " << Describe(want);
      EXPECT_EQ(Describe(*found->second), Describe(want));
    }
    // Only the given headings are headings, and the text ends on the given row.
    int headings = 0;
    // With the wanted headings already found, an equal number means that there are no others.
    for (const HelpLine& line : topic.lines) headings += line.colour == 10;
    EXPECT_EQ(headings, static_cast<int>(layout.headings.size()));
    EXPECT_EQ(topic.lines.back().row, layout.last_row);
    // List lines are only those given.
    for (const HelpLine& line : topic.lines) {
      if (line.colour != 13) continue;
      bool given = false;
      // A list line passes if it equals any of the fixed lines. Together with the loop over the
      // expected lines this works in both directions: none missing and none added.
      for (const HelpLine& want : layout.fixed) given |= Describe(want) == Describe(line);
      EXPECT_TRUE(given) << "unexpected list line " << Describe(line);
    }
  }
}

TEST(HelpTopics, EditorsTopicInFull) {
  const std::vector<HelpLine> expected = {
      {6, 34, 10, "Para que sirve este apartado:"},
      {8, 36, 12, "El Fichalia dispone de 4 Bases de Datos"},
      {9, 34, 12, "independientes que le permiten gestionar"},
      {10, 34, 12, "fácilmente todos sus discos sin dificultad."},
      {11, 34, 12, "Estas 4 bases de datos son las siguientes:"},
      {15, 34, 13, "* El Organizador Rápido de Discos."},
      {17, 34, 13, "* El Organizador Completo de Utilidades."},
      {19, 34, 13, "* El Organizador Completo de Juegos."},
      {21, 34, 13, "* El Organizador de Discos Prestados."},
      {25, 36, 12, "Para obtener información completa de al-"},
      {26, 34, 12, "guno de ellos, utilice el Menú Secundario"},
      {27, 34, 12, "en donde le aparecerán para elegir cual-"},
      {28, 34, 12, "quiera de los anteriores Organizadores."},
      {40, 34, 21, "* Eliga información de algún Organizador *"},
      {42, 42, 21, " * en el Menú Secundario *"},
  };
  const HelpTopic& topic = TopicFor(HelpTopicId::Editors);
  // Equal lengths are required first, because the loop uses one index for both lists.
  ASSERT_EQ(topic.lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Describe(topic.lines[i]), Describe(expected[i]));
  }
}

// A topic's text as one paragraph: lines joined, words split at a line end
// with a hyphen put together again.
std::string Running(const HelpTopic& topic) {
  // Phrases can then be searched without knowing where the lines break, so moving a line break
  // does not upset the tests that use this text.
  std::string text;
  for (const HelpLine& line : topic.lines) {
    std::string_view piece = line.text;
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    // "pul-" followed by "sando" gives "pulsando", while lines without a hyphen at the end are
    // joined by one blank. Only a hyphen at the very end of a line is dropped; the one inside
    // Mini-View stays. The blanks around each line are cut first, or a blank after the hyphen
    // would hide it.
    if (!text.empty() && text.back() == '-') {
      text.pop_back();
    } else if (!text.empty()) {
      text += ' ';
    }
    text += piece;
  }
  return text;
}

// What the topics tell the user must be what the programs do.
TEST(HelpTopics, TopicsTellWhatTheProgramsDo) {
  // Each row pairs a phrase the topic must contain with one it must not. The phrases are searched
  // in the joined text, so they are written without line breaks or split words.
  const struct {
    HelpTopicId id;
    std::string_view says;
    std::string_view never;
  } cases[] = {
      // SAL at the printer's name question goes back to the printer's own
      // menu, and the printer has no loaned-disks section.
      {HelpTopicId::Printer, "SAL y volverá al menú del Impresor", "salir al Dos"},
      {HelpTopicId::Printer, "salvo el de Discos Prestados", "imprimir los datos de todos ellos"},
      {HelpTopicId::Eraser, "Para volver al menú escriba SAL", ""},
      {HelpTopicId::AdvancedViewer, "excepto el de Discos Prestados", ""},
      {HelpTopicId::Viewers, "escriba SAL y pulse la tecla ENTER", ""},
  };
  for (const auto& c : cases) {
    const HelpTopic& topic = TopicFor(c.id);
    const std::string text = Running(topic);
    EXPECT_NE(text.find(c.says), std::string::npos) << topic.name << ": \"" << c.says << "\"";
    // Rows with nothing to forbid skip this check: a search for an empty phrase succeeds in any
    // text and would fail the test.
    if (!c.never.empty()) {
      EXPECT_EQ(text.find(c.never), std::string::npos) << topic.name << ": \"" << c.never << "\"";
    }
  }
}

TEST(HelpTopics, MenuItemsAndTitlesConvertWithoutLoss) {
  std::vector<std::string> texts = TopicMenuItems();
  // begin() and end() come from two calls, so SecondaryMenuItems must go on returning a reference
  // to one list. Two separate copies would give iterators that do not belong together.
  texts.insert(texts.end(), SecondaryMenuItems().begin(), SecondaryMenuItems().end());
  for (const std::string& text : texts) {
    bool converts = false;
    Utf8ToCp437(text, &converts);
    EXPECT_TRUE(converts) << text;
  }
  // The items are entries 1 to 13, the numbers by which the screen tests address them, so the list
  // holds 14. In the same way the secondary menu has items 1 to 5 in a list of 6.
  EXPECT_EQ(TopicMenuItems().size(), 14u);
  EXPECT_EQ(Utf8Cells(TopicMenuItems()[1]), 21);
  EXPECT_EQ(SecondaryMenuItems().size(), 6u);
  // 22 cells from column 4 end in column 25, which is the stretch the bar covers in the secondary
  // menu.
  EXPECT_EQ(Utf8Cells(SecondaryMenuItems()[1]), 22);
}

// --- The program ---------------------------------------------------------------

// Keys to type, and where each step's screen falls: the screen written when
// key n is read shows the result of keys 0 .. n-1.
struct Script {
  std::string bytes;
  int keys = 0;
  // One call adds one key, however many bytes it has: an arrow key sends three and still counts
  // once. Two keys in one string would be counted as one and shift every later mark. With times at
  // 0 nothing is added, which the loops use for the first item, where the bar already stands.
  Script& Press(std::string_view key, int times = 1) {
    for (int i = 0; i < times; ++i, ++keys) bytes += key;
    return *this;
  }
  // The index of the screen that shows what the keys so far did.
  int Mark() const { return keys; }
};

struct HelpRun {
  // Stays at -1 until the run has returned its own status.
  int status = -1;
  std::int64_t beeps = 0;
  bool clock_stopped = false;
  bool caps_lock = false;
  std::vector<Screen> screens;
};

HelpRun RunHelp(const Script& script) {
  // A new machine for each script, so that no screen, beep or key is carried over from another
  // run. Everything the tests need is copied into HelpRun before the machine goes at the return.
  TestMachine machine(script.bytes);
  HelpRun run;
  run.status = machine.Run("AYUDA", [&] {
    HelpMain();
    // Taken inside the run, straight after HelpMain comes back. The tests look at it only for
    // scripts that leave through Salir.
    run.clock_stopped = Pc().TickVector() == nullptr;
  });
  run.beeps = Pc().BeepCount();
  run.caps_lock = Pc().CapsLock();
  run.screens = machine.Screens();
  return run;
}

// The help window's interior holds exactly this topic, on blanks of the
// window's attribute.
void ExpectWindowShows(const Screen& screen, const HelpTopic& topic) {
  SCOPED_TRACE("window shows " + std::string(topic.name));
  constexpr int kWidth = kHelpWindowLastColumn - kHelpWindowFirstColumn + 1;
  // For each row, the texts of its cells and their attributes side by side. The window is first
  // filled with blanks and the topic's lines are laid over them, so every cell has an expected
  // value and anything left from an earlier topic fails.
  std::map<int, std::pair<std::vector<std::string>, std::vector<unsigned>>> expected;
  for (int row = kHelpWindowFirstRow; row <= kHelpWindowLastRow; ++row) {
    expected[row] = {std::vector<std::string>(kWidth, " "), std::vector<unsigned>(kWidth, 0x0D)};
  }
  for (const HelpLine& line : topic.lines) {
    auto& [cells, attrs] = expected[line.row];
    // Turns the screen column into an index from 0 within the window.
    int column = line.column - kHelpWindowFirstColumn;
    for (const std::string& cell : Cells(line.text)) {
      cells[column] = cell;
      // Blanks inside a line take the line's colour, not the window's 0x0D. A body line of colour
      // 12 therefore has 0x0C under its spaces as well.
      attrs[column++] = TextAttrOf(line.colour);
    }
  }
  for (const auto& [row, want] : expected) {
    std::string text;
    for (const std::string& cell : want.first) text += cell;
    // ASSERT leaves this function at the first wrong row, so one difference does not bring a
    // message for each later cell. The calling test goes on.
    ASSERT_EQ(screen.Text(row, kHelpWindowFirstColumn, kWidth), text) << "row " << row;
    for (int i = 0; i < kWidth; ++i) {
      ASSERT_EQ(screen.Attr(row, kHelpWindowFirstColumn + i), want.second[i])
          << "row " << row << " column " << kHelpWindowFirstColumn + i;
    }
  }
  constexpr std::string_view kTitle = " V E N T A N A  DE  A Y U D A ";
  // The title stands in the frame on row 3, outside the rows compared above.
  EXPECT_EQ(screen.Text(3, 40, Utf8Cells(kTitle)), kTitle);
  EXPECT_EQ(screen.Attr(3, 40), 0x0Eu);
}

void ExpectTopicMenuBarOn(const Screen& screen, int item) {
  const std::string& text = TopicMenuItems()[static_cast<std::size_t>(item)];
  // Item 1 is on row 18 and item 13, Salir, on row 30.
  EXPECT_EQ(screen.Text(17 + item, 4, Utf8Cells(text)), text);
  for (int column = 4; column < 4 + Utf8Cells(text); ++column) {
    // Includes column 4: the hot letter, red while the bar is elsewhere, takes the bar's colours
    // too.
    EXPECT_EQ(screen.Attr(17 + item, column), 0x1Fu) << "item " << item << " column " << column;
  }
}

void ExpectSecondaryBoxBlank(const Screen& screen) {
  // Rows 38 to 44 and columns 3 to 26 are where the secondary menu's frame and items appear. They
  // must be blank as long as that menu is closed.
  for (int row = 38; row <= 44; ++row) {
    EXPECT_EQ(screen.Text(row, 3, 24), std::string(24, ' ')) << "row " << row;
    EXPECT_EQ(screen.Attr(row, 3), 0x0Fu) << "row " << row;
  }
  // An unbroken border of 26 cells. The open secondary menu writes " EDITORES " into it from
  // column 10, so this fails if the title stays behind.
  EXPECT_EQ(
      screen.Text(45, 2, 26), "╚" + [] {
        std::string line;
        // Added one by one, because ═ takes three bytes in UTF-8 and the string constructor
        // repeats only a single char.
        for (int i = 0; i < 24; ++i) line += "═";
        return line;
      }() + "╝");
}

void ExpectDateAndClock(const Screen& screen) {
  EXPECT_EQ(screen.Text(6, 6, 15), "Fecha: 15/03/94");
  EXPECT_EQ(screen.Attr(6, 6), 0x0Fu);
  EXPECT_EQ(screen.Text(8, 6, 6), "Hora: ");
  const std::string clock = screen.Text(8, 13, 10);
  // The seconds at positions 6 and 7 are left out, since the clock may tick during the run. In a
  // text such as "10:15:07am" only "10:15:" and "am" are compared.
  EXPECT_EQ(clock.substr(0, 6), "10:15:") << clock;
  EXPECT_EQ(clock.substr(8), "am") << clock;
  EXPECT_EQ(screen.Attr(8, 13), 0x0Fu);
  // The clock's ten cells run from column 13 to 22, so the colour is checked at both ends.
  EXPECT_EQ(screen.Attr(8, 22), 0x0Fu);
}

TEST(HelpBrowser, ScreenBuild) {
  // With no keys at all, the first wait for one already ends the run, so the first screen shows
  // what the program built before any input.
  const HelpRun run = RunHelp(Script{});
  EXPECT_EQ(run.status, 3);  // the keys ran out in the topic menu
  ASSERT_FALSE(run.screens.empty());
  const Screen& s = run.screens.front();
  EXPECT_EQ(s.mode, "80x50");
  struct Cell {
    int row, column;
    std::string text;
    unsigned attr;
  };
  // Samples of frames, titles and shadows. A shadow lies one row below and two columns to the
  // right of its box: the box ending at (11,26) casts it at (12,28), while (12,4) is still
  // background. The help window, with corners at (3,31) and (47,77), has its shadow from (48,33)
  // to (48,79) in the same way.
  const std::vector<Cell> cells = {
      {1, 1, " ", 0x90},
      {50, 80, " ", 0x90},
      {3, 3, "╔════", 0x0A},
      {11, 26, "╝", 0x0A},
      {3, 8, " AYUDA GENERAL ", 0x0B},
      {12, 28, " ", 0x00},  // the boxes' shadows
      {12, 4, " ", 0x90},
      {15, 2, "╔", 0x0F},
      {15, 3, " MENU PRINCIPAL ", 0x0E},
      {32, 5, " TEMAS DE CONSULTA ", 0x0E},
      {32, 26, "╝", 0x0F},
      {37, 2, "╔", 0x0F},
      {37, 3, " MENU SECUNDARIO ", 0x0E},
      {45, 27, "╝", 0x0F},
      {3, 31, "╔", 0x0D},
      {47, 77, "╝", 0x0D},
      {48, 79, " ", 0x00},
      {48, 33, " ", 0x00},
      // The topic menu's frame and items.
      {17, 3, "┌─────────────────────┐", 0x03},
      {31, 3, "└─────────────────────┘", 0x03},
      {19, 4, "V", 0x04},
      {19, 5, "isualizador de datos", 0x03},
      {30, 4, "Salir", 0x04},
  };
  for (const Cell& cell : cells) {
    const std::string at = "(" + std::to_string(cell.row) + "," + std::to_string(cell.column) + ")";
    EXPECT_EQ(s.Text(cell.row, cell.column, Utf8Cells(cell.text)), cell.text) << at;
    EXPECT_EQ(s.Attr(cell.row, cell.column), cell.attr) << at;
  }
  for (int i = 1; i <= 13; ++i) {
    const std::string& item = TopicMenuItems()[static_cast<std::size_t>(i)];
    EXPECT_EQ(s.Text(17 + i, 4, Utf8Cells(item)), item) << "item " << i;
  }
  ExpectTopicMenuBarOn(s, 1);
  ExpectSecondaryBoxBlank(s);
  ExpectDateAndClock(s);
  ExpectWindowShows(s, TopicFor(HelpTopicId::General));
  EXPECT_FALSE(run.caps_lock);  // the help browser leaves Caps Lock alone
}

TEST(HelpBrowser, EachTopicItemShowsItsTopicAndEscKeepsIt) {
  // In menu order from item 2 to item 12, hence the index item - 2. Item 1 opens the secondary
  // menu and item 13 ends the program, so both have tests of their own.
  const HelpTopicId topics[] = {
      HelpTopicId::Viewers,        HelpTopicId::Printer,    HelpTopicId::Eraser,
      HelpTopicId::AdvancedViewer, HelpTopicId::Statistics, HelpTopicId::Backup,
      HelpTopicId::Restore,        HelpTopicId::MiniView,   HelpTopicId::ScreenSaver,
      HelpTopicId::DosShell,       HelpTopicId::Uninstall,
  };
  for (int item = 2; item <= 12; ++item) {
    const HelpTopic& topic = TopicFor(topics[item - 2]);
    SCOPED_TRACE("item " + std::to_string(item));
    Script script;
    // The bar starts on item 1, so item 5 takes four Downs and Enter.
    script.Press(keys::kDown, item - 1).Press(keys::kEnter);
    const int chosen = script.Mark();
    script.Press(keys::kEsc);
    const int after_esc = script.Mark();
    // After a choice and after Esc the bar is on item 1 again, and Up from there wraps round to
    // item 13.
    script.Press(keys::kUp).Press(keys::kEnter);  // Salir
    const HelpRun run = RunHelp(script);
    EXPECT_EQ(run.status, 0);
    // One screen for each key and one for the end. For item 2 the script has 5 keys, so 6 screens;
    // any other number would mean that a key went unread or that the marks point to the wrong
    // screens.
    ASSERT_EQ(static_cast<int>(run.screens.size()), script.keys + 1);
    ExpectWindowShows(run.screens[static_cast<std::size_t>(chosen)], topic);
    ExpectTopicMenuBarOn(run.screens[static_cast<std::size_t>(chosen)], 1);
    ExpectWindowShows(run.screens[static_cast<std::size_t>(after_esc)], topic);
    ExpectWindowShows(run.screens.back(), topic);  // Salir leaves the screen as it is
    EXPECT_TRUE(run.clock_stopped);
  }
}

TEST(HelpBrowser, HotLettersReachTheFirstItemOfTheirLetter) {
  const struct {
    std::string_view letter;
    HelpTopicId topic;
  } cases[] = {
      {"v", HelpTopicId::Viewers},  {"I", HelpTopicId::Printer},  {"b", HelpTopicId::Eraser},
      {"R", HelpTopicId::Restore},  {"m", HelpTopicId::MiniView}, {"s", HelpTopicId::ScreenSaver},
      {"D", HelpTopicId::DosShell},
  };
  for (const auto& c : cases) {
    Script script;
    // The letter alone chooses, without Enter, and both upper and lower case are tried. S must
    // reach the Screen Saver, item 10, although Salir further down starts with the same letter.
    script.Press(c.letter);
    const int chosen = script.Mark();
    const HelpRun run = RunHelp(script);
    // These scripts stop in the topic menu with no keys left, so only the screen is checked and
    // not the status.
    ASSERT_GT(static_cast<int>(run.screens.size()), chosen) << c.letter;
    ExpectWindowShows(run.screens[static_cast<std::size_t>(chosen)], TopicFor(c.topic));
  }
}

TEST(HelpBrowser, ALongTopicIsClearedAwayByTheNextAndTheSameTopicShowsAgain) {
  Script script;
  script.Press(keys::kDown, 8).Press(keys::kEnter);  // Mini-View, down to row 45
  // Nine Downs lead to item 10 only because the bar has gone back to item 1 after the first
  // choice. The Mini-View's rows 25 to 45 must then be blank, which ExpectWindowShows checks cell
  // by cell.
  script.Press(keys::kDown, 9).Press(keys::kEnter);  // Screen saver, to row 24
  const int short_topic = script.Mark();
  script.Press(keys::kDown, 9).Press(keys::kEnter);
  const int again = script.Mark();
  const HelpRun run = RunHelp(script);
  ASSERT_GT(static_cast<int>(run.screens.size()), again);
  ExpectWindowShows(run.screens[static_cast<std::size_t>(short_topic)],
                    TopicFor(HelpTopicId::ScreenSaver));
  ExpectWindowShows(run.screens[static_cast<std::size_t>(again)],
                    TopicFor(HelpTopicId::ScreenSaver));
}

TEST(HelpBrowser, LeftAndRightBeepInBothMenus) {
  Script script;
  script.Press(keys::kDown, 2).Press(keys::kEnter);  // the printer topic
  script.Press(keys::kLeft).Press(keys::kRight);
  const int after_topic_menu = script.Mark();
  script.Press(keys::kEnter);  // the editors topic and the secondary menu
  script.Press(keys::kRight).Press(keys::kLeft).Press(keys::kLeft);
  const int after_secondary = script.Mark();
  const HelpRun run = RunHelp(script);
  // Two beeps in the topic menu and three in the secondary one. The topic and the bar stay as they
  // were, so the arrows do nothing else.
  EXPECT_EQ(run.beeps, 5);
  ASSERT_GT(static_cast<int>(run.screens.size()), after_secondary);
  ExpectWindowShows(run.screens[static_cast<std::size_t>(after_topic_menu)],
                    TopicFor(HelpTopicId::Printer));
  ExpectTopicMenuBarOn(run.screens[static_cast<std::size_t>(after_topic_menu)], 1);
  ExpectWindowShows(run.screens[static_cast<std::size_t>(after_secondary)],
                    TopicFor(HelpTopicId::Editors));
}

TEST(HelpBrowser, EditorsTopicSecondaryMenuAndBack) {
  Script script;
  script.Press(keys::kEnter);  // Editores de datos
  const int editors = script.Mark();
  // The marks come out as 2, 4, 7 and 11: the editors item took one key, and catalogue n takes n -
  // 1 Downs and Enter, since the menu opens on its first item each time.
  std::vector<int> catalogue_marks;
  for (int item = 1; item <= 4; ++item) {
    script.Press(keys::kDown, item - 1).Press(keys::kEnter);
    catalogue_marks.push_back(script.Mark());
  }
  script.Press(keys::kEsc);
  const int after_esc = script.Mark();
  // Up from item 1 wraps round to item 5, the way back to the topic menu. It works only if Esc
  // before it left the secondary menu open.
  script.Press(keys::kUp).Press(keys::kEnter);  // Menú Ayuda
  const int back = script.Mark();
  script.Press(keys::kEnter);  // the editors topic once more
  const int editors_again = script.Mark();
  script.Press("m");                            // Menú Ayuda by its letter
  script.Press(keys::kUp).Press(keys::kEnter);  // Salir
  const HelpRun run = RunHelp(script);
  EXPECT_EQ(run.status, 0);
  // 18 keys in all, so 19 screens.
  ASSERT_EQ(static_cast<int>(run.screens.size()), script.keys + 1);
  const auto at = [&](int mark) -> const Screen& {
    return run.screens[static_cast<std::size_t>(mark)];
  };

  // The editors topic with its blinking lines, the secondary menu on item 1.
  const Screen& e = at(editors);
  ExpectWindowShows(e, TopicFor(HelpTopicId::Editors));
  // Colour 21 as an attribute: 5 with the blink bit set.
  EXPECT_EQ(e.Attr(40, 34), 0x85u);
  EXPECT_EQ(e.Text(45, 10, 10), " EDITORES ");
  EXPECT_EQ(e.Attr(45, 10), 0x0Eu);
  EXPECT_EQ(e.Text(38, 3, 24), "┌──────────────────────┐");
  EXPECT_EQ(e.Text(44, 3, 24), "└──────────────────────┘");
  for (int i = 1; i <= 5; ++i) {
    const std::string& item = SecondaryMenuItems()[static_cast<std::size_t>(i)];
    EXPECT_EQ(e.Text(38 + i, 4, Utf8Cells(item)), item);
  }
  // Item 1 lies on row 39, and the bar fills columns 4 to 25 between the frame's sides at 3 and
  // 26.
  for (int column = 4; column <= 25; ++column) EXPECT_EQ(e.Attr(39, column), 0x1Fu) << column;

  // Each catalogue replaces the topic shown; the box keeps its bottom title.
  const HelpTopicId catalogues[] = {HelpTopicId::QuickDisks, HelpTopicId::Utilities,
                                    HelpTopicId::Games, HelpTopicId::Loans};
  for (int i = 0; i < 4; ++i) {
    const Screen& c = at(catalogue_marks[static_cast<std::size_t>(i)]);
    ExpectWindowShows(c, TopicFor(catalogues[i]));
    EXPECT_EQ(c.Text(45, 10, 10), " EDITORES ");
    for (int column = 4; column <= 25; ++column) {
      EXPECT_EQ(c.Attr(39, column), 0x1Fu) << column;  // the menu opens on item 1 again
    }
  }
  // Esc keeps the topic last chosen, here the loans.
  ExpectWindowShows(at(after_esc), TopicFor(HelpTopicId::Loans));

  // "Menú Ayuda": the whole screen again, with the general topic.
  const Screen& b = at(back);
  // Going back must clear the secondary box and restore the first screen's contents, so the same
  // helpers are used as in ScreenBuild.
  ExpectWindowShows(b, TopicFor(HelpTopicId::General));
  ExpectSecondaryBoxBlank(b);
  ExpectTopicMenuBarOn(b, 1);
  ExpectDateAndClock(b);
  EXPECT_EQ(b.Text(3, 8, 15), " AYUDA GENERAL ");

  ExpectWindowShows(at(editors_again), TopicFor(HelpTopicId::Editors));
  EXPECT_TRUE(run.clock_stopped);
}

TEST(HelpBrowser, SalirFromTheBarEndsTheProgram) {
  Script script;
  script.Press(keys::kUp).Press(keys::kEnter).Press("x");  // "x" is never read
  const HelpRun run = RunHelp(script);
  EXPECT_EQ(run.status, 0);
  // Three keys are given but only two are read. Had the x been read as well, there would be a
  // fourth screen.
  ASSERT_EQ(run.screens.size(), 3u);  // Up, Enter, then the end
  EXPECT_EQ(run.screens.back().reason, "exit");
  // The end leaves the screen untouched, so the bar still stands on Salir.
  ExpectTopicMenuBarOn(run.screens.back(), 13);
  EXPECT_TRUE(run.clock_stopped);
}

}  // namespace
}  // namespace fx
