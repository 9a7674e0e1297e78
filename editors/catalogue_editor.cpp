// The catalogue editor: one record at a time, asked question by question on
// the catalogue's form screen, appended to the data file, the count raised.
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_pair.h"
#include "console/console.h"
#include "editors/form.h"
#include "platform/video.h"

namespace fx {

namespace {

constexpr int kPage = 0;
// Esc, Enter, Ctrl+Enter, Tab, Shift+Tab, Up, Down, PgUp and PgDn end a field.
constexpr int kLastExitKey = 8;
constexpr int kEscResult = 0;
constexpr int kClockStop = 0;

void PrintFormText(const FormText& text) {
  Color(text.colour);
  PrintAt(text.row, text.column, text.text);
}

// One EditField call on a fresh blank text of the width. After any exit
// key but Esc the trailing blanks go; after Esc the text keeps them.
std::string EditFreshField(std::string_view allowed, int width, int row, int column) {
  std::string text(static_cast<std::size_t>(width), ' ');
  const int result = EditField(allowed, text, row, column, ColorAttr(0, 15), kPage, kLastExitKey);
  if (result != kEscResult) {
    const auto last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
  }
  return text;
}

// Asks until the answer is not empty; the help and the screen stay as they are.
std::string AskUntilAnswered(std::string_view allowed, int width, int row, int column) {
  for (;;) {
    std::string text = EditFreshField(allowed, width, row, column);
    if (!text.empty()) return text;
  }
}

bool IsYes(std::string_view answer) { return answer == "S" || answer == "s"; }

// A yes/no question in a one-character field: true for S or s, false for
// anything else (N, n, the blank that Esc leaves); an empty answer asks again.
bool AskYesNo(const FormYesNo& question) {
  if (question.has_frame) {
    const FormRect& r = question.frame;
    DrawPanel(r.top, r.left, r.bottom, r.right, 0, {}, 1, question.frame_attr, kPage);
  }
  PrintFormText(question.prompt);
  return IsYes(AskUntilAnswered(YesNoSet, 1, question.field_row, question.field_column));
}

const FormElement* CountPlace(const FormScreen& screen) {
  for (const FormElement& element : screen.elements) {
    if (element.step == FormStep::Count) return &element;
  }
  return nullptr;
}

// The record after the ones the count covers, then the count file's own
// value plus one; the count is read back and shown over the old count.
void SaveRecord(const EditorForm& form, const std::vector<std::string>& answers) {
  const Catalogue& catalogue = *form.catalogue;
  AppendRecordAndRaiseCount(catalogue, answers);
  const float shown = ReadRecordCount(catalogue);
  if (const FormElement* place = CountPlace(form.screen)) {
    Color(place->text.colour);
    PrintAt(place->text.row, place->text.column, NumberText(shown));
  }
}

}  // namespace

void DrawEditorHelpBox(const EditorForm& form) {
  float unused_count = 0;
  DrawFormElements(form.help_box, form.screen.count_file, unused_count);
}

void ShowQuestionHelp(const FormQuestion& question) {
  for (const FormText& line : question.help) PrintFormText(line);
}

void CatalogueEditor(const EditorForm& form) {
  for (;;) {
    DrawFormScreen(form.screen);

    std::vector<std::string> answers;
    answers.reserve(form.questions.size());
    for (const FormQuestion& question : form.questions) {
      if (question.redraw_help_box) DrawEditorHelpBox(form);
      ShowQuestionHelp(question);
      answers.push_back(
          AskUntilAnswered(question.allowed, question.width, question.row, question.column));
    }
    DrawEditorHelpBox(form);

    if (AskYesNo(form.save_question)) SaveRecord(form, answers);

    if (!AskYesNo(form.continue_question)) break;
  }
  ScreenClock(0, 0, 0, kPage, kClockStop);
}

}  // namespace fx
