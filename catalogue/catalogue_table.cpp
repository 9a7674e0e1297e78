// The four catalogues and their record layouts as data.
#include <array>
#include <cstdlib>

#include "catalogue/catalogue.h"

namespace fx {

namespace {

// Holds the fixed tables that tell the rest of the system what each catalogue record looks like
// and which DOS files and programs belong to it. Field arrays give label, width and allowed
// characters for each line; the record layouts are views of those arrays, and the catalogue rows
// point at the layouts. Everything is built at compile time and never changes, so the lookup
// functions hand out references and spans into static data that callers need not free or copy.
constexpr std::string_view kCommentBox = " COMENTARIO ";
constexpr std::string_view kLentBox = " DISCOS PRESTADOS ";
constexpr std::string_view kNotesBox = " OBSERVACIONES ";

// Position is meaning here: a field's place in the array is its line in the data file and must
// agree with QuickDiskLines. Swapping two rows would make existing files read back under the wrong
// labels.
constexpr std::array<FieldLayout, 5> kQuickDiskFields{{
    {"name", 0, "Nombre:", "", 38, UpperSet},
    {"program_type", 0, "Tipo:", "", 43, MixedSet},
    {"disks_and_density", 0, "Disco(s) y Densidad:", "", 28, MixedSet},
    {"graphics_cards", 0, "Tarjeta(s) Gráfica(s):", "", 26, MixedSet},
    {"short_comment", 0, "Breve Comentario:", "", 31, MixedSet},
}};

// Lines 6 to 10 are answered inside composite labels; each line carries the
// part of the label that belongs to it.
constexpr std::array<FieldLayout, 21> kGameFields{{
    {"name", 0, "Nombre:", "", 38, UpperSet},
    {"company", 0, "Compañia:", "", 16, MixedSet},
    {"distributor", 0, "Distribuidora:", "", 11, MixedSet},
    {"genre", 0, "Género:", "", 18, MixedSet},
    {"min_system", 0, "Sistema mínimo:", "", 23, MixedSet},
    {"min_ram_mb", 0, "Memoria (RAM) mínima:    Mg.", "", 2, NumericSet},
    {"disk_count", 0, "Discos que ocupa:", "", 2, MixedSet},
    {"density", 0, "Densidad:", "", 8, LetterSet},
    {"needs_hard_disk", 0, "Requiere Disco Duro:", "", 2, MixedSet},
    {"hard_disk_mb", 0, "Espacio:     Mg.", "", 3, NumericSet},
    {"graphics_cards", 0, "Tarjetas Gráficas:", "", 20, MixedSet},
    {"sound_cards", 0, "Tarjetas de Sonido:", "", 19, MixedSet},
    {"controls", 0, "Control, manejo:", "", 22, MixedSet},
    {"rating", 0, "Valoración:", "", 27, MixedSet},
    {"comment_lines", 1, "", kCommentBox, 23, MixedSet},
    {"comment_lines", 2, "", kCommentBox, 24, MixedSet},
    {"comment_lines", 3, "", kCommentBox, 24, MixedSet},
    {"comment_lines", 4, "", kCommentBox, 24, MixedSet},
    {"comment_lines", 5, "", kCommentBox, 24, MixedSet},
    {"comment_lines", 6, "", kCommentBox, 24, MixedSet},
    {"comment_lines", 7, "", kCommentBox, 24, MixedSet},
}};

// Copies the games array and overwrites three slots, so a change to any other games field also
// reaches the utilities layout. This works only while UtilityLines and GameLines agree on the
// remaining indexes.
constexpr std::array<FieldLayout, 21> MakeUtilityFields() {
  std::array<FieldLayout, 21> fields = kGameFields;
  // The assignment replaces the whole slot, width included: index 3 goes from the 18 characters of
  // "genre" to 15.
  fields[UtilityLines::version] = {"version", 0, "Versión:", "", 15, MixedSet};
  fields[UtilityLines::runs_on] = {"runs_on", 0, "Sobre que funciona:", "", 19, MixedSet};
  fields[UtilityLines::hardware] = {"hardware", 0, "Hardware Op./Necs.:", "", 19, MixedSet};
  return fields;
}
constexpr std::array<FieldLayout, 21> kUtilityFields = MakeUtilityFields();

// Order follows LoanLines: three single fields, five lent-program lines from index 3, seven note
// lines from index 8, 3 + 5 + 7 = 15.
constexpr std::array<FieldLayout, 15> kLoanFields{{
    {"person_name", 0, "Nombre de la persona:", "", 31, UpperSet},
    {"address", 0, "Dirección:", "", 42, MixedSet},
    {"phone", 0, "Teléfono:", "", 43, MixedSet},
    {"lent_programs", 1, "", kLentBox, 35, MixedSet},
    {"lent_programs", 2, "", kLentBox, 35, MixedSet},
    {"lent_programs", 3, "", kLentBox, 35, MixedSet},
    {"lent_programs", 4, "", kLentBox, 35, MixedSet},
    {"lent_programs", 5, "", kLentBox, 35, LetterSet},
    {"notes", 1, "", kNotesBox, 23, MixedSet},
    {"notes", 2, "", kNotesBox, 24, MixedSet},
    {"notes", 3, "", kNotesBox, 24, MixedSet},
    {"notes", 4, "", kNotesBox, 24, MixedSet},
    {"notes", 5, "", kNotesBox, 24, MixedSet},
    {"notes", 6, "", kNotesBox, 24, MixedSet},
    {"notes", 7, "", kNotesBox, 24, MixedSet},
}};

}  // namespace

// The extern declarations in the header give these constants external linkage, which constexpr
// alone would not. They stand outside the unnamed namespaces for that reason, and before the table
// that takes their addresses.
constexpr RecordLayout QuickDiskRecord{"QuickDiskRecord", kQuickDiskFields};
constexpr RecordLayout GameRecord{"GameRecord", kGameFields};
constexpr RecordLayout UtilityRecord{"UtilityRecord", kUtilityFields};
constexpr RecordLayout LoanRecord{"LoanRecord", kLoanFields};

namespace {

// The line count comes from the same array as the layout, so the two agree. It also sets the
// record stride in the data file: with 21 lines, the second game starts at item 22, and adding a
// field would misalign files already written.
constexpr std::array<Catalogue, 4> kCatalogues{{
    {CatalogueId::QuickDisks, "Organizador Rápido de Discos", "CONRAP.CON", "RAPIDISC.DAT",
     &QuickDiskRecord, kQuickDiskFields.size(), "ORAPIDO", "QDSKENT", "QDSKLST"},
    // The games data file is COMJUG.DAT while its count file is CONJUG.CON.
    {CatalogueId::Games, "Organizador Completo de Juegos", "CONJUG.CON", "COMJUG.DAT",
     &GameRecord, kGameFields.size(), "OJUEG", "GAMEENT", "GAMELST"},
    {CatalogueId::Utilities, "Organizador Completo de Utilidades", "CONUTI.CON", "CONUTI.DAT",
     &UtilityRecord, kUtilityFields.size(), "OUTIL", "TOOLENT", "TOOLLST"},
    {CatalogueId::Loans, "Organizador de Discos Prestados", "DISPRES.CON", "DISPRES.DAT",
     &LoanRecord, kLoanFields.size(), "OPRES", "LOANENT", "LOANLST"},
}};

// Shares the QuickDisks id but stays out of the table above, so looking up that id still gives the
// RAPIDISC.DAT row.
constexpr Catalogue kMiniViewSet{CatalogueId::QuickDisks, "Organizador Rápido de Discos",
                             "MINIVIEW.CON", "MINIVIEW.DAT", &QuickDiskRecord,
                             kQuickDiskFields.size(), "", "", "MINIVIEW"};

}  // namespace

std::span<const Catalogue> Catalogues() { return kCatalogues; }

// Searches by id instead of indexing, so the result does not depend on the order of the rows.
const Catalogue& CatalogueFor(CatalogueId id) {
  for (const Catalogue& catalogue : kCatalogues) {
    if (catalogue.id == id) return catalogue;
  }
  std::abort();  // every CatalogueId has a row
}

const Catalogue& MiniViewSet() { return kMiniViewSet; }

}  // namespace fx
