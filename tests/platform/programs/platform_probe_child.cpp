// Started by the command interpreter's tests as a DOS program: appends to
// CHILD.TXT in its host working directory one line with its arguments, its
// host folder and where its own DOS layer starts.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/dos.h"

int main(int argc, char** argv) {
  std::ofstream out("CHILD.TXT", std::ios::app);
  out << "args=";
  for (int i = 1; i < argc; ++i) out << (i > 1 ? "|" : "") << argv[i];
  fx::Dos& dos = fx::Dos::Get();
  out << " dos=" << dos.CurrentPathText() << " a=" << dos.CurrentDirectory('A')
      << " host=" << std::filesystem::current_path().filename().string() << "\n";
  return 0;
}
