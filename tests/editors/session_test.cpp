// QDSKENT as the real program, installed as QDSKENT.IMP and launched from
// FXMAIN's editors sub-menu, headless, on a fresh installation in
// C:\FICHALIA: two records entered, the catalogue files byte for byte, the
// editor's screens and FXMAIN's rebuilt screen after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/testing.h"
#include "tests/editors/editor_run.h"
#include "tests/menu/run_process.h"
#include "tests/support/program_session.h"

namespace fx {
namespace {

namespace fs = std::filesystem;
using editor_test::Field;
using editor_test::kEnter;
using editor_test::kEsc;
using editor_test::Quoted;

class EditorSession : public test::ProgramSession {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(InstallPrograms({"fxinstall", "fxmain", "qdskent"}));
    ASSERT_TRUE(fs::exists(Installed("QDSKENT.IMP")));
  }
};

// The first screen at or after `from` whose text at (row, column) is `text`.
std::size_t FindScreen(const std::vector<Screen>& screens, std::size_t from, int row, int column,
                       const std::string& text) {
  const int length = static_cast<int>(Utf8ToCp437(text).size());
  while (from < screens.size() && screens[from].Text(row, column, length) != text) ++from;
  return from;
}

TEST_F(EditorSession, TwoRecordsFromTheEditorsMenuAndBack) {
  ASSERT_EQ(test::ReadWholeFile(Installed("CONRAP.CON")), "0\r\n");
  ASSERT_FALSE(fs::exists(Installed("RAPIDISC.DAT")));

  // Esc leaves the intro, E the main menu's editors item, O the quick-disk
  // editor. The first record: a name left with Esc (padded to 38), a comment
  // with a comma and two leading blanks; saved, and S goes on. The second:
  // an empty answer asked again, Esc on an untouched field (43 blanks);
  // saved, and N ends.
  const std::string keys = kEsc + "E" + "O" +                              //
                           Field("ARKANOID", kEsc) + Field("Juego") +       //
                           Field("1 Doble") + Field("VGA") +                //
                           Field("  Bueno, A") + Field("S") + Field("S") +  //
                           Field("TETRIS") + kEnter + kEsc +                //
                           Field("1 Alta") + Field("Todas") + Field("Clasico") + Field("s") +
                           Field("n");
  const std::vector<Screen> screens = RunFxmain(keys);

  EXPECT_EQ(test::ReadWholeFile(Installed("RAPIDISC.DAT")),
            Quoted("ARKANOID" + std::string(30, ' ')) + Quoted("Juego") + Quoted("1 Doble") +
                Quoted("VGA") + Quoted("  Bueno, A") + Quoted("TETRIS") +
                Quoted(std::string(43, ' ')) + Quoted("1 Alta") + Quoted("Todas") +
                Quoted("Clasico"));
  EXPECT_EQ(test::ReadWholeFile(Installed("CONRAP.CON")), "2\r\n");

  // The editor's form at its first question, the count of the fresh
  // installation in its frame.
  const std::size_t first = FindScreen(screens, 0, 13, 20, " TABLA DE INSERCION ");
  ASSERT_LT(first, screens.size()) << "the editor's form";
  const Screen& form = screens[first];
  EXPECT_EQ(form.mode, "80x50");
  EXPECT_EQ(form.cursor_row, 16);
  EXPECT_EQ(form.cursor_column, 13);
  EXPECT_EQ(form.Text(3, 41, 30), " ORGANIZADOR RAPIDO DE DISCOS ");
  EXPECT_EQ(form.Text(16, 5, 7), "Nombre:");
  EXPECT_EQ(form.Text(33, 64, 3), " 0 ");
  EXPECT_EQ(form.Attr(33, 64), 0x0Fu);
  EXPECT_EQ(form.Text(43, 35, 11), "Mayúsculas.");
  EXPECT_EQ(form.Attr(43, 35), 0x84u);
  EXPECT_EQ(form.Attr(16, 13), 0x0Fu);

  // After the first save the continue question stands over the save
  // question, the new count in the frame.
  const std::size_t saved = FindScreen(screens, first, 43, 5, "* ¿Desea continuar en esta");
  ASSERT_LT(saved, screens.size()) << "the continue question";
  EXPECT_EQ(screens[saved].Text(33, 64, 3), " 1 ");
  EXPECT_EQ(screens[saved].Text(32, 23, 10), "  Bueno, A");

  // Going on builds the form again, fields blank, the count read again.
  const std::size_t again = FindScreen(screens, saved, 16, 5, "Nombre:" + std::string(40, ' '));
  ASSERT_LT(again, screens.size()) << "the rebuilt form";
  EXPECT_EQ(screens[again].Text(33, 64, 3), " 1 ");
  EXPECT_EQ(screens[again].Text(32, 5, 20), "Breve Comentario:   ");

  // The second save shows 2.
  const std::size_t second = FindScreen(screens, again, 43, 5, "* ¿Desea continuar en esta");
  ASSERT_LT(second, screens.size()) << "the second continue question";
  EXPECT_EQ(screens[second].Text(33, 64, 3), " 2 ");

  // Back in FXMAIN: its main screen rebuilt with the menu bar on the first
  // item; the editor stored again as QDSKENT.IMP.
  const Screen& back = screens.back();
  EXPECT_EQ(back.mode, "80x50");
  EXPECT_EQ(back.Text(15, 7, 16), " MENU PRINCIPAL ");
  EXPECT_EQ(back.Text(18, 4, 21), "Editores de datos    ");
  EXPECT_EQ(back.Attr(18, 4), 0x1Fu);
  EXPECT_EQ(back.Text(37, 7, 17), " MENU SECUNDARIO ");
  EXPECT_TRUE(fs::exists(Installed("QDSKENT.IMP")));
  EXPECT_FALSE(fs::exists(Installed("QDSKENT.EXE")));
}

}  // namespace
}  // namespace fx
