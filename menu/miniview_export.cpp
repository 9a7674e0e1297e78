#include "menu/miniview_export.h"

#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_pair.h"
#include "console/console.h"
#include "console/copy_support.h"
#include "menu/main_menu.h"
#include "menu/pair_copy.h"
#include "menu/tool_screen.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/video.h"

namespace fx {

namespace {

using menu_detail::PrintIn;
using menu_detail::ReadOneKey;

// The work file of the selective export, in the current directory.
constexpr std::string_view kWorkFile = "MINIVIEW.DAT";

const menu_detail::ToolScreen kExportScreen = {
    " MINI-VIEW ",
    " PREGUNTAS / MENSAJES ",
    {{{7, 47, 13, "MINI-VIEW "}, {9, 50, 13, "DEL"}, {11, 40, 13, "FICHALIA"}}},
};

const std::vector<std::string> kExportMenuItems = {"", "Crea Mini-View    ", "Salir"};

bool IsQuit(const std::string& key) { return key == "Q" || key == "q"; }

const Catalogue& QuickDisks() { return CatalogueFor(CatalogueId::QuickDisks); }

// Deletes a file of the current directory or the floppy; a file that cannot
// be deleted ends the program.
void DeleteFile(const std::string& dos_path) {
  if (const DosError error = Dos::Get().Delete(dos_path); error != DosError::None) {
    FatalError(error);
  }
}

// The drive question: "A:" or "B:", or nothing when the user leaves with Q.
std::optional<std::string> AskDrive() {
  DrawExportQuestionsBox();
  PrintIn(15, 20, 9, "¿En que unidad desea copiar el Mini-View?:");
  PrintIn(11, 23, 11, "1- En A:");
  PrintIn(11, 25, 11, "2- En B:");
  PrintIn(12, 30, 9, "Presione la tecla 1 ó 2.....");
  std::string drive;
  while (drive.empty()) {
    // Each half of an extended key is judged as a key of its own.
    const std::string key = ReadOneKey();
    if (key == "1") {
      drive = "A:";
    } else if (key == "2") {
      drive = "B:";
    } else if (IsQuit(key)) {
      DrawExportQuestionsBox();
      return std::nullopt;
    }
  }
  DrawExportQuestionsBox();
  PrintIn(15, 20, 9, "El Mini-View y los archivos de datos se copiarán a la unidad " + drive);
  return drive;
}

// One ready key: false when it is Q or q, which leaves the export.
bool ReadyKey() {
  if (IsQuit(ReadOneKey())) {
    DrawExportQuestionsBox();
    return false;
  }
  return true;
}

// A step that copied its file: its part of the bar, its percentage, a pause.
void ShowStepDone(int first_column, int cells, std::string_view percentage) {
  menu_detail::PrintProgressCells(first_column, cells);
  PrintIn(15, 43, 60, percentage);
  WaitSeconds(1);
}

// A member of the floppy's set copied from a file to its staged name; a
// drive or media error ends the program, as in every copy.
bool StageCopyFrom(PairChange& change, PairChange::Member member, std::string_view source) {
  const CopyFailure failure = change.StageCopy(member, source);
  if (!failure.failed()) return true;
  EndOnMediaError(failure.error, failure.writing);
  return false;
}

bool PutSetInPlace(PairChange& change) {
  const DosError error = change.Commit();
  if (error == DosError::None) return true;
  EndOnMediaError(error, true);
  return false;
}

// The viewer is stored as MINIVIEW.IMP and goes to the floppy as MINIVIEW.EXE.
bool CopyViewer(const std::string& root) {
  RunCommand("REN MINIVIEW.IMP MINIVIEW.EXE");
  const bool copied = CopyFile("MINIVIEW.EXE", root + "MINIVIEW.EXE") == 0;
  RunCommand("REN MINIVIEW.EXE MINIVIEW.IMP");
  return copied;
}

// Step 3 of both exports, and the closing texts. A set with a file missing is
// of no use on its own, so success is only claimed when all three copies
// were made.
void FinishExport(const std::string& root, bool earlier_copies_made) {
  bool all_copied = earlier_copies_made;
  if (CopyViewer(root)) {
    ShowStepDone(23, 34, "100% acabado");
  } else {
    all_copied = false;
  }
  DrawExportQuestionsBox();
  if (all_copied) {
    PrintIn(15, 20, 9, "Mini-View acabado con éxito");
    PrintIn(15, 23, 9, "Para hacerlo funcionar ha de poner MINIVIEW, desde la unidad");
    PrintIn(15, 25, 9, "el la que se grabó.");
  } else {
    PrintIn(15, 20, 9, "No se han podido copiar todos los archivos del Mini-View.");
    PrintIn(15, 23, 9, "Compruebe el disco de la unidad y vuelva a hacer el Mini-View.");
  }
}

void FullExport() {
  const std::optional<std::string> drive = AskDrive();
  if (!drive) return;
  PrintIn(11, 23, 11, "Pulse una tecla cuando este listo.......");
  if (!ReadyKey()) return;
  PrintIn(11, 25, 11, "Espere mientras se realiza la copia....");
  const std::string root = *drive + "\\";
  WaitSeconds(1);

  bool set_written = false;
  {
    // The floppy's records and count change together, from the catalogue
    // as readers see it: both copies, or the floppy's earlier set stays.
    CataloguePairCopy copy(PairInFolder(MiniViewSet(), root), PairInFolder(QuickDisks(), ""));
    const bool data_copied = copy.CopyData();
    if (data_copied) ShowStepDone(8, 16, "25% acabado");
    const bool count_copied = copy.CopyCount();
    if (count_copied) ShowStepDone(23, 10, "50% acabado");
    set_written = data_copied && count_copied && copy.PutInPlace();
  }
  FinishExport(root, set_written);
}

void PrintChosenCount(float chosen) {
  PrintIn(13, 35, 7, " Registros escogidos = " + NumberText(chosen) + " ");
}

// The record's name, cut to the cleared width so that a long one cannot run
// over the box or leave pieces behind for the next name.
void PrintRecordName(const std::string& name) {
  constexpr std::size_t kNameCells = 54;
  Color(11);
  Locate(23, 10);
  Pc().video().PrintBytes(std::string_view(name).substr(0, kNameCells));
}

// Asks S or N until one of them comes.
bool AskPick() {
  for (;;) {
    PrintIn(15, 26, 9, "Pulse (S/N)");
    const std::string key = ReadOneKey();
    if (key == "S" || key == "s") return true;
    if (key == "N" || key == "n") return false;
  }
}

}  // namespace

void DrawExportQuestionsBox() {
  menu_detail::DrawQuestionsBox(" PREGUNTAS / MENSAJES ");
  PrintIn(15, 35, 58, " Q para salir ");
}

void DrawExportInformationBox() {
  DrawBox(39, 2, 47, 77, 2, ColorAttr(11, 0), ColorAttr(3, 0), 0);
  PrintIn(14, 39, 4, " INFORMACION ");
  menu_detail::DrawProgressFrame();
  PrintIn(15, 43, 60, "0% acabado");
}

void SelectRecordsExport() {
  const std::optional<std::string> drive = AskDrive();
  if (!drive) return;
  const std::string root = *drive + "\\";
  PrintIn(11, 23, 8, "Pulse una tecla cuando este listo, para seleccionar registros...");
  if (!ReadyKey()) return;

  DrawExportQuestionsBox();
  PrintIn(15, 20, 9, "¿Desea seleccionar el registro número:");
  // A work file left by an export abandoned at its last ready key.
  if (FileMissing(kWorkFile) == 0) DeleteFile(std::string(kWorkFile));
  const float count = ReadRecordCount(QuickDisks());
  float chosen = 0;
  PrintChosenCount(chosen);

  RecordReader records = RecordReader::Open(QuickDisks(), count);
  for (double i = 1; i <= count; ++i) {
    PrintIn(13, 20, 48, NumberText(i));
    Record record;
    records.Next(record);
    PrintRecordName(record[QuickDiskLines::name]);
    if (AskPick()) {
      AppendRecord(kWorkFile, record);
      ++chosen;
    }
    PrintChosenCount(chosen);
    if (i + 1 <= count) PrintAt(23, 10, std::string(54, ' '));
  }
  records.Close();

  DrawExportQuestionsBox();
  if (chosen == 0) {
    PrintIn(15, 20, 9, "No se puede hacer Mini-View, porque no ha seleccionado ningún ");
    PrintIn(20, 22, 35, "REGISTRO");
    return;
  }
  PrintIn(15, 20, 10, "Registros escogidos " + NumberText(chosen));
  PrintAt(22, 10, "Pulse una tecla para iniciar copia en la unidad escogida...");
  if (!ReadyKey()) return;  // the work file stays until the next selection
  WaitSeconds(1);

  bool set_written = false;
  {
    // The chosen records and their count reach the floppy as one change,
    // or the floppy's earlier set stays.
    PairChange change(PairInFolder(MiniViewSet(), root));
    const bool data_copied = StageCopyFrom(change, PairChange::Member::Data, kWorkFile);
    DeleteFile(std::string(kWorkFile));
    if (data_copied) ShowStepDone(8, 16, "25% acabado");
    if (const DosError error = change.StageCount(chosen); error != DosError::None) {
      FatalError(error);
    }
    ShowStepDone(23, 10, "50% acabado");
    set_written = data_copied && PutSetInPlace(change);
  }
  FinishExport(root, set_written);
}

void ChooseExportMode() {
  PrintIn(15, 20, 9, "¿Cómo desea realizar el Mini-View?:");
  PrintIn(11, 23, 11, "1- De todos los datos del O. Rápido de Discos");
  PrintIn(11, 25, 11, "2- De algunos datos del O. Rápido de Discos");
  PrintIn(12, 30, 9, "Responda 1 ó 2 (1/2):");
  for (;;) {
    const std::string answer = menu_detail::AskOneCharacter("12Qq", 30, 31);
    if (answer == "1") {
      FullExport();
      return;
    }
    if (answer == "2") {
      SelectRecordsExport();
      return;
    }
    if (answer == "Q" || answer == "q") {
      DrawExportQuestionsBox();
      return;
    }
    // Empty, or the blank that Esc leaves: ask again.
  }
}

void MiniViewExport() {
  menu_detail::BuildToolScreen(kExportScreen);
  PrintIn(15, 35, 58, " Q para salir ");
  PrintIn(15, 43, 60, "0% acabado");
  for (;;) {
    const int result = menu_detail::ToolMenu(kExportMenuItems);
    if (result == -1 || result == -2) {
      Beep();
    } else if (result == 1) {
      const float count = ReadRecordCount(QuickDisks());
      DrawExportQuestionsBox();
      if (!(count > 0)) {
        PrintIn(15, 20, 9, "No se puede realizar Mini-View, debido a que no exiten registros");
        PrintAt(22, 9, "suficientes para copiar.");
      } else {
        DrawExportInformationBox();
        ChooseExportMode();
      }
    } else if (result == 2) {
      menu_detail::StopLiveClock();
      Cls();
      return;
    } else if (result == 0) {
      // Back to the main menu, which rebuilds its screen and its clock.
      Beep();
      return;
    }
  }
}

}  // namespace fx
