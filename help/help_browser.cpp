/*
 * Runs the help browser as two nested menu loops over fixed texts. HelpMain builds the screen,
 * then turns each pick list result into a topic through a table, clears the window and prints the
 * topic. The editors item enters ShowEditorsTopic, which loops over the secondary menu in the same
 * way; when it returns, the whole screen is built again. The item numbers, the menu texts and the
 * topic tables depend on each other's order and have to be changed together.
 */
#include <array>

#include "console/console.h"
#include "help/help.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace fx {

namespace {

constexpr int kTitleColour = 14;

void PrintIn(int colour, int row, int column, std::string_view text) {
  Color(colour);
  PrintAt(row, column, text);
}

// Left and Right in a menu: the bell character written to the DOS console.
void MenuBell() { Print("\a"); }

// Element 0 is no item, so the count is one less than the size: the topic menu's 14 elements give
// 13 items, and "Salir" is number 13.
int ShowPickList(const std::vector<std::string>& items, int row, int column) {
  return PickList(static_cast<int>(items.size()) - 1, items, row, column, ColorAttr(3, 0),
                  ColorAttr(4, 0), ColorAttr(31, 0), 0);
}

// Column 13 lines the clock up with the date, which follows the seven characters of "Fecha: " from
// column 6.
void StartClock() { ScreenClock(8, 13, ColorAttr(15, 0), 0, 1); }
void StopClock() { ScreenClock(0, 0, 0, 0, 0); }

// The topic of each item of the topic menu from item 2 on, and of each
// catalogue item of the secondary menu.
constexpr std::array<HelpTopicId, 11> kTopicMenuTopics = {
    HelpTopicId::Viewers,        HelpTopicId::Printer,    HelpTopicId::Eraser,
    HelpTopicId::AdvancedViewer, HelpTopicId::Statistics, HelpTopicId::Backup,
    HelpTopicId::Restore,        HelpTopicId::MiniView,   HelpTopicId::ScreenSaver,
    HelpTopicId::DosShell,       HelpTopicId::Uninstall,
};
// Follows the order of SecondaryMenuItems, with utilities before games, unlike the eraser's menu.
constexpr std::array<HelpTopicId, 4> kSecondaryMenuTopics = {
    HelpTopicId::QuickDisks, HelpTopicId::Utilities, HelpTopicId::Games, HelpTopicId::Loans};

constexpr int kEditorsItem = 1;
// Items 2 to 12 use the 11 entries of kTopicMenuTopics, so a new topic moves this number up by
// one.
constexpr int kLeaveItem = 13;
constexpr int kBackToHelpItem = 5;

}  // namespace

const std::vector<std::string>& TopicMenuItems() {
  // The first item is padded to the list's width.
  static const std::vector<std::string> items = {
      "",
      "Editores de datos    ",
      "Visualizador de datos",
      "Impresor de datos",
      "Borrador de datos",
      "Visualizador avanzado",
      "Estadística de datos",
      "Backup de datos ",
      "Restore de datos  ",
      "Mini-View",
      "Screen saver",
      "DosShell",
      "Desinstalar programa",
      "Salir",
  };
  return items;
}

const std::vector<std::string>& SecondaryMenuItems() {
  static const std::vector<std::string> items = {
      "",
      "O. Rápido de Discos   ",
      "O. C. de Utilidades",
      "O. C. de Juegos",
      "O. de Discos Prestados",
      "Menú Ayuda",
  };
  return items;
}

// The title lies on the box's top border, so it is printed after the box.
void ClearHelpWindow() {
  DrawBox(3, 31, 47, 77, 2, ColorAttr(13, 0), ColorAttr(4, 0), 0);
  PrintIn(kTitleColour, 3, 40, " V E N T A N A  DE  A Y U D A ");
}

void ShowHelpTopic(const HelpTopic& topic) {
  for (const HelpLine& line : topic.lines) PrintIn(line.colour, line.row, line.column, line.text);
}

// Also run after the editors topic, which removes the secondary menu's list and brings the general
// topic back.
void BuildHelpScreen() {
  Cls();
  Pc().video().SetMode(VideoMode::Text80x50);
  // Rows 51 to 54 lie off the screen; shading them too does no harm.
  ShadeRect(1, 1, 54, 80, ColorAttr(1, 9), 0);

  DrawBox(3, 3, 11, 26, 2, ColorAttr(10, 0), ColorAttr(1, 0), 0);
  PrintIn(11, 3, 8, " AYUDA GENERAL ");
  DrawBox(15, 2, 32, 26, 2, ColorAttr(15, 0), ColorAttr(0, 0), 0);
  PrintIn(kTitleColour, 32, 5, " TEMAS DE CONSULTA ");
  PrintIn(kTitleColour, 15, 3, " MENU PRINCIPAL ");
  DrawBox(37, 2, 45, 27, 2, ColorAttr(15, 0), ColorAttr(0, 0), 0);
  PrintIn(kTitleColour, 37, 3, " MENU SECUNDARIO ");
  ClearHelpWindow();

  PrintIn(15, 6, 6, "Fecha: " + DateText("E"));
  StartClock();
  PrintIn(15, 8, 6, "Hora: ");

  ShowHelpTopic(TopicFor(HelpTopicId::General));
}

// The caller clears the window first, as HelpMain does.
void ShowEditorsTopic() {
  ShowHelpTopic(TopicFor(HelpTopicId::Editors));
  for (;;) {
    // Printed over the bottom border of the secondary menu's box, which spans rows 37 to 45.
    PrintIn(kTitleColour, 45, 10, " EDITORES ");
    const int result = ShowPickList(SecondaryMenuItems(), 38, 3);
    if (result >= 1 && result <= static_cast<int>(kSecondaryMenuTopics.size())) {
      ClearHelpWindow();
      // Result 2, for example, takes entry 1, the utilities topic.
      ShowHelpTopic(TopicFor(kSecondaryMenuTopics[static_cast<std::size_t>(result - 1)]));
    } else if (result == kBackToHelpItem) {
      ClearHelpWindow();
      return;
    } else if (result < 0) {
      MenuBell();
    }
    // Esc shows the secondary menu again.
  }
}

void HelpMain() {
  BuildHelpScreen();
  for (;;) {
    const int result = ShowPickList(TopicMenuItems(), 17, 3);
    if (result == kEditorsItem) {
      ClearHelpWindow();
      ShowEditorsTopic();
      BuildHelpScreen();
    } else if (result >= 2 && result < kLeaveItem) {
      ClearHelpWindow();
      // Item 2 takes entry 0 (viewers) and item 12 takes entry 10 (uninstall); item 1 was handled
      // above.
      ShowHelpTopic(TopicFor(kTopicMenuTopics[static_cast<std::size_t>(result - 2)]));
    } else if (result == kLeaveItem) {
      StopClock();
      return;
    } else if (result < 0) {
      MenuBell();
    }
    // Esc shows the topic menu again.
  }
}

}  // namespace fx
