// Bytes the terminal presenter sends: for one second of the live clock (ten
// cells rewritten, of which only the changed ones may cost anything), and
// for building a whole program screen. The presenter writes to a temporary
// file as it would to a terminal of 80x50 (xterm-256color).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/cp437.h"
#include "platform/presenter.h"
#include "platform/video.h"

namespace fx {
namespace {

class TerminalOnFile {
 public:
  TerminalOnFile() {
    setenv("LINES", "50", 1);
    setenv("COLUMNS", "80", 1);
    output_ = std::tmpfile();
    input_ = std::fopen("/dev/null", "r");
    presenter_ = MakeTerminalPresenter(output_, input_, "xterm-256color");
  }
  ~TerminalOnFile() {
    presenter_->Shutdown();
    presenter_.reset();
    std::fclose(output_);
    std::fclose(input_);
  }
  Presenter& presenter() { return *presenter_; }
  long Bytes() {
    std::fflush(output_);
    return std::ftell(output_);
  }

 private:
  std::FILE* output_ = nullptr;
  std::FILE* input_ = nullptr;
  std::unique_ptr<Presenter> presenter_;
};

void Box(Video& video, int top, int left, int bottom, int right, std::uint8_t attr) {
  const std::string glyphs = Utf8ToCp437("╔═╗║╚╝");
  auto at = [&](int i) { return static_cast<std::uint8_t>(glyphs[i]); };
  for (int row = top + 1; row <= bottom + 1; ++row)
    for (int column = left + 2; column <= right + 2; ++column) video.WriteAttr(row, column, 0x00);
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      std::uint8_t ch = ' ';
      if (row == top || row == bottom)
        ch = column == left    ? at(row == top ? 0 : 4)
             : column == right ? at(row == top ? 2 : 5)
                               : at(1);
      else if (column == left || column == right)
        ch = at(3);
      video.WriteCell(row, column, ch, attr);
    }
  }
}

// A screen like the programs' form screen: shaded, boxes, texts, a clock.
void BuildScreen(Video& video) {
  video.SetMode(VideoMode::Text80x50);
  for (int row = 1; row <= 51; ++row)
    for (int column = 1; column <= 80; ++column) video.WriteAttr(row, column, 0x90);
  Box(video, 3, 2, 9, 30, 0x0B);
  Box(video, 3, 34, 9, 77, 0x0E);
  Box(video, 12, 2, 40, 77, 0x03);
  Box(video, 43, 2, 47, 77, 0x0B);
  video.SetTextColor(14);
  video.PrintAt(3, 10, " FECHA ");
  video.PrintAt(3, 48, " Organizador Rápido ");
  video.SetTextColor(3);
  for (int row = 14; row <= 38; row += 4) video.PrintAt(row, 5, "Nombre del programa:");
  video.SetTextColor(15);
  video.PrintAt(6, 5, "Fecha: 15/03/94");
  video.PrintAt(7, 5, "Hora: 10:15:31am");
  video.SetTextColor(20);
  video.PrintAt(45, 5, "* ¿Desea continuar en esta sección? S/N");
}

void WriteClock(Video& video, int seconds) {
  char text[16];
  const int hours = seconds / 3600 % 24;
  std::snprintf(text, sizeof text, "%02d:%02d:%02d%cm", hours % 12 == 0 ? 12 : hours % 12,
                seconds / 60 % 60, seconds % 60, hours >= 12 ? 'p' : 'a');
  for (int i = 0; i < 10; ++i) video.WriteCell(7, 11 + i, static_cast<std::uint8_t>(text[i]), 0x0F);
}

// One second of the clock: the ten cells are rewritten, the usual second
// changes one digit.
void BM_ClockSecond(benchmark::State& state) {
  TerminalOnFile terminal;
  Video video;
  BuildScreen(video);
  int seconds = 10 * 3600 + 15 * 60 + 31;
  WriteClock(video, seconds);
  terminal.presenter().Present(video);
  const long start = terminal.Bytes();
  for (auto _ : state) {
    WriteClock(video, ++seconds);
    terminal.presenter().Present(video);
  }
  state.counters["bytes_per_clock_second"] = benchmark::Counter(
      static_cast<double>(terminal.Bytes() - start), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ClockSecond);

// The dearest second: every digit changes (12:59:59pm to 01:00:00pm and back).
void BM_ClockSecondAllDigits(benchmark::State& state) {
  TerminalOnFile terminal;
  Video video;
  BuildScreen(video);
  const int times[2] = {12 * 3600 + 59 * 60 + 59, 13 * 3600};
  terminal.presenter().Present(video);
  const long start = terminal.Bytes();
  int which = 0;
  for (auto _ : state) {
    WriteClock(video, times[which ^= 1]);
    terminal.presenter().Present(video);
  }
  state.counters["bytes_per_clock_second"] = benchmark::Counter(
      static_cast<double>(terminal.Bytes() - start), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ClockSecondAllDigits);

// A program builds its screen: the mode set clears it, then the whole form
// is drawn (both shown, as when the screen is rebuilt after a child).
void BM_FullScreenBuild(benchmark::State& state) {
  TerminalOnFile terminal;
  Video video;
  BuildScreen(video);
  terminal.presenter().Present(video);
  const long start = terminal.Bytes();
  for (auto _ : state) {
    video.SetMode(VideoMode::Text80x50);
    terminal.presenter().Present(video);
    BuildScreen(video);
    terminal.presenter().Present(video);
  }
  state.counters["bytes_per_screen_build"] = benchmark::Counter(
      static_cast<double>(terminal.Bytes() - start), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullScreenBuild);

// The first picture on a fresh terminal.
void BM_FirstScreen(benchmark::State& state) {
  long bytes = 0;
  for (auto _ : state) {
    TerminalOnFile terminal;
    const long start = terminal.Bytes();
    Video video;
    BuildScreen(video);
    terminal.presenter().Present(video);
    bytes += terminal.Bytes() - start;
  }
  state.counters["bytes_per_first_screen"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstScreen)->Iterations(20);

// What an idle wait costs each tick: nothing changed, nothing sent.
void BM_PresentUnchanged(benchmark::State& state) {
  TerminalOnFile terminal;
  Video video;
  BuildScreen(video);
  terminal.presenter().Present(video);
  const long start = terminal.Bytes();
  for (auto _ : state) terminal.presenter().Present(video);
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(terminal.Bytes() - start));
}
BENCHMARK(BM_PresentUnchanged);

}  // namespace
}  // namespace fx

BENCHMARK_MAIN();
