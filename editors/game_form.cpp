// The complete form of the games and utilities catalogues, in its two
// configurations, and the programs GAMEENT and TOOLENT.
//
// Both editors are the same form: the utilities configuration changes the
// title, the description, the kind of program, the labels of questions 4, 12
// and 13 with their fields, and some help lines. Widths and allowed sets of
// the questions come from the catalogue's record layout.
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "editors/form.h"

namespace fx {

namespace {

// Builds two data-entry forms from one description and hands them to CatalogueEditor. A
// CompleteConfiguration goes to BuildCompleteForm, which takes the drawing steps from
// BuildCompleteScreen and then makes one question per line of the catalogue's record layout. The
// finished forms sit in function-local statics, so they are built on first use and shared by const
// reference afterwards. The loans form depends on this one: it takes its boxes from GameFormScreen
// and appends CompleteFormKeysAndCount, so a change to either shows there too.
constexpr int kHelpColour = 9;
constexpr int kHelpRow = 45;
constexpr int kHelpColumn = 4;
constexpr int kLabelColour = 3;
// Questions 1 to 15 show help; comment lines 2 to 7 keep that of line 1.
constexpr std::size_t kQuestionsWithHelp = 15;

using HelpPair = std::array<std::string_view, 2>;

// The screen cell where a field begins, counted from 1 like the background {1, 1, 51, 80}. For
// question 1 the label "Nombre:" fills columns 4 to 10 of row 13, so after one blank the field
// starts at 12.
struct FieldPlace {
  int row = 0;
  int column = 0;
};

// Everything that may differ between the two forms. The arrays fields and help run in question
// order and are read with the same index as the record layout, so entry i of all three must mean
// the same question. The string_view members own nothing; they rely on string literals, which
// outlive the forms.
struct CompleteConfiguration {
  CatalogueId catalogue = CatalogueId::Games;
  std::string_view module_name;
  FormText title;
  std::array<std::string_view, 3> description;
  std::string_view kind_of_program;
  FormText question4_label;
  std::string_view question12_label;
  std::string_view question13_label;
  std::array<FieldPlace, 21> fields;
  std::array<HelpPair, kQuestionsWithHelp> help;
};

// The fields of the games form, in question order: the basic data, the
// technical data (6, 7, 9 and 10 inside the gaps of their labels), the rating
// and the seven comment lines.
constexpr std::array<FieldPlace, 21> kGameFields{{
    {13, 12}, {15, 14}, {15, 46}, {17, 39}, {24, 20}, {26, 26}, {28, 22},
    {28, 35}, {30, 25}, {30, 37}, {32, 23}, {34, 24}, {36, 21}, {38, 16},
    {24, 53}, {25, 52}, {26, 52}, {27, 52}, {28, 52}, {29, 52}, {30, 52},
}};

// Lines start at column 4 and the help box ends at column 77, so 73 characters is the most that
// fits. Some words are split with a hyphen across a pair, so both halves have to be edited
// together. Questions 3, 6, 9, 10, 11, 14 and 15 are not replaced for utilities, so their texts
// must suit both catalogues.
constexpr std::array<HelpPair, kQuestionsWithHelp> kGameHelp{{
    {"En este apartado podrá poner el Nombre del programa ha organizar, pero",
     "acuerdese de que lo ha de poner en"},
    {"En este apartado podrá poner el nombre de la compañia que ha fabricado",
     "su juego. Si no lo sabe pulse ESC."},
    {"Aquí podrá poner la compañia que se encarga de distribuir su programa,",
     "recuerde que si no lo sabe pude pulsar ESC."},
    {"En este apartado podrá poner el Género al que pertenece el Juego:",
     "Rol, Aventura Gráfica, Simulador, Estrategia, Arcade, Deportivo, etc."},
    {"En este apartado podrá poner el Sistema mínimo en el que corre el jue-",
     "go, es decir, si va en un 286, 386 o si el mínimo es un 486."},
    {"Aquí debera poner la cantidad de memoria mínima que necesita el progra-",
     "ma, para funcionar, es decir si necesita 2,4.... Mg (donde Mg=Megas)."},
    {"En este apartado deberá de poner los discos que ocupa su programa, es",
     "decir, si el juego ocupa 1,2,4.... discos."},
    {"Una vez puesto el número de discos que ocupa el juego deberá poner su",
     "densidad: Doble (1 Agujero), Alta (2 Agujeros)."},
    {"Aquí deberá poner si el programa requiere Disco duro; en caso afirmativo",
     "ponga SI en caso negativo NO o si lo prefiere pulse ESC para pasar."},
    {"Cuando halla puesto, si necesita si o no Disco Duro ponga el espacio",
     "que ocupa en megas (Mg). Ponga / o Pulse ESC, si antes puso No."},
    {"En este apartado, tendrá que poner las tarjetas gráficas que soporta,",
     "el programa: Hercules, CGA, EGA, MCGA, VGA, SVGA..."},
    {"Aquí debera de poner, las tarjetas de sonido que soporta el juego:",
     "Adlib, Sound Blaster, Roland etc. Si no soporta ponga /, o de ESC."},
    {"En esta pregunta deberá, de poner, la manera de control del juego.",
     "Si se controla por Raton, Joystick, Teclado etc."},
    {"Esta parte se reserva, para que ponga su valoración personal, pudiendo",
     "seguir el criterio: Pésimo, Malo, Regular, Bueno, Muy Bueno, Excelente."},
    {"Ponga su comentario personal, en un total de 7 líneas, o de repetida-",
     "mente a ESC, para pasar (También para acabar línea)."},
}};

// Also the starting point of the utilities configuration: a value set here reaches that form too
// unless UtilitiesConfiguration overrides it.
constexpr CompleteConfiguration GamesConfiguration() {
  CompleteConfiguration c;
  c.catalogue = CatalogueId::Games;
  c.module_name = "GAMEENT";
  c.title = FormText{3, 41, 14, " ORGANIZADOR COMPLETO. JUEGOS "};
  c.description = {"Cataloga de una manera completa", "sus juegos, conteniendo pregun-",
                   "apropiadas para catalogarlos."};
  c.kind_of_program = "Juego";
  c.question4_label = FormText{17, 31, kLabelColour, "Género:"};
  c.question12_label = "Tarjetas de Sonido:";
  c.question13_label = "Control, manejo:";
  c.fields = kGameFields;
  c.help = kGameHelp;
  return c;
}

// Copies the games configuration and overwrites only what differs, so the fields and help lines
// not named here stay equal to those of the games form.
constexpr CompleteConfiguration UtilitiesConfiguration() {
  CompleteConfiguration c = GamesConfiguration();
  c.catalogue = CatalogueId::Utilities;
  c.module_name = "TOOLENT";
  // The title has 34 characters with its outer blanks, so from column 39 it ends at 72, exactly
  // between the corners of the title box at 38 and 73. A longer one would overwrite a corner.
  c.title = FormText{3, 39, 14, " ORGANIZADOR COMPLETO. UTILIDADES "};
  c.description = {"Organiza, perfectamente todas sus", "utilidades, mediante las pregun-",
                   "apropiadas."};
  // Drawn from column 23, this word ends at column 30, where "Juego" ends at 27. That is why the
  // label of question 4 moves from column 31 to 33: at 31 it would touch the word.
  c.kind_of_program = "Utilidad";
  c.question4_label = FormText{17, 33, kLabelColour, "Versión:"};
  c.question12_label = "Sobre que funciona:";
  c.question13_label = "Hardware Op./Necs.:";
  // These fields follow their longer labels. "Versión:" fills columns 33 to 40, so the field goes
  // to 42; "Hardware Op./Necs.:" fills 4 to 22, so the field goes to 24. The label of question 12
  // is 19 characters long in both forms, so its field needs no change.
  c.fields[UtilityLines::version] = {17, 42};
  c.fields[UtilityLines::hardware] = {36, 24};
  // Only the first line is replaced. The second must keep its 34 characters, columns 4 to 37,
  // because BuildCompleteForm puts the blinking word at column 39 right after it.
  c.help[0][0] = "En este apartado podrá poner el Nombre de la utilidad ha organizar, pero";
  c.help[1] = {"En este apartado podrá poner el nombre del fabricante de su utilidad.",
               "Si no lo sabe pulse ESC."};
  c.help[3] = {"En este apartado podrá poner la versión de su utilidad, cosa muy im-",
               "portante, ya que las utilidades varian mucho de una a otra versión."};
  c.help[4] = {"En este apartado podrá poner el Sistema mínimo en el que corre el pro-",
               "grama, es decir, si va en un 286, 386 o si el mínimo es un 486."};
  c.help[6][1] = "decir, si la utilidad ocupa 1,2,4.... discos.";
  c.help[7] = {"Una vez puesto el número de discos que ocupa la utilidad deberá poner",
               "su densidad: Doble (1 Agujero), Alta (2 Agujeros)."};
  c.help[11] = {"Aquí debera de poner, los entornos en los que su utilidad funciona,",
                "estos por ejemplo: DOS, WINDOWS, OS/2, etc."};
  // The first line is exactly 73 characters long and ends at column 76, the last one before the
  // box's edge.
  c.help[12] = {"Aquí, puede poner el Hardware, tanto opcional(Op.), como Necesario(Necs.)",
                "asi podrá poner, impresora, coprocesador matemático etc."};
  return c;
}

// Puts together the fixed picture of the form; the fields themselves are not in it, as they belong
// to the questions.
FormScreen BuildCompleteScreen(const CompleteConfiguration& c) {
  constexpr FormPart kLabels = FormPart::Labels;
  constexpr FormPart kTitles = FormPart::BoxTitles;
  FormScreen screen;
  screen.count_file = CatalogueFor(c.catalogue).count_file;
  // Boxes stand before the texts because many texts lie on a box's frame: the title is on row 3,
  // the top edge of the title box, and the editor note on row 8, its bottom edge. A box placed
  // after them would cover them. The FormPart tags matter beyond this form, since the loans screen
  // picks its boxes by tag.
  screen.elements = {
      ShadeStep(FormPart::Background, {1, 1, 51, 80}, ColorAttr(1, 9)),
      BoxStep(FormPart::DateBox, {3, 7, 8, 34}, ColorAttr(2, 0), ColorAttr(0, 0)),
      BoxStep(FormPart::TitleBox, {3, 38, 8, 73}, ColorAttr(2, 0), ColorAttr(0, 0)),
      BoxStep(FormPart::BasicBox, {11, 2, 19, 58}, ColorAttr(6, 0), ColorAttr(2, 0)),
      BoxStep(FormPart::TechnicalBox, {22, 2, 40, 44}, ColorAttr(6, 0), ColorAttr(2, 0)),
      BoxStep(FormPart::KeysBox, {35, 48, 40, 77}, ColorAttr(4, 0), ColorAttr(2, 0)),
      BoxStep(FormPart::CountBox, {11, 62, 18, 77}, ColorAttr(4, 0), ColorAttr(3, 0)),
      BoxStep(FormPart::CommentBox, {22, 48, 32, 77}, ColorAttr(6, 0), ColorAttr(7, 0)),
      BoxStep(FormPart::HelpBox, {43, 2, 47, 77}, ColorAttr(4, 0), ColorAttr(3, 0)),
      TextStep(FormPart::EditorNote, 8, 44, 14, " Información del editor "),
      TextStep(FormPart::Title, c.title.row, c.title.column, c.title.colour, c.title.text),
      TextStep(FormPart::Description, 4, 40, 11, c.description[0]),
      TextStep(FormPart::Description, 5, 40, 11, c.description[1]),
      TextStep(FormPart::Description, 6, 40, 11, c.description[2]),
      DateStep(5, 12, 15, "Fecha: "),
      ClockStep(6, 19, ColorAttr(15, 0)),
      TextStep(FormPart::ClockLabel, 6, 12, 15, "Hora: "),
      TextStep(kTitles, 11, 23, 14, " DATOS BASICOS "),
      TextStep(kTitles, 22, 15, 14, " DATOS TECNICOS "),
      TextStep(kTitles, 22, 57, 14, " COMENTARIO "),
      TextStep(FormPart::KeysTitle, 35, 59, 14, " TECLAS "),
      TextStep(kLabels, 13, 4, kLabelColour, "Nombre:"),
      TextStep(kLabels, 15, 4, kLabelColour, "Compañia:"),
      TextStep(kLabels, 15, 31, kLabelColour, "Distribuidora:"),
      TextStep(kLabels, 17, 4, kLabelColour, "Clase de programa:"),
      TextStep(kLabels, c.question4_label.row, c.question4_label.column, c.question4_label.colour,
               c.question4_label.text),
      // Shown, never asked nor stored.
      TextStep(FormPart::KindOfProgram, 17, 23, 15, c.kind_of_program),
      TextStep(kLabels, 24, 4, kLabelColour, "Sistema mínimo:"),
      // The blanks inside the next three labels are the places of the
      // memory, disks, hard disk and space fields.
      TextStep(kLabels, 26, 4, kLabelColour, "Memoria (RAM) mínima:    Mg."),
      TextStep(kLabels, 28, 4, kLabelColour, "Discos que ocupa:    Densidad: "),
      TextStep(kLabels, 30, 4, kLabelColour, "Requiere Disco Duro:    Espacio:     Mg."),
      TextStep(kLabels, 32, 4, kLabelColour, "Tarjetas Gráficas:"),
      TextStep(kLabels, 34, 4, kLabelColour, c.question12_label),
      TextStep(kLabels, 36, 4, kLabelColour, c.question13_label),
      TextStep(kLabels, 38, 4, kLabelColour, "Valoración:"),
  };
  // One mark for each of the seven comment lines, at column 50, left of the fields that start at
  // 52 or 53.
  for (int row = 24; row <= 30; ++row) {
    screen.elements.push_back(TextStep(FormPart::Marks, row, 50, 11, "æ"));
  }
  // Comes last because this list holds the titles of the help and count boxes, which lie on the
  // top edges of boxes drawn above.
  AppendElements(screen, CompleteFormKeysAndCount());
  return screen;
}

std::vector<FormText> HelpLines(const HelpPair& pair) {
  return {FormText{kHelpRow, kHelpColumn, kHelpColour, pair[0]},
          FormText{kHelpRow + 1, kHelpColumn, kHelpColour, pair[1]}};
}

// Joins the screen, the questions and the two closing prompts. The configuration may be a
// temporary, but the catalogue is kept by address, so the object behind CatalogueFor has to
// outlive the form.
EditorForm BuildCompleteForm(const CompleteConfiguration& c) {
  EditorForm form;
  form.module_name = c.module_name;
  form.catalogue = &CatalogueFor(c.catalogue);
  form.screen = BuildCompleteScreen(c);
  // Repeats the help box of the screen together with its title, since redrawing the box alone
  // would wipe the title off its top edge. Rectangle and colours must stay equal to those in
  // BuildCompleteScreen.
  form.help_box = {
      BoxStep(FormPart::HelpBox, {43, 2, 47, 77}, ColorAttr(4, 0), ColorAttr(3, 0)),
      TextStep(FormPart::HelpTitle, 43, 4, 14, " COMENTARIOS / PREGUNTAS "),
  };

  const RecordLayout& layout = *form.catalogue->layout;
  // The layout decides how many questions there are. It must have at least one line, as the first
  // question is extended after the loop, and at most 21, the size of c.fields, whose index is not
  // checked.
  for (std::size_t i = 0; i < layout.lines(); ++i) {
    FormQuestion question;
    question.row = c.fields[i].row;
    question.column = c.fields[i].column;
    question.width = layout.fields[i].width;
    question.allowed = layout.fields[i].allowed;
    if (i < kQuestionsWithHelp) {
      question.redraw_help_box = true;
      question.help = HelpLines(c.help[i]);
    }
    form.questions.push_back(std::move(question));
  }
  // The name's help ends with a blinking word.
  form.questions[0].help.push_back(FormText{46, 39, 20, "MAYUSCULAS"});

  // The prompt takes columns 5 to 25, so the answer field at 28 leaves two blanks. The longer
  // prompt below ends at column 43 and has its field at 46 for the same gap.
  form.save_question.prompt = FormText{45, 5, 11, "* ¿Desea guardar? S/N"};
  form.save_question.field_row = 45;
  form.save_question.field_column = 28;
  form.continue_question.prompt = FormText{45, 5, 11, "* ¿Desea continuar en esta sección? S/N"};
  form.continue_question.field_row = 45;
  form.continue_question.field_column = 46;
  return form;
}

}  // namespace

// Kept outside the unnamed namespace because the loans form appends the same list. The count is
// read before the step that shows it, and the count frame comes before the number at row 15,
// column 64, which lies inside it.
std::vector<FormElement> CompleteFormKeysAndCount() {
  constexpr FormPart kHints = FormPart::KeyHints;
  constexpr FormPart kCountTexts = FormPart::CountTexts;
  return {
      TextStep(kHints, 38, 50, 15, "ESC:"),
      TextStep(kHints, 38, 57, 11, "Pasa de pregunta."),
      TextStep(kHints, 37, 50, 15, "ENTER:"),
      TextStep(kHints, 37, 57, 11, "Confirma inserción."),
      ReadCountStep(),
      TextStep(FormPart::CountTitle, 11, 63, 14, " INFORMACION "),
      PanelStep(FormPart::CountFrame, {14, 63, 16, 76}, ColorAttr(9, 0)),
      TextStep(kCountTexts, 13, 66, 11, "Existe(n)"),
      CountStep(15, 64, 15),
      TextStep(kCountTexts, 17, 65, 11, "Registro(s)."),
      TextStep(FormPart::HelpTitle, 43, 4, 14, " COMENTARIOS / PREGUNTAS "),
  };
}

// The configuration is a temporary that is gone once the form is built. This is harmless for the
// texts, as they are views of string literals.
const EditorForm& GameEditorForm() {
  static const EditorForm form = BuildCompleteForm(GamesConfiguration());
  return form;
}

// Asking for the screen builds the whole form if nobody has done so yet; the loans form does this
// while building its own.
const FormScreen& GameFormScreen() { return GameEditorForm().screen; }

void RunGameEditor() { CatalogueEditor(GameEditorForm()); }

const EditorForm& UtilityEditorForm() {
  static const EditorForm form = BuildCompleteForm(UtilitiesConfiguration());
  return form;
}

const FormScreen& UtilityFormScreen() { return UtilityEditorForm().screen; }

void RunUtilityEditor() { CatalogueEditor(UtilityEditorForm()); }

}  // namespace fx
