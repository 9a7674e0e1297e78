// AYUDA: the help browser. A topic menu of the system's functions beside a
// help window; the chosen topic's fixed text is shown in the window. The
// editors topic brings a secondary menu with one topic per catalogue. No
// file is read or written; the program ends from "Salir".
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fx {

// One line of a topic: printed at (row, column) in a colour (0-15 on black,
// 16-31 blinking).
struct HelpLine {
  int row = 0;
  int column = 0;
  int colour = 0;
  std::string_view text;  // UTF-8
};

// The constant text of one topic, printed line by line in list order.
struct HelpTopic {
  std::string_view name;  // for messages: "general", "viewers", ...
  std::span<const HelpLine> lines;
};

enum class HelpTopicId {
  General,
  Editors,
  Viewers,
  Printer,
  Eraser,
  AdvancedViewer,
  Statistics,
  Backup,
  Restore,
  MiniView,
  ScreenSaver,
  DosShell,
  Uninstall,
  QuickDisks,
  Utilities,
  Games,
  Loans,
};

const HelpTopic& TopicFor(HelpTopicId id);
// Every topic, in the order of HelpTopicId.
std::span<const HelpTopic> AllHelpTopics();

// The help window's interior, where every topic line lies.
inline constexpr int kHelpWindowFirstRow = 4;
inline constexpr int kHelpWindowLastRow = 46;
inline constexpr int kHelpWindowFirstColumn = 32;
inline constexpr int kHelpWindowLastColumn = 76;

// The menus' items as PickList takes them (element 0 holds no item).
const std::vector<std::string>& TopicMenuItems();
const std::vector<std::string>& SecondaryMenuItems();

// The program: the screen, then the topic menu until "Salir".
void HelpMain();

// The whole screen: shading, the four boxes with their titles, the date, the
// live clock and the general topic.
void BuildHelpScreen();
// Redraws the help window whole, blanking the topic it showed.
void ClearHelpWindow();
// Prints a topic into the help window (which is not cleared first).
void ShowHelpTopic(const HelpTopic& topic);
// Prints the editors topic, then runs the secondary menu until "Menú Ayuda".
void ShowEditorsTopic();

}  // namespace fx
