#include "platform/program.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/dos_lock.h"
#include "platform/keys.h"
#include "platform/lpt.h"
#include "platform/machine.h"
#include "platform/presenter.h"

namespace fx {

namespace {

std::string g_module_name;

// How long the report stays before keys typed meanwhile are dropped, so that
// a key pressed a moment too early does not skip it.
constexpr std::int64_t kFatalPause_us = 500'000;

// A stable segment:offset text for a place in the source: the file's name
// (without its folders, so every build prints the same) gives the segment,
// the line the offset.
std::string CodeLocation(const std::source_location& where) {
  std::string_view file = where.file_name();
  if (auto slash = file.find_last_of("/\\"); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  std::uint32_t hash = 2166136261u;
  for (char c : file) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  const unsigned segment = (hash ^ (hash >> 16)) & 0xFFFF;
  const unsigned offset = (where.line() * 16 + where.column()) & 0xFFFF;
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", segment, offset);
  return text;
}

// Text as the runtime prints it: from the cursor, in the current colour.
void PrintAtCursor(std::string_view cp437) {
  Video& video = Pc().video();
  for (char ch : cp437) {
    const auto byte = static_cast<std::uint8_t>(ch);
    if (byte != '\r' && byte != '\n' && byte != 7 && byte != 8) {
      video.WriteCharAttr(byte, video.TextAttr(), 1);
    }
    video.Teletype(byte);
  }
}

void EndOfProgram() {
  Machine& pc = Pc();
  pc.SetTickVector(pc.StartTickVector());
  CloseAllFiles();
  ReleaseAllFolderLocks();
  PrinterClose();
  pc.Shutdown(ScreenReason::Exit);
  // The bytes of the input looked at and not used belong to the next program.
  HandBackUnreadKeys(pc.presenter().Input());
}

int RunBody(const std::function<void()>& body) {
  int status = 0;
  std::string internal_error;
  try {
    try {
      body();
      // A print job still open is handed over now, while its refusal can
      // still be reported.
      if (const DosError error = PrinterEndJob(); error != DosError::None) FatalError(error);
    } catch (const std::bad_alloc&) {
      FatalError(DosError::OutOfMemory);
    }
  } catch (const ProgramExit& exit) {
    status = exit.status;
  } catch (const std::exception& error) {
    internal_error = error.what();
    status = 70;
  } catch (...) {
    internal_error = "unknown exception";
    status = 70;
  }
  EndOfProgram();
  if (!internal_error.empty()) {
    // The terminal is restored by now, so the message stays readable.
    std::fprintf(stderr, "%s: internal error: %s\n", g_module_name.c_str(), internal_error.c_str());
  }
  return status;
}

}  // namespace

int RunProgram(std::string_view module_name, const std::function<void()>& body) {
  g_module_name = std::string(module_name);
  InstallMachine(
      std::make_unique<Machine>(MakePresenterFromEnvironment(), std::make_unique<HostClock>()));
  Dos::Get().ConfigureFromEnvironment();
  ReceiveHandedDownKeys(Pc().presenter().Input());
  const int status = RunBody(body);
  RemoveMachine();
  return status;
}

int RunProgramInProcess(std::string_view module_name, const std::function<void()>& body) {
  g_module_name = std::string(module_name);
  return RunBody(body);
}

std::string_view ModuleName() { return g_module_name; }

void FatalError(DosError error, std::source_location where) { FatalError(ErrorText(error), where); }

namespace {

std::vector<void (*)()>& FatalCleanups() {
  static std::vector<void (*)()> cleanups;
  return cleanups;
}

}  // namespace

void AtFatalError(void (*cleanup)()) {
  auto& cleanups = FatalCleanups();
  if (std::find(cleanups.begin(), cleanups.end(), cleanup) == cleanups.end()) {
    cleanups.push_back(cleanup);
  }
}

void FatalError(std::string_view text, std::source_location where) {
  for (void (*cleanup)() : FatalCleanups()) cleanup();
  ReleaseAllFolderLocks();
  std::string module = g_module_name.substr(0, 8);
  module.resize(8, ' ');
  std::string report = "\r\n" + std::string(text) + " in module " + module + " at address " +
                       CodeLocation(where) + "\r\n\r\nHit any key to return to system";
  PrintAtCursor(Utf8ToCp437(report));
  Machine& pc = Pc();
  pc.IdleUntil(pc.clock().MonotonicMicros() + kFatalPause_us, false);
  pc.FlushKeyboard();
  pc.ReadKeyCode();
  PrintAtCursor("\r\n");
  throw ProgramExit{0};
}

void EndProgram(int status) { throw ProgramExit{status}; }

}  // namespace fx
