// A program that fails at once: it writes a line, then opens a count file
// that is not there and ends through FatalError ("File not found").
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/program.h"

int main() {
  return fx::RunProgram("QDSKENT", [] {
    fx::Video& video = fx::Pc().video();
    video.SetMode(fx::VideoMode::Text80x50);
    video.SetTextColor(14);
    video.PrintAt(2, 1, "Cargando");
    auto count = fx::DosFile::Open("CONRAP.CON", fx::OpenMode::Read);
    if (!count.ok()) fx::FatalError(count.error);
  });
}
