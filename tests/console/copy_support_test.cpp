/*
 * Checks how TemporaryNameBeside picks a free numbered name in the folder of a given target, and
 * what it returns when that folder does not exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/copy_support.h"
#include "tests/console/console_test_support.h"

namespace fx {
namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& path) { std::ofstream(path, std::ios::binary) << "x"; }

// Taken names are passed over, the numbers wrap after 9999, and the folder is
// the target's own.
TEST(TemporaryNameBeside, SkipsTakenNamesAndWrapsInTheTargetsFolder) {
  ConsoleSession session("x");
  const fs::path c = session.machine().DriveFolder('C');
  fs::create_directory(c / "DATOS");
  Touch(c / "DATOS" / "FXBK9999.TMP");
  Touch(c / "DATOS" / "FXBK0000.TMP");
  Touch(c / "FXBK0001.TMP");  // another folder: no bearing on DATOS
  session.Run([&] {
    // The search starts at 9999, which is taken, wraps to 0000, also taken, and stops at 0001; the
    // FXBK0001.TMP in the root does not count.
    const auto found = TemporaryNameBeside("C:\\DATOS\\CONRAP.CON", "FXBK", 9999);
    EXPECT_TRUE(found.ok());
    EXPECT_EQ(found.value, "C:\\DATOS\\FXBK0001.TMP");
    // No FXCP name exists, so the start number itself is used, padded to four digits.
    EXPECT_EQ(TemporaryNameBeside("C:\\DATOS\\CONRAP.CON", "FXCP", 42).value,
              "C:\\DATOS\\FXCP0042.TMP");
  });
}

TEST(TemporaryNameBeside, AMissingFolderGivesItsErrorAndNoName) {
  ConsoleSession session("x");
  session.Run([&] {
    const auto found = TemporaryNameBeside("C:\\NOHAY\\CONRAP.CON", "FXBK", 0);
    EXPECT_FALSE(found.ok());
    // A missing folder must not be classed as a drive or media failure.
    EXPECT_FALSE(DriveOrMediaError(found.error)) << ErrorText(found.error);
    EXPECT_TRUE(found.value.empty());
  });
}

}  // namespace
}  // namespace fx
