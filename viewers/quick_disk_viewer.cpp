// QDSKLST, the viewer of the quick-disk catalogue, on the form screen of its
// editor QDSKENT.
#include <vector>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "editors/form.h"
#include "viewers/viewer.h"

namespace fx {

namespace {

// Where the name prompt and every message of the viewer stand: the frame
// below the help box's title.
constexpr int kMessageRow = 42;
constexpr int kQuestionRow = 44;
constexpr BlankRun kMessageClear{kMessageRow, 6, 70};
constexpr std::string_view kFormBoxTitle = " TABLA DE VISUALIZACION ";

FormScreen QuickDiskViewerScreen() {
  FormScreen screen = QuickDiskFormScreen();
  ReplacePart(screen, FormPart::EditorNote,
              {TextStep(FormPart::EditorNote, 10, 41, 14, " Información del visualizador ")});
  ReplacePart(screen, FormPart::Description,
              {TextStep(FormPart::Description, 5, 40, 11, "Visualiza uno o todos los datos"),
               TextStep(FormPart::Description, 6, 40, 11, "introducidos con el Editor del"),
               TextStep(FormPart::Description, 7, 40, 11, "Organizador Rápido de Discos.")});
  ReplacePart(screen, FormPart::BoxTitles,
              {TextStep(FormPart::BoxTitles, 13, 18, 14, kFormBoxTitle)});
  InsertAfterPart(screen, FormPart::KeyHints,
                  {TextStep(FormPart::KeyHints, 24, 64, 11, "Ponga"),
                   TextStep(FormPart::KeyHints, 24, 70, 15, "SAL"),
                   TextStep(FormPart::KeyHints, 25, 64, 11, "para salir")});
  AppendElements(
      screen, {TextStep(FormPart::Extra, 47, 33, 12, " Escriba TODO para ver todos los registros "),
               PanelStep(FormPart::Extra, {41, 5, 43, 76}, ColorAttr(9, 0)),
               TextStep(FormPart::Extra, kMessageRow, 6, 11, "*Inserte el nombre del programa:")});
  return screen;
}

// The form box (which blanks the values inside it), its title one column to
// the right of the start-up screen's, the five value frames and the labels.
std::vector<FormElement> QuickDiskRecordArea(const FormScreen& form) {
  std::vector<FormElement> area = ElementsOf(form, {FormPart::FormBox});
  area.push_back(TextStep(FormPart::BoxTitles, 13, 19, 14, kFormBoxTitle));
  for (const FormElement& element : ElementsOf(form, {FormPart::FieldFrames, FormPart::Labels})) {
    area.push_back(element);
  }
  return area;
}

ViewerLayout MakeQuickDiskViewerLayout() {
  const Catalogue& catalogue = CatalogueFor(CatalogueId::QuickDisks);
  const EditorForm& editor = QuickDiskEditorForm();

  ViewerLayout layout;
  layout.module_name = "QDSKLST";
  layout.screen = QuickDiskViewerScreen();
  layout.data_file = catalogue.data_file;
  layout.lines_per_record = catalogue.lines_per_record;
  // The values stand where the editor's fields are.
  for (const FormQuestion& question : editor.questions) {
    layout.value_places.push_back({question.row, question.column});
  }
  layout.record_area = QuickDiskRecordArea(QuickDiskFormScreen());
  layout.name_field = {kMessageRow, 39};
  layout.name_field_width = 37;
  layout.listing_header = {39, 52, 6, " Viendo"};
  layout.key_prompt = {kMessageClear, {kMessageRow, 25, 20, "PULSE UNA TECLA PARA CONTINUAR."}};
  layout.not_found = {kMessageClear, {kMessageRow, 25, 20, "No se encontró ficha con ese nombre."}};
  layout.no_data = {
      kMessageClear,
      {kMessageRow, 6, 4, "No se encontraron datos, debido a que no ha editado ninguna ficha."}};
  const FormText continue_text{kQuestionRow, 6, 11, "¿Desea continuar en esta sección? S/N"};
  layout.no_data_question = {{}, continue_text, {kQuestionRow, 45}, false};
  layout.continue_question = {{}, continue_text, {kQuestionRow, 44}, true};
  return layout;
}

}  // namespace

const ViewerLayout& QuickDiskViewerLayout() {
  static const ViewerLayout layout = MakeQuickDiskViewerLayout();
  return layout;
}

void RunQuickDiskViewer() { CatalogueViewer(QuickDiskViewerLayout()); }

}  // namespace fx
