// What BACKUP and RESTORE share: the messages of the messages box, the three
// questions before a copy, the progress bar and the commands handed to DOS.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_pair.h"
#include "menu/pair_copy.h"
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

// The menu of BACKUP and RESTORE until its last item: items 1 to 4 run the
// operation on that catalogue after drawing the messages and progress boxes
// afresh, item 5 stops the clock and returns, Left and Right beep and Esc
// does nothing.
void RunCatalogueMenu(const UtilityMenuScreen& screen, void (*operation)(const Catalogue&));

// Hands one command to DOS (through the test seam when one is set).
void RunFloppyCommand(std::string_view command);

}  // namespace fx::floppy
