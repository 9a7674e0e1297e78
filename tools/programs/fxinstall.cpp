// fxinstall [--start] BIN_FOLDER: installs the programs of BIN_FOLDER into
// C:\FICHALIA and, with --start, starts FXMAIN there.
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/install.h"

// Exit status 2 means wrong usage and 1 a failed step. Status 0 comes from here only without
// --start.
int main(int argc, char** argv) {
  bool start = false;
  int next = 1;
  if (next < argc && std::string_view(argv[next]) == "--start") {
    start = true;
    ++next;
  }
  // Exactly one argument must remain: "fxinstall --start bin" has argc 3 and next 2, which leaves
  // 1.
  if (argc - next != 1) {
    std::fprintf(stderr, "usage: fxinstall [--start] BIN_FOLDER\n");
    return 2;
  }
  if (const std::string problem = fx::UseDriveFoldersFromEnvironment(); !problem.empty()) {
    std::fprintf(stderr, "fxinstall: %s\n", problem.c_str());
    return 1;
  }
  const fx::InstallResult result = fx::InstallFichalia(argv[next]);
  if (!result.ok) {
    std::fprintf(stderr, "fxinstall: %s\n", result.error.c_str());
    return 1;
  }
  if (!start) return 0;
  // Success replaces this process, so the lines below run only on failure.
  const std::string problem = fx::StartInstalledFxmain();
  std::fprintf(stderr, "fxinstall: %s\n", problem.c_str());
  return 1;
}
