// The form descriptions: the quick-disk questions agree with the record
// layout, and the part-by-part changes that the viewers make.
#include "editors/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "platform/cp437.h"

namespace fx {
namespace {

// Question i is compared with field i of the record layout, so the form has to ask in the order in
// which the layout lists its fields. A width or character set changed on one side alone fails here
// with the question's number, counted from 1.
TEST(QuickDiskForm, QuestionsFollowTheRecordLayout) {
  const EditorForm& form = QuickDiskEditorForm();
  // Compares addresses: the form has to point at the very object that CatalogueFor returns. ASSERT
  // stops the test before the next line follows a wrong or null pointer.
  ASSERT_EQ(form.catalogue, &CatalogueFor(CatalogueId::QuickDisks));
  const RecordLayout& layout = *form.catalogue->layout;
  ASSERT_EQ(form.questions.size(), layout.lines());
  for (std::size_t i = 0; i < form.questions.size(); ++i) {
    const FormQuestion& question = form.questions[i];
    const FieldLayout& field = layout.fields[i];
    EXPECT_EQ(question.width, field.width) << "question " << i + 1;
    EXPECT_EQ(question.allowed, field.allowed) << "question " << i + 1;
    EXPECT_FALSE(question.help.empty()) << "question " << i + 1;
  }
}

TEST(QuickDiskForm, EachFieldFollowsItsLabelInsideItsFrame) {
  const EditorForm& form = QuickDiskEditorForm();
  const std::vector<FormElement> frames = ElementsOf(form.screen, {FormPart::FieldFrames});
  const std::vector<FormElement> labels = ElementsOf(form.screen, {FormPart::Labels});
  ASSERT_EQ(frames.size(), form.questions.size());
  ASSERT_EQ(labels.size(), form.questions.size());
  for (std::size_t i = 0; i < form.questions.size(); ++i) {
    const FormQuestion& q = form.questions[i];
    const FormRect& frame = frames[i].rect;
    const FormText& label = labels[i].text;
    // The column just after the label. Cells are counted in CP437, one byte each, since an
    // accented letter takes two bytes in UTF-8. A label of 9 cells at column 4 gives 13, so the
    // field has to open at 14, after one blank.
    const int label_end = label.column + static_cast<int>(Utf8ToCp437(label.text).size());
    EXPECT_EQ(q.row, frame.top + 1) << "question " << i + 1;
    EXPECT_EQ(label.row, q.row) << "question " << i + 1;
    EXPECT_EQ(q.column, label_end + 1) << "question " << i + 1;
    // The field's last cell has to stay left of the frame's right border.
    EXPECT_LT(q.column + q.width - 1, frame.right) << "question " << i + 1;
  }
}

TEST(QuickDiskForm, HelpLinesFitTheHelpBox) {
  // Inside of the help box: rows 40-46, columns 3-76.
  for (const FormQuestion& q : QuickDiskEditorForm().questions) {
    for (const FormText& line : q.help) {
      const int last = line.column + static_cast<int>(Utf8ToCp437(line.text).size()) - 1;
      EXPECT_TRUE(line.row >= 40 && line.row <= 46 && line.column >= 3 && last <= 76)
          << "help line \"" << line.text << "\" at " << line.row << "," << line.column;
    }
  }
}

TEST(FormChanges, ReplaceAndInsertKeepTheBuildOrder) {
  FormScreen screen;
  screen.elements = {
      TextStep(FormPart::EditorNote, 10, 44, 14, "note"),
      TextStep(FormPart::Description, 6, 41, 11, "d1"),
      TextStep(FormPart::Description, 7, 41, 11, "d2"),
      TextStep(FormPart::KeyHints, 15, 64, 15, "h1"),
      ReadCountStep(),
      TextStep(FormPart::HelpTitle, 39, 4, 14, "help"),
  };
  // Three texts replace two and stand where the old ones stood, between the note and the first key
  // hint.
  ReplacePart(screen, FormPart::Description,
              {TextStep(FormPart::Description, 5, 40, 11, "v1"),
               TextStep(FormPart::Description, 6, 40, 11, "v2"),
               TextStep(FormPart::Description, 7, 40, 11, "v3")});
  InsertAfterPart(screen, FormPart::KeyHints, {TextStep(FormPart::KeyHints, 24, 64, 11, "h2")});
  AppendElements(screen, {TextStep(FormPart::Extra, 47, 33, 12, "extra")});
  // No element of this screen is a Title, so the call changes nothing: "absent" is not in the
  // expected order.
  ReplacePart(screen, FormPart::Title, {TextStep(FormPart::Title, 1, 1, 1, "absent")});

  std::vector<std::string> order;
  for (const FormElement& e : screen.elements) {
    order.push_back(e.step == FormStep::ReadCount ? "count" : std::string(e.text.text));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"note", "v1", "v2", "v3", "h1", "h2", "count", "help",
                                             "extra"}));
}

}  // namespace
}  // namespace fx
