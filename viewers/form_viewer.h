// The viewers on the forms of the games, utilities and loaned-disks editors
// (GAMELST, TOOLLST, LOANLST): one layout builder over a small description.
//
// Each screen is its editor's form with a deeper help box, the key hints one
// row higher with "Pon: SAL para salir." below them, and four rows added:
// " INSERTE EN MAYUSCULAS " on the keys box's lower border, the "TODO" hint on
// the help box's lower border, the name frame inside the help box and the
// name prompt in it. Every message and question of the viewer stands in that
// frame (row 45) or on its lower border (row 46).
#pragma once

#include <string_view>
#include <variant>
#include <vector>

#include "editors/form.h"
#include "viewers/viewer.h"

namespace fx {

// The rows a viewer adds to its editor's form that its record area redraws.
enum class ViewerRow { NameFrame, TodoHint };

// One piece of a record area redraw: every step of a part of the viewer's
// screen (in screen order), or one of the viewer's own rows.
using RecordAreaPiece = std::variant<FormPart, ViewerRow>;

struct FormViewerDescription {
  std::string_view module_name;        // "GAMELST"
  const EditorForm* editor = nullptr;  // its screen, files and field places
  // The title box texts of the viewer; none keeps the editor's.
  std::vector<FormElement> editor_note;
  std::vector<FormElement> description;
  std::string_view name_prompt;  // at (45,5), colour 11
  int name_field_width = 0;      // the field at (45,38)
  // Blanks at (45,5) before the key prompt and before the continue question.
  int key_prompt_clear_length = 0;
  int continue_clear_length = 0;
  std::vector<RecordAreaPiece> record_area;  // in drawing order
};

ViewerLayout MakeFormViewerLayout(const FormViewerDescription& description);

// GAMELST's description, which TOOLLST changes for the utilities.
FormViewerDescription GameViewerDescription();

}  // namespace fx
