// Programs saving to one catalogue at the same time, as from two terminals
// on one installation: every save lands, and the count always counts the
// records that readers find.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/catalogue.h"
#include "tests/menu/run_process.h"
#include "tests/support/files.h"
#include "tests/support/program_session.h"
#include "tests/support/typed_keys.h"

namespace fx {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::Typed;
using test::WriteWholeFile;

// Starts twenty processes that each add a record and five that each delete one, all on the same
// pair of installed files, then reads the pair back. Each process has its own key file and a
// thread that waits for it, so the runs meet only in the installation's files. The checks begin
// once all threads are joined: exit statuses first, then the names within the count, then what
// lies past them.
class PairConcurrency : public test::ProgramSession {
 protected:
  void SetUp() override {
    // A fatal failure inside the helper returns only from the helper; the wrapper ends SetUp too,
    // and the test body is then skipped.
    ASSERT_NO_FATAL_FAILURE(InstallPrograms({"fxinstall", "qdskent", "borra"}));
  }
};

std::string Quoted(const std::string& text) { return "\"" + text + "\"\r\n"; }

// The names of the records that the count covers, read by the item rules.
std::vector<std::string> CountedNames(const std::string& count_text, const std::string& data) {
  LineFileReader count = LineFileReader::FromBytes(count_text);
  float records = 0;
  EXPECT_EQ(count.TryReadNumber(records), DosError::None);
  LineFileReader file = LineFileReader::FromBytes(data);
  std::vector<std::string> names;
  for (float i = 0; i < records; ++i) {
    Record record;
    // A function that returns a value cannot use ASSERT_EQ, so a failed read is reported and the
    // loop goes on; the empty check below guards front().
    EXPECT_EQ(TryReadRecord(file, 5, record), DosError::None) << "record " << i + 1;
    if (!record.empty()) names.push_back(record.front());
  }
  return names;
}

TEST_F(PairConcurrency, EditorsAndBorraAtOnceAllLand) {
  // Five records to delete among three to keep.
  std::string data;
  std::vector<std::string> start = {"KEEP1", "DEL1", "DEL2", "KEEP2", "DEL3", "DEL4", "DEL5",
                                    "KEEP3"};
  for (const std::string& name : start) {
    // Five lines a record, matching the 5 in CountedNames and in the end-of-data loop.
    data += Quoted(name) + Quoted("t") + Quoted("d") + Quoted("g") + Quoted("c");
  }
  WriteWholeFile(Installed("RAPIDISC.DAT"), data);
  WriteWholeFile(Installed("CONRAP.CON"), std::to_string(start.size()) + "\r\n");

  struct Run {
    std::string program;
    std::string keys;
  };
  std::vector<Run> runs;
  for (int i = 1; i <= 20; ++i) {
    const std::string name = "NEW" + std::to_string(i);
    runs.push_back({"QDSKENT.IMP", Typed(name) + "\rt\rd\rg\rc\rs\rn\r"});
  }
  for (int i = 1; i <= 5; ++i) {
    runs.push_back({"BORRA.IMP", "\r" + Typed("DEL" + std::to_string(i)) + "\rs"});
  }

  std::vector<std::thread> threads;
  // Sized before any thread starts, so each thread writes its own element without reallocation; -2
  // fails the status check if it is never replaced.
  std::vector<int> statuses(runs.size(), -2);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const fs::path keys = root_.path() / ("keys" + std::to_string(i));
    WriteWholeFile(keys, runs[i].keys);
    // The index and key path are copied because they change or end with each loop pass; what is
    // captured by reference outlives the joins.
    threads.emplace_back([&, i, keys] {
      std::map<std::string, std::string> settings = Drives();
      settings["FICHALIA_CONSOLE"] = "headless";
      statuses[i] = test::RunProcess({Installed(runs[i].program).string()}, settings,
                                     Installed(""), keys)
                        .status;
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // Their keys run out in their menus or at the continue question.
    EXPECT_TRUE(statuses[i] == 0 || statuses[i] == 3) << runs[i].program << " " << statuses[i];
  }

  const std::vector<std::string> names =
      CountedNames(ReadWholeFile(Installed("CONRAP.CON")), ReadWholeFile(Installed("RAPIDISC.DAT")));
  std::vector<std::string> expected = {"KEEP1", "KEEP2", "KEEP3"};
  for (int i = 1; i <= 20; ++i) expected.push_back("NEW" + std::to_string(i));
  // Finishing order varies, so both lists are sorted; duplicates stay, and a record saved twice
  // fails too.
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
  // Nothing hidden beyond the count, nothing staged left.
  LineFileReader file = LineFileReader::FromBytes(ReadWholeFile(Installed("RAPIDISC.DAT")));
  std::string item;
  // With 8 + 20 - 5 = 23 names this reads 115 items.
  for (std::size_t i = 0; i < names.size() * 5; ++i) ASSERT_EQ(file.TryReadText(item), DosError::None);
  EXPECT_TRUE(file.AtEndOfData());
  for (const auto& entry : fs::directory_iterator(Installed(""))) {
    EXPECT_FALSE(test::IsStagedLeftover(entry.path())) << entry.path();
  }
}

}  // namespace
}  // namespace fx
