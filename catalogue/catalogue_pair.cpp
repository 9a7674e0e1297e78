// A catalogue's two files changing together: staging, the journal, finishing
// or clearing what a stopped program left, and the readers' view.
#include "catalogue/catalogue_pair.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "catalogue/line_file_internal.h"
#include "platform/dos_replace.h"
#include "platform/program.h"

namespace fx {

namespace {

constexpr std::string_view kJournalSuffix = ".FXJOURNAL";
constexpr std::string_view kJournalHeader = "FICHALIA PAIR CHANGE";
constexpr std::string_view kJournalEnd = "END";
constexpr std::string_view kReplace = "REPLACE ";
constexpr std::string_view kDelete = "DELETE ";
constexpr std::size_t kJournalMaxBytes = 4096;

std::string_view BaseName(std::string_view dos_path) {
  const std::size_t cut = dos_path.find_last_of("\\/:");
  return cut == std::string_view::npos ? dos_path : dos_path.substr(cut + 1);
}

std::string InFolder(std::string_view dos_folder, std::string_view name) {
  std::string path(dos_folder);
  if (!path.empty() && path.back() != '\\' && path.back() != '/' && path.back() != ':') {
    path += '\\';
  }
  path += name;
  return path;
}

std::string JournalOf(const CataloguePair& pair) {
  return pair.count_file + std::string(kJournalSuffix);
}

// Resolves to an existing file (not a folder); false also when the name
// cannot be reached.
bool Exists(std::string_view dos_path) {
  const auto found = Dos::Get().Resolve(dos_path);
  return found.ok() && found.value.exists;
}

// The host file of a DOS path, the key of the pairs being changed and of
// the readers' kept data files (so that a drive mapped anew never meets
// another folder's); empty when it cannot be reached.
std::string HostKey(std::string_view dos_path) {
  const auto found = Dos::Get().Resolve(dos_path);
  return found.ok() ? found.value.host.string() : std::string();
}

// --- The journal --------------------------------------------------------------

struct JournalStep {
  bool replace = true;  // else delete
  std::string target;   // the member's DOS path
};

// The steps a journal's text holds, or nullopt when this system did not
// write it whole.
std::optional<std::vector<JournalStep>> ParseJournal(const CataloguePair& pair,
                                                     std::string_view text) {

  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) return std::nullopt;  // not written whole
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  if (lines.size() < 2 || lines.front() != kJournalHeader || lines.back() != kJournalEnd) {
    return std::nullopt;
  }
  std::vector<JournalStep> steps;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    std::string_view line = lines[i];
    JournalStep step;
    if (line.starts_with(kReplace)) {
      line.remove_prefix(kReplace.size());
    } else if (line.starts_with(kDelete)) {
      line.remove_prefix(kDelete.size());
      step.replace = false;
    } else {
      return std::nullopt;
    }
    // Only the pair's own two files: a journal never names anything else.
    if (EqualNoCase(line, BaseName(pair.data_file))) {
      step.target = pair.data_file;
    } else if (EqualNoCase(line, BaseName(pair.count_file))) {
      step.target = pair.count_file;
    } else {
      return std::nullopt;
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

// The steps of the pair's journal in `steps`, or nullopt when there is
// none, or none that this system wrote whole (then it is treated as
// absent). A journal that is there but cannot be read is an error: what it
// says may be a change half put in place.
DosError ReadJournal(const CataloguePair& pair, std::optional<std::vector<JournalStep>>& steps) {
  steps.reset();
  const std::string journal = JournalOf(pair);
  if (!Exists(journal)) return DosError::None;
  auto opened = DosFile::Open(journal, OpenMode::Read);
  if (!opened.ok()) return opened.error;
  std::array<std::uint8_t, kJournalMaxBytes> buffer{};
  const auto got = opened.value.Read(buffer);
  (void)opened.value.Close();
  if (!got.ok()) return got.error;
  steps = ParseJournal(pair, std::string_view(reinterpret_cast<const char*>(buffer.data()), got.value));
  return DosError::None;
}

std::string JournalText(const std::vector<JournalStep>& steps) {
  std::string text(kJournalHeader);
  text += "\r\n";
  for (const JournalStep& step : steps) {
    text += step.replace ? kReplace : kDelete;
    text += BaseName(step.target);
    text += "\r\n";
  }
  text += kJournalEnd;
  text += "\r\n";
  return text;
}

// Does a journal's steps. Each can be done again: a staged file already
// renamed is gone, a deleted target is gone.
DosError ApplySteps(const CataloguePair& pair, const std::vector<JournalStep>& steps) {
  for (const JournalStep& step : steps) {
    const std::string staged = StagedNameOf(step.target);
    if (step.replace) {
      if (!Exists(staged)) continue;
      if (const DosError error = ReplaceFile(staged, step.target); error != DosError::None) {
        return error;
      }
    } else if (Exists(step.target)) {
      if (const DosError error = Dos::Get().Delete(step.target); error != DosError::None) {
        return error;
      }
      if (const DosError error = SyncDosFolder(pair.folder()); error != DosError::None) {
        return error;
      }
    }
  }
  return DosError::None;
}

// Every name a stopped change of the pair can leave behind.
std::vector<std::string> LeftoverNames(const CataloguePair& pair) {
  std::vector<std::string> names = {JournalOf(pair), StagedNameOf(JournalOf(pair)),
                                    StagedNameOf(pair.data_file), StagedNameOf(pair.count_file)};
  for (const std::string& companion : pair.companions) names.push_back(StagedNameOf(companion));
  return names;
}

bool LeftoversPresent(const CataloguePair& pair) {
  const std::vector<std::string> names = LeftoverNames(pair);
  return std::any_of(names.begin(), names.end(), [](const std::string& n) { return Exists(n); });
}

// --- Changes of this program in progress ---------------------------------------

// The pairs this program is changing, each with its count file's host
// path: its own staged files are not leftovers, and reading the pair
// meanwhile must not clear them.
struct ActiveChange {
  PairChange* change = nullptr;
  std::string count_file;
};

std::vector<ActiveChange>& ActiveChanges() {
  static std::vector<ActiveChange> changes;
  return changes;
}

bool BeingChanged(const CataloguePair& pair) {
  const std::string key = HostKey(pair.count_file);
  const auto& active = ActiveChanges();
  return !key.empty() && std::any_of(active.begin(), active.end(), [&](const ActiveChange& a) {
           return a.count_file == key;
         });
}

// --- Kept data files ----------------------------------------------------------

struct Snapshot {
  DosFile file;
  bool missing = false;  // the pair had no data file
};

std::map<std::string, Snapshot>& Snapshots() {
  static std::map<std::string, Snapshot> snapshots;
  return snapshots;
}

}  // namespace

// --- Pairs --------------------------------------------------------------------------

CataloguePair PairInFolder(const Catalogue& catalogue, std::string_view dos_folder) {
  CataloguePair pair;
  pair.count_file = InFolder(dos_folder, catalogue.count_file);
  pair.data_file = InFolder(dos_folder, catalogue.data_file);
  if (catalogue.viewer == MiniViewSet().viewer) {
    pair.companions.push_back(InFolder(dos_folder, "MINIVIEW.EXE"));
  }
  return pair;
}

std::optional<CataloguePair> PairOfFile(std::string_view dos_path) {
  const std::string_view name = BaseName(dos_path);
  const std::string_view folder = dos_path.substr(0, dos_path.size() - name.size());
  auto of = [&](const Catalogue& catalogue) -> std::optional<CataloguePair> {
    if (!EqualNoCase(name, catalogue.count_file) && !EqualNoCase(name, catalogue.data_file)) {
      return std::nullopt;
    }
    CataloguePair pair;
    // The name as given stays as given, so that callers can tell which one it is.
    const bool is_count = EqualNoCase(name, catalogue.count_file);
    pair.count_file = is_count ? std::string(dos_path) : std::string(folder) + std::string(catalogue.count_file);
    pair.data_file = is_count ? std::string(folder) + std::string(catalogue.data_file) : std::string(dos_path);
    if (&catalogue == &MiniViewSet()) pair.companions.push_back(std::string(folder) + "MINIVIEW.EXE");
    return pair;
  };
  for (const Catalogue& catalogue : Catalogues()) {
    if (auto pair = of(catalogue)) return pair;
  }
  return of(MiniViewSet());
}

DosError RecoverPair(const CataloguePair& pair) {
  std::optional<std::vector<JournalStep>> steps;
  if (const DosError error = ReadJournal(pair, steps); error != DosError::None) return error;
  if (steps) {
    if (const DosError error = ApplySteps(pair, *steps); error != DosError::None) return error;
  }
  for (const std::string& name : LeftoverNames(pair)) {
    if (!Exists(name)) continue;
    if (const DosError error = Dos::Get().Delete(name); error != DosError::None) return error;
  }
  return SyncDosFolder(pair.folder());
}

// --- Reading ------------------------------------------------------------------------

PairReading::PairReading(const CataloguePair& pair, bool recover)
    : lock_({{pair.folder(), LockMode::Shared}}),
      count_file_(pair.count_file),
      data_file_(pair.data_file) {
  if (BeingChanged(pair) || !LeftoversPresent(pair)) return;
  if (recover) {
    // Setting the pair right needs it to oneself.
    lock_.Release();
    lock_ = FolderLocks({{pair.folder(), LockMode::Exclusive}});
    if (!LeftoversPresent(pair) || RecoverPair(pair) == DosError::None) return;
  }
  // The folder cannot be written: read what finishing the change would leave.
  std::optional<std::vector<JournalStep>> steps;
  if (ReadJournal(pair, steps) != DosError::None || !steps) return;
  for (const JournalStep& step : *steps) {
    const bool is_count = step.target == pair.count_file;
    std::string& where = is_count ? count_file_ : data_file_;
    bool& present = is_count ? count_present_ : data_present_;
    if (!step.replace) {
      present = false;
    } else if (const std::string staged = StagedNameOf(step.target); Exists(staged)) {
      where = staged;
    }
  }
}

float ReadPairCount(const CataloguePair& pair) {
  PairReading reading(pair);
  // A change that deletes the count file is never made; read it as it stands.
  LineFileReader count = LineFileReader::Open(reading.count_file());
  const float value = ReadNumberItem(count);
  count.Close();

  const std::string key = HostKey(pair.data_file);
  if (key.empty()) return value;
  Snapshot snapshot;
  if (!reading.data_present()) {
    snapshot.missing = true;
  } else {
    auto opened = DosFile::Open(reading.data_file(), OpenMode::Read);
    if (opened.ok()) {
      snapshot.file = std::move(opened.value);
    } else if (opened.error == DosError::FileNotFound) {
      snapshot.missing = true;
    } else {
      Snapshots().erase(key);  // the open that needs it meets the error itself
      return value;
    }
  }
  Snapshots()[key] = std::move(snapshot);
  return value;
}

DosResult<DosFile> OpenPairData(const CataloguePair& pair) {
  const std::string key = HostKey(pair.data_file);
  if (auto kept = Snapshots().find(key); !key.empty() && kept != Snapshots().end()) {
    if (kept->second.missing) return {DosFile{}, DosError::FileNotFound};
    if (kept->second.file.is_open()) {
      auto again = kept->second.file.OpenAgain();
      if (again.ok()) return again;
    }
    Snapshots().erase(kept);
  }
  PairReading reading(pair);
  if (!reading.data_present()) return {DosFile{}, DosError::FileNotFound};
  return DosFile::Open(reading.data_file(), OpenMode::Read);
}

void ForgetPairSnapshot(const CataloguePair& pair) {
  const std::string key = HostKey(pair.data_file);
  if (!key.empty()) Snapshots().erase(key);
}

// --- Changing -----------------------------------------------------------------------

namespace {

void DiscardActiveChanges();

}  // namespace

PairChange::PairChange(const CataloguePair& pair, const CataloguePair* source)
    : pair_(pair),
      lock_(source ? FolderLocks({{pair.folder(), LockMode::Exclusive},
                                  {source->folder(), LockMode::Shared}})
                   : FolderLocks({{pair.folder(), LockMode::Exclusive}})) {
  data_.target = pair.data_file;
  data_.staged = StagedNameOf(pair.data_file);
  count_.target = pair.count_file;
  count_.staged = StagedNameOf(pair.count_file);
  if (!BeingChanged(pair) && LeftoversPresent(pair)) {
    if (const DosError error = RecoverPair(pair); error != DosError::None) FatalError(error);
  }
  // The source as it is now, set right or not: only its owner changes it.
  if (source) source_.emplace(*source, false);
  AtFatalError(DiscardActiveChanges);
  ActiveChanges().push_back({this, HostKey(pair.count_file)});
}

PairChange::~PairChange() {
  Discard();
  std::erase_if(ActiveChanges(), [this](const ActiveChange& a) { return a.change == this; });
}

DosError PairChange::CheckReplaceable(const Staged& staged) const {
  const auto attributes = Dos::Get().GetAttributes(staged.target);
  if (!attributes.ok()) {
    return attributes.error == DosError::FileNotFound ? DosError::None : attributes.error;
  }
  if (attributes.value.directory) return DosError::PathFileAccessError;
  // DOS would refuse to delete a read-only file to write it anew.
  if (attributes.value.read_only) return DosError::PermissionDenied;
  return DosError::None;
}

DosError PairChange::StageCount(double count) {
  if (const DosError error = CheckReplaceable(count_); error != DosError::None) return error;
  auto created = DosFile::Open(count_.staged, OpenMode::Create);
  if (!created.ok()) return created.error;
  DosError error = created.value.Write(NumberLine(count));
  if (error == DosError::None) error = created.value.Sync();
  const DosError closed = created.value.Close();
  if (error == DosError::None) error = closed;
  if (error != DosError::None) {
    (void)Dos::Get().Delete(count_.staged);
    count_.action = Staged::Action::None;
    return error;
  }
  count_.action = Staged::Action::Replace;
  return DosError::None;
}

DosResult<DosFile*> PairChange::StageData() {
  if (const DosError error = CheckReplaceable(data_); error != DosError::None) {
    return {nullptr, error};
  }
  auto created = DosFile::Open(data_.staged, OpenMode::Create);
  if (!created.ok()) return {nullptr, created.error};
  data_file_ = std::move(created.value);
  data_.action = Staged::Action::Replace;
  return {&data_file_, DosError::None};
}

DosError PairChange::FinishStagedData() {
  DosError error = data_file_.Sync();
  const DosError closed = data_file_.Close();
  if (error == DosError::None) error = closed;
  if (error != DosError::None) {
    (void)Dos::Get().Delete(data_.staged);
    data_.action = Staged::Action::None;
  }
  return error;
}

CopyFailure PairChange::StageCopy(Member member, std::string_view source_file) {
  Staged& staged = Of(member);
  staged.action = Staged::Action::None;
  if (const DosError error = CheckReplaceable(staged); error != DosError::None) {
    // A folder or a read-only file in the way is refused, as a copy refuses
    // it; an unreachable target is the drive's error.
    const bool refused = error == DosError::PathFileAccessError || error == DosError::PermissionDenied;
    return {refused ? DosError::PathFileAccessError : error, true};
  }
  const CopyFailure copied = CopyDosFileContent(source_file, staged.staged);
  if (!copied.failed()) staged.action = Staged::Action::Replace;
  return copied;
}

DosError PairChange::StageDataDeletion() {
  const auto attributes = Dos::Get().GetAttributes(data_.target);
  if (!attributes.ok()) return attributes.error;
  if (attributes.value.directory) return DosError::PathFileAccessError;
  if (attributes.value.read_only) return DosError::PermissionDenied;
  data_.action = Staged::Action::Delete;
  return DosError::None;
}

bool PairChange::staged(Member member) const { return Of(member).action != Staged::Action::None; }

DosError PairChange::Commit() {
  std::vector<JournalStep> steps;
  for (const Staged* staged : {&data_, &count_}) {
    if (staged->action == Staged::Action::None) continue;
    steps.push_back({staged->action == Staged::Action::Replace, staged->target});
  }
  if (steps.empty()) return DosError::None;

  // The staged files are on the device; now the journal, whose arrival
  // under its own name is the change.
  const std::string journal = JournalOf(pair_);
  const std::string journal_staged = StagedNameOf(journal);
  DosError error = SyncDosFolder(pair_.folder());
  if (error == DosError::None) {
    auto created = DosFile::Open(journal_staged, OpenMode::Create);
    error = created.error;
    if (created.ok()) {
      error = created.value.Write(JournalText(steps));
      if (error == DosError::None) error = created.value.Sync();
      const DosError closed = created.value.Close();
      if (error == DosError::None) error = closed;
    }
  }
  bool renamed = false;
  if (error == DosError::None) error = ReplaceFile(journal_staged, journal, &renamed);
  // The journal in place is the change made, even when flushing the folder
  // afterwards failed: whatever stops it now, the next program that opens
  // the pair finishes it.
  if (!renamed) {
    (void)Dos::Get().Delete(journal_staged);
    Discard();
    return error;
  }
  committed_ = true;
  ForgetPairSnapshot(pair_);
  if (error != DosError::None) return error;
  if (error = ApplySteps(pair_, steps); error != DosError::None) return error;
  if (error = Dos::Get().Delete(journal); error != DosError::None) return error;
  return SyncDosFolder(pair_.folder());
}

void PairChange::Abandon() { Discard(); }

void PairChange::Discard() {
  if (committed_) return;
  if (data_file_.is_open()) (void)data_file_.Close();
  for (Staged* staged : {&data_, &count_}) {
    if (staged->action == Staged::Action::Replace && Exists(staged->staged)) {
      (void)Dos::Get().Delete(staged->staged);
    }
    staged->action = Staged::Action::None;
  }
}

namespace {

void DiscardActiveChanges() {
  for (const ActiveChange& active : ActiveChanges()) active.change->Abandon();
}

}  // namespace

}  // namespace fx
