// RESTORE run in-process on the test machine: backups written by BACKUP
// brought back, a floppy without a backup, the failed copies, and the "C:"
// that ends every operation.
#include <gtest/gtest.h>

#include "copy_run.h"

namespace fx::testing_backup {
namespace {

// Plays scripted keys through whole RESTORE runs and checks what is left behind: files and their
// times on C:, the recorded screens, the commands handed over. A test fills the drives first with
// Install, Write or WriteBackup, then calls Run, and only then reads files and screens. The key
// script has to match the questions one by one. The tests together pin one rule: a catalogue's
// data file and count file are replaced as a pair or not at all.
const std::int64_t kBackedUpAt = LocalTime(1993, 6, 15, 10, 20, 30);
// Differs from the backup's time, so ModifiedAt can tell a file that came from the floppy from one
// that RESTORE left alone.
const std::int64_t kInstalledAt = LocalTime(1994, 2, 3, 4, 5, 6);

// The leading blank belongs to the expected text: the error is looked for from column 3, the other
// messages from column 6.
const std::string kErrorText =
    " Se ha encontrado un ERROR, y no se puede seguir con el proceso de RESTORE";

// A backup of a catalogue on a floppy: its directory with the two files.
void WriteBackup(CopyRun& run, char drive, const Catalogue& catalogue, std::string_view count,
                 bool data = true, bool count_file = true) {
  // The directory is made whichever files are asked for, so a test can have a backup that is found
  // but incomplete.
  const fs::path directory = std::string(catalogue.backup_directory);
  fs::create_directories(run.Folder(drive) / directory);
  if (data) {
    // After a good restore the tests expect these "backup" bytes on C:, and the plain
    // DataBytes(catalogue) when the installation's file had to stay.
    run.Write(drive, directory / std::string(catalogue.data_file), DataBytes(catalogue, "backup"),
              kBackedUpAt);
  }
  if (count_file)
    run.Write(drive, directory / std::string(catalogue.count_file), count, kBackedUpAt);
}

TEST(Restore, BackupsOfEveryCatalogueComeBackByteForByte) {
  // BACKUP writes the floppy; the installation then changes (records added,
  // a file lost); RESTORE brings back the files as they were at the backup.
  for (char drive : {'A', 'B'}) {
    SCOPED_TRACE(std::string("drive ") + drive);
    // One drive is typed in lower case and the other in capitals, so both spellings of the answer
    // are covered.
    const char typed = drive == 'A' ? 'a' : 'B';
    std::string backup_keys, restore_keys;
    for (int item = 1; item <= 4; ++item) {
      backup_keys += OperationKeys(item, typed);
      restore_keys += OperationKeys(item, typed);
    }
    // One program run does all four operations, returning to the menu after each; kLeave then ends
    // it.
    CopyRun backup(backup_keys + kLeave);
    for (const Catalogue& catalogue : Catalogues())
      backup.Install(catalogue, "3\r\n", true, kBackedUpAt);
    ASSERT_EQ(backup.Run(Program::Backup), 0);

    // RESTORE gets a machine of its own, so the floppy's files are all it shares with the BACKUP
    // run.
    CopyRun restore(restore_keys + kLeave);
    CopyTree(backup.Folder(drive), restore.Folder(drive));
    for (const Catalogue& catalogue : Catalogues()) {
      // Count, data and time all differ from the backup here, so each check after the run fails if
      // its file was not replaced.
      restore.Write('C', std::string(catalogue.count_file), "4\r\n", kInstalledAt);
      restore.Write('C', std::string(catalogue.data_file),
                    DataBytes(catalogue) + "\"one more\"\r\n", kInstalledAt);
    }
    // With the Games data file gone, one operation has to create a file while the others replace
    // theirs.
    fs::remove(restore.Folder('C') / "COMJUG.DAT");
    ASSERT_EQ(restore.Run(Program::Restore), 0);

    for (const Catalogue& catalogue : Catalogues()) {
      const std::string count(catalogue.count_file), data(catalogue.data_file);
      EXPECT_EQ(restore.Read('C', data), DataBytes(catalogue)) << data;
      EXPECT_EQ(restore.Read('C', count), "3\r\n") << count;
      EXPECT_EQ(ModifiedAt(restore.Folder('C') / data), kBackedUpAt) << data;
      EXPECT_EQ(ModifiedAt(restore.Folder('C') / count), kBackedUpAt) << count;
    }
    // Four catalogues with two files each make 8 names.
    EXPECT_EQ(Names(restore.Folder('C')).size(), 8u);  // no temporary file left
    EXPECT_EQ(Names(restore.Folder(drive)), Names(backup.Folder(drive)));
    // One "C:" for each of the four operations, not one for the whole run.
    EXPECT_EQ(restore.commands(), std::vector<std::string>(4, "C:"));
    EXPECT_EQ(restore.current_drive(), 'C');

    const Screen end = restore.Now();
    EXPECT_TRUE(TextAt(end, 44, 6, "Proceso de RESTORE acabado con Exito.", kMessageAttr));
    // The bar does not grow in step with the percentage: these tests expect 16 blocks at 25%, 27
    // at 50% and 47 at 100%.
    EXPECT_TRUE(TextAt(end, 34, 8, Blocks(47), kBarAttr));
    EXPECT_TRUE(TextAt(end, 34, 58, "100% acabado", kPercentAttr));
    EXPECT_TRUE(restore.clock_stopped());
  }
}

TEST(Restore, MissingInstallationFilesAreCreated) {
  CopyRun run(OperationKeys(4, 'a') + kLeave);
  const Catalogue& loans = CatalogueFor(CatalogueId::Loans);
  WriteBackup(run, 'A', loans, "2\r\n");
  ASSERT_EQ(run.Run(Program::Restore), 0);
  EXPECT_EQ(run.Read('C', "DISPRES.CON"), "2\r\n");
  EXPECT_EQ(run.Read('C', "DISPRES.DAT"), DataBytes(loans, "backup"));
  // The full list of names also shows that no working file stays beside the two restored ones.
  EXPECT_EQ(Names(run.Folder('C')), (std::vector<std::string>{"DISPRES.CON", "DISPRES.DAT"}));
}

TEST(Restore, IntoTheInstallationDirectory) {
  CopyRun run(OperationKeys(2, 'b') + kLeave);
  run.SetInstallation("FICHALIA");
  WriteBackup(run, 'B', CatalogueFor(CatalogueId::Games), "7\r\n");
  ASSERT_EQ(run.Run(Program::Restore), 0);
  EXPECT_EQ(ReadWholeFile(run.Installation() / "CONJUG.CON"), "7\r\n");
  EXPECT_FALSE(run.Has('C', "CONJUG.CON"));
  // The "C:" at the end changes the drive only; the program's directory on it must still be
  // current.
  EXPECT_EQ(run.current_directory(), "\\FICHALIA");
}

TEST(Restore, FloppyWithoutTheBackupDirectory) {
  CopyRun run(OperationKeys(3, 'a') + kLeave);
  const Catalogue& utilities = CatalogueFor(CatalogueId::Utilities);
  run.Install(utilities, "5\r\n", true, kInstalledAt);
  // The floppy is readable and holds a backup, but under the Games directory, so the search has to
  // go by the chosen catalogue's own directory.
  WriteBackup(run, 'A', CatalogueFor(CatalogueId::Games), "1\r\n");  // another catalogue's
  ASSERT_EQ(run.Run(Program::Restore), 0);
  EXPECT_EQ(run.Read('C', "CONUTI.CON"), "5\r\n");
  EXPECT_EQ(run.Read('C', "CONUTI.DAT"), DataBytes(utilities));
  EXPECT_EQ(ModifiedAt(run.Folder('C') / "CONUTI.DAT"), kInstalledAt);
  EXPECT_EQ(run.commands(), std::vector<std::string>{"C:"});
  // The argument is the number of the chosen menu item, 3, although only one operation was run.
  const Screen menu = run.Screens().at(MenuAfterOperation(3));
  EXPECT_TRUE(TextAt(menu, 44, 6,
                     "No ha realizado ningún BACKUP antes, o este no se halla en este disco",
                     kMessageAttr));
  // No copy was started, so no bar or percentage may have been drawn.
  EXPECT_TRUE(ProgressEmpty(menu));
}

TEST(Restore, BackupWithoutItsDataFileChangesNothing) {
  CopyRun run(OperationKeys(1, 'a') + kLeave);
  const Catalogue& quick = CatalogueFor(CatalogueId::QuickDisks);
  run.Install(quick, "5\r\n", true, kInstalledAt);
  // Only the count file is on the floppy. The data file is copied first, so the operation stops at
  // 25% and the count file, though present, must not be brought over.
  WriteBackup(run, 'A', quick, "2\r\n", false, true);
  ASSERT_EQ(run.Run(Program::Restore), 0);
  EXPECT_EQ(run.Read('C', "CONRAP.CON"), "5\r\n");
  EXPECT_EQ(run.Read('C', "RAPIDISC.DAT"), DataBytes(quick));
  EXPECT_EQ(Names(run.Folder('C')), (std::vector<std::string>{"CONRAP.CON", "RAPIDISC.DAT"}));
  const Screen menu = run.Screens().at(MenuAfterOperation(1));
  EXPECT_TRUE(TextAt(menu, 44, 3, kErrorText, kErrorAttr));
  EXPECT_TRUE(TextAt(menu, 34, 8, Blocks(16), kBarAttr));
  EXPECT_TRUE(TextAt(menu, 34, 58, "25% acabado", kPercentAttr));
  EXPECT_EQ(run.commands(), std::vector<std::string>{"C:"});
  EXPECT_GT(run.bells(), 0);
}

TEST(Restore, BackupWithoutItsCountFileKeepsTheInstallationPairWhole) {
  // A backup whose second copy failed: the data file alone must not replace
  // the installation's, beside a count file that does not belong to it.
  CopyRun run(OperationKeys(1, 'a') + kLeave);
  // The copy of the data file succeeds here and the bar reaches 50%, yet RAPIDISC.DAT must keep
  // its old bytes. Replacing it therefore has to wait until the count file has been copied too.
  const Catalogue& quick = CatalogueFor(CatalogueId::QuickDisks);
  run.Install(quick, "5\r\n", true, kInstalledAt);
  WriteBackup(run, 'A', quick, "", true, false);
  ASSERT_EQ(run.Run(Program::Restore), 0);
  EXPECT_EQ(run.Read('C', "CONRAP.CON"), "5\r\n");
  EXPECT_EQ(run.Read('C', "RAPIDISC.DAT"), DataBytes(quick));
  EXPECT_EQ(Names(run.Folder('C')), (std::vector<std::string>{"CONRAP.CON", "RAPIDISC.DAT"}));
  const Screen end = run.Now();
  EXPECT_TRUE(TextAt(end, 44, 3, kErrorText, kErrorAttr));
  EXPECT_TRUE(TextAt(end, 34, 8, Blocks(27), kBarAttr));
  EXPECT_TRUE(TextAt(end, 34, 58, "50% acabado", kPercentAttr));
  EXPECT_EQ(run.commands(), std::vector<std::string>{"C:"});
}

TEST(Restore, ReadOnlyCountFileFailsTheSecondCopy) {
  CopyRun run(OperationKeys(2, 'a') + kLeave);
  const Catalogue& games = CatalogueFor(CatalogueId::Games);
  run.Install(games, "5\r\n", true, kInstalledAt);
  // The permission is taken away after Install has written the file and before the run meets it.
  fs::permissions(run.Folder('C') / "CONJUG.CON", fs::perms::owner_read | fs::perms::group_read);
  WriteBackup(run, 'A', games, "2\r\n");
  ASSERT_EQ(run.Run(Program::Restore), 0);
  EXPECT_EQ(run.Read('C', "CONJUG.CON"), "5\r\n");
  // The data file is writable and its backup is good, but it stays because its count file cannot
  // be replaced.
  EXPECT_EQ(run.Read('C', "COMJUG.DAT"), DataBytes(games));
  EXPECT_EQ(Names(run.Folder('C')), (std::vector<std::string>{"COMJUG.DAT", "CONJUG.CON"}));
  EXPECT_TRUE(TextAt(run.Now(), 44, 3, kErrorText, kErrorAttr));
}

TEST(Restore, ReadOnlyDataFileFailsTheFirstCopy) {
  CopyRun run(OperationKeys(1, 'a') + kLeave);
  const Catalogue& quick = CatalogueFor(CatalogueId::QuickDisks);
  run.Install(quick, "5\r\n", true, kInstalledAt);
  fs::permissions(run.Folder('C') / "RAPIDISC.DAT", fs::perms::owner_read);
  WriteBackup(run, 'A', quick, "2\r\n");
  ASSERT_EQ(run.Run(Program::Restore), 0);
  EXPECT_EQ(run.Read('C', "RAPIDISC.DAT"), DataBytes(quick));
  EXPECT_EQ(run.Read('C', "CONRAP.CON"), "5\r\n");
  const Screen menu = run.Screens().at(MenuAfterOperation(1));
  EXPECT_TRUE(TextAt(menu, 44, 3, kErrorText, kErrorAttr));
  // The same 25% as for a data file missing from the floppy: both failures belong to the first
  // copy.
  EXPECT_TRUE(TextAt(menu, 34, 58, "25% acabado", kPercentAttr));
}

TEST(Restore, EmptyDriveEndsThroughFatalErrorWithoutC) {
  // The script closes with a plain x and not kLeave, because the run ends at the error report
  // without returning to the menu.
  CopyRun run(OperationKeys(1, 'a') + "x");
  run.Install(CatalogueFor(CatalogueId::QuickDisks), "5\r\n");
  // Removing the folder behind A: stands for a drive with no disk in it, unlike a floppy that
  // merely lacks the backup directory.
  fs::remove_all(run.Folder('A'));
  ASSERT_EQ(run.Run(Program::Restore), 0);
  EXPECT_NE(AllText(run.Now()).find("Disk not ready in module RESTORE "), std::string::npos)
      << AllText(run.Now());
  EXPECT_TRUE(run.commands().empty());
  EXPECT_EQ(run.Read('C', "CONRAP.CON"), "5\r\n");
}

TEST(Restore, EveryWayOutOfAnOperationHandsOverC) {
  struct Case {
    std::string keys;  // after the menu choice
    bool restored;
    std::string what;
  };
  // In the third case Del and F1 are ignored at the confirmation, n goes back to the drive
  // question, b picks the other drive, s confirms and q leaves at the insert prompt. That prompt
  // takes any other key as "go on", as the last case shows with F1.
  const Case cases[] = {
      {"q", false, "Q at the drive question"},
      {"x" + kF7 + kPgDn + "aQ", false, "Q at the confirmation, after ignored keys"},
      {"a" + kDel + kF1 + "nbsq", false, "N, another drive, Q at the insert prompt"},
      {"As" + kF1, true, "a function key at the insert prompt goes on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CopyRun run(MenuItem(1) + c.keys + kLeave);
    const Catalogue& quick = CatalogueFor(CatalogueId::QuickDisks);
    run.Install(quick, "5\r\n");
    WriteBackup(run, 'A', quick, "2\r\n");
    // Both drives hold a good backup, so an unchanged count can only come from the cancelled
    // operation.
    WriteBackup(run, 'B', quick, "2\r\n");
    ASSERT_EQ(run.Run(Program::Restore), 0);
    EXPECT_EQ(run.Read('C', "CONRAP.CON"), c.restored ? "2\r\n" : "5\r\n");
    EXPECT_EQ(run.commands(), std::vector<std::string>{"C:"});
    EXPECT_TRUE(run.clock_stopped());  // the exit key reached the menu
    // Cancelling has to clear the question and leave no progress behind.
    if (!c.restored) {
      EXPECT_TRUE(MessagesBoxBlank(run.Now()));
      EXPECT_TRUE(ProgressEmpty(run.Now()));
    }
  }
}

TEST(Restore, QuestionScreens) {
  CopyRun run(MenuItem(1) + "a" + "s" + "x" + kLeave);
  WriteBackup(run, 'A', CatalogueFor(CatalogueId::QuickDisks), "2\r\n");
  ASSERT_EQ(run.Run(Program::Restore), 0);
  const std::vector<Screen> screens = run.Screens();
  // Screen 0 is the menu, 1 the drive question, 2 the confirmation, 3 the insert prompt and 4 the
  // finished operation.
  ASSERT_EQ(screens.size(), 6u);
  EXPECT_TRUE(TextAt(screens[0], 31, 7, " Tiempo total de restauración ", 0x0E));
  EXPECT_TRUE(TextAt(screens[0], 42, 4, " MENSAJES / PREGUNTAS ", 0x0E));
  EXPECT_TRUE(TextAt(screens[1], 44, 6,
                     "¿Desde que unidad desea realizar el RESTORE, desde A: o B:? A/B",
                     kMessageAttr));
  EXPECT_TRUE(TextAt(screens[2], 44, 6,
                     "¿Está seguro de querer hacer el RESTORE desde la unidad A:\\? S/N",
                     kMessageAttr));
  EXPECT_EQ(screens[2].Text(44, 70, 5), std::string(5, ' '));  // the longer question is gone
  EXPECT_TRUE(TextAt(screens[3], 44, 6,
                     "Inserte el disco en la unidad correspondiente y pulse una tecla....",
                     kMessageAttr));
  EXPECT_TRUE(TextAt(screens[4], 44, 6, "Proceso de RESTORE acabado con Exito.", kMessageAttr));
  // The closing message has 37 characters and fills columns 6 to 42. The insert prompt before it
  // had 67 and reached column 72, so its tail would show from column 43 on if it were not erased.
  EXPECT_EQ(screens[4].Text(44, 43, 20), std::string(20, ' '));
}

}  // namespace
}  // namespace fx::testing_backup
