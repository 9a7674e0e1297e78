// BACKUP run in-process on the test machine: the catalogues copied to the
// floppy folders of A: and B:, the commands handed to DOS, the questions,
// the failures, and the messages box and progress bar cell by cell.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "copy_run.h"
#include "tests/support/full_disk.h"

namespace fx::testing_backup {
namespace {

// Two different dates, so that a file's date on the floppy tells which copy is standing there.
const std::int64_t kInstalledAt = LocalTime(1993, 6, 15, 10, 20, 30);
const std::int64_t kEarlierAt = LocalTime(1992, 1, 2, 3, 4, 6);

TEST(Backup, EveryCatalogueToEachDrive) {
  for (char drive : {'A', 'B'}) {
    SCOPED_TRACE(std::string("drive ") + drive);
    std::string keys;
    // Lower case for A and upper case for B, so both forms of the answer are tried. OperationKeys
    // counts its downs from the first item, so the keys fit only if the bar is back at the top
    // after each operation.
    for (int item = 1; item <= 4; ++item) keys += OperationKeys(item, drive == 'A' ? 'a' : 'B');
    CopyRun run(keys + kLeave);
    for (const Catalogue& catalogue : Catalogues())
      run.Install(catalogue, "3\r\n", true, kInstalledAt);
    ASSERT_EQ(run.Run(Program::Backup), 0);

    // One directory a catalogue in the floppy's root, each with exactly its
    // two files, byte for byte and with their dates; the other drive and the
    // installation untouched.
    EXPECT_EQ(Names(run.Folder(drive)),
              (std::vector<std::string>{"OJUEG", "OPRES", "ORAPIDO", "OUTIL"}));
    EXPECT_TRUE(Names(run.Folder(drive == 'A' ? 'B' : 'A')).empty());
    std::vector<std::string> expected_commands;
    // The commands are gathered in the order of Catalogues(), which has to be the order of menu
    // items 1 to 4 for the comparison below to hold.
    for (const Catalogue& catalogue : Catalogues()) {
      const fs::path directory = run.Folder(drive) / std::string(catalogue.backup_directory);
      const std::string count(catalogue.count_file), data(catalogue.data_file);
      // Names returns a sorted list, and which of the two files sorts first depends on the
      // catalogue, hence min and max.
      EXPECT_EQ(Names(directory),
                (std::vector<std::string>{std::min(count, data), std::max(count, data)}))
          << catalogue.backup_directory;
      EXPECT_EQ(ReadWholeFile(directory / data), DataBytes(catalogue)) << data;
      EXPECT_EQ(ReadWholeFile(directory / count), "3\r\n") << count;
      EXPECT_EQ(ModifiedAt(directory / data), kInstalledAt) << data;
      EXPECT_EQ(ModifiedAt(directory / count), kInstalledAt) << count;
      EXPECT_EQ(run.Read('C', data), DataBytes(catalogue));
      expected_commands.push_back(std::string(1, drive) + ":\\");
      expected_commands.push_back("MD " + std::string(catalogue.backup_directory));
      expected_commands.push_back("C:");
    }
    EXPECT_EQ(run.commands(), expected_commands);
    EXPECT_EQ(run.current_drive(), 'C');

    // The screen of the last backup as the menu shows again.
    const Screen end = run.Now();
    EXPECT_TRUE(TextAt(end, 44, 6, "Proceso de BACKUP acabado con Exito.", kMessageAttr));
    // 47 blocks fill the bar's whole inside, columns 8 to 54.
    EXPECT_TRUE(TextAt(end, 34, 8, Blocks(47), kBarAttr));
    EXPECT_TRUE(TextAt(end, 34, 58, "100% acabado", kPercentAttr));
    EXPECT_TRUE(run.clock_stopped());
  }
}

TEST(Backup, DirectoryCreatedWithItsMessageBeforeTheCommands) {
  CopyRun run(OperationKeys(2, 'b') + kLeave);
  // Menu item 2 is Games and item 3 Utilities, the reverse of their order on the statistics
  // screen.
  run.Install(CatalogueFor(CatalogueId::Games), "1\r\n");
  ASSERT_EQ(run.Run(Program::Backup), 0);
  // An assertion and not an expectation, because front() on an empty list below would be
  // undefined.
  ASSERT_EQ(run.commands(), (std::vector<std::string>{"B:\\", "MD OJUEG", "C:"}));
  // The runner keeps the screen before it carries the command out, so this is the display just
  // before the change to B:, ahead of MD. The message must already be up by then.
  const Screen& at_command = run.screens_at_commands().front();
  EXPECT_TRUE(TextAt(at_command, 44, 6, "Se está creando el directorio OJUEG, en la unidad destino",
                     kMessageAttr));
  EXPECT_TRUE(ProgressEmpty(at_command));
  // The commands are really run by the built-in interpreter, so the directory exists afterwards.
  EXPECT_TRUE(fs::is_directory(run.Folder('B') / "OJUEG"));
}

TEST(Backup, SecondBackupFindsTheDirectoryAndReplacesBothFiles) {
  CopyRun run(OperationKeys(1, 'a') + kLeave);
  const Catalogue& quick = CatalogueFor(CatalogueId::QuickDisks);
  run.Install(quick, "3\r\n", true, kInstalledAt);
  // The earlier file has over 9000 bytes and the new one little more than 5000. A copy that wrote
  // over the old bytes without shortening the file would leave a tail and fail the comparison
  // below.
  run.Write('A', "ORAPIDO/RAPIDISC.DAT",
            "an older backup, longer than the new one" + std::string(9000, 'o'), kEarlierAt);
  run.Write('A', "ORAPIDO/CONRAP.CON", "9\r\n", kEarlierAt);
  ASSERT_EQ(run.Run(Program::Backup), 0);
  // The directory is already there, so nothing is handed to DOS, neither MD nor the changes of
  // drive around it.
  EXPECT_TRUE(run.commands().empty());
  // Exactly two names also means that no helper file stays behind on the floppy.
  EXPECT_EQ(Names(run.Folder('A') / "ORAPIDO"),
            (std::vector<std::string>{"CONRAP.CON", "RAPIDISC.DAT"}));
  EXPECT_EQ(run.Read('A', "ORAPIDO/RAPIDISC.DAT"), DataBytes(quick));
  EXPECT_EQ(run.Read('A', "ORAPIDO/CONRAP.CON"), "3\r\n");
  EXPECT_EQ(ModifiedAt(run.Folder('A') / "ORAPIDO/RAPIDISC.DAT"), kInstalledAt);
  EXPECT_TRUE(TextAt(run.Now(), 44, 6, "Proceso de BACKUP acabado con Exito.", kMessageAttr));
}

TEST(Backup, DirectoryNamedInAnyCaseIsFound) {
  CopyRun run(OperationKeys(3, 'a') + kLeave);
  run.Install(CatalogueFor(CatalogueId::Utilities), "2\r\n");
  // The lower-case name is made directly on the host. If the search took case into account, an MD
  // command would be recorded.
  fs::create_directory(run.Folder('A') / "outil");
  ASSERT_EQ(run.Run(Program::Backup), 0);
  EXPECT_TRUE(run.commands().empty());
  EXPECT_EQ(Names(run.Folder('A')), std::vector<std::string>{"outil"});
  EXPECT_EQ(Names(run.Folder('A') / "outil"),
            (std::vector<std::string>{"CONUTI.CON", "CONUTI.DAT"}));
}

TEST(Backup, AfterCreatingTheDirectoryTheInstallationDirectoryIsCurrent) {
  CopyRun run(OperationKeys(4, 'a') + kLeave);
  // Installed below the root, so that coming back to the right directory can be told from merely
  // coming back to drive C:.
  run.SetInstallation("FICHALIA");
  run.Install(CatalogueFor(CatalogueId::Loans), "1\r\n");
  ASSERT_EQ(run.Run(Program::Backup), 0);
  EXPECT_EQ(run.commands(), (std::vector<std::string>{"A:\\", "MD OPRES", "C:"}));
  EXPECT_EQ(run.current_drive(), 'C');
  EXPECT_EQ(run.current_directory(), "\\FICHALIA");
  EXPECT_EQ(run.Read('A', "OPRES/DISPRES.DAT"), DataBytes(CatalogueFor(CatalogueId::Loans)));
  // Would exist if MD had run while the installation directory was still current.
  EXPECT_FALSE(fs::exists(run.Installation() / "OPRES"));
}

TEST(Backup, CountZeroOnlyShowsTheNoRecordsMessage) {
  // The floppy drive is empty: a backup that touched it would end the program.
  CopyRun run(MenuItem(1) + kLeave);
  run.Install(CatalogueFor(CatalogueId::QuickDisks), "0\r\n", false);
  fs::remove_all(run.Folder('A'));
  fs::remove_all(run.Folder('B'));
  ASSERT_EQ(run.Run(Program::Backup), 0);
  const std::vector<Screen> screens = run.Screens();
  // One screen is kept for each key read and one for the end: Enter, the exit letter, the end. A
  // drive question would have taken the exit letter as its answer.
  ASSERT_EQ(screens.size(), 3u);  // the menu, the menu again, the end
  const Screen& menu = screens[1];
  EXPECT_TRUE(TextAt(menu, 44, 11, "No existen registros suficientes para realizar un BACKUP",
                     kMessageAttr));
  // The message starts at column 11, further right than the questions at column 6, so the cells
  // before it show whether older text was cleared.
  EXPECT_EQ(menu.Text(44, 3, 8), std::string(8, ' '));
  EXPECT_TRUE(ProgressEmpty(menu));
  EXPECT_TRUE(run.commands().empty());
}

TEST(Backup, MissingDataFileFailsAtTheFirstCopy) {
  CopyRun run(OperationKeys(1, 'a') + kLeave);
  run.Install(CatalogueFor(CatalogueId::QuickDisks), "4\r\n", false);
  // A failed copy does not show in the exit status; the program reports it on the screen and goes
  // back to its menu.
  ASSERT_EQ(run.Run(Program::Backup), 0);
  // The questions and the directory test ran, and so did the commands.
  EXPECT_EQ(run.commands(), (std::vector<std::string>{"A:\\", "MD ORAPIDO", "C:"}));
  EXPECT_TRUE(Names(run.Folder('A') / "ORAPIDO").empty());
  // Item 1 needs four keys (Enter, the drive, yes, the insert prompt), which use screens 0 to 3,
  // so the menu waits again at index 4.
  const Screen menu = run.Screens().at(MenuAfterOperation(1));
  EXPECT_TRUE(TextAt(menu, 44, 3,
                     " Se ha encontrado un ERROR, y no se puede seguir con el proceso de BACKUP",
                     kErrorAttr));
  // The blocks are not in proportion to the percentage: 16 stand for 25%, 27 for 50% and 47 for
  // 100%.
  EXPECT_TRUE(TextAt(menu, 34, 8, Blocks(16), kBarAttr));
  EXPECT_TRUE(TextAt(menu, 34, 58, "25% acabado", kPercentAttr));
  // 16 blocks from column 8 end at column 23; the remaining 31 of the 47 cells must be blank.
  EXPECT_EQ(menu.Text(34, 24, 31), std::string(31, ' '));
  EXPECT_GT(run.bells(), 0);  // the alert tune
}

TEST(Backup, FileInPlaceOfTheDirectoryCountsAsFoundAndTheCopyFails) {
  CopyRun run(OperationKeys(1, 'a') + kLeave);
  run.Install(CatalogueFor(CatalogueId::QuickDisks), "1\r\n");
  // A plain file takes the name the directory should have. The directory test accepts it, so no MD
  // is sent, and the failure appears only when a file has to be copied beneath it.
  run.Write('A', "ORAPIDO", "a file");
  ASSERT_EQ(run.Run(Program::Backup), 0);
  EXPECT_TRUE(run.commands().empty());
  EXPECT_EQ(run.Read('A', "ORAPIDO"), "a file");
  EXPECT_EQ(Names(run.Folder('A')), std::vector<std::string>{"ORAPIDO"});
  EXPECT_TRUE(TextAt(run.Now(), 44, 3,
                     " Se ha encontrado un ERROR, y no se puede seguir con el proceso de BACKUP",
                     kErrorAttr));
}

TEST(Backup, FailedSecondCopyKeepsTheEarlierBackupWhole) {
  // The earlier count file on the floppy is read-only: it cannot be
  // replaced, so the second copy fails; the new data file must not stand
  // beside the earlier count.
  CopyRun run(OperationKeys(1, 'a') + kLeave);
  const Catalogue& quick = CatalogueFor(CatalogueId::QuickDisks);
  run.Install(quick, "3\r\n", true, kInstalledAt);
  run.Write('A', "ORAPIDO/RAPIDISC.DAT", "earlier data", kEarlierAt);
  run.Write('A', "ORAPIDO/CONRAP.CON", "1\r\n", kEarlierAt);
  // Only this file's mode changes. The folder stays writable, so the data copy before it is not
  // hindered.
  fs::permissions(run.Folder('A') / "ORAPIDO/CONRAP.CON",
                  fs::perms::owner_read | fs::perms::group_read);
  ASSERT_EQ(run.Run(Program::Backup), 0);
  // The names are checked as well as the contents, so a half-finished or set-aside copy left in
  // the folder would fail the test.
  EXPECT_EQ(Names(run.Folder('A') / "ORAPIDO"),
            (std::vector<std::string>{"CONRAP.CON", "RAPIDISC.DAT"}));
  EXPECT_EQ(run.Read('A', "ORAPIDO/RAPIDISC.DAT"), "earlier data");
  EXPECT_EQ(run.Read('A', "ORAPIDO/CONRAP.CON"), "1\r\n");
  // The error text over the data file's message, the bar at its second stage.
  const Screen end = run.Now();
  EXPECT_TRUE(TextAt(end, 44, 3,
                     " Se ha encontrado un ERROR, y no se puede seguir con el proceso de BACKUP",
                     kErrorAttr));
  // 27 blocks and 50% show that the run got past the data file before it failed, which is what
  // makes the surviving earlier data worth checking.
  EXPECT_TRUE(TextAt(end, 34, 8, Blocks(27), kBarAttr));
  EXPECT_TRUE(TextAt(end, 34, 58, "50% acabado", kPercentAttr));
  EXPECT_GT(run.bells(), 0);
}

TEST(Backup, FloppyFullDuringTheDataCopyKeepsTheEarlierBackup) {
  // A data file larger than anything else the run writes (the screens), so
  // that only its copy meets the limit.
  CopyRun run(OperationKeys(1, 'a') + kLeave);
  run.Write('C', "CONRAP.CON", "5\r\n");
  // 4 MiB against a limit of 2 MiB. It is written before the limit is set, or the source itself
  // could not be made.
  run.Write('C', "RAPIDISC.DAT", std::string(4 << 20, 'd'));
  run.Write('A', "ORAPIDO/RAPIDISC.DAT", "earlier data");
  run.Write('A', "ORAPIDO/CONRAP.CON", "1\r\n");
  // Declared outside the braces, which confine the full disk to the run, and started at -1 so that
  // it cannot pass for a finished run.
  int status = -1;
  {
    FullDiskAt full(2 << 20);
    status = run.Run(Program::Backup);
  }
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Names(run.Folder('A') / "ORAPIDO"),
            (std::vector<std::string>{"CONRAP.CON", "RAPIDISC.DAT"}));
  EXPECT_EQ(run.Read('A', "ORAPIDO/RAPIDISC.DAT"), "earlier data");
  EXPECT_EQ(run.Read('A', "ORAPIDO/CONRAP.CON"), "1\r\n");
  EXPECT_TRUE(TextAt(run.Now(), 44, 3,
                     " Se ha encontrado un ERROR, y no se puede seguir con el proceso de BACKUP",
                     kErrorAttr));
}

TEST(Backup, EmptyDriveEndsThroughFatalErrorAtTheDirectoryTest) {
  // No exit letter follows, as the program ends from here without showing its menu again.
  CopyRun run(OperationKeys(1, 'b') + "x");  // the key FatalError waits for
  run.Install(CatalogueFor(CatalogueId::QuickDisks), "2\r\n");
  // A drive folder that does not exist stands for a drive without a disk.
  fs::remove_all(run.Folder('B'));
  // Even an end through FatalError gives status 0, so the text on the screen is what tells the two
  // ends apart.
  ASSERT_EQ(run.Run(Program::Backup), 0);
  EXPECT_NE(AllText(run.Now()).find("Disk not ready in module BACKUP "), std::string::npos)
      << AllText(run.Now());
  // The fault comes up while looking for the directory, before any command is sent.
  EXPECT_TRUE(run.commands().empty());
  EXPECT_EQ(run.Read('C', "CONRAP.CON"), "2\r\n");
}

TEST(Backup, MissingCountFileEndsThroughFatalError) {
  // Nothing is installed, and the only key after the menu choice is the one FatalError waits for.
  // The count file must therefore be read before the drive question is asked.
  CopyRun run(MenuItem(2) + "x");
  ASSERT_EQ(run.Run(Program::Backup), 0);
  EXPECT_NE(AllText(run.Now()).find("File not found in module BACKUP "), std::string::npos)
      << AllText(run.Now());
}

// How one operation's questions end: backed up to a drive, or left.
struct QuestionCase {
  std::string keys;   // after the menu choice
  // 0 equals neither 'A' nor 'B', so the loop over the drives then expects no backup on either.
  char backed_up_to;  // 'A', 'B' or 0 for none
  std::string what;
};

TEST(Backup, QuestionsTakeOnlyTheirLetters) {
  // The special keys are chosen for their second byte. F7 arrives as 0 and 65, the code of 'A';
  // Del ends in 83, 'S'; PgDn ends in 81, 'Q'. A question that looked at that byte alone would
  // take them for answers. At the insert prompt, where such a key does count, both bytes belong to
  // one key press.
  const QuestionCase cases[] = {
      {"Q", 0, "Q at the drive question"},
      {"q", 0, "q at the drive question"},
      {"aQ", 0, "Q at the confirmation"},
      {"bq", 0, "q at the confirmation"},
      {"asQ", 0, "Q at the insert prompt"},
      {"asq", 0, "q at the insert prompt"},
      {"x1 \r" + kF1 + kDel + kPgDn + "as" + "x", 'A',
       "other keys, function and cursor keys ignored at the drive question"},
      {kF7 + "bs" + "x", 'B', "F7 is no A"},
      {"ax2\r" + kDel + kPgDn + kF1 + "S" + "x", 'A',
       "other keys, Del and PgDn ignored at the confirmation"},
      {"anbs" + std::string("x"), 'B', "N at the confirmation asks for the drive again"},
      {"aNq", 0, "N then Q at the drive question"},
      {"As" + kF1, 'A', "a function key at the insert prompt goes on"},
      {"as" + kDel, 'A', "Del at the insert prompt goes on"},
      {"as\r", 'A', "Enter at the insert prompt goes on"},
  };
  for (const QuestionCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The exit letter comes last in each case. A question that took one key too many would swallow
    // it, and one that took too few would leave a stray key for the menu.
    CopyRun run(MenuItem(1) + c.keys + kLeave);
    run.Install(CatalogueFor(CatalogueId::QuickDisks), "1\r\n");
    ASSERT_EQ(run.Run(Program::Backup), 0);
    for (char drive : {'A', 'B'}) {
      EXPECT_EQ(run.Has(drive, "ORAPIDO/RAPIDISC.DAT"), drive == c.backed_up_to) << drive;
    }
    // Every key was taken by the questions: the exit key reached the menu.
    EXPECT_TRUE(run.clock_stopped());
    const Screen end = run.Now();
    // Leaving at a question must clear the box and the bar, and no directory may have been created
    // by then, even at the insert prompt.
    if (c.backed_up_to == 0) {
      EXPECT_TRUE(MessagesBoxBlank(end));
      EXPECT_TRUE(ProgressEmpty(end));
      EXPECT_TRUE(run.commands().empty());
    } else {
      EXPECT_TRUE(TextAt(end, 44, 6, "Proceso de BACKUP acabado con Exito.", kMessageAttr));
    }
  }
}

TEST(Backup, QuestionScreens) {
  CopyRun run(MenuItem(1) + "x" + "a" + "n" + "b" + "s" + "x" + kLeave);
  run.Install(CatalogueFor(CatalogueId::QuickDisks), "1\r\n");
  ASSERT_EQ(run.Run(Program::Backup), 0);
  const std::vector<Screen> screens = run.Screens();
  // Eight keys, a screen before each, and the end: 0 is the menu, 1 to 6 are the questions, 7 is
  // the menu again. The indices below rest on this count.
  ASSERT_EQ(screens.size(), 9u);
  // Before the first key: the screen built, the messages box and bar empty.
  EXPECT_TRUE(MessagesBoxBlank(screens[0]));
  EXPECT_TRUE(ProgressEmpty(screens[0]));
  EXPECT_TRUE(TextAt(screens[0], 42, 4, " MENSAJES / PREGUNTAS ", 0x0E));
  EXPECT_TRUE(TextAt(screens[0], 47, 62, " Q Para Salir ", 0x0F));
  EXPECT_TRUE(TextAt(screens[0], 31, 7, " Tiempo total de copia ", 0x0E));
  const std::string drive_question = "¿En que unidad desea realizar el BACKUP, en A: o B:? A/B";
  // The drive question, which stays on an ignored key.
  for (int i : {1, 2}) {
    EXPECT_TRUE(TextAt(screens[i], 44, 6, drive_question, kMessageAttr)) << i;
    EXPECT_EQ(screens[i].Text(44, 6 + Length(drive_question), 10), std::string(10, ' '));
  }
  EXPECT_TRUE(TextAt(screens[3], 44, 6,
                     "¿Está seguro de querer hacer el BACKUP en la unidad A:\\? S/N",
                     kMessageAttr));
  EXPECT_EQ(screens[3].Text(44, 66, 10), std::string(10, ' '));  // the longer question is gone
  // After N the box is drawn afresh and the drive asked again.
  EXPECT_TRUE(TextAt(screens[4], 44, 6, drive_question, kMessageAttr));
  // The drive question has 56 characters and ends at column 61, while the confirmation before it
  // had 60 and reached column 65. Without a redraw its "S/N" would still show here.
  EXPECT_EQ(screens[4].Text(44, 6 + Length(drive_question), 10), std::string(10, ' '));
  EXPECT_TRUE(TextAt(screens[5], 44, 6,
                     "¿Está seguro de querer hacer el BACKUP en la unidad B:\\? S/N",
                     kMessageAttr));
  const std::string insert = "Inserte el disco en la unidad correspondiente y pulse una tecla....";
  EXPECT_TRUE(TextAt(screens[6], 44, 6, insert, kMessageAttr));
  // The prompt has 67 characters and ends at column 72. Only three cells are checked because the
  // box's inside ends at column 76.
  EXPECT_EQ(screens[6].Text(44, 6 + Length(insert), 3), std::string(3, ' '));
  // The bar must not move before the last answer, whichever way the questions went.
  for (int i = 0; i <= 6; ++i) EXPECT_TRUE(ProgressEmpty(screens[i])) << i;
}

TEST(Backup, NewOperationStartsWithEmptyBoxAndBar) {
  // A finished backup, then Q at the next operation's drive question.
  CopyRun run(OperationKeys(1, 'a') + MenuItem(1) + "q" + kLeave);
  run.Install(CatalogueFor(CatalogueId::QuickDisks), "1\r\n");
  ASSERT_EQ(run.Run(Program::Backup), 0);
  const std::vector<Screen> screens = run.Screens();
  const Screen& after_backup = screens.at(MenuAfterOperation(1));
  EXPECT_TRUE(TextAt(after_backup, 34, 8, Blocks(47), kBarAttr));
  // MenuItem(1) is the single key Enter, so the next drive question is one screen after the menu.
  const Screen& second_question = screens.at(MenuAfterOperation(1) + 1);
  EXPECT_TRUE(ProgressEmpty(second_question));
  EXPECT_TRUE(TextAt(second_question, 44, 6,
                     "¿En que unidad desea realizar el BACKUP, en A: o B:? A/B", kMessageAttr));
  // After Q the finished backup's message and bar must not come back.
  EXPECT_TRUE(MessagesBoxBlank(run.Now()));
  EXPECT_TRUE(ProgressEmpty(run.Now()));
}

TEST(Backup, MenuLeftAndRightBeepEscShowsTheMenuAgain) {
  // An arrow key is several bytes but one key press. The Esc byte also opens those sequences, so
  // here it must be taken as a key of its own although another letter follows.
  CopyRun run(kLeft + kRight + "\x1b" + kLeave);
  ASSERT_EQ(run.Run(Program::Backup), 0);
  // One beep for each of the two arrows and none for Esc.
  EXPECT_EQ(run.bells(), 2);
  // Four key presses and the end.
  EXPECT_EQ(run.Screens().size(), 5u);
  EXPECT_TRUE(run.clock_stopped());
}

}  // namespace
}  // namespace fx::testing_backup
