// The command interpreter: parsing, every command the programs hand to it,
// COMSPEC, and the interactive mode driven by keys on the headless machine.
#include "platform/command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/testing.h"
#include "platform/video.h"
#include "tests/support/files.h"
#include "tests/support/scoped_env.h"

namespace fx {
namespace {

namespace fs = std::filesystem;

using test::ReadWholeFile;
using test::ScopedEnv;
using test::WriteWholeFile;

// Looks in the folder named by FICHALIA_BIN, or in the current folder when the variable is not
// set. The null test is needed because building a path from a null pointer is undefined.
fs::path HelperProgram(const char* name) {
  const char* bin = std::getenv("FICHALIA_BIN");
  return fs::path(bin != nullptr ? bin : ".") / name;
}

// The visible screen as text, one line a row, trailing blanks dropped.
std::string ScreenText(const Screen& screen) {
  std::string out;
  // The row is taken by value because its trailing blanks are cut off, and the screen itself is
  // const.
  for (std::string row : screen.rows) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out += row;
    out += '\n';
  }
  // An empty row still gives its '\n', so tests can search for text across rows, and a blank
  // screen is one in which nothing but blanks and newlines is found.
  return out;
}

TEST(ParseCommand, NamesAndParameters) {
  struct Case {
    const char* line;
    const char* name;
    std::vector<std::string> args;
  };
  // The name comes back in capitals while the parameters keep their case. CD, MD and RD split at a
  // backslash written right after them and DIR at a slash or a lone dot, but CDROM and DIR.EXE
  // stay whole. A drive loses a bare backslash, whereas A:\MINIVIEW is a program path. Comma and
  // semicolon separate like blanks.
  const Case cases[] = {
      {"", "", {}},
      {"   ", "", {}},
      {"CLS", "CLS", {}},
      {"cls", "CLS", {}},
      {"REN NAME.IMP NAME.EXE", "REN", {"NAME.IMP", "NAME.EXE"}},
      {"rename portada.imp portada.exe", "RENAME", {"portada.imp", "portada.exe"}},
      {"portada ", "PORTADA", {}},
      {"  BORRA", "BORRA", {}},
      {"MODE CO80", "MODE", {"CO80"}},
      {"CD\\", "CD", {"\\"}},
      {"CD..", "CD", {".."}},
      {"cd\\fichalia", "CD", {"\\fichalia"}},
      {"CD \\FICHALIA", "CD", {"\\FICHALIA"}},
      {"CHDIR ..", "CHDIR", {".."}},
      {"MD ORAPIDO", "MD", {"ORAPIDO"}},
      {"MD\\X", "MD", {"\\X"}},
      {"RD\\X", "RD", {"\\X"}},
      {"DEL DRIVER.HUT", "DEL", {"DRIVER.HUT"}},
      {"A:", "A:", {}},
      {"A:\\", "A:", {}},
      {"b:\\", "B:", {}},
      {"C:", "C:", {}},
      {"D:", "D:", {}},
      {"A:\\MINIVIEW", "A:\\MINIVIEW", {}},
      {"DIR/W", "DIR", {"/W"}},
      {"DIR.", "DIR", {"."}},
      {"DIR.EXE", "DIR.EXE", {}},
      {"CDROM", "CDROM", {}},
      {"DELTREE /Y FICHALIA", "DELTREE", {"/Y", "FICHALIA"}},
      {"COPY A,B", "COPY", {"A", "B"}},
      {"EXIT", "EXIT", {}},
      {"probe; rm -rf x", "PROBE", {"rm", "-rf", "x"}},
  };
  for (const auto& c : cases) {
    ParsedCommand got = ParseCommand(c.line);
    EXPECT_EQ(got.name, c.name) << "line \"" << c.line << "\"";
    EXPECT_EQ(got.args, c.args) << "line \"" << c.line << "\"";
  }
  // The tail drops the blanks around the parameters but keeps the three between them, so it cannot
  // be rebuilt by joining args.
  EXPECT_EQ(ParseCommand("REN  A.IMP   A.EXE  ").tail, "A.IMP   A.EXE");
}

// A machine with C:\FICHALIA current, the built-in interpreter (no COMSPEC),
// and the probe program as PROBE.IMP, ready for the launch protocol.
class Interpreter : public ::testing::Test {
 protected:
  // The keys are what the machine will type. The derived fixtures pass theirs here, because the
  // machine takes them at construction.
  explicit Interpreter(std::string keys = {}) : machine_(std::move(keys)) {}
  void SetUp() override {
    // The folder must exist before the change of directory, and the ASSERT stops a test that would
    // otherwise work in the wrong place.
    fs::create_directories(Install());
    ASSERT_EQ(Dos::Get().ChangeDirectory("\\FICHALIA"), DosError::None);
    fs::copy_file(HelperProgram("platform_probe_child"), Install() / "PROBE.IMP");
    // The copy has to be executable to run, and writable so that it does not count as read-only
    // when a test renames it.
    fs::permissions(Install() / "PROBE.IMP", fs::perms::owner_all);
  }
  fs::path Install() const { return machine_.DriveFolder('C') / "FICHALIA"; }
  // The probe adds one line for each run to CHILD.TXT in the folder it was started in: its
  // arguments joined by '|', the DOS path, the directory of A: and the name of the host folder.
  // The number of lines therefore tells how often it ran.
  std::string Child() const { return ReadWholeFile(Install() / "CHILD.TXT"); }
  std::string Shown() const { return ScreenText(machine_.Now()); }

  // Declared before machine_, so COMSPEC is already unset while the machine is built and is
  // restored after the machine is gone.
  ScopedEnv no_comspec_{"COMSPEC", nullptr};
  TestMachine machine_;
};

TEST_F(Interpreter, LaunchProtocolRunsTheProgramAndRenamesItBack) {
  // Something has to be on the screen first, or the check after CLS would pass without CLS doing
  // anything.
  Pc().video().PrintAt(3, 1, "main screen");
  CommandInterpreter("CLS");
  EXPECT_EQ(Shown().find("main screen"), std::string::npos);
  EXPECT_EQ(Pc().video().Cursor().row, 1);
  // A program is found under its name with .EXE, so the .IMP file has to be renamed before the
  // launch and back after it.
  CommandInterpreter("REN PROBE.IMP PROBE.EXE");
  EXPECT_TRUE(fs::exists(Install() / "PROBE.EXE"));
  CommandInterpreter("PROBE");
  CommandInterpreter("REN PROBE.EXE PROBE.IMP");
  EXPECT_TRUE(fs::exists(Install() / "PROBE.IMP"));
  EXPECT_FALSE(fs::exists(Install() / "PROBE.EXE"));
  // The whole file is compared, so this also shows that the program ran exactly once.
  EXPECT_EQ(Child(), "args= dos=C:\\FICHALIA a=\\ host=FICHALIA\n");
  EXPECT_EQ(Shown().find("Bad command"), std::string::npos);
}

TEST_F(Interpreter, NamesAreMatchedWithoutRegardToCase) {
  // The file is small on the host while the checks below use capitals. On a host that tells the
  // two apart, they pass because the rename writes the new name in capitals.
  fs::rename(Install() / "PROBE.IMP", Install() / "portada.imp");
  CommandInterpreter("rename portada.imp portada.exe");
  EXPECT_TRUE(fs::exists(Install() / "PORTADA.EXE"));
  // The trailing blank must not become part of the program's name.
  CommandInterpreter("portada ");
  CommandInterpreter("rename portada.exe portada.imp");
  EXPECT_TRUE(fs::exists(Install() / "PORTADA.IMP"));
  EXPECT_EQ(Child(), "args= dos=C:\\FICHALIA a=\\ host=FICHALIA\n");
}

TEST_F(Interpreter, OnlyProgramsOfTheCurrentDirectoryRun) {
  // "LS" is on the host's search path, PROBE only as PROBE.IMP.
  for (const char* command : {"PROBE", "LS", "PROBE.IMP", "SH -c true", "$(touch HACKED)",
                              "`touch HACKED`", "..\\..\\..\\PROBE"}) {
    // Cleared before each command, so that a message left by the one before cannot satisfy the
    // check.
    Pc().video().ClearScreen();
    CommandInterpreter(command);
    EXPECT_NE(Shown().find("Bad command or file name"), std::string::npos) << command;
  }
  // The probe writes this file when it runs, so its absence shows that neither PROBE.IMP nor the
  // path leading upwards started it.
  EXPECT_FALSE(fs::exists(Install() / "CHILD.TXT"));
  EXPECT_FALSE(fs::exists(Install() / "HACKED"));
}

TEST_F(Interpreter, CommandTextNeverReachesAShell) {
  // The probe has to be runnable here: the command must succeed for its arguments to be seen.
  fs::rename(Install() / "PROBE.IMP", Install() / "PROBE.EXE");
  CommandInterpreter("PROBE; touch HACKED && touch HACKED2 | x > y");
  // The shell's marks reach the program as plain arguments. The semicolon is missing because the
  // parser treats it as a separator, and the run of three '|' is the argument "|" between two
  // joining bars.
  EXPECT_EQ(Child(),
            "args=touch|HACKED|&&|touch|HACKED2|||x|>|y dos=C:\\FICHALIA a=\\ host=FICHALIA\n");
  // Y is looked for next to y because a file made through the DOS layer could have its name in
  // capitals.
  for (const char* name : {"HACKED", "HACKED2", "y", "Y"}) {
    EXPECT_FALSE(fs::exists(Install() / name)) << name;
  }
}

TEST_F(Interpreter, ChildStartsWhereTheParentIs) {
  fs::rename(Install() / "PROBE.IMP", Install() / "PROBE.EXE");
  CommandInterpreter("MD A:\\ORAPIDO");
  // Changes the directory remembered for A: without leaving C:, which is why the probe reports
  // C:\FICHALIA and \ORAPIDO together.
  CommandInterpreter("CD A:\\ORAPIDO");
  CommandInterpreter("PROBE");
  CommandInterpreter("CD\\");
  // Started by a path from the root, so the program's own folder and the current one differ. The
  // child must begin in the current one.
  CommandInterpreter("FICHALIA\\PROBE");
  // Still a single line: the second run wrote its own file in the root of C:.
  EXPECT_EQ(Child(), "args= dos=C:\\FICHALIA a=\\ORAPIDO host=FICHALIA\n");
  EXPECT_EQ(ReadWholeFile(machine_.DriveFolder('C') / "CHILD.TXT"),
            "args= dos=C:\\ a=\\ORAPIDO host=C\n");
}

TEST_F(Interpreter, DriveCommandsOfTheBackup) {
  CommandInterpreter("A:\\");
  // The backslash does not stop the line from counting as a change of drive.
  EXPECT_EQ(Dos::Get().CurrentDrive(), 'A');
  CommandInterpreter("MD ORAPIDO");
  CommandInterpreter("C:");
  EXPECT_TRUE(fs::is_directory(machine_.DriveFolder('A') / "ORAPIDO"));
  // C: goes back to the directory that was current there, since each drive remembers its own.
  EXPECT_EQ(Dos::Get().CurrentPathText(), "C:\\FICHALIA");
  EXPECT_EQ(Dos::Get().CurrentDirectory('A'), "\\");
  EXPECT_EQ(Shown().find_first_not_of(" \n"), std::string::npos);  // nothing to say

  CommandInterpreter("D:");
  EXPECT_NE(Shown().find("Invalid drive specification"), std::string::npos);
  // A drive without its folder acts like a floppy drive with no disk in it. That is a different
  // message from D:, which is no drive at all.
  fs::remove_all(machine_.DriveFolder('B'));
  CommandInterpreter("B:\\");
  EXPECT_NE(Shown().find("Not ready reading drive B"), std::string::npos);
  // A change of drive that fails must leave the current drive and directory as they were.
  EXPECT_EQ(Dos::Get().CurrentPathText(), "C:\\FICHALIA");
}

// "A:\" makes the floppy's root current as well, so that the backup's MD
// lands there whatever folder of A: was current before; "A:" keeps it.
TEST_F(Interpreter, DriveChangeWithBackslashMakesTheRootCurrent) {
  CommandInterpreter("MD A:\\SUB");
  CommandInterpreter("CD A:\\SUB");
  CommandInterpreter("A:");
  EXPECT_EQ(Dos::Get().CurrentPathText(), "A:\\SUB");
  CommandInterpreter("C:");
  // From here the two forms part: A: still remembers \SUB, and the backslash has to reset it to
  // the root.
  CommandInterpreter("A:\\");
  EXPECT_EQ(Dos::Get().CurrentPathText(), "A:\\");
  CommandInterpreter("MD ORAPIDO");
  CommandInterpreter("C:");
  EXPECT_TRUE(fs::is_directory(machine_.DriveFolder('A') / "ORAPIDO"));
  EXPECT_FALSE(fs::exists(machine_.DriveFolder('A') / "SUB" / "ORAPIDO"));
  EXPECT_EQ(Dos::Get().CurrentPathText(), "C:\\FICHALIA");
}

TEST_F(Interpreter, ModeCo80) {
  Pc().video().SetMode(VideoMode::Text80x50);
  // Row 40 exists in the 50-line mode but not in the 25-line one, so the text must be gone after
  // the change.
  Pc().video().PrintAt(40, 1, "row forty");
  CommandInterpreter("MODE CO80");
  EXPECT_EQ(Pc().video().Mode(), VideoMode::Text80x25);
  EXPECT_EQ(machine_.Now().rows.size(), 25u);
  EXPECT_EQ(Shown().find_first_not_of(" \n"), std::string::npos);
}

TEST_F(Interpreter, RenameDeleteAndDirectoriesWithTheirMessages) {
  WriteWholeFile(Install() / "DRIVER.HUT", "C:\r\n");
  WriteWholeFile(Install() / "LOCKED.DAT", "keep");
  // Read-only for its owner, which the DEL further down has to report as a refused access and not
  // as a missing file.
  fs::permissions(Install() / "LOCKED.DAT", fs::perms::owner_read);
  fs::create_directories(Install() / "FULL");
  WriteWholeFile(Install() / "FULL" / "F", "x");
  struct Case {
    const char* command;
    const char* message;  // nullptr: nothing is shown
  };
  // The cases run in this order and build on each other. The rename onto DRIVER.HUT needs that
  // file before it is deleted, the second DEL and the second MD fail because the first ones
  // worked, and the CD lines walk to the root and back to FICHALIA.
  const Case cases[] = {
      {"REN MISSING.IMP MISSING.EXE", "Duplicate file name or file not found"},
      {"REN PROBE.IMP DRIVER.HUT", "Duplicate file name or file not found"},
      {"REN PROBE.IMP A:\\PROBE.EXE", "Invalid parameter"},
      {"REN PROBE.IMP", "Required parameter missing"},
      {"DEL DRIVER.HUT", nullptr},
      {"DEL DRIVER.HUT", "File not found"},
      {"DEL LOCKED.DAT", "Access denied"},
      {"MD EMPTY", nullptr},
      {"MD EMPTY", "Unable to create directory"},
      {"RD FULL", "Invalid path, not directory,"},
      {"RD EMPTY", nullptr},
      {"CD NOPE", "Invalid directory"},
      {"CD", "C:\\FICHALIA"},
      {"CD\\", nullptr},
      {"CD", "C:\\"},
      {"CD FICHALIA", nullptr},
      {"CD E:\\", "Invalid drive specification"},
      {"MODE CO40", "Invalid parameter - CO40"},
      {"VER", "Fichalia DOS Version"},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so a command that should be silent is judged on an empty screen.
    Pc().video().ClearScreen();
    CommandInterpreter(c.command);
    const std::string shown = Shown();
    if (c.message == nullptr) {
      EXPECT_EQ(shown.find_first_not_of(" \n"), std::string::npos) << c.command << ": " << shown;
    } else {
      EXPECT_NE(shown.find(c.message), std::string::npos) << c.command << ": " << shown;
    }
  }
  // The failed commands must leave no trace: the source of the refused renames, the read-only file
  // and the full folder are all still there.
  EXPECT_TRUE(fs::exists(Install() / "PROBE.IMP"));
  EXPECT_FALSE(fs::exists(Install() / "DRIVER.HUT"));
  EXPECT_EQ(ReadWholeFile(Install() / "LOCKED.DAT"), "keep");
  EXPECT_TRUE(fs::exists(Install() / "FULL" / "F"));
  EXPECT_FALSE(fs::exists(Install() / "EMPTY"));
  EXPECT_EQ(Dos::Get().CurrentPathText(), "C:\\FICHALIA");
}

TEST_F(Interpreter, TypeCopyAndDir) {
  // 1Ah ends a text file under DOS. The literal is split after it because the "a" of "after" is a
  // hexadecimal digit and would be read as part of the escape.
  WriteWholeFile(Install() / "NOTE.TXT",
                 "first line\r\nsecond\tline\r\n\x1A"
                 "after the end");
  CommandInterpreter("TYPE note.txt");
  std::string shown = Shown();
  // The tab goes to the next multiple of eight: "second" takes six columns, so two blanks follow.
  EXPECT_NE(shown.find("first line\nsecond  line\n"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("after the end"), std::string::npos);

  Pc().video().ClearScreen();
  CommandInterpreter("COPY NOTE.TXT A:\\");
  EXPECT_NE(Shown().find("1 file(s) copied"), std::string::npos);
  // Unlike TYPE, COPY goes past the 1Ah: the two files are compared whole, with the text after the
  // mark.
  EXPECT_EQ(ReadWholeFile(machine_.DriveFolder('A') / "NOTE.TXT"),
            ReadWholeFile(Install() / "NOTE.TXT"));
  Pc().video().ClearScreen();
  // The names differ in case alone, so to DOS they are one file. Copying could destroy its
  // content, and the command has to refuse.
  CommandInterpreter("COPY NOTE.TXT note.txt");
  EXPECT_NE(Shown().find("File cannot be copied onto itself"), std::string::npos);
  Pc().video().ClearScreen();
  CommandInterpreter("COPY MISSING.TXT A:\\");
  EXPECT_NE(Shown().find("File not found - MISSING.TXT"), std::string::npos);

  Pc().video().ClearScreen();
  CommandInterpreter("DIR *.TXT");
  shown = Shown();
  EXPECT_NE(shown.find(" Directory of C:\\FICHALIA"), std::string::npos) << shown;
  // DIR pads the name to eight columns and adds a blank before the extension, which makes five
  // blanks after the four letters of NOTE.
  EXPECT_NE(shown.find("NOTE     TXT"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("PROBE"), std::string::npos) << shown;
  EXPECT_NE(shown.find("1 file(s)"), std::string::npos) << shown;
}

TEST_F(Interpreter, DeltreeAsksUnlessToldNotTo) {
  fs::create_directories(machine_.DriveFolder('C') / "OLD" / "SUB");
  fs::create_directories(machine_.DriveFolder('C') / "KEEP");
  WriteWholeFile(machine_.DriveFolder('C') / "OLD" / "SUB" / "F", "x");
  // A link inside the tree is removed as a link: what it points to stays.
  fs::create_directory_symlink(Install(), machine_.DriveFolder('C') / "OLD" / "LINK");
  // OLD lies in the root of C:, and the DELTREE that follows names it without a path.
  CommandInterpreter("CD\\");
  CommandInterpreter("DELTREE /Y OLD");
  EXPECT_FALSE(fs::exists(machine_.DriveFolder('C') / "OLD"));
  EXPECT_TRUE(fs::exists(Install() / "PROBE.IMP"));
  // The root is refused outright: this fixture has no keys with which a question could be
  // answered.
  CommandInterpreter("DELTREE \\");
  EXPECT_NE(Shown().find("Invalid path"), std::string::npos);
  EXPECT_TRUE(fs::exists(Install()));
}

class InterpreterWithKeys : public Interpreter {
 protected:
  // Three keys for two questions: the first DELTREE uses up x and n, the second one y.
  InterpreterWithKeys() : Interpreter("xny") {}
};

TEST_F(InterpreterWithKeys, DeltreeQuestionTakesOnlyYesOrNo) {
  fs::create_directories(Install() / "OLD");
  int status = machine_.Run("MENU", [] {
    CommandInterpreter("DELTREE OLD");  // "x" is ignored, "n" keeps it
    CommandInterpreter("DELTREE OLD");  // "y" deletes it
  });
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fs::exists(Install() / "OLD"));
  // The ignored x leaves no echo, so the question is followed directly by N.
  EXPECT_NE(Shown().find("Delete directory \"OLD\" and all its subdirectories? [yn] N"),
            std::string::npos);
}

TEST_F(Interpreter, ComspecNamesTheInterpreterProgram) {
  // The probe plays the part of the shell, so CHILD.TXT records how the interpreter program was
  // called.
  fs::copy_file(HelperProgram("platform_probe_child"), machine_.DriveFolder('C') / "SHELL.EXE");
  fs::permissions(machine_.DriveFolder('C') / "SHELL.EXE", fs::perms::owner_all);
  {
    // Written in small letters although the file is in capitals. The block ends the setting, so
    // the loop below starts again without COMSPEC.
    ScopedEnv comspec("COMSPEC", "C:\\shell.exe");
    CommandInterpreter("REN PROBE.IMP PROBE.EXE");
    CommandInterpreter();
  }
  EXPECT_TRUE(fs::exists(Install() / "PROBE.IMP"));  // the built-in did not run it
  // A command is passed as /C and then the whole line as one argument, not split at its blanks.
  // Without a command the interpreter gets no arguments, which is the interactive call.
  EXPECT_EQ(Child(),
            "args=/C|REN PROBE.IMP PROBE.EXE dos=C:\\FICHALIA a=\\ host=FICHALIA\n"
            "args= dos=C:\\FICHALIA a=\\ host=FICHALIA\n");
  // A host path and a drive that does not exist are refused just like a missing file. CLS would
  // work in the built-in interpreter, so the message also shows that there is no falling back to
  // it.
  for (const char* missing : {"C:\\NOPE.EXE", "/bin/sh", "D:\\SHELL.EXE"}) {
    ScopedEnv comspec("COMSPEC", missing);
    Pc().video().ClearScreen();
    CommandInterpreter("CLS");
    EXPECT_NE(Shown().find("Bad or missing Command Interpreter"), std::string::npos) << missing;
  }
}

// The DOS shell: typed lines with Backspace and Esc, several commands, EXIT.
class InteractiveSession : public Interpreter {
 protected:
  // Four Backspaces (7Fh) take "nope" away again, FICHALIA is typed in its place, and Esc throws
  // the whole line out. The literals are split after \x7f and \x1b because the F and C that follow
  // are hexadecimal digits and would be drawn into the escape.
  InteractiveSession()
      : Interpreter(
            "VER\r"
            "cd \\nope\x7f\x7f\x7f\x7f"
            "FICHALIA\x1b"
            "CD \\\r"
            "MD NEWDIR\r"
            "fichalia\\probe\r"
            "EXIT\r") {}
};

TEST_F(InteractiveSession, PromptCommandsAndExit) {
  fs::rename(Install() / "PROBE.IMP", Install() / "PROBE.EXE");
  int status = machine_.Run("MENU", [] {
    Pc().video().SetMode(VideoMode::Text80x25);
    // Leaves the cursor in the middle of the screen, as a program does before it opens the shell.
    // The prompt must continue below this text and not clear it.
    Pc().video().PrintAt(5, 1, "PARA REGRESAR AL FICHALIA.");
    CommandInterpreter();
    // Printed by the caller, so finding it after EXIT shows that control came back.
    Pc().video().Print("BACK");
  });
  EXPECT_EQ(status, 0);
  const std::string shown = Shown();
  EXPECT_NE(shown.find("PARA REGRESAR AL FICHALIA.\n\nC:\\FICHALIA>VER\n"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Fichalia DOS Version"), std::string::npos) << shown;
  // Esc ends the typed line with a backslash; the next one goes below it.
  EXPECT_NE(shown.find("C:\\FICHALIA>cd \\FICHALIA\\\nCD \\\n\nC:\\>MD NEWDIR\n\n"
                       "C:\\>fichalia\\probe\n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("C:\\>EXIT\nBACK"), std::string::npos) << shown;
  EXPECT_TRUE(fs::is_directory(machine_.DriveFolder('C') / "NEWDIR"));
  EXPECT_EQ(ReadWholeFile(machine_.DriveFolder('C') / "CHILD.TXT"), "args= dos=C:\\ a=\\ host=C\n");
}

class InteractiveUntilInputEnds : public Interpreter {
 protected:
  // There is no EXIT among the keys, so the session can end only by running out of input.
  InteractiveUntilInputEnds() : Interpreter("VER\r") {}
};

TEST_F(InteractiveUntilInputEnds, EndOfInputEndsTheProgram) {
  int status = machine_.Run("MENU", [] { CommandInterpreter(); });
  // The same call returns to its caller after EXIT. When the input ends, the program itself ends
  // with status 3.
  EXPECT_EQ(status, 3);
}

// A global, because the tick vector takes a plain function that cannot carry a counter of its own.
int g_ticks_seen = 0;
void CountTick() { ++g_ticks_seen; }

class TickHandlerDuringCommands : public Interpreter {
 protected:
  // EXIT is the one line typed: it makes the interpreter wait for keys and then lets it return.
  TickHandlerDuringCommands() : Interpreter("EXIT\r") {}
};

TEST_F(TickHandlerDuringCommands, IsOutWhileTheInterpreterWaitsAndBackAfter) {
  fs::rename(Install() / "PROBE.IMP", Install() / "PROBE.EXE");
  // The counter outlives a test, so it starts from zero when the tests are repeated in one
  // process.
  g_ticks_seen = 0;
  TickHandler after_child = nullptr;
  int status = machine_.Run("MENU", [&] {
    Pc().SetTickVector(CountTick);
    machine_.clock().Advance(2'000'000);  // ticks are due at the next wait
    CommandInterpreter();                 // waits for a key with the handler out
    // Two seconds of ticks were due while the interpreter waited, yet none was counted, so the
    // handler was really out.
    EXPECT_EQ(g_ticks_seen, 0);
    // Back in place as soon as the interpreter returns, before any further wait.
    EXPECT_EQ(Pc().TickVector(), &CountTick);
    CommandInterpreter("PROBE");
    // Kept in a variable of the test, because the vector has changed again by the time the run is
    // over.
    after_child = Pc().TickVector();
    // With the handler installed again, a second of ticks is served directly. Without this step a
    // handler that did not work would also have given the 0 above.
    machine_.clock().Advance(1'000'000);
    Pc().ServiceTicks();
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(after_child, &CountTick);
  EXPECT_GT(g_ticks_seen, 0);             // the handler itself works
  EXPECT_EQ(Pc().TickVector(), nullptr);  // the start's vector at the end
}

}  // namespace
}  // namespace fx
