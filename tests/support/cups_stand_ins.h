// Stand-ins for CUPS's lpstat and lp, for the printer tests: shell scripts
// written into a folder that a test puts first on PATH.
//
// lpstat knows three queues, whatever the case of the name asked for, and
// answers as the real one does in the C locale: Office (idle, accepting
// jobs), Broken (disabled, accepting jobs) and Closed (enabled, rejecting
// jobs); any other name is an invalid destination. It names $FAKE_DEFAULT
// as the default destination. With $FAKE_NO_SCHEDULER set it answers as
// when the scheduler does not run.
//
// lp appends its arguments to $FAKE_OUT.calls and its input to
// $FAKE_OUT.data and exits 0, unless $FAKE_LP says otherwise: "refuse"
// reads nothing and exits 1 (a queue that stopped accepting jobs, as lp
// finds out before it reads its input), "fail" reads the whole input and
// then exits 1 (a scheduler that went away during the job).
#pragma once

#include <filesystem>

#include "tests/support/files.h"

namespace fx::test {

inline void WriteCupsStandIns(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  WriteWholeFile(
      folder / "lpstat",
      "#!/bin/sh\n"
      "if [ \"$1\" = -d ]; then\n"
      "  if [ -n \"$FAKE_DEFAULT\" ] && [ -z \"$FAKE_NO_SCHEDULER\" ]; then\n"
      "    echo \"system default destination: $FAKE_DEFAULT\"\n"
      "  else\n"
      "    echo \"no system default destination\"\n"
      "  fi\n"
      "  exit 0\n"
      "fi\n"
      "if [ -n \"$FAKE_NO_SCHEDULER\" ]; then\n"
      "  echo \"lpstat: Scheduler is not running.\" >&2; exit 1\n"
      "fi\n"
      "since=\"since Tue 15 Mar 1994 10:00:00\"\n"
      "case \"$(echo \"$2\" | tr A-Z a-z)\" in\n"
      "  office) name=Office ;;\n"
      "  broken) name=Broken ;;\n"
      "  closed) name=Closed ;;\n"
      "  *) echo \"lpstat: Invalid destination name in list \\\"$2\\\".\" >&2; exit 1 ;;\n"
      "esac\n"
      "case \"$1 $name\" in\n"
      "  \"-p Broken\") printf 'printer Broken disabled %s -\\n\\tPaused\\n' \"$since\" ;;\n"
      "  \"-p Closed\") printf 'printer Closed is idle.  enabled %s\\n"
      "\\tRejecting Jobs\\n' \"$since\" ;;\n"
      "  \"-p \"*) echo \"printer $name is idle.  enabled $since\" ;;\n"
      "  \"-a Closed\") printf 'Closed not accepting requests %s -\\n"
      "\\tRejecting Jobs\\n' \"$since\" ;;\n"
      "  \"-a \"*) echo \"$name accepting requests $since\" ;;\n"
      "esac\n");
  WriteWholeFile(folder / "lp",
                 "#!/bin/sh\n"
                 "echo \"$*\" >> \"$FAKE_OUT.calls\"\n"
                 "case \"$FAKE_LP\" in\n"
                 "  refuse) echo \"lp: Destination is not accepting jobs.\" >&2; exit 1 ;;\n"
                 "  fail) cat >> \"$FAKE_OUT.data\"; exit 1 ;;\n"
                 "esac\n"
                 "cat >> \"$FAKE_OUT.data\"\n");
  for (const char* name : {"lpstat", "lp"}) fs::permissions(folder / name, fs::perms::owner_all);
}

}  // namespace fx::test
