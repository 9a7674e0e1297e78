// FXMAIN's tools in-process on the test machine, in an installation folder
// C:\FICHALIA that is the current directory: the files it holds, the floppy
// drives, and the commands handed to DOS (recorded, and run by the real
// interpreter unless a test only wants them recorded).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "menu/main_menu.h"
#include "platform/command.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/testing.h"
#include "platform/video.h"
#include "tests/menu/run_process.h"

namespace fx::test {

namespace fs = std::filesystem;

struct ToolRun {
  int status = -1;
  int beeps = 0;
  std::int64_t waited_us = 0;  // time the fake clock moved on
  std::vector<std::string> commands;
  std::vector<Screen> screens;
  Screen last;  // the video state at the end

  // The first screen (from the given one on) where the text stands at the place.
  const Screen* FindScreen(int row, int column, std::string_view text, std::size_t from = 0) const {
    const int cells = static_cast<int>(Utf8Cells(text));
    for (std::size_t i = from; i < screens.size(); ++i) {
      if (screens[i].Text(row, column, cells) == text) return &screens[i];
    }
    return nullptr;
  }
  static std::size_t Utf8Cells(std::string_view text) {
    std::size_t cells = 0;
    for (unsigned char byte : text) cells += (byte & 0xC0) != 0x80;
    return cells;
  }
};

// Whether any row of the screen holds the text.
inline bool ScreenShows(const Screen& screen, std::string_view text) {
  for (const std::string& row : screen.rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

// A text expected on a screen, every cell of it in the one attribute.
struct Cell {
  int row = 0, column = 0;
  std::string text;  // UTF-8
  unsigned attr = 0;
};

inline void ExpectCells(const Screen& screen, const std::vector<Cell>& cells) {
  for (const Cell& cell : cells) {
    const int width = static_cast<int>(ToolRun::Utf8Cells(cell.text));
    EXPECT_EQ(screen.Text(cell.row, cell.column, width), cell.text)
        << cell.row << "," << cell.column;
    for (int i = 0; i < width; ++i) {
      EXPECT_EQ(screen.Attr(cell.row, cell.column + i), cell.attr)
          << cell.row << "," << cell.column + i;
    }
  }
}

class Installation {
 public:
  explicit Installation(std::string keys) : machine_(std::move(keys)) {
    fs::create_directories(Folder());
  }

  // Sees each command after it ran.
  std::function<void(std::string_view)> after_command;

  TestMachine& machine() { return machine_; }
  fs::path Folder() const { return machine_.DriveFolder('C') / "FICHALIA"; }
  fs::path Drive(char drive) const { return machine_.DriveFolder(drive); }

  void Put(std::string_view name, std::string_view bytes) const { PutFile(Folder() / name, bytes); }
  static void PutFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    WriteWholeFile(path, bytes);
  }
  std::string Get(std::string_view name) const { return ReadWholeFile(Folder() / name); }
  bool Has(std::string_view name) const { return fs::exists(Folder() / name); }

  // Runs body in C:\FICHALIA; every command is recorded and, unless
  // record_only, run by the built-in interpreter.
  ToolRun Run(const std::function<void()>& body, bool record_only = false) {
    ToolRun run;
    SetCommandRunner([&](std::string_view command) {
      run.commands.emplace_back(command);
      if (!record_only) CommandInterpreter(command);
      if (after_command) after_command(command);
    });
    const std::int64_t started_us = machine_.clock().MonotonicMicros();
    run.status = machine_.Run("MENU", [&] {
      Pc().video().SetBellHandler([&] { ++run.beeps; });
      ASSERT_EQ(Dos::Get().ChangeDirectory("C:\\FICHALIA"), DosError::None);
      body();
    });
    SetCommandRunner({});
    run.waited_us = machine_.clock().MonotonicMicros() - started_us;
    run.screens = machine_.Screens();
    run.last = machine_.Now();
    return run;
  }

 private:
  TestMachine machine_;
};

// The bytes of a record as the editors append it.
inline std::string RecordLines(const std::vector<std::string>& texts) {
  std::string bytes;
  for (const std::string& text : texts) bytes += TextLine(text);
  return bytes;
}

}  // namespace fx::test
