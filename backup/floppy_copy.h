// What BACKUP and RESTORE share: the messages of the messages box, the three
// questions before a copy, the progress bar, the copy of a catalogue's pair
// of files, and the commands handed to DOS.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_pair.h"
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

// A catalogue's two files copied to another folder's pair, so that the
// targets change together or not at all (catalogue/catalogue_pair.h): each
// file is copied (bytes, date and time) to its staged name beside its
// target, and only when both copies are complete do the targets change, as
// one change. A failure leaves the earlier pair as it was, so a count file
// never ends up beside the data file of another copy, which every reader
// would trust. The source is read as readers see it. Both folders are
// locked while this lives.
class CataloguePairCopy {
 public:
  CataloguePairCopy(const CataloguePair& target, const CataloguePair& source);

  // False when the file cannot be copied: a source that cannot be read, a
  // target that cannot be replaced (a folder, a read-only file), a folder
  // that is missing, or a disk that fills up. Drive and media errors end the
  // program through FatalError.
  bool CopyData();
  bool CopyCount();
  // Puts both new files in place; false if that failed.
  bool PutInPlace();

 private:
  bool Copy(PairChange::Member member);

  PairChange change_;
};

// The menu of BACKUP and RESTORE until its last item: items 1 to 4 run the
// operation on that catalogue after drawing the messages and progress boxes
// afresh, item 5 stops the clock and returns, Left and Right beep and Esc
// does nothing.
void RunCatalogueMenu(const UtilityMenuScreen& screen, void (*operation)(const Catalogue&));

// Hands one command to DOS (through the test seam when one is set).
void RunFloppyCommand(std::string_view command);

}  // namespace fx::floppy
