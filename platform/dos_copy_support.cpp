/*
 * Helpers for a file copy that turn both DOS names into host paths through Dos, ask
 * std::filesystem about those paths and report a failure as false or as a DosError.
 */
#include "platform/dos_copy_support.h"

#include <filesystem>
#include <system_error>

#include "platform/dos.h"

namespace fx {

namespace fs = std::filesystem;

bool SameDosFile(std::string_view a, std::string_view b) {
  const auto first = Dos::Get().Resolve(a);
  const auto second = Dos::Get().Resolve(b);
  if (!first.ok() || !second.ok() || !first.value.exists || !second.value.exists) return false;
  std::error_code error;
  const bool same = fs::equivalent(first.value.host, second.value.host, error);
  // False also covers a comparison that failed, so it does not prove two different files.
  return !error && same;
}

// A source of 0555 gives the target 0755, whatever mode it had.
DosError CopyDosPermissions(std::string_view from, std::string_view to) {
  const auto source = Dos::Get().Resolve(from);
  if (!source.ok()) return source.error;
  const auto target = Dos::Get().Resolve(to);
  if (!target.ok()) return target.error;
  std::error_code error;
  const fs::perms bits = fs::status(source.value.host, error).permissions();
  if (error) return ErrorFromErrno(error.value());
  // Read, write and execute bits only: no set-user-ID on a copy.
  fs::permissions(target.value.host, (bits & fs::perms::all) | fs::perms::owner_write,
                  fs::perm_options::replace, error);
  return error ? ErrorFromErrno(error.value()) : DosError::None;
}

}  // namespace fx
