// LOANLST, the viewer of the loaned-disks catalogue, on the form screen of
// its editor LOANENT, whose title box texts it keeps.
#include "viewers/form_viewer.h"
#include "viewers/viewer.h"

namespace fx {

namespace {

FormViewerDescription LoanViewerDescription() {
  FormViewerDescription d;
  d.module_name = "LOANLST";
  d.editor = &LoanEditorForm();
  d.name_prompt = "*Inserte el nombre de la persona:";
  d.name_field_width = 28;
  d.key_prompt_clear_length = 67;
  d.continue_clear_length = 65;
  // The boxes with everything written in them, and the texts of the title
  // and keys boxes printed over those boxes again.
  d.record_area = {
      FormPart::BasicBox,    FormPart::TechnicalBox, FormPart::CommentBox, FormPart::HelpBox,
      FormPart::FieldFrames, FormPart::Marks,        FormPart::EditorNote, FormPart::Title,
      FormPart::Description, FormPart::Labels,       FormPart::KeyHints,   FormPart::HelpTitle,
      ViewerRow::NameFrame,  ViewerRow::TodoHint,    FormPart::BoxTitles,  FormPart::KeysTitle};
  return d;
}

}  // namespace

const ViewerLayout& LoanViewerLayout() {
  static const ViewerLayout layout = MakeFormViewerLayout(LoanViewerDescription());
  return layout;
}

void RunLoanViewer() { CatalogueViewer(LoanViewerLayout()); }

}  // namespace fx
