// A catalogue's pair of files copied to the pair of another folder, as one
// change: what BACKUP, RESTORE and the Mini-View's full export do.
#pragma once

#include "catalogue/catalogue_pair.h"

namespace fx {

// A catalogue's two files copied to another folder's pair, so that the
// targets change together or not at all (catalogue/catalogue_pair.h): each
// file is copied (bytes, date and time) to its staged name beside its
// target, and only when both copies are complete do the targets change, as
// one change. A failure leaves the earlier pair as it was, so a count file
// never ends up beside the data file of another copy, which every reader
// would trust. The source is read as readers see it. Both folders are
// locked while this lives.
class CataloguePairCopy {
 public:
  CataloguePairCopy(const CataloguePair& target, const CataloguePair& source);

  // False when the file cannot be copied: a source that cannot be read, a
  // target that cannot be replaced (a folder, a read-only file), a folder
  // that is missing, or a disk that fills up. Drive and media errors end the
  // program through FatalError.
  bool CopyData();
  bool CopyCount();
  // Puts both new files in place; false if that failed.
  bool PutInPlace();

 private:
  bool Copy(PairChange::Member member);

  PairChange change_;
};

}  // namespace fx
