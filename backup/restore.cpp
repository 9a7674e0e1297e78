// RESTORE: a catalogue's backup on a floppy copied back into the
// installation directory, replacing the catalogue's data file and count file.
#include <string>

#include "backup/backup.h"
#include "backup/floppy_copy.h"
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "eraser/utility_menu_screen.h"

namespace fx {

namespace {

const UtilityMenuScreen& Screen() { return UtilityMenuScreenFor(UtilityProgram::Restore); }

constexpr floppy::FloppyQuestions kQuestions = {
    "¿Desde que unidad desea realizar el RESTORE, desde A: o B:? A/B",
    "¿Está seguro de querer hacer el RESTORE desde la unidad ",
};

constexpr std::string_view kErrorText =
    " Se ha encontrado un ERROR, y no se puede seguir con el proceso de RESTORE";

// Everything of an operation but the "C:" that ends it.
void RestoreFromFloppy(const Catalogue& catalogue) {
  const std::string drive = floppy::AskForFloppy(Screen(), kQuestions);
  if (drive.empty()) return;

  const std::string directory = BackupDirectoryPath(drive, catalogue);
  const bool found = FileMissing(directory) == 0;
  DrawRestoreMessagesBox();
  if (!found) {
    floppy::ShowMessage("No ha realizado ningún BACKUP antes, o este no se halla en este disco");
    return;
  }
  floppy::ShowMessage("Se está comprobando si ha hecho copia de seguridad antes...");
  floppy::ShowProgressBlocks(1);
  floppy::ShowProgressText(1);
  WaitSeconds(1);

  CataloguePairCopy copy(PairInFolder(catalogue, ""), PairInFolder(catalogue, directory));
  const bool data_copied = copy.CopyData();
  DrawRestoreMessagesBox();
  if (!data_copied) {
    floppy::ShowCopyError(kErrorText);
    return;
  }
  floppy::ShowMessage("Se está Restaurando el archivo " + std::string(catalogue.data_file) + " ");
  floppy::ShowProgressBlocks(2);
  floppy::ShowProgressText(2);
  WaitSeconds(1);

  if (!copy.CopyCount() || !copy.PutInPlace()) {
    // Over the message of the data file, which the error text covers.
    floppy::ShowCopyError(kErrorText);
    return;
  }
  DrawRestoreMessagesBox();
  floppy::ShowMessage("Se está Restaurando el archivo " + std::string(catalogue.count_file) + " ");
  floppy::ShowProgressBlocks(3);
  floppy::ShowProgressText(3);
  WaitSeconds(1);

  DrawRestoreMessagesBox();
  floppy::ShowMessage("Proceso de RESTORE acabado con Exito.");
  floppy::ShowProgressText(4);
  floppy::ShowProgressBlocks(4);
}

}  // namespace

void DrawRestoreMessagesBox() { DrawUtilityQuestionsBox(Screen()); }

void DrawRestoreProgressBox() { DrawUtilityProgressBox(Screen()); }

void RestoreCatalogue(const Catalogue& catalogue) {
  RestoreFromFloppy(catalogue);
  // RESTORE never changes the current drive itself; this makes sure C: is
  // current whichever way the operation ended.
  floppy::RunFloppyCommand("C:");
}

void RestoreMain() { floppy::RunCatalogueMenu(Screen(), RestoreCatalogue); }

}  // namespace fx
