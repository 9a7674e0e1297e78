// The layout of a viewer on a games-form screen, built from its editor's
// form and a short description.
#include "viewers/form_viewer.h"

#include <utility>

#include "console/console.h"

namespace fx {

namespace {

// The name frame inside the help box: the name prompt and field on row 45,
// the not-found and no-data messages on its lower border.
constexpr int kNameRow = 45;
constexpr int kMessageRow = 46;
constexpr int kHelpBoxBottom = 48;  // one row deeper than the editor's
constexpr int kPromptColour = 11;
constexpr int kMessageColour = 26;  // blinking light green
constexpr std::string_view kContinueText = "¿Desea continuar en esta sección? S/N";

struct AddedRows {
  FormElement capitals_note = TextStep(FormPart::Extra, 40, 52, 6, " INSERTE EN MAYUSCULAS ");
  FormElement todo_hint =
      TextStep(FormPart::Extra, 48, 33, 12, " Escriba TODO para ver todos los registros ");
  FormElement name_frame = PanelStep(FormPart::Extra, {44, 4, 46, 76}, ColorAttr(9, 0));
};

FormScreen ViewerScreen(const FormViewerDescription& d, const AddedRows& rows) {
  FormScreen screen = d.editor->screen;
  std::vector<FormElement> help_box = ElementsOf(screen, {FormPart::HelpBox});
  for (FormElement& box : help_box) box.rect.bottom = kHelpBoxBottom;
  ReplacePart(screen, FormPart::HelpBox, std::move(help_box));
  if (!d.editor_note.empty()) ReplacePart(screen, FormPart::EditorNote, d.editor_note);
  if (!d.description.empty()) ReplacePart(screen, FormPart::Description, d.description);

  // The editor's key hints one row higher, and how to leave below them.
  std::vector<FormElement> hints = ElementsOf(screen, {FormPart::KeyHints});
  for (FormElement& hint : hints) --hint.text.row;
  hints.push_back(TextStep(FormPart::KeyHints, 38, 50, 11, "Pon: "));
  hints.push_back(TextStep(FormPart::KeyHints, 38, 57, 15, "SAL"));
  hints.push_back(TextStep(FormPart::KeyHints, 38, 61, 11, "para salir."));
  ReplacePart(screen, FormPart::KeyHints, std::move(hints));

  InsertAfterPart(screen, FormPart::HelpTitle,
                  {rows.capitals_note, rows.todo_hint, rows.name_frame,
                   TextStep(FormPart::Extra, kNameRow, 5, kPromptColour, d.name_prompt)});
  return screen;
}

std::vector<FormElement> RecordArea(const FormViewerDescription& d, const FormScreen& screen,
                                    const AddedRows& rows) {
  std::vector<FormElement> area;
  for (const RecordAreaPiece& piece : d.record_area) {
    if (const FormPart* part = std::get_if<FormPart>(&piece)) {
      for (FormElement& element : ElementsOf(screen, {*part})) area.push_back(std::move(element));
    } else if (std::get<ViewerRow>(piece) == ViewerRow::NameFrame) {
      area.push_back(rows.name_frame);
    } else {
      area.push_back(rows.todo_hint);
    }
  }
  return area;
}

}  // namespace

ViewerLayout MakeFormViewerLayout(const FormViewerDescription& d) {
  const AddedRows rows;
  const Catalogue& catalogue = *d.editor->catalogue;

  ViewerLayout layout;
  layout.module_name = d.module_name;
  layout.screen = ViewerScreen(d, rows);
  layout.data_file = catalogue.data_file;
  layout.lines_per_record = catalogue.lines_per_record;
  // The values stand where the editor's fields are.
  for (const FormQuestion& question : d.editor->questions) {
    layout.value_places.push_back({question.row, question.column});
  }
  layout.record_area = RecordArea(d, layout.screen, rows);
  layout.name_field = {kNameRow, 38};
  layout.name_field_width = d.name_field_width;
  layout.listing_header = {43, 54, 6, " Viendo"};
  layout.key_prompt = {{kNameRow, 5, d.key_prompt_clear_length},
                       {kNameRow, 25, kMessageColour, "PULSE UNA TECLA PARA CONTINUAR."}};
  // The messages stay on the frame's border while the question is asked.
  layout.not_found = {{},
                      {kMessageRow, 25, kMessageColour, " No se encontró ficha con ese nombre. "}};
  layout.no_data = {{},
                    {kMessageRow, 7, kMessageColour,
                     " No se encontraron datos, debido a que no ha editado ninguna ficha. "}};
  layout.no_data_question = {
      {kNameRow, 6, 70}, {kNameRow, 6, kPromptColour, kContinueText}, {kNameRow, 45}, false};
  layout.continue_question = {{kNameRow, 5, d.continue_clear_length},
                              {kNameRow, 5, kPromptColour, kContinueText},
                              {kNameRow, 44},
                              true};
  return layout;
}

}  // namespace fx
