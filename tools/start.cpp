#include <string>

#include "platform/command.h"
#include "platform/dos.h"
#include "tools/install.h"

namespace fx {

std::string StartInstalledFxmain() {
  Dos& dos = Dos::Get();
  if (DosError error = dos.SetCurrentDrive('C'); error != DosError::None) {
    return "drive C: is not available: " + std::string(ErrorText(error));
  }
  if (DosError error = dos.ChangeDirectory(kInstallFolder); error != DosError::None) {
    return std::string(kInstallFolder) + ": " + std::string(ErrorText(error));
  }
  const std::string program = std::string(kInstallFolder) + "\\FXMAIN.EXE";
  const auto folder = dos.CurrentHostDirectory();
  const auto resolved = dos.Resolve(program);
  if (!folder.ok() || !resolved.ok() || !resolved.value.exists) {
    return "FXMAIN.EXE is missing from " + std::string(kInstallFolder);
  }
  // The parent's settings of the drives and current directories give way to
  // the ones made here.
  return ReplaceProcessWithProgram(program);
}

}  // namespace fx
