// Runs a real program of the build with the fault library preloaded
// (tests/support/fault_shim.cpp), so that its Nth file-changing operation
// under the counted folders kills it or fails, as a crash, a failing disk
// or a full disk would. No cleanup code of the program runs after a kill.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/menu/run_process.h"
#include "tests/support/files.h"

namespace fx::test {

enum class FaultKind { Kill, HalfKill, Eio, DiskFull, ReadOnly };

inline std::string_view FaultKindName(FaultKind kind) {
  switch (kind) {
    case FaultKind::Kill:
      return "kill";
    case FaultKind::HalfKill:
      return "halfkill";
    case FaultKind::Eio:
      return "eio";
    case FaultKind::DiskFull:
      return "enospc";
    case FaultKind::ReadOnly:
      return "readonly";
  }
  return "";
}

inline std::filesystem::path FaultLibrary() {
  const char* library = std::getenv("FICHALIA_FAULT_SHIM");
  return library ? std::filesystem::path(library) : std::filesystem::path(FICHALIA_DEFAULT_SHIM);
}

struct FaultRun {
  ProcessResult process;
  long operations = -1;  // counted in a run that ended normally; -1 if killed
  // The fault point lay beyond the program's last operation: it ran whole.
  bool completed(long fault_at) const { return operations >= 0 && operations < fault_at; }
};

// Runs the program over the keys with the fault at operation `fault_at`
// (0: none, only counted) among those under `counted` folders; timed waits
// pass at once.
inline FaultRun RunWithFault(const std::vector<std::string>& args,
                             std::map<std::string, std::string> settings,
                             const std::filesystem::path& folder, const std::filesystem::path& keys,
                             const std::vector<std::filesystem::path>& counted, FaultKind kind,
                             long fault_at, const std::filesystem::path& report) {
  std::string roots;
  for (const auto& root : counted) {
    if (!roots.empty()) roots += ':';
    roots += root.string();
  }
  std::filesystem::remove(report);
  settings["LD_PRELOAD"] = FaultLibrary().string();
  settings["FX_FAULT_ROOT"] = roots;
  settings["FX_FAULT_AT"] = std::to_string(fault_at);
  settings["FX_FAULT_KIND"] = std::string(FaultKindName(kind));
  settings["FX_FAULT_REPORT"] = report.string();
  settings["FX_FAULT_WARP"] = "1";
  FaultRun run;
  run.process = RunProcess(args, settings, folder, keys, InputThrough::File, std::chrono::seconds(30));
  const std::string counted_text = ReadWholeFile(report);
  if (!counted_text.empty()) run.operations = std::strtol(counted_text.c_str(), nullptr, 10);
  return run;
}

}  // namespace fx::test
