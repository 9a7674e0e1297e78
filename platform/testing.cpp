/*
 * Runs programs on a headless machine inside a temporary folder and turns the screens they write
 * as text back into data that tests can query. A TestMachine puts the scripted keys in a file,
 * installs a machine with a fake clock and points the three drives at subfolders. Run then
 * executes a program body on that machine. Screens parses the file the presenter writes, while Now
 * formats the live video and sends it through the same parser. The machine is installed globally,
 * so it serves one TestMachine at a time.
 */
#include "platform/testing.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/presenter.h"
#include "platform/program.h"

namespace fx {

namespace fs = std::filesystem;

namespace {

// Splits UTF-8 text into its characters (each kept as its bytes).
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0xC3 falls below 0xE0 and means 2 bytes, 0xE2 means 3. The
    // clamp below keeps a sequence cut off at the end of the text from running past it.
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    length = std::min(length, text.size() - i);
    characters.push_back(text.substr(i, length));
    i += length;
  }
  return characters;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

Screen ParseHeader(std::string_view line) {
  Screen screen;
  std::istringstream in{std::string(line.substr(11))};  // after "=== screen "
  std::string word;
  in >> screen.number >> screen.reason;
  while (in >> word) {
    if (StartsWith(word, "cursor=")) {
      std::sscanf(word.c_str() + 7, "%d,%d", &screen.cursor_row, &screen.cursor_column);
    } else if (StartsWith(word, "shape=")) {
      screen.shape = static_cast<unsigned>(std::strtoul(word.c_str() + 6, nullptr, 16));
    } else if (StartsWith(word, "mode=")) {
      screen.mode = word.substr(5);
    }
  }
  return screen;
}

}  // namespace

// Each cell is two hex digits, so column 3 reads the digits at offsets 4 and 5. A place outside
// the stored rows gives 0, which can't be told from a real attribute of 0.
unsigned Screen::Attr(int row, int column) const {
  if (row < 1 || row > static_cast<int>(attributes.size()) || column < 1) return 0;
  const std::string& hex = attributes[row - 1];
  const std::size_t at = static_cast<std::size_t>(column - 1) * 2;
  if (at + 2 > hex.size()) return 0;
  return static_cast<unsigned>(std::stoul(hex.substr(at, 2), nullptr, 16));
}

// Columns count characters, not bytes, so an accented letter or a box glyph is one column. A range
// past the row's end is cut: 5 characters from column 79 of an 80-character row give 2.
std::string Screen::Text(int row, int column, int length) const {
  if (row < 1 || row > static_cast<int>(rows.size()) || column < 1 || length <= 0) return {};
  const std::vector<std::string_view> characters = Characters(rows[row - 1]);
  std::string text;
  for (int i = column - 1; i < column - 1 + length && i < static_cast<int>(characters.size()); ++i)
    text += characters[i];
  return text;
}

std::vector<Screen> ParseScreens(std::string_view text) {
  std::vector<Screen> screens;
  bool in_attributes = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    // Stepping past the newline ends the loop after a final newline, without adding an empty row.
    start = end + 1;
    if (StartsWith(line, "=== screen ")) {
      screens.push_back(ParseHeader(line));
      in_attributes = false;
    } else if (screens.empty()) {
      continue;
    } else if (!in_attributes && line == "---") {
      in_attributes = true;
    } else if (in_attributes) {
      screens.back().attributes.emplace_back(line);
    } else {
      screens.back().rows.emplace_back(line);
    }
  }
  return screens;
}

TestMachine::TestMachine(std::string keys, DosDate date, DosTime time) {
  std::string pattern = (fs::temp_directory_path() / "fichalia-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  for (const char* drive : {"A", "B", "C"}) fs::create_directories(root_ / drive);
  screen_file_ = root_ / "screens.txt";
  const fs::path key_file = root_ / "keys";
  {
    // The inner scope closes the stream, so the keys are flushed before the file is opened for
    // reading.
    std::ofstream out(key_file, std::ios::binary);
    out << keys;
  }
  key_fd_ = open(key_file.c_str(), O_RDONLY | O_CLOEXEC);
  auto clock = std::make_unique<FakeClock>(date, time);
  // The machine takes ownership of the clock; this plain pointer lets tests reach it afterwards.
  clock_ = clock.get();
  std::error_code ignored;
  original_directory_ = fs::current_path(ignored);
  InstallMachine(std::make_unique<Machine>(MakeHeadlessPresenter(key_fd_, screen_file_.string()),
                                           std::move(clock)));
  Dos::Get().Configure(DriveFolder('A'), DriveFolder('B'), DriveFolder('C'));
}

TestMachine::~TestMachine() {
  // The machine goes first because its presenter was given the key descriptor closed next.
  RemoveMachine();
  if (key_fd_ >= 0) close(key_fd_);
  std::error_code ignored;
  if (!original_directory_.empty()) fs::current_path(original_directory_, ignored);
  fs::remove_all(root_, ignored);
}

FakeClock& TestMachine::clock() { return *clock_; }

fs::path TestMachine::DriveFolder(char drive) const {
  // Clearing bit 0x20 turns a lower-case letter into upper case: 'c' (0x63) becomes 'C' (0x43).
  return root_ / std::string(1, static_cast<char>(drive & ~0x20));
}

int TestMachine::Run(std::string_view module_name, const std::function<void()>& body) {
  // Each run ends by shutting the machine down, so it is reopened here to let one test run several
  // programs.
  Pc().Reopen();
  return RunProgramInProcess(module_name, body);
}

std::vector<Screen> TestMachine::Screens() const {
  std::ifstream in(screen_file_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return ParseScreens(text.str());
}

Screen TestMachine::Now() const {
  return ParseScreens(FormatHeadlessScreen(Pc().video(), ScreenReason::Key, 0)).front();
}

}  // namespace fx
