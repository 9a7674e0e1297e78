// FXPRINT as the real program, headless, printing to a file named by
// FICHALIA_LPT1: run by itself in C:\, and installed as FXPRINT.IMP and
// launched from FXMAIN's main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "printer_testing.h"
#include "tests/menu/run_process.h"
#include "tests/support/program_session.h"

namespace fx {
namespace {

namespace fs = std::filesystem;
using namespace printer_testing;

class PrinterSession : public test::ProgramSession {
 protected:
  // The program over the keys, headless, LPT1 in lpt1.prn; its screens and
  // its exit status.
  std::vector<Screen> Run(const fs::path& program, const fs::path& folder, std::string_view keys,
                          int& status) {
    return RunHeadless(program, folder, keys, status, {{"FICHALIA_LPT1", Lpt1().string()}});
  }

  fs::path Lpt1() const { return root_.path() / "lpt1.prn"; }

  static void WriteCatalogue(const fs::path& folder, CatalogueId id,
                             const std::vector<Record>& records) {
    const Catalogue& catalogue = CatalogueFor(id);
    test::WriteWholeFile(folder / catalogue.count_file, std::to_string(records.size()) + "\r\n");
    test::WriteWholeFile(folder / catalogue.data_file, DataFile(records));
  }
};

// Utilities: one record by name, then all records; what the printer gets
// byte for byte; the catalogue files untouched.
TEST_F(PrinterSession, OneRecordThenAllRecords) {
  ASSERT_TRUE(fs::exists(bin_ / "fxprint")) << "fxprint in FICHALIA_BIN " << bin_;
  const fs::path c_root = root_.path() / "C";
  fs::create_directories(c_root);
  for (const Catalogue& catalogue : Catalogues())
    test::WriteWholeFile(c_root / catalogue.count_file, "0\r\n");
  const std::vector<Record> tools = {Utility("PKZIP"), Utility("ARJ")};
  WriteCatalogue(c_root, CatalogueId::Utilities, tools);
  const std::string data_before = test::ReadWholeFile(c_root / "CONUTI.DAT");

  int status = -1;
  const std::vector<Screen> screens =
      Run(bin_ / "fxprint", c_root,
          MenuItem(CatalogueId::Utilities) + Answer("ARJ") + "x" + Answer("S") + Answer("TODO") +
              Answer("S") + "x" + Answer("N") + std::string(kExit),
          status);
  EXPECT_EQ(status, 0);
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.back().reason, "exit");
  EXPECT_EQ(test::ReadWholeFile(Lpt1()),
            UtilityBytes(tools[1]) + PrintAllBytes(CatalogueId::Utilities, tools[0]) +
                PrintAllBytes(CatalogueId::Utilities, tools[1]) + std::string(kFormFeedLine));
  EXPECT_EQ(test::ReadWholeFile(c_root / "CONUTI.DAT"), data_before);
  EXPECT_EQ(test::ReadWholeFile(c_root / "CONUTI.CON"), "2\r\n");
}

TEST_F(PrinterSession, FromTheMainMenuAndBack) {
  ASSERT_NO_FATAL_FAILURE(InstallPrograms({"fxinstall", "fxmain", "fxprint"}));
  const fs::path folder = root_.path() / "C" / "FICHALIA";
  ASSERT_TRUE(fs::exists(folder / "FXPRINT.IMP"));
  const std::vector<Record> disks = {QuickDisk("ARKANOID"), QuickDisk("TETRIS")};
  WriteCatalogue(folder, CatalogueId::QuickDisks, disks);

  // Esc leaves the intro; the third item of the main menu is the printer;
  // there I is the quick disks, TETRIS is printed, N and S leave.
  int status = -1;
  const std::vector<Screen> screens =
      Run(folder / "FXMAIN.EXE", folder,
          "\x1b"
          "\x1b[B\x1b[B\r"
          "i" +
              Answer("TETRIS") + "x" + Answer("N") + std::string(kExit),
          status);
  EXPECT_EQ(status, 3);  // the keys ran out in FXMAIN's menu
  EXPECT_EQ(test::ReadWholeFile(Lpt1()), QuickDiskBytes(disks[1]));
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.back().Text(15, 7, 16), " MENU PRINCIPAL ");
  EXPECT_TRUE(fs::exists(folder / "FXPRINT.IMP"));
  EXPECT_FALSE(fs::exists(folder / "FXPRINT.EXE"));
}

}  // namespace
}  // namespace fx
