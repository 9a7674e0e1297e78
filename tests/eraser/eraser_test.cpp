// BORRA run in-process on the headless machine over catalogue files written
// into drive C:: the counts, the erase dialogue, the files it leaves, and the
// failures that must leave the files alone.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "eraser_testing.h"
#include "tests/support/full_disk.h"
#include "tests/support/text_cells.h"

namespace fx {
namespace {

using namespace eraser_testing;

// Plays whole sessions of the eraser on a headless machine and judges them by the bytes left in
// drive C: and by the screens recorded on the way. A test puts count and data files in place, runs
// the program over a prepared string of keys and then reads files and screens back. One screen is
// written at each wait for a key and one more at the end, so a screen's index tells how many keys
// came before it. FindScreen, Shows and LastMenu pick places out of that list.
const Catalogue& QuickDisks() { return CatalogueFor(CatalogueId::QuickDisks); }

// Typed sends the letters as they come under Caps Lock, since raw capitals are refused by the
// field, and Enter ends the name without padding. Leaving the field with Esc keeps its blanks, so
// the test of that case calls Typed itself.
std::string NameKeys(std::string_view name) { return Typed(name) + std::string(kEnter); }

using test::Utf8Cells;

// The index of the first screen that shows `text` at a place, or -1.
int FindScreen(const std::vector<Screen>& screens, int row, int column, std::string_view text) {
  // Goes through the screens in the order they were written, so a hit is the first moment the text
  // stood there. The length is counted in cells, not bytes: ¿ is two bytes in UTF-8 but one cell,
  // and size() would read one cell too many.
  for (std::size_t i = 0; i < screens.size(); ++i)
    if (screens[i].Text(row, column, Utf8Cells(text)) == text) return static_cast<int>(i);
  // Lies below every index, so both ASSERT_GE(prompt, 0) and ASSERT_GT(question, prompt) fail when
  // the text was never shown.
  return -1;
}

// One cell in another colour is enough to fail, even when the text itself matches.
bool Shows(const Screen& screen, int row, int column, std::string_view text, unsigned attr) {
  if (screen.Text(row, column, Utf8Cells(text)) != text) return false;
  for (int c = column; c < column + Utf8Cells(text); ++c)
    if (screen.Attr(row, c) != attr) return false;
  return true;
}

// The screen the menu waits on before the last key (the exit item).
const Screen& LastMenu(const std::vector<Screen>& screens) {
  // The end of the run adds a screen after the wait for the exit key, so that wait is the last but
  // one: index 2 of 4. With fewer than two screens the subtraction wraps round and at() throws.
  // The reference points into the caller's vector, so a temporary list serves only within one
  // expression.
  return screens.at(screens.size() - 2);
}

// The width checked in the questions box: from column 5 these 70 blanks reach column 74.
const std::string kBlankQuestion(70, ' ');

TEST(Eraser, CountsCountUpInTheirPanelsAndTheMenuLoops) {
  EraserRun run(std::string(kLeft) + std::string(kEsc) + std::string(kExit));
  // These three replace the zeros that EraserRun's constructor wrote. The remaining catalogue
  // keeps its zero, which is why the panel at column 45 must show 0.
  run.WriteFile("CONRAP.CON", "3\r\n");
  run.WriteFile("CONJUG.CON", "12\r\n");
  run.WriteFile("DISPRES.CON", "100\r\n");
  ASSERT_EQ(run.Run(), 0);
  const std::vector<Screen> screens = run.Screens();
  ASSERT_EQ(screens.size(), 4u);  // Left, Esc, the exit item, the end
  for (const Screen& screen : screens) {
    EXPECT_TRUE(Shows(screen, 34, 5, " 3 ", kWhite)) << AllText(screen);
    EXPECT_TRUE(Shows(screen, 34, 25, " 12 ", kWhite));
    EXPECT_TRUE(Shows(screen, 34, 45, " 0 ", kWhite));
    EXPECT_TRUE(Shows(screen, 34, 64, " 100 ", kWhite));
    // Nothing of the shorter numbers is left after them.
    EXPECT_EQ(screen.Text(34, 8, 8), std::string(8, ' '));
    // " 100 " takes columns 64 to 68, so the blanks are looked for from 69 to 74.
    EXPECT_EQ(screen.Text(34, 69, 6), std::string(6, ' '));
  }
  EXPECT_EQ(run.beeps(), 1) << "Left beeps, Esc does not";
  EXPECT_TRUE(run.clock_stopped());
  // The screen is left as it is: the menu and the panels stay.
  EXPECT_EQ(screens.back().Text(17, 4, 25), "Borra datos del O. Rápido");
}

// A damaged count file may hold any number: the panel shows its whole part at
// once, however large, and a negative count shows nothing.
TEST(Eraser, HugeFractionalAndNegativeCountsShowAtOnce) {
  EraserRun run{std::string(kExit)};
  run.WriteFile("CONRAP.CON", "1E+30\r\n");
  run.WriteFile("CONJUG.CON", "2.5\r\n");
  run.WriteFile("DISPRES.CON", "-3\r\n");
  ASSERT_EQ(run.Run(), 0);
  const std::vector<Screen> screens = run.Screens();
  ASSERT_FALSE(screens.empty());
  const Screen& screen = screens.front();
  EXPECT_TRUE(Shows(screen, 34, 5, " 1E+30 ", kWhite)) << AllText(screen);
  // The panel shows the whole part 2, although a count of 2.5 covers three records when the data
  // file is read; the test of the fractional count below relies on that.
  EXPECT_TRUE(Shows(screen, 34, 25, " 2 ", kWhite));
  EXPECT_EQ(screen.Text(34, 64, 6), std::string(6, ' '));
}

// One record of `catalogue` named AAA whose other lines differ from the
// first AAA's.
Record SecondAaa(const Catalogue& catalogue) {
  // Only the second line changes, from "AAA l2" to "segundo". That is enough to make the bytes
  // differ from the first AAA, so the data file shows which of the two was deleted.
  Record record = MakeRecord(catalogue, "AAA");
  record[1] = "segundo";
  return record;
}

TEST(Eraser, DeletesOnlyTheFirstRecordOfTheNameInEveryCatalogue) {
  for (const Catalogue& catalogue : Catalogues()) {
    // Relies on the catalogue ids counting from 0 in the order of the menu, so that the id plus 1
    // is the item to choose.
    const int item = static_cast<int>(catalogue.id) + 1;
    SCOPED_TRACE(std::string(catalogue.data_file));
    const Record aaa = MakeRecord(catalogue, "AAA");
    const Record bbb = MakeRecord(catalogue, "BBB");
    const Record aaa2 = SecondAaa(catalogue);
    const Record ccc = MakeRecord(catalogue, "CCC");
    // The two letters s do different work: the first confirms the deletion, the second is the
    // menu's hot letter for the exit. If the question were not asked, the first would already
    // leave the program.
    EraserRun run(MenuItem(item) + NameKeys("AAA") + "s" + std::string(kExit));
    run.WriteCatalogue(catalogue, {aaa, bbb, aaa2, ccc});
    ASSERT_EQ(run.Run(), 0);

    EXPECT_EQ(run.ReadFile(catalogue.data_file), DataBytes({bbb, aaa2, ccc}));
    EXPECT_EQ(run.ReadFile(catalogue.count_file), "3\r\n");
    // The constructor writes the four count files and WriteCatalogue adds the data file. A
    // temporary file left behind would make six.
    EXPECT_EQ(run.Files().size(), 5u) << "four count files and one data file";
    for (const Catalogue& other : Catalogues())
      if (other.id != catalogue.id) {
        EXPECT_EQ(run.ReadFile(other.count_file), "0\r\n");
      }

    const std::vector<Screen> screens = run.Screens();
    const int prompt = FindScreen(screens, 44, 5, "* Inserte el Nombre del registro:");
    ASSERT_GE(prompt, 0);
    EXPECT_EQ(screens[prompt].Attr(44, 5), kCyan);
    EXPECT_EQ(screens[prompt].cursor_row, 44);
    // The prompt's 33 cells fill columns 5 to 37 and one blank follows, so typing starts in column
    // 39.
    EXPECT_EQ(screens[prompt].cursor_column, 39);
    const int question = FindScreen(screens, 44, 5, "¿Esta seguro de querer borrar:AAA?S/N");
    ASSERT_GT(question, prompt);
    EXPECT_EQ(screens[question].Attr(44, 5), kCyan);
    // The question with a three-letter name has 37 cells and ends in column 41. Blanks from 42 to
    // 74 show that nothing of the longer prompt line stays behind it.
    EXPECT_EQ(screens[question].Text(44, 42, 33), std::string(33, ' '));
    // Back at the menu: the questions box clear, the new count in its panel.
    const Screen& menu = LastMenu(screens);
    EXPECT_TRUE(Shows(menu, 44, 5, kBlankQuestion, 0x09));
    EXPECT_TRUE(Shows(menu, 34, EraserCountColumn(catalogue.id), " 3 ", kWhite));
  }
}

TEST(Eraser, ANameNotFoundChangesNothingAndTheMessageStays) {
  const Record aaa = MakeRecord(QuickDisks(), "AAA");
  const Record bbb = MakeRecord(QuickDisks(), "BBB");
  // "AA" and "AAAB" are not AAA: the whole line is compared.
  EraserRun run(MenuItem(1) + NameKeys("AA") + "s" + MenuItem(1) + NameKeys("AAAB") + "S" +
                std::string(kExit));
  // The count must not be 0, or the program would ask for no name at all.
  run.WriteCatalogue(QuickDisks(), {aaa, bbb});
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.ReadFile("RAPIDISC.DAT"), DataBytes({aaa, bbb}));
  EXPECT_EQ(run.ReadFile("CONRAP.CON"), "2\r\n");
  const std::vector<Screen> screens = run.Screens();
  const Screen& menu = LastMenu(screens);
  EXPECT_TRUE(Shows(menu, 44, 19, "* No se han encontrado datos de esa Ficha *", kRed))
      << AllText(menu);
  // The message starts in column 19, while the question before it started in column 5. The 14
  // cells between them must have been cleared.
  EXPECT_EQ(menu.Text(44, 5, 14), std::string(14, ' '));
  EXPECT_TRUE(Shows(menu, 34, 5, " 2 ", kWhite));
}

TEST(Eraser, TodoAfterTheWarningDeletesTheDataFileAndWritesACountOfZero) {
  const std::vector<Record> records = {MakeRecord(QuickDisks(), "AAA"),
                                       MakeRecord(QuickDisks(), "BBB")};
  // One warning answered at once, for the tune's bells.
  EraserRun once(MenuItem(1) + NameKeys("TODO") + "s" + std::string(kExit));
  // Both runs start from the same files and differ only in the keys pressed at the warning, so any
  // difference in bells and time comes from the repeated warnings.
  once.WriteCatalogue(QuickDisks(), records);
  ASSERT_EQ(once.Run(), 0);

  // Other keys show the warning again with its tune.
  EraserRun run(MenuItem(1) + NameKeys("TODO") + "x1S" + std::string(kExit));
  run.WriteCatalogue(QuickDisks(), records);
  ASSERT_EQ(run.Run(), 0);

  for (EraserRun* r : {&once, &run}) {
    EXPECT_FALSE(r->HasFile("RAPIDISC.DAT"));
    EXPECT_EQ(r->ReadFile("CONRAP.CON"), "0\r\n");
    EXPECT_EQ(r->Files().size(), 4u);
  }
  // The tune rings and takes its time once per warning.
  ASSERT_GT(once.beeps(), 0);
  // A time of 0 would let the comparison with three times that value pass without proving
  // anything.
  ASSERT_GT(once.elapsed_us(), 0);
  EXPECT_GT(run.beeps(), once.beeps());
  // The time can be compared exactly because key reads take none of it: x, 1 and S each answer one
  // showing of the warning, so the tune plays three times.
  EXPECT_EQ(run.elapsed_us(), 3 * once.elapsed_us());

  const std::vector<Screen> screens = run.Screens();
  const std::string warning =
      "TODOS LOS REGISTROS DEL O. R. DE DISCOS SE BORRARAN... ¿CONTINUA S/N?";
  int warnings = 0;
  // Each screen is one wait for a key, so this counts the waits at which the warning stood: before
  // x, before 1 and before S.
  for (const Screen& screen : screens) warnings += Shows(screen, 44, 5, warning, kBlinkingRed);
  EXPECT_EQ(warnings, 3);
  const Screen& menu = LastMenu(screens);
  EXPECT_TRUE(Shows(menu, 44, 5, kBlankQuestion, 0x09));
  EXPECT_TRUE(Shows(menu, 34, 5, " 0 ", kWhite));
}

TEST(Eraser, TheSameWarningForEveryCatalogue) {
  const Catalogue& loans = CatalogueFor(CatalogueId::Loans);
  EraserRun run(MenuItem(4) + NameKeys("TODO") + "s" + std::string(kExit));
  run.WriteCatalogue(loans, {MakeRecord(loans, "PEPE")});
  ASSERT_EQ(run.Run(), 0);
  EXPECT_GE(FindScreen(run.Screens(), 44, 5,
                       "TODOS LOS REGISTROS DEL O. R. DE DISCOS SE BORRARAN... ¿CONTINUA S/N?"),
            0);
  EXPECT_FALSE(run.HasFile("DISPRES.DAT"));
  EXPECT_EQ(run.ReadFile("DISPRES.CON"), "0\r\n");
}

TEST(Eraser, OnlySAndNActAtEitherQuestionAndNAsksTheNameAnew) {
  const std::vector<Record> records = {MakeRecord(QuickDisks(), "AAA"),
                                       MakeRecord(QuickDisks(), "BBB")};
  // Six keys that answer nothing. Enter and Esc are among them, so neither may count as a yes or a
  // no.
  const std::string others = "x1 " + std::string(kF1) + std::string(kEsc) + std::string(kEnter);
  EraserRun run(MenuItem(1) + NameKeys("AAA") + others + "n" + NameKeys("TODO") + others + "N" +
                NameKeys("SAL") + std::string(kExit));
  run.WriteCatalogue(QuickDisks(), records);
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.ReadFile("RAPIDISC.DAT"), DataBytes(records));
  EXPECT_EQ(run.ReadFile("CONRAP.CON"), "2\r\n");

  const std::vector<Screen> screens = run.Screens();
  int questions = 0, warnings = 0, prompts = 0;
  for (const Screen& screen : screens) {
    questions += Shows(screen, 44, 5, "¿Esta seguro de querer borrar:AAA?S/N", kCyan);
    warnings += screen.Text(44, 5, 19) == "TODOS LOS REGISTROS";
    prompts += screen.Text(44, 5, 33) == "* Inserte el Nombre del registro:" &&
               screen.Text(44, 39, 36) == std::string(36, ' ') && screen.cursor_column == 39;
  }
  // Waits for a key: for the other keys (F1's two characters are read at
  // one wait) and for the N, at each question.
  EXPECT_EQ(questions, 7);
  // Six other keys and the final N make seven waits at each question, F1 counting as one.
  EXPECT_EQ(warnings, 7);
  EXPECT_EQ(prompts, 3) << "the name asked at first and after each N";
  EXPECT_TRUE(Shows(LastMenu(screens), 44, 5, kBlankQuestion, 0x09));
}

// Del and Ctrl+Left arrive as a 0 and the scan codes of S and s: read as two
// keys, the second would confirm the deletion.
TEST(Eraser, CursorKeysWithTheScanCodeOfSAnswerNeitherQuestion) {
  const std::vector<Record> records = {MakeRecord(QuickDisks(), "AAA"),
                                       MakeRecord(QuickDisks(), "BBB")};
  struct Case {
    const char* key_name;
    std::string_view keys;
  };
  for (const Case& key : {Case{"Del", "\x1b[3~"}, Case{"Ctrl+Left", "\x1b[1;5D"}}) {
    // The key comes twice, so the question must still stand after the first press. Taken as a yes,
    // it would delete AAA or the whole data file, and the comparison with the untouched records
    // would fail.
    const std::string twice = std::string(key.keys) + std::string(key.keys);
    EraserRun run(MenuItem(1) + NameKeys("AAA") + twice + "n" + NameKeys("TODO") + twice + "n" +
                  NameKeys("SAL") + std::string(kExit));
    run.WriteCatalogue(QuickDisks(), records);
    EXPECT_EQ(run.Run(), 0) << key.key_name;
    EXPECT_EQ(run.ReadFile("RAPIDISC.DAT"), DataBytes(records)) << key.key_name;
    EXPECT_EQ(run.ReadFile("CONRAP.CON"), "2\r\n") << key.key_name;
  }
}

TEST(Eraser, ACountOfZeroAsksNothingAndLeavesTheDataFileAlone) {
  EraserRun run(MenuItem(1) + std::string(kExit));
  // The constructor's count of 0 stays in force. The line has no quotes and is no record, so the
  // file coming back unchanged shows that the count alone decides.
  run.WriteFile("RAPIDISC.DAT", "not read\r\n");
  ASSERT_EQ(run.Run(), 0);
  const std::vector<Screen> screens = run.Screens();
  ASSERT_EQ(screens.size(), 3u) << "two menu keys and the end, no name asked";
  EXPECT_TRUE(
      Shows(screens[1], 44, 13, "No existe ningún registro para borrar en este apartado", kCyan))
      << AllText(screens[1]);
  EXPECT_TRUE(Shows(screens[1], 34, 5, " 0 ", kWhite));
  EXPECT_EQ(run.ReadFile("RAPIDISC.DAT"), "not read\r\n");
  EXPECT_EQ(run.ReadFile("CONRAP.CON"), "0\r\n");
}

TEST(Eraser, EmptyAnswersAndLowerCaseAskAgainAndSalGoesBack) {
  // Raw capitals arrive as lower case while Caps Lock is on and cannot be typed.
  EraserRun run(MenuItem(1) + std::string(kEnter) + "SAL" + std::string(kEnter) + "   " +
                std::string(kEnter) + NameKeys("SAL") + std::string(kExit));
  // The record bears the keyword's own name: SAL typed with Enter must lead back to the menu and
  // not to this record, which the last two checks find untouched.
  run.WriteCatalogue(QuickDisks(), {MakeRecord(QuickDisks(), "SAL")});
  ASSERT_EQ(run.Run(), 0);
  const std::vector<Screen> screens = run.Screens();
  const int first = FindScreen(screens, 44, 5, "* Inserte el Nombre del registro:");
  ASSERT_GE(first, 0);
  // Every key of the three empty answers and of the name finds the prompt and a field.
  for (int i = first; i < first + 12; ++i) {
    EXPECT_EQ(screens[i].Text(44, 5, 33), "* Inserte el Nombre del registro:") << i;
    EXPECT_EQ(screens[i].cursor_row, 44) << i;
  }
  // Four keys after the first prompt, the Enter and the raw S, A and L have been read. The field
  // is still blank, so the letters were refused one by one and the next Enter is again an empty
  // answer.
  EXPECT_EQ(screens[first + 4].Text(44, 39, 36), std::string(36, ' ')) << "lower case refused";
  EXPECT_GT(run.beeps(), 0);
  EXPECT_TRUE(Shows(LastMenu(screens), 44, 5, kBlankQuestion, 0x09));
  EXPECT_EQ(run.ReadFile("CONRAP.CON"), "1\r\n");
  EXPECT_EQ(run.ReadFile("RAPIDISC.DAT"), DataBytes({MakeRecord(QuickDisks(), "SAL")}));
}

TEST(Eraser, EscKeepsTheBlankPaddedNameWhichIsNoKeyword) {
  const std::string padded_sal = "SAL" + std::string(33, ' ');
  const Record sal = MakeRecord(QuickDisks(), "SAL");
  const Record padded = MakeRecord(QuickDisks(), padded_sal);
  {
    EraserRun run(MenuItem(1) + Typed("SAL") + std::string(kEsc) + "s" + std::string(kExit));
    run.WriteCatalogue(QuickDisks(), {sal, padded, MakeRecord(QuickDisks(), "X")});
    ASSERT_EQ(run.Run(), 0);
    EXPECT_GE(
        FindScreen(run.Screens(), 44, 5, "¿Esta seguro de querer borrar:" + padded_sal + "?S/N"),
        0);
    // The padded record goes and the plain SAL stays, so blanks at the end count when names are
    // compared.
    EXPECT_EQ(run.ReadFile("RAPIDISC.DAT"), DataBytes({sal, MakeRecord(QuickDisks(), "X")}));
    EXPECT_EQ(run.ReadFile("CONRAP.CON"), "2\r\n");
  }
  {
    // "TODO" left with Esc is a name: no record has it.
    EraserRun run(MenuItem(1) + Typed("TODO") + std::string(kEsc) + "s" + std::string(kExit));
    run.WriteCatalogue(QuickDisks(), {sal, padded});
    ASSERT_EQ(run.Run(), 0);
    EXPECT_GE(FindScreen(run.Screens(), 44, 5,
                         "¿Esta seguro de querer borrar:TODO" + std::string(32, ' ') + "?S/N"),
              0);
    EXPECT_TRUE(Shows(LastMenu(run.Screens()), 44, 19,
                      "* No se han encontrado datos de esa Ficha *", kRed));
    EXPECT_EQ(run.ReadFile("RAPIDISC.DAT"), DataBytes({sal, padded}));
  }
}

TEST(Eraser, DeletingAgainRemovesTheNextRecordOfTheName) {
  const Catalogue& games = CatalogueFor(CatalogueId::Games);
  const Record aaa = MakeRecord(games, "AAA");
  const Record bbb = MakeRecord(games, "BBB");
  const Record aaa2 = SecondAaa(games);
  const std::string erase_aaa = MenuItem(2) + NameKeys("AAA") + "s";
  // The first pass removes the first AAA, the second the other one, and the third finds none. The
  // count goes from 3 to 2 to 1 and then stays. The data file's name begins with COM and the count
  // file's with CON.
  EraserRun run(erase_aaa + erase_aaa + erase_aaa + std::string(kExit));
  run.WriteCatalogue(games, {aaa, bbb, aaa2});
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.ReadFile("COMJUG.DAT"), DataBytes({bbb}));
  EXPECT_EQ(run.ReadFile("CONJUG.CON"), "1\r\n");
  EXPECT_TRUE(
      Shows(LastMenu(run.Screens()), 44, 19, "* No se han encontrado datos de esa Ficha *", kRed));
}

TEST(Eraser, DeletingTheOnlyRecordLeavesAnEmptyDataFile) {
  EraserRun run(MenuItem(1) + NameKeys("AAA") + "s" + std::string(kExit));
  run.WriteCatalogue(QuickDisks(), {MakeRecord(QuickDisks(), "AAA")});
  ASSERT_EQ(run.Run(), 0);
  ASSERT_TRUE(run.HasFile("RAPIDISC.DAT"));
  EXPECT_EQ(run.ReadFile("RAPIDISC.DAT"), "");
  EXPECT_EQ(run.ReadFile("CONRAP.CON"), "0\r\n");
  EXPECT_TRUE(Shows(LastMenu(run.Screens()), 34, 5, " 0 ", kWhite));
}

// A count with a fraction covers the records the readers read under it
// (2.5: three), so the record found is among those written back.
TEST(Eraser, AFractionalCountDeletesAmongTheRecordsItCovers) {
  const Record aaa = MakeRecord(QuickDisks(), "AAA");
  const Record bbb = MakeRecord(QuickDisks(), "BBB");
  const Record ccc = MakeRecord(QuickDisks(), "CCC");
  const struct {
    std::string name;
    std::vector<Record> kept;
  } cases[] = {{"CCC", {aaa, bbb}}, {"AAA", {bbb, ccc}}};
  // CCC is the third record, beyond the whole part of 2.5, and must still be found. Deleting AAA
  // checks the other side: CCC must be among the records written back. In both cases the count
  // becomes 2, as many as the records kept.
  for (const auto& c : cases) {
    EraserRun run(MenuItem(1) + NameKeys(c.name) + "s" + std::string(kExit));
    run.WriteFile("CONRAP.CON", "2.5\r\n");
    run.WriteFile("RAPIDISC.DAT", DataBytes({aaa, bbb, ccc}));
    ASSERT_EQ(run.Run(), 0) << c.name;
    EXPECT_EQ(run.ReadFile("RAPIDISC.DAT"), DataBytes(c.kept)) << c.name;
    // 1.5, written as a count file holds it: a whole number.
    EXPECT_EQ(run.ReadFile("CONRAP.CON"), "2\r\n") << c.name;
  }
}

TEST(Eraser, LinesBeyondTheCountAreNotWrittenBack) {
  const Record aaa = MakeRecord(QuickDisks(), "AAA");
  const Record bbb = MakeRecord(QuickDisks(), "BBB");
  const Record ccc = MakeRecord(QuickDisks(), "CCC");
  EraserRun run(MenuItem(1) + NameKeys("AAA") + "s" + std::string(kExit));
  run.WriteFile("CONRAP.CON", "2\r\n");
  // The third record and the end-of-file byte lie beyond the count of 2. The rewrite drops them
  // along with AAA, leaving BBB alone.
  run.WriteFile("RAPIDISC.DAT", DataBytes({aaa, bbb, ccc}) + "\x1a");
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.ReadFile("RAPIDISC.DAT"), DataBytes({bbb}));
  EXPECT_EQ(run.ReadFile("CONRAP.CON"), "1\r\n");
}

TEST(Eraser, FailuresEndTheProgramWithTheFilesAsTheyWere) {
  const Record aaa = MakeRecord(QuickDisks(), "AAA");
  const Record bbb = MakeRecord(QuickDisks(), "BBB");
  Record big = MakeRecord(QuickDisks(), "BIG");
  // 4 << 20 is 4194304 characters against a limit of 1 << 20, or 1048576 bytes. Deleting AAA keeps
  // this record, so the rewrite must run into the limit.
  big[4] = std::string(4 << 20, 'x');  // the rewritten file outgrows the "disk"
  const std::string two = DataBytes({aaa, bbb});
  const std::string erase_aaa = MenuItem(1) + NameKeys("AAA") + "s";
  const std::string erase_all = MenuItem(1) + NameKeys("TODO") + "s";
  struct Case {
    std::string_view what;
    std::string keys;
    std::string count;                // CONRAP.CON
    std::optional<std::string> data;  // RAPIDISC.DAT; none: missing
    std::function<void(EraserRun&)> prepare;
    std::string_view error;
    // The default means no limit, so only the row for the full disk names one.
    rlim_t file_size_limit = RLIM_INFINITY;
  };
  const std::vector<Case> cases = {
      {"data file missing", erase_aaa, "2\r\n", std::nullopt, nullptr, "File not found"},
      {"data file missing at TODO", erase_all, "2\r\n", std::nullopt, nullptr, "File not found"},
      {"data file shorter than the count", erase_aaa, "3\r\n", two, nullptr,
       "Input past end of file"},
      {"data file read-only", erase_aaa, "2\r\n", two,
       [](EraserRun& run) {
         std::filesystem::permissions(run.PathOf("RAPIDISC.DAT"),
                                      std::filesystem::perms::owner_write,
                                      std::filesystem::perm_options::remove);
       },
       "Permission denied"},
      {"count file missing", std::string(kExit), "", two,
       [](EraserRun& run) { run.RemoveFile("CONRAP.CON"); }, "File not found"},
      {"disk full while the data file is rewritten", erase_aaa, "3\r\n", DataBytes({aaa, bbb, big}),
       nullptr, "Disk full", 1 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    EraserRun run(c.keys + "x");  // the key FatalError waits for
    run.WriteFile("CONRAP.CON", c.count);
    if (c.data) run.WriteFile("RAPIDISC.DAT", *c.data);
    // Comes after both writes, because a row may remove a file or change its permissions, and it
    // must exist by then.
    if (c.prepare) c.prepare(run);
    int status = -1;
    {
      // The limit is set after the test's own files are written, since the data file alone is
      // larger than it. It ends with this block, before the files are read back.
      std::optional<FullDiskAt> full;
      if (c.file_size_limit != RLIM_INFINITY) full.emplace(c.file_size_limit);
      status = run.Run();
    }
    // A fatal error ends the program with status 0 as well, so the failure has to be recognised by
    // its message on the screen.
    EXPECT_EQ(status, 0);
    const std::string all = AllText(run.Now());
    EXPECT_NE(all.find(std::string(c.error) + " in module BORRA"), std::string::npos) << all;
    if (run.HasFile("CONRAP.CON")) {
      EXPECT_EQ(run.ReadFile("CONRAP.CON"), c.count);
    }
    EXPECT_EQ(run.HasFile("RAPIDISC.DAT"), c.data.has_value());
    if (c.data) {
      // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
      EXPECT_TRUE(run.ReadFile("RAPIDISC.DAT") == *c.data) << "data file changed";
    }
    EXPECT_FALSE(run.HasFile("RAPIDISC.$$$"));
  }
}

}  // namespace
}  // namespace fx
