// Drawing a form screen from its description, and changing a description
// part by part.
#include "editors/form.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "platform/video.h"

namespace fx {

namespace {

constexpr int kPage = 0;
constexpr int kBoxStyle = 2;    // double lines
constexpr int kPanelStyle = 1;  // single lines
constexpr int kClockStart = 1;

void PrintFormText(const FormText& text) {
  Color(text.colour);
  PrintAt(text.row, text.column, text.text);
}

// Carries out one step. count links the steps: ReadCount sets it and Count prints it, so a Count
// step listed earlier shows whatever the caller passed in. There is no default case, so a new
// FormStep value draws nothing until it gets a case here.
void DrawElement(const FormElement& element, std::string_view count_file, float& count) {
  const FormRect& r = element.rect;
  switch (element.step) {
    case FormStep::Shade:
      ShadeRect(r.top, r.left, r.bottom, r.right, element.attr, kPage);
      break;
    case FormStep::Box:
      DrawBox(r.top, r.left, r.bottom, r.right, kBoxStyle, element.attr, element.shadow_attr,
              kPage);
      break;
    case FormStep::Panel:
      DrawPanel(r.top, r.left, r.bottom, r.right, 0, {}, kPanelStyle, element.attr, kPage);
      break;
    case FormStep::Text:
      PrintFormText(element.text);
      break;
    case FormStep::Date:
      PrintFormText(element.text);
      // Print takes no place or colour of its own; it carries on from the cursor and colour that
      // the label leaves, so nothing may be printed between the two.
      Print(DateText("E"));
      break;
    case FormStep::Clock:
      // The clock's colours come from attr; text supplies only the place, and its colour is not
      // used.
      ScreenClock(element.text.row, element.text.column, element.attr, kPage, kClockStart);
      break;
    case FormStep::ReadCount:
      count = ReadRecordCount(count_file);
      break;
    case FormStep::Count:
      Color(element.text.colour);
      PrintAt(element.text.row, element.text.column, NumberText(count));
      break;
  }
}

}  // namespace

FormElement ShadeStep(FormPart part, FormRect rect, int attr) {
  FormElement element;
  element.part = part;
  element.step = FormStep::Shade;
  element.rect = rect;
  element.attr = attr;
  return element;
}

FormElement BoxStep(FormPart part, FormRect rect, int box_attr, int shadow_attr) {
  FormElement element;
  element.part = part;
  element.step = FormStep::Box;
  element.rect = rect;
  element.attr = box_attr;
  element.shadow_attr = shadow_attr;
  return element;
}

FormElement PanelStep(FormPart part, FormRect rect, int attr) {
  FormElement element;
  element.part = part;
  element.step = FormStep::Panel;
  element.rect = rect;
  element.attr = attr;
  return element;
}

// The element holds a view of the text, not a copy, so the characters must outlive every screen or
// list the element is copied into.
FormElement TextStep(FormPart part, int row, int column, int colour, std::string_view text) {
  FormElement element;
  element.part = part;
  element.step = FormStep::Text;
  element.text = FormText{row, column, colour, text};
  return element;
}

// Only the label is stored; the date is worked out each time the step is drawn.
FormElement DateStep(int row, int column, int colour, std::string_view label) {
  FormElement element;
  element.part = FormPart::Date;
  element.step = FormStep::Date;
  element.text = FormText{row, column, colour, label};
  return element;
}

FormElement ClockStep(int row, int column, int attr) {
  FormElement element;
  element.part = FormPart::Clock;
  element.step = FormStep::Clock;
  element.attr = attr;
  element.text = FormText{row, column, 0, {}};
  return element;
}

// Draws nothing itself, but must stand before the Count step in the list for the number read to be
// shown.
FormElement ReadCountStep() {
  FormElement element;
  element.part = FormPart::CountRead;
  element.step = FormStep::ReadCount;
  return element;
}

// The number shares CountTexts with the words around it, so replacing that part removes the number
// as well unless the replacement brings a new Count step. SaveRecord finds its place by the step,
// not by the part.
FormElement CountStep(int row, int column, int colour) {
  FormElement element;
  element.part = FormPart::CountTexts;
  element.step = FormStep::Count;
  element.text = FormText{row, column, colour, {}};
  return element;
}

void DrawFormElements(std::span<const FormElement> elements, std::string_view count_file,
                      float& count) {
  for (const FormElement& element : elements) DrawElement(element, count_file, count);
}

float DrawFormScreen(const FormScreen& screen) {
  Cls();
  CapsLockOn();
  ScreenReset();
  float count = 0;
  DrawFormElements(screen.elements, screen.count_file, count);
  return count;
}

// With parts A, L, K, L, replacing L by X and Y gives A, X, Y, K: later steps of the part go too,
// wherever they stood. An empty replacement deletes the part.
void ReplacePart(FormScreen& screen, FormPart part, std::vector<FormElement> replacement) {
  auto& elements = screen.elements;
  const auto is_part = [part](const FormElement& e) { return e.part == part; };
  auto first = std::find_if(elements.begin(), elements.end(), is_part);
  if (first == elements.end()) return;
  // The place is kept as an index because the erase invalidates iterators. It still fits
  // afterwards, as nothing before the first match is removed.
  const auto place = std::distance(elements.begin(), first);
  elements.erase(std::remove_if(elements.begin(), elements.end(), is_part), elements.end());
  elements.insert(elements.begin() + place, std::make_move_iterator(replacement.begin()),
                  std::make_move_iterator(replacement.end()));
}

void InsertAfterPart(FormScreen& screen, FormPart part, std::vector<FormElement> added) {
  auto& elements = screen.elements;
  auto last = std::find_if(elements.rbegin(), elements.rend(),
                           [part](const FormElement& e) { return e.part == part; });
  // The base of a reverse iterator points one past the element found, which is the insertion
  // point: in A, L, K, L, H it is H. With no match, base() would be the beginning, so the end is
  // chosen explicitly.
  const auto place = last == elements.rend() ? elements.end() : last.base();
  elements.insert(place, std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
}

// Steps added here are drawn last, over whatever the earlier ones put in the same cells.
void AppendElements(FormScreen& screen, std::vector<FormElement> added) {
  screen.elements.insert(screen.elements.end(), std::make_move_iterator(added.begin()),
                         std::make_move_iterator(added.end()));
}

// Returns copies and leaves the screen as it is. The order of parts does not matter, and a part
// named twice does not double its steps. If CountTexts is chosen without CountRead, drawing the
// result shows the count the caller passes in.
std::vector<FormElement> ElementsOf(const FormScreen& screen,
                                    std::initializer_list<FormPart> parts) {
  std::vector<FormElement> chosen;
  for (const FormElement& element : screen.elements) {
    if (std::find(parts.begin(), parts.end(), element.part) != parts.end()) {
      chosen.push_back(element);
    }
  }
  return chosen;
}

}  // namespace fx
