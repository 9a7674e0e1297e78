#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "tools/install.h"

extern char** environ;

namespace fx {

namespace {

std::string NameOf(std::string_view setting) {
  return std::string(setting.substr(0, setting.find('=')));
}

}  // namespace

std::string StartInstalledFxmain() {
  Dos& dos = Dos::Get();
  if (DosError error = dos.SetCurrentDrive('C'); error != DosError::None) {
    return "drive C: is not available: " + std::string(ErrorText(error));
  }
  if (DosError error = dos.ChangeDirectory(kInstallFolder); error != DosError::None) {
    return std::string(kInstallFolder) + ": " + std::string(ErrorText(error));
  }
  const auto folder = dos.CurrentHostDirectory();
  const auto program = dos.Resolve(std::string(kInstallFolder) + "\\FXMAIN.EXE");
  if (!folder.ok() || !program.ok() || !program.value.exists) {
    return "FXMAIN.EXE is missing from " + std::string(kInstallFolder);
  }

  // The parent's settings of the drives and current directories give way to
  // the ones made here.
  const std::vector<std::string> handed_on = dos.ChildEnvironment();
  std::vector<std::string> settings;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string name = NameOf(*entry);
    bool replaced = false;
    for (const std::string& setting : handed_on) replaced = replaced || NameOf(setting) == name;
    if (!replaced) settings.emplace_back(*entry);
  }
  settings.insert(settings.end(), handed_on.begin(), handed_on.end());
  std::vector<char*> envp;
  for (std::string& setting : settings) envp.push_back(setting.data());
  envp.push_back(nullptr);

  std::string path = program.value.host.string();
  std::vector<char*> argv = {path.data(), nullptr};
  if (::chdir(folder.value.c_str()) != 0) {
    return "cannot enter " + folder.value.string() + ": " + std::strerror(errno);
  }
  ::execve(path.c_str(), argv.data(), envp.data());
  return "cannot start " + path + ": " + std::strerror(errno);
}

}  // namespace fx
