/*
 * Runs a catalogue viewer's dialogue from a ViewerLayout, which supplies the positions, texts and
 * file names. CatalogueViewer draws the form and reads a name, which leaves, lists the records or
 * looks one up. Listing and look-up both read the count file first and end in a yes/no question:
 * yes goes round again with a freshly drawn form, no ends through EndViewer. ListRecords,
 * AskYesNoQuestion and EndViewer do not depend on that loop, so a viewer without a name question
 * can call them directly.
 */
#include "viewers/viewer.h"

#include <cstdint>
#include <string>
#include <utility>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/video.h"

namespace fx {

namespace {

// Every field of the viewers: page 0, exit keys Esc to PgDn, white on black.
constexpr int kLastExitKey = 8;
constexpr int kEscResult = 0;

// A fresh field of blanks, edited; the trailing blanks are removed when it
// was left by any key but Esc, which keeps them up to the field's width.
std::string EditTrimmed(std::string_view allowed, ScreenPlace field, int width) {
  std::string text(static_cast<std::size_t>(width), ' ');
  const int result =
      EditField(allowed, text, field.row, field.column, ColorAttr(0, 15), 0, kLastExitKey);
  // After Esc the padding stays, so the text is not empty: AskName accepts even an all-blank name
  // and looks it up, and AskYesNoQuestion takes a blank as no.
  if (result > kEscResult) {
    const auto last = text.find_last_not_of(' ');
    // "AB" padded to 37 has its last non-blank at 1 and is cut from 2; an all-blank text gives
    // npos and is cut from 0, to empty.
    text.erase(last == std::string::npos ? 0 : last + 1);
  }
  return text;
}

enum class Next { StartAgain, End };

Next AskToGoOn(const ViewerQuestion& question) {
  return AskYesNoQuestion(question) ? Next::StartAgain : Next::End;
}

Next NoData(const ViewerLayout& layout) {
  PrintMessage(layout.no_data);
  return AskToGoOn(layout.no_data_question);
}

// The name question: asked again, with the prompt left standing, until the
// text is not empty.
std::string AskName(const ViewerLayout& layout) {
  for (;;) {
    std::string name = EditTrimmed(UpperSet, layout.name_field, layout.name_field_width);
    if (!name.empty()) return name;
  }
}

// The first record whose first line equals the name byte for byte; the
// records after it are not read.
Next LookUp(const ViewerLayout& layout, const std::string& name) {
  const float count = ReadRecordCount(layout.screen.count_file);
  // Written as a negation so that a NaN count also ends here, before the data file is opened.
  if (!(count > 0)) return NoData(layout);
  LineFileReader data = LineFileReader::Open(layout.data_file);
  Record record;
  std::uint64_t records_read = 0;
  bool found = false;
  const DosError error = data.TryFindRecord(layout.lines_per_record, 0, name, RecordsToRead(count),
                                            record, records_read, found);
  if (error != DosError::None) FatalError(error);
  if (found) {
    data.Close();
    // The values go straight onto the form, which CatalogueViewer has just drawn without any.
    ShowRecordValues(layout, record);
    return AskToGoOn(layout.continue_question);
  }
  data.Close();
  PrintMessage(layout.not_found);
  return AskToGoOn(layout.continue_question);
}

Next Listing(const ViewerLayout& layout) {
  const float count = ReadRecordCount(layout.screen.count_file);
  if (!(count > 0)) return NoData(layout);
  ListRecords(layout, count);
  return AskToGoOn(layout.continue_question);
}

}  // namespace

void EndViewer() {
  Color(7);
  ScreenClock(0, 0, 0, 0, 0);
  CloseAllFiles();
}

NameRequest ClassifyName(std::string_view name) {
  if (name == "TODO") return NameRequest::ListAll;
  if (name == "SAL" || name == "sal") return NameRequest::Leave;
  return NameRequest::LookUp;
}

void PrintBlankRun(const BlankRun& run) {
  // A negative length would become a huge size in the cast below.
  if (run.length <= 0) return;
  PrintAt(run.row, run.column, std::string(static_cast<std::size_t>(run.length), ' '));
}

void PrintFormText(const FormText& text) {
  Color(text.colour);
  PrintAt(text.row, text.column, text.text);
}

void PrintMessage(const ViewerMessage& message) {
  Color(message.text.colour);
  // The run can cover the text's own cells, so it must be printed first.
  PrintBlankRun(message.clear);
  PrintAt(message.text.row, message.text.column, message.text.text);
}

bool AskYesNoQuestion(const ViewerQuestion& question) {
  Color(question.question.colour);
  PrintBlankRun(question.clear);
  PrintFormText(question.question);
  for (;;) {
    const std::string answer = EditTrimmed(YesNoSet, question.field, 1);
    if (!answer.empty()) return answer == "S" || answer == "s";
    if (question.reprint_on_empty) {
      Color(question.question.colour);
      PrintBlankRun(question.clear);
      PrintFormText(question.question);
    }
  }
}

void ShowRecordValues(const ViewerLayout& layout, std::span<const std::string> values) {
  Color(15);
  Video& video = Pc().video();
  // Stops at the shorter of the two lists; surplus values are not shown.
  for (std::size_t line = 0; line < values.size() && line < layout.value_places.size(); ++line) {
    const ScreenPlace place = layout.value_places[line];
    video.Locate(place.row, place.column);
    video.PrintBytes(values[line]);  // stored texts are code page 437 already
  }
}

void RedrawRecordArea(const ViewerLayout& layout) {
  float unused_count = 0;
  DrawFormElements(layout.record_area, layout.screen.count_file, unused_count);
}

double ListRecords(const ViewerLayout& layout, float count) {
  LineFileReader data = LineFileReader::Open(layout.data_file);
  Record record;
  double records_shown = 0;
  // A double counter stays exact above 16777216, where adding 1 to a float no longer changes it.
  for (double i = 1; i <= count; ++i) {
    const FormText& header = layout.listing_header;
    Color(header.colour);
    PrintAt(header.row, header.column,
            std::string(header.text) + NumberText(i) + "de" + NumberText(count));
    ReadRecord(data, layout.lines_per_record, record);
    ShowRecordValues(layout, record);
    PrintMessage(layout.key_prompt);
    Pc().ReadKey();
    ++records_shown;
    // The last record stays on screen under the question that follows: with a count of 3, the area
    // is redrawn after records 1 and 2 only.
    if (records_shown == count) break;
    RedrawRecordArea(layout);
  }
  data.Close();
  return records_shown;
}

void CatalogueViewer(const ViewerLayout& layout) {
  for (;;) {
    DrawFormScreen(layout.screen);
    const std::string name = AskName(layout);
    const NameRequest request = ClassifyName(name);
    if (request == NameRequest::Leave) break;
    const Next next = request == NameRequest::ListAll ? Listing(layout) : LookUp(layout, name);
    if (next == Next::End) break;
  }
  EndViewer();
}

}  // namespace fx
