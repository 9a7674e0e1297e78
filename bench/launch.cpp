// The launch protocol's cost as the user sees it, with a trivial child
// (fxchild, which marks on the steady clock when its screen is complete and
// when it ends): from choosing a menu item to the child's first complete
// screen, and from the child's end to FXMAIN's rebuilt main screen. Both run
// over the four commands and the built-in command interpreter, on the
// headless presenter with the host clock.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "menu/main_menu.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/presenter.h"
#include "platform/program.h"

namespace fx {
namespace {

namespace fs = std::filesystem;

long long SteadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A headless machine over drives in a temporary folder, the test child
// installed as FXCHILD.IMP in the root of C:.
class LaunchBench {
 public:
  LaunchBench() {
    root_ = fs::temp_directory_path() / ("fichalia-bench-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "C");
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    fs::copy_file(bin / "fxchild", root_ / "C" / "FXCHILD.IMP",
                  fs::copy_options::overwrite_existing);
    stamps_ = root_ / "stamps";
    screens_ = root_ / "screens";
    ::setenv("FXCHILD_STAMPS", stamps_.c_str(), 1);
    ::setenv("FICHALIA_CONSOLE", "headless", 1);
    ::setenv("FICHALIA_SCREEN", screens_.c_str(), 1);
    Dos::Get().Configure(root_ / "A", root_ / "B", root_ / "C");
    null_input_ = std::fopen("/dev/null", "r");
    InstallMachine(
        std::make_unique<Machine>(MakeHeadlessPresenter(fileno(null_input_), screens_.string()),
                                  std::make_unique<HostClock>()));
  }
  ~LaunchBench() {
    RemoveMachine();
    std::fclose(null_input_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  struct Figures {
    double to_child_screen_s = 0;
    double back_to_menu_s = 0;
  };

  // One launch from the main screen and the rebuild after it.
  Figures LaunchOnce() {
    fs::remove(stamps_);
    fs::remove(screens_);
    Figures figures;
    RunProgramInProcess("MENU", [&] {
      const long long chosen = SteadyMicros();
      LaunchProgram("FXCHILD");
      BuildMainScreen();
      ProductInfoText();
      Pc().ServiceTicks();  // the rebuilt screen is shown
      const long long rebuilt = SteadyMicros();
      std::ifstream stamps(stamps_);
      std::string word;
      long long shown = 0, ended = 0;
      stamps >> word >> shown >> word >> ended;
      figures.to_child_screen_s = (shown - chosen) / 1e6;
      figures.back_to_menu_s = (rebuilt - ended) / 1e6;
    });
    return figures;
  }

 private:
  fs::path root_, stamps_, screens_;
  std::FILE* null_input_ = nullptr;
};

LaunchBench& Bench() {
  static LaunchBench bench;
  return bench;
}

void BM_ChooseItemToChildScreen(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(Bench().LaunchOnce().to_child_screen_s);
}
BENCHMARK(BM_ChooseItemToChildScreen)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ChildEndToRebuiltMainScreen(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(Bench().LaunchOnce().back_to_menu_s);
}
BENCHMARK(BM_ChildEndToRebuiltMainScreen)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fx

BENCHMARK_MAIN();
