// GAMELST, the viewer of the games catalogue, on the form screen of its
// editor GAMEENT.
#include "viewers/form_viewer.h"
#include "viewers/viewer.h"

namespace fx {

FormViewerDescription GameViewerDescription() {
  FormViewerDescription d;
  d.module_name = "GAMELST";
  d.editor = &GameEditorForm();
  d.editor_note = {TextStep(FormPart::EditorNote, 8, 41, 14, " Información del visualizador ")};
  d.description = {TextStep(FormPart::Description, 5, 40, 11, "Visualiza uno o todos los datos "),
                   TextStep(FormPart::Description, 6, 40, 11, "que halla editado. ")};
  d.name_prompt = "*Inserte el nombre del programa:";
  d.name_field_width = 37;
  d.key_prompt_clear_length = 69;
  d.continue_clear_length = 70;
  // The record boxes and the help box, blanking the values and the listing
  // texts, with what is written in them; the date, title, keys and count
  // boxes stay as they are.
  d.record_area = {FormPart::BasicBox,      FormPart::TechnicalBox, FormPart::CommentBox,
                   FormPart::HelpBox,       FormPart::BoxTitles,    FormPart::Labels,
                   FormPart::KindOfProgram, FormPart::Marks,        FormPart::HelpTitle,
                   ViewerRow::NameFrame,    ViewerRow::TodoHint};
  return d;
}

const ViewerLayout& GameViewerLayout() {
  static const ViewerLayout layout = MakeFormViewerLayout(GameViewerDescription());
  return layout;
}

void RunGameViewer() { CatalogueViewer(GameViewerLayout()); }

}  // namespace fx
