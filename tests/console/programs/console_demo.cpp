// A small screen built from the toolbox as the programs build theirs: the
// display reset, the blue shade, a shadowed box with the date and the live
// clock, a pick-list menu and a field. The tests run it headless.
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/program.h"

namespace {
constexpr std::string_view kUpper = " !$%&()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ\\";
}

int main() {
  return fx::RunProgram("DEMO", [] {
    using namespace fx;
    ScreenReset();
    ShadeRect(1, 1, 51, 80, ColorAttr(1, 9), 0);
    DrawBox(3, 20, 11, 58, 2, ColorAttr(15, 0), ColorAttr(0, 0), 0);
    Color(14);
    PrintAt(3, 33, " Menú de prueba ");
    Color(15);
    PrintAt(5, 22, "Fecha: " + DateText("E"));
    PrintAt(6, 22, "Hora: ");
    ScreenClock(6, 28, ColorAttr(15, 0), 0, 1);
    const std::vector<std::string> items = {"", "Altas de discos", "Consultas", "Salir"};
    const int choice =
        PickList(3, items, 17, 3, ColorAttr(3, 0), ColorAttr(4, 0), ColorAttr(31, 0), 0);
    DrawPanel(29, 9, 31, 18, 0, {}, 1, ColorAttr(15, 0), 0);
    std::string text(8, ' ');
    const int exit_key = EditField(kUpper, text, 30, 10, ColorAttr(0, 15), 0, 8);
    Color(15);
    PrintAt(33, 1,
            "Resultado: " + std::to_string(choice) + " " + std::to_string(exit_key) + " [" + text +
                "]");
    ScreenClock(0, 0, 0, 0, 0);
  });
}
