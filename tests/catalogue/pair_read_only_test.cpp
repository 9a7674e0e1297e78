// A reader that cannot write (a write-protected floppy, a read-only folder)
// finds a pair that a stopped program left half changed: it reads the pair
// as finishing or clearing that change would leave it, and changes nothing.
// A reader that can write sets it right. Both as the real programs, MINIVIEW
// on a floppy and QDSKLST in the installation.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "platform/testing.h"
#include "tests/support/fault_points.h"
#include "tests/support/program_session.h"
#include "tests/support/typed_keys.h"

namespace fx {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::WriteWholeFile;

std::string Records(const std::vector<std::string>& names) {
  std::string bytes;
  for (const std::string& name : names) {
    for (const std::string& text : {name, std::string("Juego"), std::string("1 Alta"),
                                    std::string("VGA"), std::string("Bien")}) {
      bytes += TextLine(text);
    }
  }
  return bytes;
}

// Every file of a folder but the programs, with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || extension == ".IMP" || extension == ".EXE") continue;
    files[entry.path().filename().string()] = ReadWholeFile(entry.path());
  }
  return files;
}

std::string Journal(std::initializer_list<std::string> steps) {
  std::string text = "FICHALIA PAIR CHANGE\r\n";
  for (const std::string& step : steps) text += step + "\r\n";
  return text + "END\r\n";
}

// The states a change of UNO DOS TRES into DOS TRES can be stopped in.
struct StoppedChange {
  std::string name;
  std::function<void(const fs::path& folder, const std::string& count, const std::string& data)>
      lay_out;
  std::string first_name;  // of the pair as it is to be read
  std::string of_count;    // "de 2"
};

const std::vector<StoppedChange>& Changes() {
  static const std::vector<StoppedChange> changes = {
      {"staged, no journal yet",
       [](const fs::path& f, const std::string& count, const std::string& data) {
         WriteWholeFile(f / count, "3\r\n");
         WriteWholeFile(f / data, Records({"UNO", "DOS", "TRES"}));
         WriteWholeFile(f / (data + ".FXNEW"), Records({"DOS", "TRES"}));
         WriteWholeFile(f / (count + ".FXNEW"), "2\r\n");
       },
       "UNO", "de 3"},
      {"journal written, nothing put in place",
       [](const fs::path& f, const std::string& count, const std::string& data) {
         WriteWholeFile(f / count, "3\r\n");
         WriteWholeFile(f / data, Records({"UNO", "DOS", "TRES"}));
         WriteWholeFile(f / (data + ".FXNEW"), Records({"DOS", "TRES"}));
         WriteWholeFile(f / (count + ".FXNEW"), "2\r\n");
         WriteWholeFile(f / (count + ".FXJOURNAL"),
                        Journal({"REPLACE " + data, "REPLACE " + count}));
       },
       "DOS", "de 2"},
      {"journal written, the data file in place",
       [](const fs::path& f, const std::string& count, const std::string& data) {
         WriteWholeFile(f / count, "3\r\n");
         WriteWholeFile(f / data, Records({"DOS", "TRES"}));
         WriteWholeFile(f / (count + ".FXNEW"), "2\r\n");
         WriteWholeFile(f / (count + ".FXJOURNAL"),
                        Journal({"REPLACE " + data, "REPLACE " + count}));
       },
       "DOS", "de 2"},
      {"a journal not written whole",
       [](const fs::path& f, const std::string& count, const std::string& data) {
         WriteWholeFile(f / count, "3\r\n");
         WriteWholeFile(f / data, Records({"UNO", "DOS", "TRES"}));
         WriteWholeFile(f / (data + ".FXNEW"), Records({"DOS", "TRES"}));
         WriteWholeFile(f / (count + ".FXJOURNAL.FXNEW"), "FICHALIA PAIR CHANGE\r\nREPL");
       },
       "UNO", "de 3"},
  };
  return changes;
}

class PairReadOnly : public test::ProgramSession {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(InstallPrograms({"fxinstall", "qdsklst", "miniview"}));
    // Without the library the disk is not write-protected at all.
    ASSERT_TRUE(fs::exists(test::FaultLibrary())) << test::FaultLibrary();
  }

  // The program over the keys in the folder, its disk write-protected or
  // not; its first listing screen.
  std::vector<Screen> Run(const fs::path& program, const fs::path& folder, const fs::path& disk,
                          const std::string& keys, bool write_protected) {
    WriteWholeFile(root_.path() / "keys", keys);
    const fs::path screens = root_.path() / "screens";
    fs::remove(screens);
    std::map<std::string, std::string> settings = Drives();
    settings["FICHALIA_CONSOLE"] = "headless";
    settings["FICHALIA_SCREEN"] = screens.string();
    // Timed waits pass at once; a write-protected disk refuses every change.
    const test::FaultRun run = test::RunWithFault(
        {program.string()}, settings, folder, root_.path() / "keys", {disk},
        write_protected ? test::FaultKind::ReadOnly : test::FaultKind::Kill, 0,
        root_.path() / "report");
    EXPECT_FALSE(run.process.timed_out);
    return ParseScreens(ReadWholeFile(screens));
  }
};

// The screen of the first record of a listing, and the text of its row
// with the name.
void ExpectFirstRecord(const std::vector<Screen>& screens, int header_row, int header_column,
                       const StoppedChange& change) {
  const Screen* listing = nullptr;
  for (const Screen& screen : screens) {
    if (screen.Text(header_row, header_column, 8) == " Viendo ") {
      listing = &screen;
      break;
    }
  }
  ASSERT_NE(listing, nullptr) << "no listing";
  EXPECT_NE(listing->Text(header_row, header_column, 20).find(" 1 " + change.of_count), std::string::npos)
      << listing->Text(header_row, header_column, 20);
  bool name_shown = false;
  for (const std::string& row : listing->rows) {
    if (row.find("Nombre:") != std::string::npos) name_shown = row.find(change.first_name) != std::string::npos;
  }
  EXPECT_TRUE(name_shown) << change.first_name;
}

TEST_F(PairReadOnly, MiniViewOnAWriteProtectedFloppyReadsAsSetRightAndChangesNothing) {
  const fs::path floppy = root_.path() / "A";
  fs::copy_file(Installed("MINIVIEW.IMP"), floppy / "MINIVIEW.EXE");
  fs::permissions(floppy / "MINIVIEW.EXE", fs::perms::owner_all);
  for (const StoppedChange& change : Changes()) {
    SCOPED_TRACE(change.name);
    for (const auto& entry : fs::directory_iterator(floppy)) {
      if (entry.path().filename() != "MINIVIEW.EXE") fs::remove(entry.path());
    }
    change.lay_out(floppy, "MINIVIEW.CON", "MINIVIEW.DAT");
    const auto before = Contents(floppy);
    ExpectFirstRecord(Run(floppy / "MINIVIEW.EXE", floppy, floppy, "", true), 39, 50, change);
    EXPECT_EQ(Contents(floppy), before) << "the floppy was changed";

    // A floppy that can be written is set right by the same reading.
    ExpectFirstRecord(Run(floppy / "MINIVIEW.EXE", floppy, floppy, "", false), 39, 50, change);
    for (const auto& [name, bytes] : Contents(floppy)) {
      EXPECT_FALSE(test::IsStagedLeftover(name)) << name;
    }
  }
}

TEST_F(PairReadOnly, QdsklstInAReadOnlyFolderReadsAsSetRightAndChangesNothing) {
  const std::string keys = test::Typed("TODO") + "\r";
  for (const StoppedChange& change : Changes()) {
    SCOPED_TRACE(change.name);
    for (const char* name : {"CONRAP.CON", "RAPIDISC.DAT", "CONRAP.CON.FXNEW", "RAPIDISC.DAT.FXNEW",
                             "CONRAP.CON.FXJOURNAL", "CONRAP.CON.FXJOURNAL.FXNEW"}) {
      fs::remove(Installed(name));
    }
    change.lay_out(Installed(""), "CONRAP.CON", "RAPIDISC.DAT");
    const auto before = Contents(Installed(""));
    ExpectFirstRecord(Run(Installed("QDSKLST.IMP"), Installed(""), root_.path() / "C", keys, true),
                      39, 52, change);
    EXPECT_EQ(Contents(Installed("")), before) << "the folder was changed";

    ExpectFirstRecord(Run(Installed("QDSKLST.IMP"), Installed(""), root_.path() / "C", keys, false),
                      39, 52, change);
    for (const auto& [name, bytes] : Contents(Installed(""))) {
      EXPECT_FALSE(test::IsStagedLeftover(name)) << name;
    }
  }
}

}  // namespace
}  // namespace fx
