// BORRA, the record eraser: on the catalogue utilities' menu screen it shows
// the record count of each catalogue and deletes, from the catalogue chosen,
// the first record with a typed name or, after "TODO", every record, keeping
// the count file in step with the data file.
#pragma once

#include "catalogue/catalogue.h"

namespace fx {

// Where a catalogue's count stands in its panel (row 34).
int EraserCountColumn(CatalogueId catalogue);

// The program: the screen, then the menu loop until its exit item, which
// stops the clock and ends with the screen left as it is.
void EraserMain();

// Reads the four count files, then counts each panel up from 0 to its count
// in the current text colour. A missing count file ends the program.
void ShowCatalogueCounts();

// One erase dialogue on a catalogue, back to the menu afterwards.
void EraseRecords(const Catalogue& catalogue);

}  // namespace fx
