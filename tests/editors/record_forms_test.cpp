// The games, utilities and loaned-disks form descriptions: every field lies
// inside its box clear of the texts drawn there, the help fits the help box,
// which questions bring their own help, and the utilities screen is the games
// screen step for step (the viewers change both the same way).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "editors/form.h"
#include "platform/cp437.h"

namespace fx {
namespace {

struct NamedForm {
  std::string_view name;
  const EditorForm& (*form)();
};

const NamedForm kForms[] = {
    {"games", GameEditorForm},
    {"utilities", UtilityEditorForm},
    {"loans", LoanEditorForm},
};

int LastColumn(const FormText& text) {
  return text.column + static_cast<int>(Utf8ToCp437(text.text).size()) - 1;
}

bool Inside(const FormRect& r, int row, int first_column, int last_column) {
  return row > r.top && row < r.bottom && first_column > r.left && last_column < r.right;
}

TEST(RecordForms, FieldsLieInsideTheirBoxesClearOfEveryText) {
  for (const NamedForm& named : kForms) {
    const EditorForm& form = named.form();
    const std::vector<FormElement> boxes =
        ElementsOf(form.screen, {FormPart::BasicBox, FormPart::TechnicalBox, FormPart::CommentBox});
    ASSERT_EQ(boxes.size(), 3u) << named.name;
    std::set<std::pair<int, int>> taken;  // cells of the fields before
    for (std::size_t q = 0; q < form.questions.size(); ++q) {
      const FormQuestion& field = form.questions[q];
      const std::string who = std::string(named.name) + " question " + std::to_string(q + 1);
      const int last = field.column + field.width - 1;
      bool in_a_box = false;
      for (const FormElement& box : boxes)
        in_a_box |= Inside(box.rect, field.row, field.column, last);
      EXPECT_TRUE(in_a_box) << who;

      // No label, mark or title character under the field (the blanks
      // inside a label are the field's place).
      for (const FormElement& element : form.screen.elements) {
        if (element.step != FormStep::Text || element.text.row != field.row) continue;
        const std::string bytes = Utf8ToCp437(element.text.text);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
          const int column = element.text.column + static_cast<int>(i);
          EXPECT_FALSE(bytes[i] != ' ' && column >= field.column && column <= last)
              << who << " covers \"" << element.text.text << "\" at column " << column;
        }
      }
      // Frames (the lent-program lines) hold their field inside.
      for (const FormElement& frame : ElementsOf(form.screen, {FormPart::FieldFrames})) {
        const FormRect& r = frame.rect;
        if (field.row >= r.top && field.row <= r.bottom && last >= r.left &&
            field.column <= r.right) {
          EXPECT_TRUE(Inside(frame.rect, field.row, field.column, last)) << who;
        }
      }
      for (int column = field.column; column <= last; ++column) {
        EXPECT_TRUE(taken.insert({field.row, column}).second)
            << who << " overlaps an earlier field at column " << column;
      }
    }
  }
}

TEST(RecordForms, HelpLinesFitTheHelpBox) {
  // Inside of the help box: rows 44-46, columns 3-76; the lines of one help
  // do not overlap.
  for (const NamedForm& named : kForms) {
    const EditorForm& form = named.form();
    for (std::size_t q = 0; q < form.questions.size(); ++q) {
      std::set<std::pair<int, int>> cells;
      for (const FormText& line : form.questions[q].help) {
        const std::string who = std::string(named.name) + " question " + std::to_string(q + 1) +
                                " \"" + std::string(line.text) + "\"";
        EXPECT_TRUE(line.row >= 44 && line.row <= 46 && line.column >= 3 && LastColumn(line) <= 76)
            << who << " at " << line.row << "," << line.column;
        for (int column = line.column; column <= LastColumn(line); ++column) {
          EXPECT_TRUE(cells.insert({line.row, column}).second) << who << " column " << column;
        }
      }
    }
  }
}

TEST(RecordForms, WhichQuestionsBringTheirOwnHelp) {
  struct Expected {
    std::string_view name;
    std::set<std::size_t> redrawn;  // questions from 1
    std::set<std::size_t> with_help;
  };
  std::set<std::size_t> first_fifteen;
  for (std::size_t q = 1; q <= 15; ++q) first_fifteen.insert(q);
  const Expected expected[] = {
      {"games", first_fifteen, first_fifteen},
      {"utilities", first_fifteen, first_fifteen},
      // The person's help goes into the help box drawn with the screen.
      {"loans", {2, 3, 4, 9}, {1, 2, 3, 4, 9}},
  };
  for (std::size_t f = 0; f < std::size(kForms); ++f) {
    const EditorForm& form = kForms[f].form();
    for (std::size_t q = 1; q <= form.questions.size(); ++q) {
      const FormQuestion& question = form.questions[q - 1];
      EXPECT_EQ(question.redraw_help_box, expected[f].redrawn.count(q) == 1)
          << kForms[f].name << " question " << q;
      EXPECT_EQ(!question.help.empty(), expected[f].with_help.count(q) == 1)
          << kForms[f].name << " question " << q;
    }
  }
}

TEST(RecordForms, UtilitiesScreenIsTheGamesScreenStepForStep) {
  const FormScreen& games = GameFormScreen();
  const FormScreen& utilities = UtilityFormScreen();
  EXPECT_EQ(games.count_file, "CONJUG.CON");
  EXPECT_EQ(utilities.count_file, "CONUTI.CON");
  ASSERT_EQ(utilities.elements.size(), games.elements.size());
  for (std::size_t i = 0; i < games.elements.size(); ++i) {
    const FormElement& g = games.elements[i];
    const FormElement& u = utilities.elements[i];
    const std::string who = "step " + std::to_string(i) + " \"" + std::string(g.text.text) + "\"";
    EXPECT_EQ(u.part, g.part) << who;
    EXPECT_EQ(u.step, g.step) << who;
    EXPECT_EQ(u.text.row, g.text.row) << who;
  }
}

}  // namespace
}  // namespace fx
