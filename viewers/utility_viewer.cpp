// TOOLLST, the viewer of the utilities catalogue: GAMELST on the utilities
// form of TOOLENT, with its own texts, a name field as wide as the editor's
// and the blank runs that clear it.
#include "viewers/form_viewer.h"
#include "viewers/viewer.h"

namespace fx {

namespace {

FormViewerDescription UtilityViewerDescription() {
  FormViewerDescription d = GameViewerDescription();
  d.module_name = "TOOLLST";
  d.editor = &UtilityEditorForm();
  d.description = {TextStep(FormPart::Description, 5, 40, 11, "Visualiza uno o todos los regis-"),
                   TextStep(FormPart::Description, 6, 40, 11, "tros clasificados con el Editor.")};
  d.name_field_width = 38;
  d.key_prompt_clear_length = 70;
  d.continue_clear_length = 71;
  return d;
}

}  // namespace

const ViewerLayout& UtilityViewerLayout() {
  static const ViewerLayout layout = MakeFormViewerLayout(UtilityViewerDescription());
  return layout;
}

void RunUtilityViewer() { CatalogueViewer(UtilityViewerLayout()); }

}  // namespace fx
