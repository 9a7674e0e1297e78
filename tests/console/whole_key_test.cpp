#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "tests/console/console_test_support.h"

namespace fx {
namespace {

using namespace test_keys;

// Each key typed comes back as one answer: a function or cursor key as the 0
// alone, its scan code never read as the next answer (Del's would be S, Up's
// H, F1's ;).
TEST(ReadWholeKey, ReadsEachKeyAsOneAnswer) {
  struct Case {
    std::string_view name;
    std::string_view bytes;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"digit", "1", "1"},     {"Del", kDel, std::string(1, '\0')},
      {"Up", kUp, std::string(1, '\0')}, {"F1", kF1, std::string(1, '\0')},
      {"Enter", kEnter, "\r"}, {"PgDn", kPgDn, std::string(1, '\0')},
      {"punctuation", "?", "?"}, {"Esc", kEsc, "\x1b"},
  };
  std::string keys;
  for (const Case& c : cases) keys += c.bytes;
  ConsoleSession session(keys);
  std::vector<std::string> answers;
  session.Run([&] {
    for (std::size_t i = 0; i < cases.size(); ++i) answers.push_back(ReadWholeKey());
  });
  ASSERT_EQ(answers.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(answers[i], cases[i].expected) << cases[i].name;
  }
}

}  // namespace
}  // namespace fx
