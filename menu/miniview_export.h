// The Mini-View export: the quick-disk records (all, or those picked one by
// one), their count and the stand-alone viewer MINIVIEW, written to the root
// of a floppy in A: or B: as MINIVIEW.DAT, MINIVIEW.CON and MINIVIEW.EXE.
#pragma once

namespace fx {

// The export screen and its menu; returns to the main menu, which rebuilds
// its screen.
void MiniViewExport();

// Asks for all or some records and runs that export; returns to the menu.
void ChooseExportMode();

// Picks records one by one into the work file MINIVIEW.DAT of the current
// directory, then copies it and a new count to the floppy.
void SelectRecordsExport();

// The questions box, emptied.
void DrawExportQuestionsBox();

// The information box with an empty progress frame and "0% acabado".
void DrawExportInformationBox();

}  // namespace fx
