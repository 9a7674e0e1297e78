// The form screens of the catalogue editors, as data, and the one editor
// routine that runs over them.
//
// A form screen is a list of drawing steps in the order in which the screen
// is built: shading, boxes, frames, texts, the date, the live clock, the
// count read from the count file and the count shown. Each step carries the
// part of the screen it belongs to (FormPart), so that the viewers, whose
// screens are the editors' forms with a few parts changed and a few rows
// added, take a copy of an editor's form, replace or add parts in place
// (ReplacePart, InsertAfterPart, AppendElements) and draw it with the same
// DrawFormScreen, in the same order, with the count read at the same step.
//
// An editor form is a form screen plus the questions of one record (field
// places, widths, allowed sets and help lines), the help box redraw and the
// save and continue questions. CatalogueEditor is the whole editor program
// over such a description.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"

namespace fx {

// What a drawing step does.
enum class FormStep {
  Shade,      // ShadeRect over rect with attr, page 0
  Box,        // DrawBox over rect, line style 2, attr and shadow_attr, page 0
  Panel,      // DrawPanel over rect, line style 1, no divider rows, attr, page 0
  Text,       // text.text at (text.row, text.column) in colour text.colour
  Date,       // text.text at its place in its colour, followed at once by DateText("E")
  Clock,      // ScreenClock mode 1 at (text.row, text.column) with attr, page 0
  ReadCount,  // ReadRecordCount of the screen's count file (FatalError when it fails)
  Count,      // the count read, in the screen form of a number (" 5 "), at text's place and colour
};

// The part of a form screen a step belongs to. Several steps may share a
// part (the five labels, the key hints, the count texts); the viewers change
// a form part by part.
enum class FormPart {
  Background,  // the whole screen shaded blue
  DateBox,
  TitleBox,
  FormBox,   // the quick-disk form's one record box
  BasicBox,  // the games and loaned-disks forms' record boxes
  TechnicalBox,
  CommentBox,
  KeysBox,
  CountBox,
  HelpBox,
  FieldFrames,  // frames about the fields (quick disks) or lent-program lines (loans)
  EditorNote,   // " Información del editor " on the title box's bottom border
  Title,        // the catalogue's title on the title box's top border
  Description,  // the lines inside the title box
  Date,
  Clock,
  ClockLabel,
  BoxTitles,      // the titles of the record, comment and keys boxes
  Labels,         // the field labels
  KindOfProgram,  // "Juego" / "Utilidad" on the games form
  Marks,          // the comment, note and line marks
  KeysTitle,
  KeyHints,
  CountRead,  // the ReadCount step
  CountTitle,
  CountFrame,
  CountTexts,  // "Existe(n)", the count, "Registro(s)."
  HelpTitle,
  Extra,  // rows a viewer adds
};

struct FormRect {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

// A text at a place, printed in a colour number (0-15 on black, 16-31 the
// blinking forms). UTF-8.
struct FormText {
  int row = 0;
  int column = 0;
  int colour = 0;
  std::string_view text;
};

struct FormElement {
  FormPart part = FormPart::Extra;
  FormStep step = FormStep::Text;
  FormRect rect;        // Shade, Box, Panel
  int attr = 0;         // Shade, Box (frame and inside), Panel, Clock
  int shadow_attr = 0;  // Box
  FormText text;        // Text, Date; the place of Clock and Count (and Count's colour)
};

// Builders for the descriptions.
FormElement ShadeStep(FormPart part, FormRect rect, int attr);
FormElement BoxStep(FormPart part, FormRect rect, int box_attr, int shadow_attr);
FormElement PanelStep(FormPart part, FormRect rect, int attr);
FormElement TextStep(FormPart part, int row, int column, int colour, std::string_view text);
FormElement DateStep(int row, int column, int colour, std::string_view label);
FormElement ClockStep(int row, int column, int attr);
FormElement ReadCountStep();
FormElement CountStep(int row, int column, int colour);

struct FormScreen {
  std::string_view count_file;        // bare DOS name in the current directory: "CONRAP.CON"
  std::vector<FormElement> elements;  // in the order in which the screen is built
};

// Draws the steps in order. `count` is what Count steps show; a ReadCount
// step reads the count file into it.
void DrawFormElements(std::span<const FormElement> elements, std::string_view count_file,
                      float& count);

// Builds the whole form screen from a cleared screen, in order: the start
// (clear, Caps Lock on, ScreenReset), then every element. Returns the count
// read at the ReadCount step (0 when the screen has none). A missing or
// empty count file ends the program through FatalError with the screen drawn
// up to that step.
float DrawFormScreen(const FormScreen& screen);

// --- Changing a form (the viewers) -------------------------------------------

// Replaces every step of `part` by `replacement`, put where the first of them
// stood. A part the screen does not have is left alone.
void ReplacePart(FormScreen& screen, FormPart part, std::vector<FormElement> replacement);
// Puts `added` right after the last step of `part` (at the end when there is none).
void InsertAfterPart(FormScreen& screen, FormPart part, std::vector<FormElement> added);
void AppendElements(FormScreen& screen, std::vector<FormElement> added);
// The steps of the given parts, in screen order (for a record-area redraw).
std::vector<FormElement> ElementsOf(const FormScreen& screen,
                                    std::initializer_list<FormPart> parts);

// --- Editor forms --------------------------------------------------------------

struct FormQuestion {
  int row = 0;  // the field's first cell
  int column = 0;
  int width = 0;
  std::string_view allowed;      // one of the input sets of catalogue.h
  bool redraw_help_box = false;  // redraw the help box before printing help
  std::vector<FormText> help;    // printed before the field is opened; none keeps the help shown
};

// A one-character yes/no question.
struct FormYesNo {
  bool has_frame = false;  // a frame drawn before the prompt
  FormRect frame;          // DrawPanel, line style 1, no divider rows
  int frame_attr = 0;
  FormText prompt;
  int field_row = 0;
  int field_column = 0;
};

struct EditorForm {
  std::string_view module_name;  // shown by FatalError: "QDSKENT"
  const Catalogue* catalogue = nullptr;
  FormScreen screen;
  std::vector<FormElement> help_box;    // the help box redraw: the box and its title
  std::vector<FormQuestion> questions;  // one per record line, in line order
  FormYesNo save_question;
  FormYesNo continue_question;
};

// Redraws the help box (blanking its inside) with its title.
void DrawEditorHelpBox(const EditorForm& form);
// Prints a question's help lines.
void ShowQuestionHelp(const FormQuestion& question);

// The editor program over a form: the screen with the count, the questions
// of one record, the save question and the save (the data file first, then
// the count file's value plus one), the continue question; it ends with the
// clock stopped and the screen left as it is. Every file error ends it
// through FatalError.
void CatalogueEditor(const EditorForm& form);

// --- The quick-disk catalogue -------------------------------------------------

const EditorForm& QuickDiskEditorForm();
// The quick-disk form screen (QuickDiskEditorForm().screen), the base of the
// quick-disk viewers' screens.
const FormScreen& QuickDiskFormScreen();
// The program QDSKENT.
void RunQuickDiskEditor();

// --- The games and utilities catalogues ----------------------------------------
//
// One complete form in two configurations: the games form, and the utilities
// form with its own title, description, kind of program, three labels and
// their fields' places and widths. Parts of these screens: the record boxes
// are BasicBox, TechnicalBox and CommentBox; BoxTitles holds " DATOS BASICOS ",
// " DATOS TECNICOS " and " COMENTARIO " and KeysTitle " TECLAS "; Labels holds
// the basic and technical labels, KindOfProgram "Juego" or "Utilidad", and
// Marks the comment marks.

const EditorForm& GameEditorForm();
// The games form screen, the base of the games viewer's screen.
// The key hints, the count box's contents (the count read at its place) and
// the help box's title, which the games, utilities and loaned-disks forms
// share, in the order they are drawn.
std::vector<FormElement> CompleteFormKeysAndCount();
const FormScreen& GameFormScreen();
// The program GAMEENT.
void RunGameEditor();

const EditorForm& UtilityEditorForm();
// The utilities form screen, the base of the utilities viewer's screen.
const FormScreen& UtilityFormScreen();
// The program TOOLENT.
void RunUtilityEditor();

// --- The loaned-disks catalogue -------------------------------------------------
//
// The boxes of the games form: BasicBox is the person box, TechnicalBox the
// lent-disks box, CommentBox the notes box. FieldFrames are the five
// lent-program frames; Marks the triangles at their ends and then the note
// marks; BoxTitles " DATOS DEL SUJETO ", " DISCOS PRESTADOS " and
// " OBSERVACIONES ", KeysTitle " TECLAS ".

const EditorForm& LoanEditorForm();
// The loaned-disks form screen, the base of the loaned-disks viewer's screen.
const FormScreen& LoanFormScreen();
// The program LOANENT.
void RunLoanEditor();

}  // namespace fx
