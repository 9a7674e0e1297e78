// The parts that BACKUP and RESTORE share.
#include "backup/floppy_copy.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "backup/backup.h"
#include "console/console.h"
#include "console/copy_support.h"
#include "platform/command.h"
#include "platform/dos.h"
#include "platform/dos_error.h"
#include "platform/dos_replace.h"
#include "platform/program.h"

namespace fx {

namespace {

FloppyCommandRunner& Runner() {
  static FloppyCommandRunner runner;
  return runner;
}

}  // namespace

void SetFloppyCommandRunner(FloppyCommandRunner runner) { Runner() = std::move(runner); }

std::string BackupDirectoryPath(std::string_view drive_text, const Catalogue& catalogue) {
  return std::string(drive_text) + std::string(catalogue.backup_directory);
}

namespace floppy {

namespace {

constexpr int kProgressRow = 34;
constexpr int kProgressTextColumn = 58;
constexpr int kProgressBlockColour = 4;
constexpr int kProgressTextColour = 9;
constexpr std::string_view kShadedBlock = "▒";  // code page 437 character 177

struct ProgressStage {
  int first_column = 0;
  int blocks = 0;
  std::string_view text;
};

// The segments overlap; after the last one the bar fills its frame's inside,
// columns 8 to 54.
constexpr std::array<ProgressStage, 4> kProgressStages = {{
    {8, 16, "25% acabado"},
    {19, 16, "50% acabado"},
    {30, 16, "75% acabado"},
    {45, 10, "100% acabado"},
}};

const ProgressStage& Stage(int stage) {
  return kProgressStages.at(static_cast<std::size_t>(stage - 1));
}

// One key press without echo, read whole: a function or cursor key comes
// back as 0 and answers nothing (its scan code alone would pass for a
// letter: Del's is the code of S, PgDn's that of Q, F7's and F8's those of
// A and B).
char ReadAnswerKey() { return ReadWholeKey().front(); }

bool IsKey(char key, char letter) { return key == letter || key == letter + ('a' - 'A'); }

}  // namespace

void ShowMessage(std::string_view text, int column) {
  Color(kMessageColour);
  PrintAt(kUtilityQuestionRow, column, text);
}

void ShowCopyError(std::string_view text) {
  Color(kErrorColour);
  PrintAt(kUtilityQuestionRow, kErrorColumn, text);
  AlertTune();
}

std::string AskForFloppy(const UtilityMenuScreen& screen, const FloppyQuestions& questions) {
  for (;;) {
    ShowMessage(questions.drive_question);
    std::string drive;
    while (drive.empty()) {
      const char key = ReadAnswerKey();
      if (IsKey(key, 'A')) {
        drive = "A:\\";
      } else if (IsKey(key, 'B')) {
        drive = "B:\\";
      } else if (IsKey(key, 'Q')) {
        DrawUtilityQuestionsBox(screen);
        return {};
      }
    }

    DrawUtilityQuestionsBox(screen);
    ShowMessage(std::string(questions.confirm_prefix) + drive + "? S/N");
    bool confirmed = false;
    for (;;) {
      const char key = ReadAnswerKey();
      if (IsKey(key, 'S')) {
        confirmed = true;
        break;
      }
      if (IsKey(key, 'N')) break;
      if (IsKey(key, 'Q')) {
        DrawUtilityQuestionsBox(screen);
        return {};
      }
    }
    DrawUtilityQuestionsBox(screen);
    if (!confirmed) continue;  // the drive is asked again

    ShowMessage("Inserte el disco en la unidad correspondiente y pulse una tecla....");
    if (IsKey(ReadAnswerKey(), 'Q')) {
      DrawUtilityQuestionsBox(screen);
      return {};
    }
    return drive;
  }
}

void ShowProgressBlocks(int stage) {
  const ProgressStage& s = Stage(stage);
  std::string bar;
  for (int i = 0; i < s.blocks; ++i) bar += kShadedBlock;
  Color(kProgressBlockColour);
  PrintAt(kProgressRow, s.first_column, bar);
}

void ShowProgressText(int stage) {
  Color(kProgressTextColour);
  PrintAt(kProgressRow, kProgressTextColumn, Stage(stage).text);
}

void RunCatalogueMenu(const UtilityMenuScreen& screen, void (*operation)(const Catalogue&)) {
  DrawUtilityMenuScreen(screen);
  for (;;) {
    const int choice = RunUtilityMenu(screen);
    if (choice >= 1 && choice <= 4) {
      DrawUtilityQuestionsBox(screen);
      DrawUtilityProgressBox(screen);
      operation(Catalogues()[static_cast<std::size_t>(choice - 1)]);
    } else if (choice == 5) {
      StopUtilityMenuClock(screen);
      return;
    } else if (choice < 0) {
      Beep();  // Left, Right
    }
  }
}

void RunFloppyCommand(std::string_view command) {
  if (Runner()) {
    Runner()(command);
  } else {
    CommandInterpreter(command);
  }
}

}  // namespace floppy
}  // namespace fx
