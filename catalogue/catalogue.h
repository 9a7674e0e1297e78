// The catalogues: the four catalogues as data (files, record layout, backup
// directory, programs), the record layouts with their fields, the input
// character sets of the editors, and the one way every program writes and
// reads the catalogue files (line files, count files, records).
//
// Line files. One value a line, ended by CR LF: a text inside double quotes
// (bytes unchanged, nothing escaped), a number as bare decimal digits.
// Files are written only by appending; reading is sequential, item by item,
// with the item rules of ReadTextItem and ReadNumberItem below.
//
// Texts are code page 437 bytes (what EditField hands back), never UTF-8.
// Labels and titles in this header are UTF-8 for the screen routines.
//
// Errors end the program through FatalError with the DOS error's text
// ("File not found", "Input past end of file", "Disk full", ...), as every
// program of the system fails. The Try... members report instead, for
// callers that must go on (and for the fuzzer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_error.h"

namespace fx {

// --- Input character sets ------------------------------------------------
// The allowed strings of EditField, code page 437 bytes, as the editors
// build them: two pieces joined. They also list Ñ ª ¡ ¿ ∩ ∙ (A5h A6h ADh A8h
// EFh F9h), which EditField never accepts (it takes only codes 32 to 126),
// and some characters twice. No set holds the double quote, so a stored text
// always reads back exactly.
//
// What can be typed:
//   UpperSet    blank ! $ % & ( ) * + , - . / 0-9 : ; < = > ? A-Z \      (names)
//   MixedSet    UpperSet and a-z
//   NumericSet  UpperSet without letters
//   LetterSet   MixedSet without digits
//   YesNoSet    s n S N  (one-character yes/no questions; never stored)
inline constexpr std::string_view kDigitsPiece = "0123456789 ";
inline constexpr std::string_view UpperSet =
    "0123456789 "
    "ABCDEFGHIJKL\xA5"
    "MNOPKRSQTUVWXYZ\xA6"
    "!,$%&/()=?\xAD\xAD\xA8"
    "+-*/\xEF"
    " :.;=+-*\\><";
inline constexpr std::string_view LetterSet =
    "ABCDEFGHIJKL\xA5"
    "MNOPKRSQTUVWXYZqwertyuioplkjhgfdsazxcvbnm\xF9\xA6"
    "!,$%&/()=?\xAD\xA8"
    "+-*/\xEF"
    " :.;=+-*\\><";
inline constexpr std::string_view MixedSet =
    "0123456789 "
    "ABCDEFGHIJKL\xA5"
    "MNOPKRSQTUVWXYZqwertyuioplkjhgfdsazxcvbnm\xF9\xA6"
    "!,$%&/()=?\xAD\xA8"
    "+-*/\xEF"
    " :.;=+-*\\><";
inline constexpr std::string_view NumericSet =
    "0123456789 "
    "\xF9\xA6"
    "!,$%&/()=?\xAD\xA8"
    "+-*/\xEF"
    " :.;=+-*\\><";
inline constexpr std::string_view YesNoSet = "snSN";

// --- Record layouts --------------------------------------------------------

// One line of a record: one field, or one line of a repeated field (the
// comment, lent-program and note lines, which are asked inside a box).
struct FieldLayout {
  std::string_view name;      // "name", "disks_and_density", "comment_lines"
  int index = 0;              // 1.. within a repeated field; 0 for a single field
  std::string_view label;     // UTF-8 label of the form; "" for a box line
  std::string_view box;       // UTF-8 box title for a box line (" COMENTARIO "); else ""
  int width = 0;              // field width in characters
  std::string_view allowed;   // one of the input sets above
};

struct RecordLayout {
  std::string_view name;               // "QuickDiskRecord"
  std::span<const FieldLayout> fields; // in line order
  std::size_t lines() const { return fields.size(); }
};

extern const RecordLayout QuickDiskRecord;  // 5 lines
extern const RecordLayout GameRecord;       // 21 lines
extern const RecordLayout UtilityRecord;    // 21 lines
extern const RecordLayout LoanRecord;       // 15 lines

// Line indexes (from 0) into a record's texts.
struct QuickDiskLines {
  static constexpr std::size_t name = 0, program_type = 1, disks_and_density = 2,
                               graphics_cards = 3, short_comment = 4;
};
struct GameLines {
  static constexpr std::size_t name = 0, company = 1, distributor = 2, genre = 3, min_system = 4,
                               min_ram_mb = 5, disk_count = 6, density = 7, needs_hard_disk = 8,
                               hard_disk_mb = 9, graphics_cards = 10, sound_cards = 11,
                               controls = 12, rating = 13,
                               comment_lines = 14;  // the first of 7
  static constexpr std::size_t comment_line_count = 7;
};
// The games layout with version, runs_on and hardware in place of genre,
// sound_cards and controls.
struct UtilityLines {
  static constexpr std::size_t name = 0, company = 1, distributor = 2, version = 3,
                               min_system = 4, min_ram_mb = 5, disk_count = 6, density = 7,
                               needs_hard_disk = 8, hard_disk_mb = 9, graphics_cards = 10,
                               runs_on = 11, hardware = 12, rating = 13,
                               comment_lines = 14;  // the first of 7
  static constexpr std::size_t comment_line_count = 7;
};
struct LoanLines {
  static constexpr std::size_t person_name = 0, address = 1, phone = 2,
                               lent_programs = 3,  // the first of 5
                               notes = 8;          // the first of 7
  static constexpr std::size_t lent_program_count = 5, note_count = 7;
};

// A record: its K texts in line order (code page 437 bytes).
using Record = std::vector<std::string>;

// --- The catalogue table ---------------------------------------------------

enum class CatalogueId { QuickDisks, Games, Utilities, Loans };

struct Catalogue {
  CatalogueId id = CatalogueId::QuickDisks;
  std::string_view title;             // UTF-8: "Organizador Rápido de Discos"
  std::string_view count_file;        // bare DOS name in the current directory: "CONRAP.CON"
  std::string_view data_file;         // "RAPIDISC.DAT"
  const RecordLayout* layout = nullptr;
  std::size_t lines_per_record = 0;   // = layout->lines()
  std::string_view backup_directory;  // "ORAPIDO" (in a floppy's root)
  std::string_view editor;            // "QDSKENT"
  std::string_view viewer;            // "QDSKLST"
};

// The four catalogues in this order: quick disks, games, utilities, loaned disks.
std::span<const Catalogue> Catalogues();
const Catalogue& CatalogueFor(CatalogueId id);

// The Mini-View set: MINIVIEW.CON and MINIVIEW.DAT (quick-disk records) in
// the current directory, as a catalogue value for the code that reads or
// writes them. No backup directory or editor; the viewer is "MINIVIEW".
const Catalogue& MiniViewSet();

// --- Line files: writing ---------------------------------------------------

// The bytes of one line: '"' text '"' CR LF.
std::string TextLine(std::string_view text);
// The bytes of one number line: the decimal digits of the whole number
// (a '-' before negative ones), no blanks, CR LF. 12 gives "12" CR LF.
std::string NumberLine(double whole_number);

// A file opened for appending. Opening creates the file when it is missing;
// in an existing file writing starts at the first Ctrl-Z (1Ah) among its
// last 128 bytes, which is overwritten with whatever follows it, or else at
// the end. The lines are collected and written by Close() in one go: if the
// write, the flush to disk or the close fails, the file is put back as it
// was (cut back to its old length, the overwritten bytes restored) and the
// program ends through FatalError. A writer dropped without Close() writes
// nothing.
class LineFileWriter {
 public:
  LineFileWriter() = default;
  ~LineFileWriter();
  LineFileWriter(LineFileWriter&&) noexcept;
  LineFileWriter& operator=(LineFileWriter&&) noexcept;
  LineFileWriter(const LineFileWriter&) = delete;
  LineFileWriter& operator=(const LineFileWriter&) = delete;

  // Ends the program through FatalError when the file cannot be opened.
  static LineFileWriter OpenAppend(std::string_view dos_path);
  static DosResult<LineFileWriter> TryOpenAppend(std::string_view dos_path);
  // Opens an existing file to write from `offset` on: what stood there and
  // after it is dropped. Should the write fail, the file is cut at `offset`.
  static DosResult<LineFileWriter> TryOpenAt(std::string_view dos_path, std::uint64_t offset);

  void AddLine(std::string_view line_bytes);  // bytes including CR LF
  // Writes the collected lines; FatalError on failure (file left as it was).
  void Close();
  DosError TryClose();

  bool is_open() const { return file_.is_open(); }

 private:
  DosFile file_;
  std::string dos_path_;
  bool created_ = false;            // the file did not exist before
  std::uint64_t old_size_ = 0;      // its length before the append
  std::uint64_t write_offset_ = 0;  // where the append starts (Ctrl-Z rule)
  std::string overwritten_;         // the bytes from write_offset_ to old_size_
  bool cut_on_failure_ = false;     // a failed write leaves the file cut at write_offset_
  std::string pending_;             // the lines to write
};

void WriteTextLine(LineFileWriter& file, std::string_view text);
void WriteNumberLine(LineFileWriter& file, double whole_number);

// --- Line files: reading ---------------------------------------------------

// Where a reader's bytes come from: a file, or bytes in memory.
class LineFileSource {
 public:
  virtual ~LineFileSource() = default;
  // Up to buffer.size() bytes; 0 at the physical end.
  virtual DosResult<std::size_t> Read(std::span<std::uint8_t> buffer) = 0;
  virtual void Close() = 0;
};

// A file opened for reading, item by item from its start. The data ends at
// the first Ctrl-Z (1Ah) or the physical end of the file, whichever comes
// first. Items of any length are read whole; an item longer than
// max_item_bytes (by default far beyond any real catalogue line) is
// "Out of memory", as is a failed allocation.
//
// The file is read in blocks of 128 KiB. A line as the system writes it
// ('"' text '"' CR LF) is found in its block by comparing many bytes at a
// time, and its text is handed out where it stands; skips and look-ups
// count such lines in a map of the block (where its quotes and line ends
// are) instead of taking them one by one. Every other item, and an item
// across two blocks, is read byte by byte by the rules. A caller that
// reuses one string or record for its items allocates nothing per item.
class LineFileReader {
 public:
  static constexpr std::size_t kDefaultMaxItemBytes = std::size_t{256} << 20;
  static constexpr std::size_t kDefaultChunkBytes = std::size_t{128} << 10;

  LineFileReader() = default;
  ~LineFileReader();
  LineFileReader(LineFileReader&&) noexcept;
  LineFileReader& operator=(LineFileReader&&) noexcept;

  // Opens for reading; a missing file ends the program with "File not found".
  static LineFileReader Open(std::string_view dos_path,
                             std::size_t max_item_bytes = kDefaultMaxItemBytes);
  static DosResult<LineFileReader> TryOpen(std::string_view dos_path,
                                           std::size_t max_item_bytes = kDefaultMaxItemBytes);
  // Reads from bytes in memory (tests, the fuzzer), chunk_bytes at a time as
  // from a file.
  static LineFileReader FromBytes(std::string bytes,
                                  std::size_t max_item_bytes = kDefaultMaxItemBytes,
                                  std::size_t chunk_bytes = kDefaultChunkBytes);

  // The item rules (ReadTextItem, ReadNumberItem below); errors:
  // InputPastEndOfFile (no data left), OutOfMemory, the read error of the
  // file, and for a number beyond single precision the BASIC error 6
  // ("Overflow"). After an error the position is undefined; the caller ends.
  DosError TryReadText(std::string& value);
  DosError TryReadNumber(float& value);
  // Consumes `count` text items as TryReadText does, with the same rules,
  // limit and errors, without keeping their bytes: the first error ends it.
  // Runs of lines as
  // the system writes them are skipped by counting their ends, many at a
  // time, which makes it the fast way over a stretch of the file.
  DosError TrySkipTexts(std::uint64_t count);
  // Reads `count` text items and hands `out` the bytes that writing their
  // values with WriteTextLine gives, in pieces: lines already written so
  // pass as they stand in the file, many at a time; any other item (written
  // by hand, unquoted, across two blocks) is read by the rules and written
  // anew. An error from `out` stops it and comes back; otherwise the same
  // errors as TryReadText.
  DosError TryCopyTexts(std::uint64_t count, const std::function<DosError(std::string_view)>& out);
  // Reads records of `lines` texts each, at most `most` of them and at most
  // as many as `out` holds, and puts in `out` the first text of every record
  // read whole: `got` of them, views valid until the next request to the
  // reader. Records of written lines standing whole in the block go by its
  // map of line ends, many at a time; any other by the item rules, alone.
  // The first error ends it (the record it met is not among the `got`), as
  // reading the texts one by one would.
  DosError TryNextFirstTexts(std::size_t lines, std::uint64_t most,
                             std::span<std::string_view> out, std::size_t& got);
  // The text item as TryReadText reads it, handed out without a copy where
  // it can be; the view stays valid until the next request to the reader.
  DosError TryReadTextView(std::string_view& value);

  // A look-up: reads records of `lines` text items, at most `most` of
  // them, until one whose line `key_line` equals `key` byte for byte; then
  // `found` is true and `record` holds that record's texts. `records_read`
  // counts the records consumed, the one found included; on an error, the
  // records read whole before the one that failed. The records passed over
  // are not copied out: where they are lines as the system writes them,
  // whole records go by at a time.
  DosError TryFindRecord(std::size_t lines, std::size_t key_line, std::string_view key,
                         std::uint64_t most, Record& record, std::uint64_t& records_read,
                         bool& found);

  // True when no data is left (the Ctrl-Z or the physical end is next).
  // The catalogue readers never ask: they trust the count.
  bool AtEndOfData() { return !Available(); }

  // The offset from the start of the file of the next byte not consumed:
  // after an item and its separator, where the next item starts.
  std::uint64_t consumed_offset() const { return block_offset_ + position_; }

  void Close();  // also on destruction
  bool is_open() const { return source_ != nullptr; }

 private:
  // A byte of the data is at position_, reading the next block when the
  // current one is used up; false at the end of the data or after a read
  // error (kept in read_error_).
  bool Available() { return position_ < end_ || Fill(); }
  bool Fill();
  void SkipBlanks();
  void ConsumeSeparator();
  // A line as the system writes it, whole in the block: its text, the line
  // consumed. False, consuming nothing, for any other item.
  bool TakeWrittenLine(const char*& text, std::size_t& length);
  // The text item into *value, or only consumed when value is null.
  DosError ReadText(std::string* value);
  DosError ReadItemByTheRules(std::string* value);
  // The maps of the block, and the skips that use them: each stops where
  // the bytes are not written lines and returns what it passed.
  bool MapLines();
  std::uint64_t SkipWrittenLines(std::uint64_t count);
  std::size_t NextIrregular(std::size_t from);
  // Whether the block's maps may take over here: no item is cut by the
  // limit within a block, and the next byte opens a written line.
  bool AtWrittenLine() const;
  std::uint64_t SkipWrittenRecords(std::size_t lines, std::size_t key_line, std::string_view key,
                                   std::uint64_t most);
  bool MapKeyStops(std::string_view key);
  std::uint64_t EndsBefore(std::size_t position) const;
  std::size_t AfterEnd(std::uint64_t number, std::size_t from_word) const;
  DosError ReadRecordIfKey(std::size_t lines, std::size_t key_line, std::string_view key,
                           Record& record, bool& matched);

  std::unique_ptr<LineFileSource> source_;
  std::size_t chunk_bytes_ = kDefaultChunkBytes;
  // chunk_bytes_ bytes and a padding, allocated at the first read.
  std::unique_ptr<char[]> block_;
  // Maps of the block for skipping runs of written lines (MapLines), made
  // when a skip first needs them.
  std::unique_ptr<std::uint64_t[]> line_ends_;
  std::unique_ptr<std::uint64_t[]> irregular_;
  std::unique_ptr<std::uint32_t[]> end_counts_;
  bool mapped_ = false;
  // Where a look-up must stop and look (MapKeyStops), for the key it was
  // made for.
  std::unique_ptr<std::uint64_t[]> stops_;
  bool key_mapped_ = false;
  std::string mapped_key_;
  std::size_t position_ = 0;        // the next byte of block_ not yet consumed
  std::size_t end_ = 0;             // the bytes of block_ that are data
  std::uint64_t block_offset_ = 0;  // the file offset of block_[0]
  bool physical_end_ = false;       // the source has no more bytes
  bool end_of_data_ = false;        // a Ctrl-Z was met: nothing after it is read
  DosError read_error_ = DosError::None;
  std::size_t max_item_bytes_ = kDefaultMaxItemBytes;
  std::string scratch_;  // a viewed item that is not whole in the block
  std::string first_text_;  // a record's first text read by the rules
  // The first irregular byte at or after irregular_from_ (NextIrregular).
  bool irregular_known_ = false;
  std::size_t irregular_from_ = 0;
  std::size_t irregular_at_ = 0;
};

// Text item. Blanks before the item are skipped. An item that begins with
// '"' is every byte after it up to the next '"' (CR and LF included); after
// the closing quote blanks are skipped, then a comma, or a CR with one LF
// after it, is consumed (any other byte starts the next item). Any other
// item runs to the next comma or CR: leading blanks, tabs and LFs are not
// part of it, an LF inside is dropped, trailing blanks are cut; the comma or
// the CR with one LF after it is consumed. An item that reaches the end of
// the data is complete; asking when no data is left is "Input past end of
// file".
std::string ReadTextItem(LineFileReader& file);
// Number item: runs to the next blank, comma or CR (consumed as for an
// unquoted text, also after trailing blanks). Its value is the decimal
// number it spells: an optional sign, digits, an optional fraction and
// exponent; text after that number is ignored and an item that spells no
// number is 0 ("abc" gives 0, "-3" gives -3, "12abc" gives 12). A value
// beyond single precision ends the program with "Overflow".
float ReadNumberItem(LineFileReader& file);

// The next `lines` items as texts (one record). The forms that take a
// record fill it in place: one record reused for a whole pass keeps its
// strings' storage, so nothing is allocated per record.
Record ReadRecord(LineFileReader& file, std::size_t lines);
void ReadRecord(LineFileReader& file, std::size_t lines, Record& record);
DosError TryReadRecord(LineFileReader& file, std::size_t lines, Record& record);

// The records that a pass "for i = 1 to count" reads: the whole part of the
// count, none below 1. A count too large to step through (beyond 2^53)
// reads until the data runs out.
std::uint64_t RecordsToRead(double count);
// The records that RecordReader::Next reads, "while fewer than the count
// are read": a fraction counts whole (2.5 covers 3), none at 0 or below.
std::uint64_t RecordsNextReads(double count);

// --- Count files -----------------------------------------------------------

// Opens the count file, reads one number item, closes it. A missing file is
// "File not found", an empty one "Input past end of file".
float ReadRecordCount(const Catalogue& catalogue);
float ReadRecordCount(std::string_view count_file);

// Replaces the count file's content by the count's number line ("12" CR LF).
// The count file must exist ("File not found" otherwise) and not be
// read-only ("Permission denied"), as when it is deleted. The new content is
// written under its staged name beside it (CONRAP.CON.FXNEW), flushed to
// disk and renamed over it, so an interrupted rewrite leaves the old count
// or the new one, never no count file. A catalogue's count changes together
// with its data file through catalogue/catalogue_pair.h.
void RewriteRecordCount(const Catalogue& catalogue, double count);
void RewriteRecordCount(std::string_view count_file, double count);
// The same, reporting instead of ending the program.
DosError TryRewriteRecordCount(std::string_view count_file, double count);

// --- Data files ------------------------------------------------------------

// Appends one record (its K texts, K = lines per record) to a line file,
// creating it when missing, in one write: either the whole record is added
// or the file is left as it was and the program ends through FatalError.
// An editor's save goes through AppendRecordAndRaiseCount instead
// (catalogue/catalogue_pair.h), which keeps the count in step.
void AppendRecord(const Catalogue& catalogue, std::span<const std::string> texts);
void AppendRecord(std::string_view data_file, std::span<const std::string> texts);
// The same, reporting instead of ending the program (the file is left as it
// was on any error).
DosError TryAppendRecord(std::string_view data_file, std::span<const std::string> texts);

// One pass over a data file: at most `count` records from its start. The
// count is trusted: the end of the file is never looked for, and a file with
// fewer lines ends the program with "Input past end of file"; lines beyond
// count records are never read. Open does not look at the count: callers
// that must not open the file for a count of 0 test it first.
class RecordReader {
 public:
  RecordReader() = default;
  // Opens the data file ("File not found" when missing).
  static RecordReader Open(const Catalogue& catalogue, float count);
  static RecordReader Open(std::string_view data_file, std::size_t lines_per_record, float count);

  // Reads the next record into `record`; false, reading nothing, once
  // `count` records have been read. One record passed to every call keeps
  // its storage: a whole pass allocates nothing per record.
  bool Next(Record& record);
  // Of the next `most` records whatever the count, the first lines of as
  // many as `out` holds (LineFileReader::TryNextFirstTexts); `got` of them
  // are read and counted. An error is reported instead of ending the
  // program, for a caller that finishes its screen first.
  DosError TryNextFirstLineBatch(std::uint64_t most, std::span<std::string_view> out,
                                 std::size_t& got);
  // A look-up (LineFileReader::TryFindRecord): reads on to the next record
  // whose line `key_line` equals `key`, within the count; true with it in
  // `record`, false when the count's records ran out first.
  bool NextWithKey(std::size_t key_line, std::string_view key, Record& record);
  // The same over at most `most` records, whatever the count, reporting an
  // error instead of ending the program. records_read() counts every record
  // consumed.
  DosError TryNextWithKey(std::size_t key_line, std::string_view key, std::uint64_t most,
                          Record& record, bool& found);
  // Records read so far (the number of the last one read, from 1).
  std::size_t records_read() const { return records_read_; }
  // Where the last record read ends in the file (LineFileReader's
  // consumed_offset): 0 before the first.
  std::uint64_t consumed_offset() const { return file_.consumed_offset(); }
  void Close() { file_.Close(); }

 private:
  LineFileReader file_;
  std::size_t lines_per_record_ = 0;
  float count_ = 0;
  std::size_t records_read_ = 0;
};

}  // namespace fx
