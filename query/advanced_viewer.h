// FXQUERY, the advanced viewer: lists the record names of the quick-disk,
// games or utilities catalogue, 11 a page, either all of them or those whose
// type, company, distributor or genre equals a typed text. One screen: the
// date and time box, the catalogue menu, the records panel with its 11 name
// slots and the messages box; the secondary menu of each catalogue is drawn
// below the catalogue menu. It writes no file and reads none until a listing
// starts.
#pragma once

#include <cstddef>
#include <string_view>

#include "catalogue/catalogue.h"

namespace fx {

// --- Screen and menus ------------------------------------------------------

// The program: builds its screen, runs the catalogue menu until "Salir",
// stops the clock and ends, leaving the screen as it is.
void AdvancedViewerMain();

// The records panel again: box, title and the 11 empty name slots (which
// also blanks the page-change prompt and the page line).
void DrawRecordsPanel();
// The messages box again: box, title, the input frame and the SAL hint.
void DrawQueryMessagesBox();

// A catalogue's secondary menu, run until "Regresar".
void QuickDiskMenu();
void GamesMenu();
void UtilitiesMenu();

// --- Listings ----------------------------------------------------------------

// How a search draws its page line: always in colour 15, or in 15 only after
// a record whose name was written (and so after a page change) and otherwise
// in the colour of the match count line, 11.
enum class PageLineColour { Always15, NameOr11 };

// What tells one search from another.
struct NameSearch {
  CatalogueId catalogue = CatalogueId::QuickDisks;
  std::size_t key_line = 0;  // index from 0 into the record's lines
  std::string_view prompt;   // UTF-8, at (45,6) in colour 11
  int field_width = 0;
  int field_column = 0;             // on row 45
  std::string_view count_text;      // after " Hay " and the match count
  std::string_view not_found_text;  // on row 45 in colour 20
  int not_found_column = 0;
  bool redraw_box_before_each_record = false;
  bool redraw_box_after_listing = true;
  PageLineColour page_line_colour = PageLineColour::Always15;
};

// Asks for a search text, counts the records whose key line equals it (one
// pass over the data file), then lists their names (a second pass).
void ListMatchingNames(const NameSearch& search);
// Lists the names of every record of a catalogue.
void ListAllNames(CatalogueId catalogue);

// The six searches and three full listings that the secondary menus start.
void ListQuickDisksByType();
void ListGamesByCompany();
void ListGamesByDistributor();
void ListGamesByGenre();
void ListUtilitiesByCompany();
void ListUtilitiesByDistributor();
void ListAllQuickDisks();
void ListAllGames();
void ListAllUtilities();

// The characters a search text may hold (code page 437 bytes): those of
// MixedSet can be typed; the field editor never takes the others.
extern const std::string_view kSearchTextSet;

}  // namespace fx
