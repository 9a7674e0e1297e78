// A catalogue's count file and data file change together. Every reader
// trusts the count, so a count beside the data file of another state is a
// catalogue that no reader can use. Whatever stops a program (a crash, a
// failing or full disk, a kill), each pair is, as every reader sees it,
// either the old pair or the new pair, whole.
//
// How a pair changes (PairChange): the new files are written whole under
// their fixed staged names beside the targets (NAME.FXNEW) and flushed to
// the device; then a journal (COUNTFILE.FXJOURNAL, beside the count file)
// that lists what is to be done is written under its own staged name and
// renamed into place: that rename is the moment the change happens. The
// staged files are then renamed over their targets (or a target deleted) in
// the journal's order, and the journal is deleted. A program that opens the
// pair and finds a journal does what it lists (each step can be done again
// safely); finding staged files without a journal, it deletes them. A
// program that cannot write there (a write-protected floppy) reads the pair
// as finishing that work would leave it, and changes nothing.
//
// An editor's save needs no journal: it appends the record right after the
// last record that the count covers (dropping whatever a save cut short
// left after them) and then replaces the count file in one rename.
//
// Programs running at the same time take turns through a lock on the
// pair's folder (platform/dos_lock.h): shared to read, exclusive to change.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "platform/dos.h"
#include "platform/dos_copy_support.h"
#include "platform/dos_error.h"
#include "platform/dos_lock.h"

namespace fx {

// The two files of a catalogue in one folder, and the other files that the
// program owning them copies there (the Mini-View set's MINIVIEW.EXE), whose
// staged leftovers are cleared with the pair's.
struct CataloguePair {
  std::string count_file;  // DOS path: "CONRAP.CON", "A:\ORAPIDO\CONRAP.CON"
  std::string data_file;
  std::vector<std::string> companions;
  std::string_view folder() const { return DosFolderOf(count_file); }
};

// The pair of the catalogue in a folder ("" is the current directory).
CataloguePair PairInFolder(const Catalogue& catalogue, std::string_view dos_folder);
// The pair that a count file or data file belongs to, known by its name
// (the four catalogues' files and the Mini-View set's); nullopt for others.
std::optional<CataloguePair> PairOfFile(std::string_view dos_path);

// A pair as readers see it, with its folder locked shared (or exclusive
// while a stopped change is finished) for as long as this lives. With
// `recover`, work that a stopped program left is finished or cleared when
// the folder can be written.
class PairReading {
 public:
  explicit PairReading(const CataloguePair& pair, bool recover = true);

  // Where the count and the records of the pair are to be read now: the
  // files themselves, or the staged files of a finished change that could
  // not be put in place. data_present() false: the pair has no data file.
  const std::string& count_file() const { return count_file_; }
  const std::string& data_file() const { return data_file_; }
  bool data_present() const { return data_present_; }
  bool count_present() const { return count_present_; }

 private:
  FolderLocks lock_;
  std::string count_file_;
  std::string data_file_;
  bool count_present_ = true;
  bool data_present_ = true;
};

// A change of a pair, staged and then put in place by Commit. The pair's
// folder is locked exclusive (a source pair's shared) for as long as this
// lives, and a change that a stopped program left is finished first;
// dropped without Commit, the staged files are removed and the pair stays
// as it was.
class PairChange {
 public:
  // FatalError when the pair's folder is reached but cannot be set right
  // (a stopped change that cannot be finished).
  explicit PairChange(const CataloguePair& pair, const CataloguePair* source = nullptr);
  ~PairChange();
  PairChange(const PairChange&) = delete;
  PairChange& operator=(const PairChange&) = delete;

  // The source pair as readers see it (requires a source).
  const PairReading& source() const { return *source_; }

  enum class Member { Count, Data };

  // A new count file holding the count ("5" CR LF). PermissionDenied when
  // the count file is read-only, PathFileAccessError for a folder.
  DosError StageCount(double count);
  // A new data file written by the caller through the file handed back
  // (open for writing, empty); FinishStagedData flushes and closes it.
  DosResult<DosFile*> StageData();
  DosError FinishStagedData();
  // A member's new content copied from a file (bytes, date and time).
  CopyFailure StageCopy(Member member, std::string_view source_file);
  // The data file is to be deleted; FileNotFound when it is missing,
  // PermissionDenied when it is read-only.
  DosError StageDataDeletion();

  bool staged(Member member) const;
  // Puts the staged members in place: the data file first, then the count.
  DosError Commit();
  // Removes what was staged (unless committed): the pair stays as it was.
  void Abandon();

 private:
  struct Staged {
    std::string target;
    std::string staged;
    enum class Action { None, Replace, Delete } action = Action::None;
  };
  Staged& Of(Member member) { return member == Member::Count ? count_ : data_; }
  const Staged& Of(Member member) const { return member == Member::Count ? count_ : data_; }
  DosError CheckReplaceable(const Staged& staged) const;
  void Discard();

  CataloguePair pair_;
  FolderLocks lock_;
  std::optional<PairReading> source_;
  Staged data_;
  Staged count_;
  DosFile data_file_;
  bool committed_ = false;
};

// Finishes or clears what a stopped change left in the pair's folder. Its
// error when that cannot be done there (the folder cannot be written).
// The caller holds the folder's lock exclusive.
DosError RecoverPair(const CataloguePair& pair);

// An editor's save: the record is appended right after the count's last
// record and the count raised by one; the new count comes back. Ends the
// program through FatalError as the separate steps would ("File not found"
// for a missing count file, "Permission denied" for a read-only one, "Disk
// full", ...), leaving the pair as it was.
float AppendRecordAndRaiseCount(const Catalogue& catalogue, std::span<const std::string> texts);

// BORRA's delete, inside the change of the catalogue's pair: every record
// the count covers but the one numbered `number` (from 1) written anew, and
// the count one lower, put in place as one change. The records are passed
// through one at a time, so any size of catalogue fits in memory.
void RewriteWithoutRecord(PairChange& change, const Catalogue& catalogue, float count,
                          std::size_t number);
// BORRA's erase of all: no data file and a count of 0, as one change.
// "File not found" when the data file is missing.
void EraseAllRecords(const Catalogue& catalogue);

// The readers' view of a pair through ReadRecordCount and opening its data
// file: the count is read, and the data file opened, under one lock, and
// the data file that goes with the count is kept open, so that a reader
// that opens the records later reads the records that this count counts
// even when another program has changed the pair meanwhile. The next
// ReadRecordCount of the pair, or CloseAllFiles, lets it go.
float ReadPairCount(const CataloguePair& pair);
// The data file of a pair opened for reading: the one kept from the last
// count read, else the pair's data file as it stands.
DosResult<DosFile> OpenPairData(const CataloguePair& pair);
// Forgets the kept data file of a pair (after this program changed it).
void ForgetPairSnapshot(const CataloguePair& pair);

}  // namespace fx
