// MINIVIEW, the stand-alone viewer of a Mini-View floppy: the quick-disk
// viewer's screen with its own texts, and its listing of every record over
// MINIVIEW.CON and MINIVIEW.DAT, found by their bare names in the current
// directory (the floppy's root). It needs nothing else of the system.
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "editors/form.h"
#include "viewers/viewer.h"

namespace fx {

namespace {

// The quick-disk viewer's screen with the Mini-View texts: the keys box
// carries three words instead of its title and key hints, and the help box,
// titled " MENSAJES ", holds neither the name frame nor the hint.
FormScreen MiniViewScreen() {
  FormScreen screen = QuickDiskViewerLayout().screen;
  screen.count_file = MiniViewSet().count_file;
  ReplacePart(screen, FormPart::EditorNote,
              {TextStep(FormPart::EditorNote, 10, 43, 14, " Información del Mini-View ")});
  ReplacePart(screen, FormPart::Title, {TextStep(FormPart::Title, 3, 49, 14, " MINI-VIEW ")});
  ReplacePart(screen, FormPart::Description,
              {TextStep(FormPart::Description, 5, 40, 11, "Mini-View, es un programa que le"),
               TextStep(FormPart::Description, 6, 40, 11, "permite visualizar a otra perso-"),
               TextStep(FormPart::Description, 7, 40, 11, "na sus registros del O. R. de"),
               TextStep(FormPart::Description, 8, 40, 11, "Discos, sin el Fichalia.")});
  ReplacePart(screen, FormPart::KeysTitle, {});
  ReplacePart(screen, FormPart::KeyHints,
              {TextStep(FormPart::KeyHints, 15, 65, 10, "MINI-VIEW"),
               TextStep(FormPart::KeyHints, 19, 64, 12, "Visualizador"),
               TextStep(FormPart::KeyHints, 21, 66, 12, "autónomo")});
  ReplacePart(screen, FormPart::HelpTitle,
              {TextStep(FormPart::HelpTitle, 39, 4, 14, " MENSAJES ")});
  ReplacePart(screen, FormPart::Extra, {});
  return screen;
}

ViewerLayout MakeMiniViewLayout() {
  const Catalogue& set = MiniViewSet();
  // Value places, record area and key prompt are the quick-disk viewer's.
  ViewerLayout layout = QuickDiskViewerLayout();
  layout.module_name = "MINIV";
  layout.screen = MiniViewScreen();
  layout.data_file = set.data_file;
  layout.lines_per_record = set.lines_per_record;
  // There is no name question and no look-up.
  layout.name_field = {};
  layout.name_field_width = 0;
  layout.not_found = {};
  layout.no_data = {};
  layout.no_data_question = {};
  layout.listing_header = {39, 50, 13, " Viendo"};
  // The blank run clears the key prompt of the last record.
  layout.continue_question = {
      {42, 6, 50}, {43, 6, 11, "¿Desea volver a visualizar? S/N"}, {43, 38}, true};
  return layout;
}

}  // namespace

const ViewerLayout& MiniViewLayout() {
  static const ViewerLayout layout = MakeMiniViewLayout();
  return layout;
}

void RunPortableViewer() {
  const ViewerLayout& layout = MiniViewLayout();
  do {
    DrawFormScreen(layout.screen);
    // The listing starts at once. The count is not tested: the data file is
    // opened whatever it says, and a count of 0 or less shows no record.
    ListRecords(layout, ReadRecordCount(layout.screen.count_file));
  } while (AskYesNoQuestion(layout.continue_question));
  EndViewer();
  // Started by hand from its floppy, it leaves a clean screen to DOS.
  Cls();
}

}  // namespace fx
