// GAMELST, TOOLLST and LOANLST as the real programs, installed as NAME.IMP
// and launched one after the other from FXMAIN's viewers sub-menu, headless,
// over catalogues in C:\FICHALIA.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "tests/menu/run_process.h"
#include "tests/support/program_session.h"

namespace fx {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += '"' + line + "\"\r\n";
  return bytes;
}

std::vector<std::string> Record(std::string name, std::size_t lines) {
  std::vector<std::string> record = {std::move(name)};
  for (std::size_t line = 2; line <= lines; ++line) record.push_back("v" + std::to_string(line));
  return record;
}

class FormViewersSession : public test::ProgramSession {};

TEST_F(FormViewersSession, EachViewerFromTheViewersMenuAndBack) {
  ASSERT_NO_FATAL_FAILURE(
      InstallPrograms({"fxinstall", "fxmain", "gamelst", "toollst", "loanlst"}));
  const fs::path installed = root_.path() / "C" / "FICHALIA";
  for (const char* name : {"GAMELST.IMP", "TOOLLST.IMP", "LOANLST.IMP"}) {
    ASSERT_TRUE(fs::exists(installed / name)) << name;
  }
  test::WriteWholeFile(installed / "CONJUG.CON", "1\r\n");
  test::WriteWholeFile(installed / "COMJUG.DAT", Quoted(Record("JUEGO", 21)));
  test::WriteWholeFile(installed / "CONUTI.CON", "1\r\n");
  test::WriteWholeFile(installed / "CONUTI.DAT", Quoted(Record("UTILIDAD", 21)));
  test::WriteWholeFile(installed / "DISPRES.CON", "1\r\n");
  test::WriteWholeFile(installed / "DISPRES.DAT", Quoted(Record("PERSONA", 15)));

  // Esc leaves the intro. Each time: V opens the viewers sub-menu, Down
  // moves to the item (utilities, games, loaned disks), Enter launches it;
  // the name is looked up (typed in lower case under Caps Lock), N ends, and
  // FXMAIN rebuilds its menu on the first item.
  const std::string down = "\x1b[B";
  const std::string keys =
      "\x1b"
      "V" +
      down + "\r" + "utilidad\r" + "n\r" + "V" + down + down + "\r" + "juego\r" + "n\r" + "V" +
      down + down + down + "\r" + "persona\r" + "n\r";
  const std::vector<Screen> screens = RunFxmain(keys);  // the keys end in FXMAIN's menu

  // Each viewer's found record, on its own screen, in launch order.
  const struct {
    std::string title;
    int title_column;
    int name_column;
    std::string name;
  } shown[] = {
      {" ORGANIZADOR COMPLETO. UTILIDADES ", 39, 12, "UTILIDAD"},
      {" ORGANIZADOR COMPLETO. JUEGOS ", 41, 12, "JUEGO"},
      {" DISCOS PRESTADOS ", 47, 26, "PERSONA"},
  };
  std::size_t at = 0;
  for (const auto& s : shown) {
    while (at < screens.size() &&
           !(screens[at].Text(3, s.title_column, static_cast<int>(s.title.size())) == s.title &&
             screens[at].Text(13, s.name_column, static_cast<int>(s.name.size())) == s.name)) {
      ++at;
    }
    ASSERT_LT(at, screens.size()) << s.name;
    EXPECT_EQ(screens[at].Text(45, 5, 37), "¿Desea continuar en esta sección? S/N") << s.name;
  }
  EXPECT_EQ(screens.back().Text(15, 7, 16), " MENU PRINCIPAL ");
  for (const char* name : {"GAMELST", "TOOLLST", "LOANLST"}) {
    EXPECT_TRUE(fs::exists(installed / (std::string(name) + ".IMP"))) << name;
    EXPECT_FALSE(fs::exists(installed / (std::string(name) + ".EXE"))) << name;
  }
  // The viewers wrote nothing.
  EXPECT_EQ(test::ReadWholeFile(installed / "CONJUG.CON"), "1\r\n");
}

}  // namespace
}  // namespace fx
