// Every saving path of the system, run as the real program and stopped at
// each of its file-changing operations in turn (killed, killed half-way
// through a write, failed with an I/O error, or met by a full disk): after
// every point the pair is, as readers see it, the old pair or the new pair
// whole, readers on a disk they cannot write see the same, and what follows
// behaves as on that state: the next save lands right after the records
// the count covers, or the path run again leaves the new pair; and no
// staged file is left once the pair's owner has run again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_pair.h"
#include "platform/dos.h"
#include "platform/program.h"
#include "platform/testing.h"
#include "tests/support/fault_points.h"
#include "tests/support/program_session.h"
#include "tests/support/typed_keys.h"

namespace fx {
namespace {

namespace fs = std::filesystem;
using test::FaultKind;
using test::ReadWholeFile;
using test::Typed;
using test::WriteWholeFile;

const Catalogue& QuickDisks() { return CatalogueFor(CatalogueId::QuickDisks); }

Record Rec(const std::string& name) {
  return {name, "Juego " + name, "1 Alta", "VGA", "Bueno, " + name};
}

std::vector<Record> Recs(std::initializer_list<const char*> names) {
  std::vector<Record> records;
  for (const char* name : names) records.push_back(Rec(name));
  return records;
}

std::string DataBytes(const std::vector<Record>& records) {
  std::string bytes;
  for (const Record& record : records)
    for (const std::string& text : record) bytes += TextLine(text);
  return bytes;
}

// A pair as it should read: its records (the count is their number), or
// no data file at all (with no records), or no pair at all (a new floppy).
struct PairState {
  std::vector<Record> records;
  bool data_file = true;
  bool present = true;
};

// What a reader finds.
struct Seen {
  bool ended = false;  // a reader ended through FatalError
  std::string error;
  float count = 0;
  std::vector<Record> records;
  bool data_file = false;
};

bool Matches(const Seen& seen, const PairState& state) {
  if (!state.present) return seen.ended && seen.error.find("File not found") != std::string::npos;
  return !seen.ended && seen.count == static_cast<float>(state.records.size()) &&
         seen.records == state.records && (state.data_file || !seen.data_file);
}

std::string Describe(const Seen& seen) {
  if (seen.ended) return "a reader ends: " + seen.error.substr(0, seen.error.find(" at address"));
  std::string text = "count " + std::to_string(static_cast<int>(seen.count)) + ", records";
  for (const Record& record : seen.records) text += " " + record.front();
  if (!seen.data_file) text += ", no data file";
  return text;
}

std::vector<std::string> Leftovers(const fs::path& folder) {
  std::vector<std::string> found;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored)) {
    if (test::IsStagedLeftover(entry.path())) found.push_back(entry.path().filename().string());
  }
  return found;
}

// Where a path's pair lives: a folder of a drive.
struct Place {
  char drive = 'C';
  std::string folder;  // "FICHALIA", "ORAPIDO", "" (the root)
  const Catalogue* catalogue = nullptr;
  std::string DosFolder() const { return std::string(1, drive) + ":\\" + folder; }
};

struct FaultPath {
  std::string name;
  std::string program;  // in C:\FICHALIA
  std::string keys;
  Place place;  // its drive's operations are the fault points
  PairState old_state, new_state;
  // The rest of the old state: other files the path reads.
  std::function<void(const fs::path& root)> lay_out_more;
  bool viewer_copy = false;  // the Mini-View set's MINIVIEW.EXE: old or new, whole
};

class PairFaultPoints : public test::ProgramSession,
                        public ::testing::WithParamInterface<std::tuple<int, FaultKind>> {
 protected:
  void SetUp() override {
    // The programs as a user's installation has them: stripped, so that
    // the Mini-View export copies a viewer of the size users copy.
    if (fs::exists(bin_.parent_path() / "stripped" / "fxinstall")) bin_ = bin_.parent_path() / "stripped";
    ASSERT_NO_FATAL_FAILURE(InstallPrograms(
        {"fxinstall", "fxmain", "qdskent", "borra", "backup", "restore", "portada"}));
    for (const auto& entry : fs::directory_iterator(Installed(""))) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".IMP")) programs_.push_back(name.substr(0, name.size() - 4));
    }
  }

  fs::path Host(const Place& place) const {
    return root_.path() / std::string(1, place.drive) / place.folder;
  }

  // The installation's programs as installed; catalogue files, floppies and
  // whatever a stopped run left go.
  void Reset() {
    for (const std::string& program : programs_) {
      const fs::path imp = Installed(program + ".IMP"), exe = Installed(program + ".EXE");
      if (!fs::exists(imp) && fs::exists(exe)) fs::rename(exe, imp);
    }
    for (const auto& entry : fs::directory_iterator(Installed(""))) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".CON" || ext == ".DAT" || test::IsStagedLeftover(entry.path())) fs::remove(entry.path());
    }
    for (const char* drive : {"A", "B"}) {
      fs::remove_all(root_.path() / drive);
      fs::create_directory(root_.path() / drive);
    }
    for (const Catalogue& catalogue : Catalogues()) {
      WriteWholeFile(Installed(std::string(catalogue.count_file)), "0\r\n");
    }
  }

  void WritePair(const Place& place, const PairState& state) {
    const fs::path folder = Host(place);
    fs::create_directories(folder);
    if (!state.present) return;
    WriteWholeFile(folder / std::string(place.catalogue->count_file),
                   std::to_string(state.records.size()) + "\r\n");
    if (state.data_file) {
      WriteWholeFile(folder / std::string(place.catalogue->data_file), DataBytes(state.records));
    }
  }

  // The pair read in-process as a reader reads it: through the count and
  // the records, finishing or clearing a stopped change (`recover`), or as a
  // reader that cannot write sees it (changing nothing).
  Seen Read(const Place& place, bool recover) {
    const std::string folder = place.DosFolder();
    const Catalogue& catalogue = *place.catalogue;
    const CataloguePair pair = PairInFolder(catalogue, folder);
    Seen seen;
    TestMachine machine;
    Dos::Get().Configure(root_.path() / "A", root_.path() / "B", root_.path() / "C");
    const int status = machine.Run("CHECK", [&] {
      if (recover) {
        seen.count = ReadRecordCount(pair.count_file);
        if (seen.count > 0) {
          RecordReader reader =
              RecordReader::Open(pair.data_file, catalogue.lines_per_record, seen.count);
          Record record;
          while (reader.Next(record)) seen.records.push_back(record);
        }
        seen.data_file = fs::exists(Host(place) / std::string(catalogue.data_file));
        return;
      }
      const PairReading view(pair, false);
      auto bytes_of = [](const std::string& dos_path) {
        const auto found = Dos::Get().Resolve(dos_path);
        return found.ok() && found.value.exists ? std::optional(ReadWholeFile(found.value.host))
                                                : std::nullopt;
      };
      const auto count_bytes = bytes_of(view.count_file());
      if (!count_bytes) FatalError(DosError::FileNotFound);
      LineFileReader count = LineFileReader::FromBytes(*count_bytes);
      seen.count = ReadNumberItem(count);
      const auto data_bytes = view.data_present() ? bytes_of(view.data_file()) : std::nullopt;
      seen.data_file = data_bytes.has_value();
      if (seen.count > 0) {
        if (!data_bytes) FatalError(DosError::FileNotFound);
        LineFileReader data = LineFileReader::FromBytes(*data_bytes);
        for (float i = 0; i < seen.count; ++i) {
          seen.records.push_back(ReadRecord(data, catalogue.lines_per_record));
        }
      }
    });
    if (status != 0 || !machine.Screens().empty()) {
      const Screen now = machine.Now();
      for (const std::string& row : now.rows) {
        if (row.find(" in module ") != std::string::npos) {
          seen.ended = true;
          seen.error = row;
        }
      }
    }
    return seen;
  }

  // The next editor's save, in-process: the records it finds afterwards.
  Seen SaveNext(const Place& place) {
    TestMachine machine;
    Dos::Get().Configure(root_.path() / "A", root_.path() / "B", root_.path() / "C");
    machine.Run("QDSKENT", [&] {
      ASSERT_EQ(Dos::Get().ChangeDirectory("C:\\FICHALIA"), DosError::None);
      const Record next = Rec("SIGUIENTE");
      AppendRecordAndRaiseCount(*place.catalogue, next);
    });
    return Read(place, true);
  }

  // Runs the path with a fault at operation `at`, or none (0).
  test::FaultRun RunPath(const FaultPath& path, FaultKind kind, long at) {
    WriteWholeFile(root_.path() / "keys", path.keys);
    std::map<std::string, std::string> settings = Drives();
    settings["FICHALIA_CONSOLE"] = "headless";
    return test::RunWithFault({Installed(path.program).string()}, settings, Installed(""),
                              root_.path() / "keys",
                              {root_.path() / std::string(1, path.place.drive)}, kind, at,
                              root_.path() / "fault-report");
  }

  std::vector<std::string> programs_;
};

const Place kInstalled{'C', "FICHALIA", &QuickDisks()};
const Place kBackup{'A', "ORAPIDO", &QuickDisks()};
const Place kMiniView{'A', "", &MiniViewSet()};

const std::string kEnter = "\r";
const std::string kEsc = "\x1b";

// BACKUP and RESTORE: the first catalogue, drive A:, yes, the disk is in.
const std::string kFloppyKeys = kEnter + "as ";

std::vector<FaultPath> Paths() {
  const std::vector<Record> three = Recs({"UNO", "DOS", "TRES"});
  const std::vector<Record> older = Recs({"VIEJO1", "VIEJO2"});
  std::vector<FaultPath> paths;
  paths.push_back({"editor save", "QDSKENT.IMP",
                   Typed("NUEVO") + kEnter + "t\rd\rg\rc\r" + "s\r" + "n\r", kInstalled,
                   {three}, {[&] {
                     std::vector<Record> records = three;
                     records.push_back({"NUEVO", "T", "D", "G", "C"});
                     return records;
                   }()},
                   {}});
  paths.push_back({"BORRA deletes a record", "BORRA.IMP", kEnter + Typed("DOS") + kEnter + "s",
                   kInstalled, {three}, {Recs({"UNO", "TRES"})}, {}});
  paths.push_back({"BORRA erases all", "BORRA.IMP", kEnter + Typed("TODO") + kEnter + "s", kInstalled, {three}, {{}, false}, {}});
  paths.push_back({"RESTORE", "RESTORE.IMP", kFloppyKeys, kInstalled, {three}, {older},
                   [older](const fs::path& root) {
                     fs::create_directories(root / "A" / "ORAPIDO");
                     WriteWholeFile(root / "A" / "ORAPIDO" / "CONRAP.CON", "2\r\n");
                     WriteWholeFile(root / "A" / "ORAPIDO" / "RAPIDISC.DAT", DataBytes(older));
                   }});
  paths.push_back({"BACKUP over an older backup", "BACKUP.IMP", kFloppyKeys, kBackup, {older},
                   {three}, {}});
  paths.push_back({"BACKUP to a new floppy", "BACKUP.IMP", kFloppyKeys, kBackup,
                   {{}, false, false}, {three}, {}});
  paths.push_back({"full Mini-View export", "FXMAIN.EXE", kEsc + "MC1\r1 ", kMiniView, {older},
                   {three}, {}, true});
  paths.push_back({"selective Mini-View export", "FXMAIN.EXE", kEsc + "MC2\r1 SNS ", kMiniView, {older}, {Recs({"UNO", "TRES"})}, {}, true});
  return paths;
}

// The source records of every path but BACKUP's old state: three records
// in C:\FICHALIA.
const std::vector<Record> kInstalledRecords = Recs({"UNO", "DOS", "TRES"});

TEST_P(PairFaultPoints, EveryPointLeavesTheOldPairOrTheNewWhole) {
  const auto [path_index, kind] = GetParam();
  const FaultPath path = Paths()[static_cast<std::size_t>(path_index)];
  const std::string old_viewer = "an older viewer";
  const std::string new_viewer = ReadWholeFile(Installed("MINIVIEW.IMP"));
  const bool owner_is_editor_side = path.place.drive == 'C';

  auto lay_out = [&] {
    Reset();
    if (path.place.drive != 'C') WritePair(kInstalled, {kInstalledRecords});
    WritePair(path.place, path.old_state);
    if (path.viewer_copy) WriteWholeFile(Host(path.place) / "MINIVIEW.EXE", old_viewer);
    if (path.lay_out_more) path.lay_out_more(root_.path());
  };

  // Without the library nothing goes wrong and no run is counted.
  ASSERT_TRUE(std::filesystem::exists(test::FaultLibrary())) << test::FaultLibrary();
  long points = 0;
  bool reached_the_end = false;
  for (long at = 1; at < 400; ++at) {
    SCOPED_TRACE(path.name + ", " + std::string(test::FaultKindName(kind)) + " at operation " +
                 std::to_string(at));
    lay_out();
    const test::FaultRun run = RunPath(path, kind, at);
    ASSERT_FALSE(run.process.timed_out);
    const bool completed = run.completed(at);

    // As a reader that cannot write sees it, then as every other reader
    // does, which sets the pair right.
    const Seen view = Read(path.place, false);
    const Seen read = Read(path.place, true);
    EXPECT_TRUE(Matches(view, path.old_state) || Matches(view, path.new_state))
        << "read-only view: " << Describe(view);
    EXPECT_TRUE(Matches(read, path.old_state) || Matches(read, path.new_state))
        << "reader: " << Describe(read);
    EXPECT_EQ(Describe(view), Describe(read));
    if (completed) {
      EXPECT_TRUE(Matches(read, path.new_state)) << Describe(read);
    }
    if (path.viewer_copy) {
      const std::string viewer = ReadWholeFile(Host(path.place) / "MINIVIEW.EXE");
      EXPECT_TRUE(viewer == old_viewer || viewer == new_viewer) << viewer.size() << " bytes";
    }

    // What follows behaves as on that state.
    if (owner_is_editor_side) {
      if (!read.ended) {
        const Seen after = SaveNext(path.place);
        PairState expected{read.records};
        expected.records.push_back(Rec("SIGUIENTE"));
        EXPECT_TRUE(Matches(after, expected)) << "after the next save: " << Describe(after);
      }
    } else {
      const test::FaultRun again = RunPath(path, kind, 0);
      EXPECT_GE(again.operations, 0) << "the path run again ends normally";
      const Seen after = Read(path.place, true);
      EXPECT_TRUE(Matches(after, path.new_state)) << "after the path ran again: " << Describe(after);
    }
    EXPECT_EQ(Leftovers(Host(path.place)), std::vector<std::string>{});
    EXPECT_EQ(Leftovers(Installed("")), std::vector<std::string>{});
    ++points;
    reached_the_end = completed;
    if (completed || ::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(points, 1);
  EXPECT_TRUE(reached_the_end || ::testing::Test::HasFailure())
      << "the path did not run to its end within " << points << " fault points";
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, FaultKind>>& info) {
  const auto [path_index, kind] = info.param;
  std::string name = Paths()[static_cast<std::size_t>(path_index)].name + " " +
                     std::string(test::FaultKindName(kind));
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Paths, PairFaultPoints,
                         ::testing::Combine(::testing::Range(0, 8),
                                            ::testing::Values(FaultKind::Kill, FaultKind::HalfKill,
                                                              FaultKind::Eio, FaultKind::DiskFull)),
                         CaseName);

}  // namespace
}  // namespace fx
