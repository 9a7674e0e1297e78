/*
 * Stages a catalogue's data file and count file one at a time in a shared PairChange, then commits
 * them together, so PutInPlace comes after both copies.
 */
#include "menu/pair_copy.h"

#include "console/copy_support.h"
#include "platform/dos_error.h"

namespace fx {

CataloguePairCopy::CataloguePairCopy(const CataloguePair& target, const CataloguePair& source)
    : change_(target, &source) {}

bool CataloguePairCopy::CopyData() { return Copy(PairChange::Member::Data); }

bool CataloguePairCopy::CopyCount() { return Copy(PairChange::Member::Count); }

bool CataloguePairCopy::Copy(PairChange::Member member) {
  const PairReading& source = change_.source();
  const bool data = member == PairChange::Member::Data;
  // Absent data stays unstaged, which later makes PutInPlace return false; an absent count gets no
  // such check here.
  if (data && !source.data_present()) return false;
  const CopyFailure failure =
      change_.StageCopy(member, data ? source.data_file() : source.count_file());
  if (!failure.failed()) return true;
  // The false below is reached only for errors on which this call returns.
  EndOnMediaError(failure.error, failure.writing);
  return false;
}

bool CataloguePairCopy::PutInPlace() {
  if (!change_.staged(PairChange::Member::Data) || !change_.staged(PairChange::Member::Count)) {
    return false;
  }
  const DosError error = change_.Commit();
  if (error == DosError::None) return true;
  EndOnMediaError(error, true);
  return false;
}

}  // namespace fx
