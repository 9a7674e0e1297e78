// BACKUP: a catalogue's data file and count file copied into the catalogue's
// backup directory in the root of a floppy.
#include "backup/backup.h"

#include <string>

#include "backup/floppy_copy.h"
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "eraser/utility_menu_screen.h"

namespace fx {

namespace {

const UtilityMenuScreen& Screen() { return UtilityMenuScreenFor(UtilityProgram::Backup); }

constexpr floppy::FloppyQuestions kQuestions = {
    "¿En que unidad desea realizar el BACKUP, en A: o B:? A/B",
    "¿Está seguro de querer hacer el BACKUP en la unidad ",
};

constexpr std::string_view kErrorText =
    " Se ha encontrado un ERROR, y no se puede seguir con el proceso de BACKUP";

}  // namespace

void DrawBackupMessagesBox() { DrawUtilityQuestionsBox(Screen()); }

void DrawBackupProgressBox() { DrawUtilityProgressBox(Screen()); }

void BackupCatalogue(const Catalogue& catalogue) {
  if (ReadRecordCount(catalogue) == 0) {
    floppy::ShowMessage("No existen registros suficientes para realizar un BACKUP", 11);
    return;
  }
  const std::string drive = floppy::AskForFloppy(Screen(), kQuestions);
  if (drive.empty()) return;

  const std::string directory = BackupDirectoryPath(drive, catalogue);
  const bool found = FileMissing(directory) == 0;
  DrawBackupMessagesBox();
  if (found) {
    floppy::ShowMessage("Se está comprobando si ha hecho copia de seguridad antes...");
  } else {
    floppy::ShowMessage("Se está creando el directorio " + std::string(catalogue.backup_directory) +
                        ", en la unidad destino");
    // The floppy's drive becomes current, so that MD creates the directory in
    // its current directory, the root; C: then becomes current again, its
    // current directory still the installation directory.
    floppy::RunFloppyCommand(drive);
    floppy::RunFloppyCommand("MD " + std::string(catalogue.backup_directory));
    floppy::RunFloppyCommand("C:");
  }
  floppy::ShowProgressBlocks(1);
  floppy::ShowProgressText(1);
  WaitSeconds(1);

  CataloguePairCopy copy(PairInFolder(catalogue, directory), PairInFolder(catalogue, ""));
  const bool data_copied = copy.CopyData();
  DrawBackupMessagesBox();
  if (!data_copied) {
    floppy::ShowCopyError(kErrorText);
    return;
  }
  floppy::ShowMessage("Se está compiando el archivo " + std::string(catalogue.data_file) +
                      " a la unidad");
  floppy::ShowProgressBlocks(2);
  floppy::ShowProgressText(2);
  WaitSeconds(1);

  if (!copy.CopyCount() || !copy.PutInPlace()) {
    // Over the message of the data file, which the error text covers.
    floppy::ShowCopyError(kErrorText);
    return;
  }
  DrawBackupMessagesBox();
  floppy::ShowMessage("Se está compiando el archivo " + std::string(catalogue.count_file) +
                      " a la unidad");
  floppy::ShowProgressBlocks(3);
  floppy::ShowProgressText(3);
  WaitSeconds(1);

  DrawBackupMessagesBox();
  floppy::ShowMessage("Proceso de BACKUP acabado con Exito.");
  floppy::ShowProgressText(4);
  floppy::ShowProgressBlocks(4);
}

void BackupMain() { floppy::RunCatalogueMenu(Screen(), BackupCatalogue); }

}  // namespace fx
