// What BACKUP and RESTORE share: the messages of the messages box, the three
// questions before a copy, the progress bar, the copy of a catalogue's pair
// of files, and the commands handed to DOS.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "eraser/utility_menu_screen.h"

namespace fx::floppy {

inline constexpr int kMessageColumn = 6;
inline constexpr int kMessageColour = 11;
inline constexpr int kErrorColumn = 3;
inline constexpr int kErrorColour = 22;  // brown, blinking

// A text on the messages box's row in the messages' colour.
void ShowMessage(std::string_view text, int column = kMessageColumn);
// The error text of a stopped operation in blinking brown, then the alert
// tune.
void ShowCopyError(std::string_view text);

// The texts of the three questions.
struct FloppyQuestions {
  std::string_view drive_question;  // "...? A/B"
  std::string_view confirm_prefix;  // followed by the drive text and "? S/N"
};

// Asks which drive, asks for confirmation (N asks for the drive again), asks
// for the disk to be put in. Returns the drive text "A:\" or "B:\", or an
// empty text when the user left with Q at one of the questions (the messages
// box is then drawn afresh, blank).
std::string AskForFloppy(const UtilityMenuScreen& screen, const FloppyQuestions& questions);

// The four stages of the progress bar: 1 directory found or created, 2 data
// file copied, 3 count file copied, 4 finished.
void ShowProgressBlocks(int stage);
void ShowProgressText(int stage);

// A catalogue's two files copied to their targets so that the targets change
// together or not at all. Each file is first copied (CopyFile: bytes, date
// and time) to a free temporary name beside its target; only when both
// copies are complete are the targets replaced. A failure leaves the
// earlier pair of files as it was, so a count file never ends up beside the
// data file of another copy, which every reader would trust. Temporary files
// left over are removed, also when the program ends on the way.
class CataloguePairCopy {
 public:
  CataloguePairCopy(std::string data_target, std::string count_target);
  ~CataloguePairCopy();
  CataloguePairCopy(const CataloguePairCopy&) = delete;
  CataloguePairCopy& operator=(const CataloguePairCopy&) = delete;

  // False when the file cannot be copied: a source that cannot be read, a
  // target that cannot be replaced (a folder, a read-only file), a folder
  // that is missing, or a disk that fills up. Drive and media errors end the
  // program through FatalError.
  bool CopyData(std::string_view source);
  bool CopyCount(std::string_view source);
  // Replaces both targets with their new copies; false if that failed.
  bool PutInPlace();

 private:
  struct Staged {
    std::string target;
    std::string temporary;  // empty until copied
  };
  bool Copy(std::string_view source, Staged& staged);
  void Discard(Staged& staged);

  Staged data_;
  Staged count_;
};

// The menu of BACKUP and RESTORE until its last item: items 1 to 4 run the
// operation on that catalogue after drawing the messages and progress boxes
// afresh, item 5 stops the clock and returns, Left and Right beep and Esc
// does nothing.
void RunCatalogueMenu(const UtilityMenuScreen& screen, void (*operation)(const Catalogue&));

// Hands one command to DOS (through the test seam when one is set).
void RunFloppyCommand(std::string_view command);

}  // namespace fx::floppy
