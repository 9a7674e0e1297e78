// Count files, data files and records on the test machine's drive C:.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "platform/testing.h"
#include "tests/support/files.h"
#include "tests/support/full_disk.h"

namespace fx {
namespace {

namespace fs = std::filesystem;

// Checks count files and data files by placing exact bytes in the host folder behind drive C:,
// calling the catalogue functions, and reading the folder back. Failures are seen in two ways: the
// Try functions return a DosError, while the plain ones end the program with a report, so a call
// expected to fail goes through RunForScreen. A record is appended first and the count raised
// afterwards, because readers believe the count and not the length of the file. Several tests
// compare the whole list of names in the folder, which also catches temporary files left behind.
class CatalogueFiles : public ::testing::Test {
 protected:
  // The name is used exactly as given, so on a host that tells case apart Get and Exists find only
  // that spelling.
  fs::path HostFile(std::string_view name) const {
    return machine_.DriveFolder('C') / std::string(name);
  }
  void Put(std::string_view name, std::string_view bytes) const {
    test::WriteWholeFile(HostFile(name), bytes);
  }
  // A missing file reads as "" here, as the full-disk test relies on; use Exists to tell it from
  // an empty one.
  std::string Get(std::string_view name) const { return test::ReadWholeFile(HostFile(name)); }
  bool Exists(std::string_view name) const { return fs::exists(HostFile(name)); }
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(machine_.DriveFolder('C'))) {
      names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives names in no set order; sorting lets tests compare the list with a
    // fixed one.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Runs body as a program; returns the text of the last screen, which holds
  // FatalError's report when the program failed.
  std::string RunForScreen(const std::function<void()>& body) {
    // CATTEST is the module name that the error reports quote, as in "Overflow in module CATTEST".
    machine_.Run("CATTEST", body);
    std::string text;
    // Rows are joined by line ends, so a search finds a message only if it stands within one row.
    for (const std::string& row : machine_.Now().rows) text += row + "\n";
    return text;
  }

  TestMachine machine_{" "};
};

// A record whose texts carry what must survive: leading and trailing blanks,
// commas, the empty text, full width.
Record TrickyRecord(const Catalogue& catalogue, int seed) {
  Record record;
  const auto& fields = catalogue.layout->fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::string text;
    // The seed shifts the five forms along the fields. Field 1 gets the empty text for seed 1, "X"
    // and blanks for seed 2, and "1,5 Mg. 3 1" for seed 3.
    switch ((i + static_cast<std::size_t>(seed)) % 5) {
      case 0: text = "  A, B"; break;
      case 1: text = std::string(static_cast<std::size_t>(fields[i].width), ' '); break;
      case 2: text = ""; break;
      // Needs a width of at least 1, since the unsigned subtraction would wrap at 0; the narrowest
      // field in the layouts is 2.
      case 3: text = "X" + std::string(static_cast<std::size_t>(fields[i].width) - 1, ' '); break;
      // May be wider than its field: with seed 1, field 8 of the Games layout has width 2 but gets
      // the 11 characters "1,5 Mg. 1 8". The file functions must write and read it whole, without
      // cutting it to the layout.
      default: text = "1,5 Mg. " + std::to_string(seed) + " " + std::to_string(i); break;
    }
    // Replaces whatever the switch chose, so records of different seeds always differ in their
    // first field.
    if (i == 0) text = "NOMBRE " + std::to_string(seed) + ", CON COMA  ";
    record.push_back(text);
  }
  return record;
}

TEST_F(CatalogueFiles, EveryLayoutWritesAndReadsBackExactly) {
  for (const Catalogue& catalogue : Catalogues()) {
    // The count file has to exist beforehand, because RewriteRecordCount does not create one. The
    // data file needs no such start: the first append creates it.
    Put(catalogue.count_file, "0\r\n");
    EXPECT_EQ(ReadRecordCount(catalogue), 0) << catalogue.data_file;
    EXPECT_FALSE(Exists(catalogue.data_file));

    std::string expected_bytes;
    std::vector<Record> written;
    for (int seed = 1; seed <= 3; ++seed) {
      Record record = TrickyRecord(catalogue, seed);
      AppendRecord(catalogue, record);
      // Raised only after the append. The other way round, a failure between the two would leave a
      // count promising a record that the file does not hold.
      RewriteRecordCount(catalogue, ReadRecordCount(catalogue) + 1);
      for (const std::string& text : record) expected_bytes += TextLine(text);
      written.push_back(record);
    }
    EXPECT_EQ(Get(catalogue.data_file), expected_bytes) << catalogue.data_file;
    EXPECT_EQ(Get(catalogue.count_file), "3\r\n") << catalogue.count_file;

    RecordReader reader = RecordReader::Open(catalogue, ReadRecordCount(catalogue));
    Record record;
    for (const Record& want : written) {
      ASSERT_TRUE(reader.Next(record)) << catalogue.data_file;
      EXPECT_EQ(record, want) << catalogue.data_file << " record " << reader.records_read();
    }
    // The reader stops at the count it was opened with and reports a normal end, not an error.
    EXPECT_FALSE(reader.Next(record));
    EXPECT_EQ(reader.records_read(), 3u);
  }
  // No temporary file is left behind.
  for (const std::string& name : FolderNames()) {
    // Temporary files have a name such as CONJUG.$$$, so a $ gives them away.
    EXPECT_EQ(name.find('$'), std::string::npos) << name;
  }
}

TEST_F(CatalogueFiles, ReadersTrustTheCount) {
  const Catalogue& quick = CatalogueFor(CatalogueId::QuickDisks);
  for (int i = 1; i <= 3; ++i) AppendRecord(quick, TrickyRecord(quick, i));

  // Two of three records: the third is never read.
  RecordReader reader = RecordReader::Open(quick, 2);
  Record record;
  EXPECT_EQ(reader.consumed_offset(), 0u);
  EXPECT_TRUE(reader.Next(record));
  EXPECT_TRUE(reader.Next(record));
  EXPECT_EQ(record, TrickyRecord(quick, 2));
  EXPECT_FALSE(reader.Next(record));
  // The two records end where the third one's lines start.
  std::uint64_t two_records = 0;
  for (int i = 1; i <= 2; ++i)
    for (const std::string& text : TrickyRecord(quick, i)) two_records += TextLine(text).size();
  EXPECT_EQ(reader.consumed_offset(), two_records);
  reader.Close();

  // More records promised than the file holds.
  std::string screen = RunForScreen([&] {
    RecordReader short_reader = RecordReader::Open(quick, 4);
    Record any;
    while (short_reader.Next(any)) {
    }
  });
  EXPECT_NE(screen.find("Input past end of file in module CATTEST"), std::string::npos) << screen;
}

TEST_F(CatalogueFiles, LookUpsReadOnToTheRecordWithTheKeyWithinTheCount) {
  const Catalogue& quick = CatalogueFor(CatalogueId::QuickDisks);
  for (int i = 1; i <= 4; ++i) AppendRecord(quick, TrickyRecord(quick, i));
  const std::string third = TrickyRecord(quick, 3).front();
  struct Case {
    float count;
    std::string key;
    bool found;
    std::size_t records_read;  // after the look-up
  };
  const std::vector<Case> cases = {
      {4, third, true, 3},
      {2, third, false, 2},    // the count is trusted: the third is never read
      {2.5F, third, true, 3},  // as Next reads: while fewer than the count
      {4, "NOMBRE 9", false, 4},
      {0, TrickyRecord(quick, 1).front(), false, 0},
  };
  for (const Case& c : cases) {
    RecordReader reader = RecordReader::Open(quick, c.count);
    Record record;
    EXPECT_EQ(reader.NextWithKey(0, c.key, record), c.found) << c.key << " count " << c.count;
    EXPECT_EQ(reader.records_read(), c.records_read) << c.key << " count " << c.count;
    if (c.found) {
      EXPECT_EQ(record, TrickyRecord(quick, 3)) << c.key;
    }
    // The records after it are read on as usual, up to the count.
    EXPECT_EQ(reader.Next(record), c.records_read < c.count) << c.key << " count " << c.count;
    if (c.found && c.records_read < c.count) {
      EXPECT_EQ(record, TrickyRecord(quick, 4));
    }
  }

  // More records promised than the file holds.
  const std::string screen = RunForScreen([&] {
    RecordReader short_reader = RecordReader::Open(quick, 6);
    Record any;
    short_reader.NextWithKey(0, "NOMBRE 9", any);
  });
  EXPECT_NE(screen.find("Input past end of file in module CATTEST"), std::string::npos) << screen;
}

TEST_F(CatalogueFiles, CountFileForms) {
  struct Case {
    std::string bytes;
    float count;
  };
  // Text that spells no number counts as 0, and a negative count comes back as it stands. Only a
  // file with no item at all, or a number out of range, is an error.
  const std::vector<Case> cases = {
      {"0\r\n", 0}, {"12\r\n", 12}, {" 7 ", 7}, {"7", 7}, {"abc\r\n", 0}, {"-3\r\n", -3}};
  for (const Case& c : cases) {
    Put("CONRAP.CON", c.bytes);
    EXPECT_EQ(ReadRecordCount(CatalogueFor(CatalogueId::QuickDisks)), c.count) << c.bytes;
  }

  Put("CONRAP.CON", "");
  std::string screen = RunForScreen([] { ReadRecordCount("CONRAP.CON"); });
  EXPECT_NE(screen.find("Input past end of file"), std::string::npos) << screen;

  // Beyond single precision, as the BASIC runtime reports it.
  Put("CONRAP.CON", "1E39\r\n");
  screen = RunForScreen([] { ReadRecordCount("CONRAP.CON"); });
  EXPECT_NE(screen.find("Overflow in module CATTEST"), std::string::npos) << screen;

  fs::remove(HostFile("CONRAP.CON"));
  screen = RunForScreen([] { ReadRecordCount("conrap.con"); });
  EXPECT_NE(screen.find("File not found"), std::string::npos) << screen;
}

TEST_F(CatalogueFiles, CountRewrite) {
  // Written over the file as the host names it, whatever its case.
  Put("conjug.con", "5\r\n");
  RewriteRecordCount(CatalogueFor(CatalogueId::Games), 12);
  EXPECT_EQ(Get("conjug.con"), "12\r\n");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"conjug.con"});

  // A staged file left by an earlier crash is no obstacle.
  Put("CONJUG.CON.FXNEW", "garbage");
  RewriteRecordCount("CONJUG.CON", 0);
  EXPECT_EQ(Get("conjug.con"), "0\r\n");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"conjug.con"});

  // A missing count file is not created.
  EXPECT_EQ(TryRewriteRecordCount("CONUTI.CON", 1), DosError::FileNotFound);
  EXPECT_FALSE(Exists("CONUTI.CON"));
  std::string screen = RunForScreen([] { RewriteRecordCount("CONUTI.CON", 1); });
  EXPECT_NE(screen.find("File not found"), std::string::npos) << screen;
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"conjug.con"});

  // A read-only count file cannot be deleted, so it is not written over.
  fs::permissions(HostFile("conjug.con"), fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(TryRewriteRecordCount("CONJUG.CON", 7), DosError::PermissionDenied);
  screen = RunForScreen([] { RewriteRecordCount("CONJUG.CON", 7); });
  EXPECT_NE(screen.find("Permission denied"), std::string::npos) << screen;
  EXPECT_EQ(Get("conjug.con"), "0\r\n");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"conjug.con"});
}

TEST_F(CatalogueFiles, AppendStartsAtACtrlZInTheLast128Bytes) {
  // Five texts, because a record of RAPIDISC.DAT has five lines.
  const Record record = {"A", "B", "C", "D", "E"};
  std::string record_bytes;
  for (const std::string& text : record) record_bytes += TextLine(text);
  const std::string before = TextLine("OLD") + TextLine("x") + TextLine("y") + TextLine("z") +
                             TextLine("w");

  // A Ctrl-Z and what follows it are written over; the file ends after the record.
  Put("RAPIDISC.DAT", before + "\x1A" + std::string(100, 'j'));
  AppendRecord("RAPIDISC.DAT", record);
  EXPECT_EQ(Get("RAPIDISC.DAT"), before + record_bytes);

  // A Ctrl-Z farther back is not looked for: the record goes at the end, and
  // reading stops at the Ctrl-Z.
  const std::string far_tail(200, 'k');
  // Here the tail is 201 bytes, which puts the Ctrl-Z out of reach of the search.
  Put("RAPIDISC.DAT", before + "\x1A" + far_tail);
  AppendRecord("RAPIDISC.DAT", record);
  EXPECT_EQ(Get("RAPIDISC.DAT"), before + "\x1A" + far_tail + record_bytes);
  // Opened by name, the reader is told the lines per record, 5, and the number of records, 2.
  RecordReader reader = RecordReader::Open("RAPIDISC.DAT", 5, 2);
  Record got;
  EXPECT_TRUE(reader.Next(got));
  EXPECT_EQ(got[0], "OLD");
  // The second record's bytes are in the file, but behind the Ctrl-Z, so reading ends the program
  // there.
  std::string screen = RunForScreen([&] { reader.Next(got); });
  EXPECT_NE(screen.find("Input past end of file"), std::string::npos) << screen;
}

TEST_F(CatalogueFiles, AFullDiskDuringAnAppendLeavesTheFileAsItWas) {
  const Catalogue& games = CatalogueFor(CatalogueId::Games);
  const Record first = TrickyRecord(games, 1);
  AppendRecord(games, first);
  const std::string one_record = Get(games.data_file);

  struct Case {
    std::string name;
    std::string existing;  // "" for no data file
  };
  const std::vector<Case> cases = {
      {"after a record", one_record},
      {"over a Ctrl-Z tail", one_record + "\x1A" + std::string(60, 'z')},
      {"no data file yet", ""},
  };
  for (const Case& c : cases) {
    // Removing a file that is not there is no error for fs::remove, so this also serves after the
    // last case.
    fs::remove(HostFile(games.data_file));
    if (!c.existing.empty()) Put(games.data_file, c.existing);
    DosError error = DosError::None;
    {
      // Room for a few lines of the record, not all 21.
      FullDiskAt full(c.existing.size() + 100);
      error = TryAppendRecord(games.data_file, TrickyRecord(games, 2));
    }
    EXPECT_EQ(error, DosError::DiskFull) << c.name;
    // A data file that the failed append itself created has to be gone again.
    EXPECT_EQ(Exists(games.data_file), !c.existing.empty()) << c.name;
    // In the tail case the append starts over the Ctrl-Z, so the old tail must be back in place
    // too.
    EXPECT_EQ(Get(games.data_file), c.existing) << c.name;
  }

  // With room again, the next record follows the last complete one.
  Put(games.data_file, one_record);
  AppendRecord(games, TrickyRecord(games, 2));
  RecordReader reader = RecordReader::Open(games, 2);
  Record record;
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record, first);
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record, TrickyRecord(games, 2));
  reader.Close();
}

TEST_F(CatalogueFiles, AFullDiskDuringACountRewriteKeepsTheOldCount) {
  Put("DISPRES.CON", "9\r\n");
  DosError error = DosError::None;
  {
    // The old count may not be touched before the new one is complete, or a full disk would lose
    // both.
    FullDiskAt full(2);  // "10" CR LF does not fit
    error = TryRewriteRecordCount("DISPRES.CON", 10);
  }
  EXPECT_EQ(error, DosError::DiskFull);
  EXPECT_EQ(Get("DISPRES.CON"), "9\r\n");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"DISPRES.CON"});

  // The same call succeeds once there is room, so the failed attempt left nothing in its way.
  RewriteRecordCount("DISPRES.CON", 10);
  EXPECT_EQ(Get("DISPRES.CON"), "10\r\n");
}

TEST(CatalogueTable, LayoutsAndFiles) {
  // Widths in line order: the field editors' buffers and the readers' fields.
  struct Case {
    CatalogueId id;
    std::string_view count_file, data_file, backup_directory, editor, viewer;
    std::vector<int> widths;
  };
  const std::vector<int> game_widths = {38, 16, 11, 18, 23, 2,  2,  8,  2,  3, 20,
                                        19, 22, 27, 23, 24, 24, 24, 24, 24, 24};
  // Utilities have the 21 lines of Games and differ in two widths only.
  std::vector<int> utility_widths = game_widths;
  utility_widths[3] = 15;   // version
  utility_widths[12] = 19;  // hardware
  const std::vector<Case> cases = {
      {CatalogueId::QuickDisks, "CONRAP.CON", "RAPIDISC.DAT", "ORAPIDO", "QDSKENT", "QDSKLST",
       {38, 43, 28, 26, 31}},
      {CatalogueId::Games, "CONJUG.CON", "COMJUG.DAT", "OJUEG", "GAMEENT", "GAMELST", game_widths},
      {CatalogueId::Utilities, "CONUTI.CON", "CONUTI.DAT", "OUTIL", "TOOLENT", "TOOLLST",
       utility_widths},
      {CatalogueId::Loans, "DISPRES.CON", "DISPRES.DAT", "OPRES", "LOANENT", "LOANLST",
       {31, 42, 43, 35, 35, 35, 35, 35, 23, 24, 24, 24, 24, 24, 24}},
  };
  ASSERT_EQ(Catalogues().size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const Catalogue& catalogue = CatalogueFor(c.id);
    // Comparing addresses shows that CatalogueFor returns the table's own entry, not a copy, and
    // that the table keeps this order.
    EXPECT_EQ(&catalogue, &Catalogues()[i]);
    EXPECT_EQ(catalogue.count_file, c.count_file);
    EXPECT_EQ(catalogue.data_file, c.data_file);
    EXPECT_EQ(catalogue.backup_directory, c.backup_directory);
    EXPECT_EQ(catalogue.editor, c.editor);
    EXPECT_EQ(catalogue.viewer, c.viewer);
    // The two must agree: a reader taking one line too many or too few per record would be out of
    // step from the second record on.
    EXPECT_EQ(catalogue.lines_per_record, catalogue.layout->lines()) << c.data_file;
    std::vector<int> widths;
    for (const FieldLayout& field : catalogue.layout->fields) widths.push_back(field.width);
    EXPECT_EQ(widths, c.widths) << c.data_file;
    // Names hold capitals only.
    EXPECT_EQ(catalogue.layout->fields[0].allowed, UpperSet) << c.data_file;
  }
  EXPECT_EQ(UtilityRecord.fields[UtilityLines::runs_on].name, "runs_on");
  EXPECT_EQ(GameRecord.fields[GameLines::sound_cards].name, "sound_cards");
  // lent_programs is a line index, so + 4 reaches the field four lines further on.
  EXPECT_EQ(LoanRecord.fields[LoanLines::lent_programs + 4].allowed, LetterSet);
  EXPECT_EQ(MiniViewSet().data_file, "MINIVIEW.DAT");
  // This set has its own data file but shares the very layout object of the quick disks, and it is
  // not among the four entries of Catalogues().
  EXPECT_EQ(MiniViewSet().layout, &QuickDiskRecord);
}

}  // namespace
}  // namespace fx
