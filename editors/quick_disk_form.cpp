// The quick-disk form screen and its questions, and the program QDSKENT.
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "editors/form.h"

namespace fx {

namespace {

// The help lines of one question: the first line at column 7, the others
// at column 5, from row 41 on, in colour 9.
constexpr int kHelpColour = 9;
// The help box spans rows 39 to 47, so with its bottom edge on 47 there is room for six lines,
// rows 41 to 46. The longest help here has four.
constexpr int kHelpFirstRow = 41;

// Gives consecutive rows to the lines in the order passed: three lines land on rows 41, 42 and 43.
// An empty list gives no help lines. The list itself is temporary, so the views in it must point
// to text that lives on, as string literals do.
std::vector<FormText> HelpLines(std::initializer_list<std::string_view> lines) {
  std::vector<FormText> help;
  int row = kHelpFirstRow;
  for (std::string_view line : lines) {
    help.push_back(FormText{row, row == kHelpFirstRow ? 7 : 5, kHelpColour, line});
    ++row;
  }
  return help;
}

// Makes a question that redraws the help box before its help. As the helps have three or four
// lines, a shorter one written without the redraw would leave the last line of a longer one
// standing.
FormQuestion Question(int row, int column, int width, std::string_view allowed,
                      std::vector<FormText> help) {
  FormQuestion question;
  question.row = row;
  question.column = column;
  question.width = width;
  question.allowed = allowed;
  question.redraw_help_box = true;
  question.help = std::move(help);
  return question;
}

// Lays out the static picture. The five field frames are three rows high and start every four rows
// from 15 to 31, which leaves one row free between them; labels and fields use the middle row, 16
// for the first. To move a frame, move its label here and its question in BuildQuickDiskForm as
// well.
FormScreen BuildQuickDiskScreen() {
  constexpr FormPart kLabels = FormPart::Labels;
  constexpr FormPart kHints = FormPart::KeyHints;
  constexpr FormPart kCountTexts = FormPart::CountTexts;
  FormScreen screen;
  screen.count_file = CatalogueFor(CatalogueId::QuickDisks).count_file;
  // The shade and the boxes go first, then the frames inside the form box, then the texts. Titles
  // lie on box edges, such as row 13 for the form box, so they have to follow the box they belong
  // to.
  screen.elements = {
      ShadeStep(FormPart::Background, {1, 1, 51, 80}, ColorAttr(1, 9)),
      BoxStep(FormPart::DateBox, {3, 7, 10, 34}, ColorAttr(2, 0), ColorAttr(0, 0)),
      BoxStep(FormPart::TitleBox, {3, 38, 10, 73}, ColorAttr(2, 0), ColorAttr(0, 0)),
      BoxStep(FormPart::FormBox, {13, 2, 36, 58}, ColorAttr(6, 0), ColorAttr(6, 0)),
      BoxStep(FormPart::KeysBox, {13, 62, 26, 77}, ColorAttr(4, 0), ColorAttr(3, 0)),
      BoxStep(FormPart::CountBox, {29, 62, 36, 77}, ColorAttr(4, 0), ColorAttr(3, 0)),
      BoxStep(FormPart::HelpBox, {39, 2, 47, 77}, ColorAttr(4, 0), ColorAttr(3, 0)),
      PanelStep(FormPart::FieldFrames, {15, 4, 17, 55}, ColorAttr(4, 0)),
      PanelStep(FormPart::FieldFrames, {19, 4, 21, 55}, ColorAttr(4, 0)),
      PanelStep(FormPart::FieldFrames, {23, 4, 25, 55}, ColorAttr(4, 0)),
      PanelStep(FormPart::FieldFrames, {27, 4, 29, 55}, ColorAttr(4, 0)),
      PanelStep(FormPart::FieldFrames, {31, 4, 33, 55}, ColorAttr(4, 0)),
      TextStep(FormPart::EditorNote, 10, 44, 14, " Información del editor "),
      TextStep(FormPart::Title, 3, 41, 14, " ORGANIZADOR RAPIDO DE DISCOS "),
      TextStep(FormPart::Description, 6, 41, 11, "Organiza de una manera rápida,"),
      TextStep(FormPart::Description, 7, 41, 11, "general y breve sus discos."),
      DateStep(5, 12, 15, "Fecha: "),
      ClockStep(7, 19, ColorAttr(15, 0)),
      TextStep(FormPart::ClockLabel, 7, 12, 15, "Hora: "),
      // The title of the form box.
      TextStep(FormPart::BoxTitles, 13, 20, 14, " TABLA DE INSERCION "),
      TextStep(kLabels, 16, 5, 3, "Nombre:"),
      TextStep(kLabels, 20, 5, 3, "Tipo:"),
      TextStep(kLabels, 24, 5, 3, "Disco(s) y Densidad:"),
      TextStep(kLabels, 28, 5, 3, "Tarjeta(s) Gráfica(s):"),
      TextStep(kLabels, 32, 5, 3, "Breve Comentario:"),
      TextStep(FormPart::KeysTitle, 13, 66, 14, " TECLAS "),
      TextStep(kHints, 15, 64, 15, "ESC:"),
      TextStep(kHints, 16, 64, 11, "Pasa de"),
      TextStep(kHints, 17, 64, 11, "casilla o"),
      TextStep(kHints, 18, 64, 11, "pregunta."),
      TextStep(kHints, 20, 64, 15, "ENTER:"),
      TextStep(kHints, 21, 64, 11, "Confirma"),
      TextStep(kHints, 22, 64, 11, "inserción."),
      ReadCountStep(),
      TextStep(FormPart::CountTitle, 29, 63, 14, " INFORMACION "),
      PanelStep(FormPart::CountFrame, {32, 63, 34, 76}, ColorAttr(9, 0)),
      TextStep(kCountTexts, 31, 66, 11, "Existe(n)"),
      CountStep(33, 64, 15),
      TextStep(kCountTexts, 35, 65, 11, "Registro(s)."),
      TextStep(FormPart::HelpTitle, 39, 4, 14, " COMENTARIOS / PREGUNTAS "),
  };
  return screen;
}

// Builds the screen, the help box used for redrawing and the five questions, then the two closing
// prompts. The address of the catalogue is stored, so that object must live as long as the form.
EditorForm BuildQuickDiskForm() {
  EditorForm form;
  form.module_name = "QDSKENT";
  form.catalogue = &CatalogueFor(CatalogueId::QuickDisks);
  form.screen = BuildQuickDiskScreen();
  // Same rectangle and colours as the help box on the screen, so a redraw covers it exactly. The
  // title is included because it lies on the top edge that the redraw paints over.
  form.help_box = {
      BoxStep(FormPart::HelpBox, {39, 2, 47, 77}, ColorAttr(4, 0), ColorAttr(3, 0)),
      TextStep(FormPart::HelpTitle, 39, 4, 14, " COMENTARIOS / PREGUNTAS "),
  };

  // The last line ends in a blank on purpose: its 30 characters fill columns 5 to 34, and the word
  // added below in colour 20 starts at column 35 of the same row, 43. Changing the length of that
  // line means moving the word.
  std::vector<FormText> name_help = HelpLines({
      "Aquí podrá poner, el Nombre del programa o disco que valla ha or-",
      "ganizar, pero teniendo en cuenta que el Nombre del programa ha",
      "catalogar ha de ir siempre en ",
  });
  name_help.push_back(FormText{43, 35, 20, "Mayúsculas."});

  // Widths and allowed sets are written out here instead of being read from the record layout, so
  // a change there does not reach these questions. Fields start one blank after their label. The
  // last four all end at column 53, inside the frame edge at 55: column 26 with width 28 gives 26
  // + 28 - 1 = 53. A wider field would run into the frame.
  form.questions = {
      Question(16, 13, 38, UpperSet, std::move(name_help)),
      Question(20, 11, 43, MixedSet,
               HelpLines({
                   "En este apartado, puede poner el tipo de programa que es, Utilidad",
                   "(Las Norton), Juego(Lemmings), un Sistema Operativo(DR-DOS, OS/DOS),",
                   "etc. Aquí ya podrá utilizar minúsculas, al igual que en los apartados",
                   "siguientes.",
               })),
      Question(24, 26, 28, MixedSet,
               HelpLines({
                   "Aquí, puede insertar, el número de Discos, que ocupa el programa,",
                   "asi como su densidad, a saber: Doble (1 agujero), Alta (2 agujeros) o",
                   "si lo posee en CD, Flopoptical etc. También podrá insertar en minúscu-",
                   "las.",
               })),
      Question(28, 28, 26, MixedSet,
               HelpLines({
                   "En este apartado, puede poner el tipo de tarjeta o tarjetas, gráficas",
                   "que soporta el programa. Una buena manera de ponerlo sería por ejemplo",
                   "H - Hercules  C - CGA  E - EGA  M - MCGA  V - VGA  SV - Super VGA o ",
                   "Todas - Si soporta todos los tipos.",
               })),
      Question(32, 23, 31, MixedSet,
               HelpLines({
                   "Aquí, podrá insertar una breve opinión personal de su programa, o ",
                   "simplemente un pequeño apunte u aspecto que no ha podido señalar en ",
                   "los apartados anteriores. Recuerde que si desea  pasar de alguna pre-",
                   "gunta puede pulsar ESC.",
               })),
  };

  // This prompt gets its own frame inside the help box, on rows 42 to 44, and the text goes on the
  // middle row. The columns of prompt and field are those of the complete form.
  form.save_question.has_frame = true;
  form.save_question.frame = {42, 4, 44, 68};
  form.save_question.frame_attr = ColorAttr(9, 0);
  form.save_question.prompt = FormText{43, 5, 11, "* ¿Desea guardar? S/N"};
  form.save_question.field_row = 43;
  form.save_question.field_column = 28;

  form.continue_question.prompt = FormText{43, 5, 11, "* ¿Desea continuar en esta sección? S/N"};
  form.continue_question.field_row = 43;
  form.continue_question.field_column = 46;
  return form;
}

}  // namespace

// Built on the first call and then shared, so the screen and the editor program use the same
// object.
const EditorForm& QuickDiskEditorForm() {
  static const EditorForm form = BuildQuickDiskForm();
  return form;
}

const FormScreen& QuickDiskFormScreen() { return QuickDiskEditorForm().screen; }

void RunQuickDiskEditor() { CatalogueEditor(QuickDiskEditorForm()); }

}  // namespace fx
