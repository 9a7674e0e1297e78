// The loaned-disks form screen and its questions, and the program LOANENT.
//
// The boxes are those of the games form, holding the person, the lent
// disks (five framed lines between two triangles) and the notes. Widths and
// allowed sets of the questions come from the record layout.
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "editors/form.h"

namespace fx {

namespace {

constexpr int kHelpColour = 9;
constexpr int kHelpRow = 45;
constexpr int kHelpColumn = 4;
constexpr int kLabelColour = 3;
constexpr int kMarkColour = 8;
// The rows of the five lent-program lines; each frame reaches one row above
// and one below.
constexpr std::array<int, 5> kLentRows{25, 28, 31, 34, 37};

struct FieldPlace {
  int row = 0;
  int column = 0;
};

// The fields in question order: the person, the five lent programs, the
// seven notes.
// clang-format off
constexpr std::array<FieldPlace, 15> kLoanFields{{
    {13, 26}, {15, 15}, {17, 14},
    {25, 6}, {28, 6}, {31, 6}, {34, 6}, {37, 6},
    {24, 53}, {25, 52}, {26, 52}, {27, 52}, {28, 52}, {29, 52}, {30, 52},
}};
// clang-format on

FormScreen BuildLoanScreen() {
  constexpr FormPart kTitles = FormPart::BoxTitles;
  constexpr FormPart kLabels = FormPart::Labels;
  FormScreen screen;
  screen.count_file = CatalogueFor(CatalogueId::Loans).count_file;
  // The games form's boxes, places and attributes.
  screen.elements =
      ElementsOf(GameFormScreen(), {FormPart::Background, FormPart::DateBox, FormPart::TitleBox,
                                    FormPart::BasicBox, FormPart::TechnicalBox, FormPart::KeysBox,
                                    FormPart::CountBox, FormPart::CommentBox, FormPart::HelpBox});
  for (int row : kLentRows) {
    screen.elements.push_back(
        PanelStep(FormPart::FieldFrames, {row - 1, 3, row + 1, 43}, ColorAttr(5, 0)));
  }
  for (int row : kLentRows) {
    screen.elements.push_back(TextStep(FormPart::Marks, row, 4, kMarkColour, "►"));
  }
  for (int row : kLentRows) {
    screen.elements.push_back(TextStep(FormPart::Marks, row, 42, kMarkColour, "◄"));
  }
  for (int row = 24; row <= 30; ++row) {
    screen.elements.push_back(TextStep(FormPart::Marks, row, 50, 11, "æ"));
  }
  AppendElements(screen,
                 {
                     TextStep(FormPart::EditorNote, 8, 44, 14, " Información del editor "),
                     TextStep(FormPart::Title, 3, 47, 14, " DISCOS PRESTADOS "),
                     TextStep(FormPart::Description, 5, 40, 11, "Le mantiene siempre al corriente"),
                     TextStep(FormPart::Description, 6, 40, 11, "de los discos que preste."),
                     DateStep(5, 12, 15, "Fecha: "),
                     ClockStep(6, 19, ColorAttr(15, 0)),
                     TextStep(FormPart::ClockLabel, 6, 12, 15, "Hora: "),
                     TextStep(kTitles, 11, 21, 14, " DATOS DEL SUJETO "),
                     TextStep(kTitles, 22, 15, 14, " DISCOS PRESTADOS "),
                     TextStep(kTitles, 22, 57, 14, " OBSERVACIONES "),
                     TextStep(FormPart::KeysTitle, 35, 59, 14, " TECLAS "),
                     TextStep(kLabels, 13, 4, kLabelColour, "Nombre de la persona:"),
                     TextStep(kLabels, 15, 4, kLabelColour, "Dirección:"),
                     TextStep(kLabels, 17, 4, kLabelColour, "Teléfono:"),
                 });
  AppendElements(screen, CompleteFormKeysAndCount());
  return screen;
}

std::vector<FormText> HelpLines(std::string_view first, std::string_view second) {
  return {FormText{kHelpRow, kHelpColumn, kHelpColour, first},
          FormText{kHelpRow + 1, kHelpColumn, kHelpColour, second}};
}

EditorForm BuildLoanForm() {
  EditorForm form;
  form.module_name = "LOANENT";
  form.catalogue = &CatalogueFor(CatalogueId::Loans);
  form.screen = BuildLoanScreen();
  form.help_box = {
      BoxStep(FormPart::HelpBox, {43, 2, 47, 77}, ColorAttr(4, 0), ColorAttr(3, 0)),
      TextStep(FormPart::HelpTitle, 43, 4, 14, " COMENTARIOS / PREGUNTAS "),
  };

  const RecordLayout& layout = *form.catalogue->layout;
  for (std::size_t i = 0; i < layout.lines(); ++i) {
    FormQuestion question;
    question.row = kLoanFields[i].row;
    question.column = kLoanFields[i].column;
    question.width = layout.fields[i].width;
    question.allowed = layout.fields[i].allowed;
    form.questions.push_back(std::move(question));
  }

  // The first help goes into the help box just drawn with the screen; the
  // others redraw it first. Lent programs 2 to 5 and notes 2 to 7 keep the
  // help of their first line.
  FormQuestion& person = form.questions[LoanLines::person_name];
  person.help = HelpLines("En este apartado deberá poner el nombre de la persona a la que la ha",
                          "prestado sus discos, el nombre lo tendrá que poner en ");
  person.help.push_back(FormText{46, 58, 20, "MAYUSCULAS"});

  const auto with_help = [&form](std::size_t line, std::string_view first,
                                 std::string_view second) {
    form.questions[line].redraw_help_box = true;
    form.questions[line].help = HelpLines(first, second);
  };
  with_help(LoanLines::address,
            "Aquí deberá de poner, la dirección de la persona, con el fin de saber",
            "donde vive en caso de olvido. Aquí ya podrá utilizar las minúsculas");
  with_help(LoanLines::phone,
            "Para mayor seguridad, puede poner el número de teléfono del amigo o a-",
            "miga, para poder contactar rápidamente, en caso de necesitar sus discos.");
  with_help(LoanLines::lent_programs,
            "Aquí es donde usted podrá poner el nombre de los programas que ha pres-",
            "tado. Posee 4 casillas para ello, en donde le cabrán muchos nombres.");
  with_help(LoanLines::notes,
            "En este apartado podrá poner sus observaciones sobre la persona a la que",
            "usted ha presatado sus discos, o también algún apunte o nota especial.");

  form.save_question.prompt = FormText{45, 5, 11, "* ¿Desea guardar? S/N"};
  form.save_question.field_row = 45;
  form.save_question.field_column = 28;
  form.continue_question.prompt = FormText{45, 5, 11, "* ¿Desea continuar en esta sección? S/N"};
  form.continue_question.field_row = 45;
  form.continue_question.field_column = 46;
  return form;
}

}  // namespace

const EditorForm& LoanEditorForm() {
  static const EditorForm form = BuildLoanForm();
  return form;
}

const FormScreen& LoanFormScreen() { return LoanEditorForm().screen; }

void RunLoanEditor() { CatalogueEditor(LoanEditorForm()); }

}  // namespace fx
