// The terminal presenter: the visible page of the emulated VGA drawn with
// ncursesw (which sends only the cells that changed), and the keys decoded
// from the terminal's own bytes. ncurses is used for output only: reading
// keys ourselves, one byte at a time, leaves typed-ahead keys to the next
// program and keeps Esc timing in our hands.
#include <fcntl.h>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/presenter.h"

namespace fx {

namespace {

// Set in the environment of every program started while one of ours holds
// the terminal (they all start from a hand-over): such a program leaves the
// alternate screen alone at its end, so the parent's screen comes back
// without the user's shell screen showing in between.
constexpr const char* kHeldVariable = "FICHALIA_TERMINAL_HELD";

constexpr const char* kModifyOtherKeysOn = "\x1b[>4;1m";
constexpr const char* kModifyOtherKeysOff = "\x1b[>4;0m";

// VGA colour numbers (blue is 1, red 4) to the terminal's ANSI numbers.
constexpr std::array<short, 8> kVgaToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array<std::uint32_t, 16> kVgaRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The nearest of the 16 VGA colours to an RGB value.
std::uint8_t NearestVgaColour(std::uint32_t rgb) {
  int best = 0;
  long best_distance = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr =
        static_cast<long>((rgb >> 16) & 255) - static_cast<long>((kVgaRgb[i] >> 16) & 255);
    const long dg =
        static_cast<long>((rgb >> 8) & 255) - static_cast<long>((kVgaRgb[i] >> 8) & 255);
    const long db = static_cast<long>(rgb & 255) - static_cast<long>(kVgaRgb[i] & 255);
    const long distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return static_cast<std::uint8_t>(best);
}

enum class CursorLook { Hidden, Underline, Block };

// The shape as start and end scan lines of the 8-line cell (the BIOS scales
// the values for taller cells): a start past the cell, or bit 5, hides it; a
// cursor that starts in the upper half fills the cell.
CursorLook LookOf(std::uint16_t shape) {
  const int start = (shape >> 8) & 0x1F;
  const int end = shape & 0x1F;
  if ((shape & 0x2000) != 0 || start > 7 || start > end) return CursorLook::Hidden;
  return start <= 4 ? CursorLook::Block : CursorLook::Underline;
}

// --- Keys from the terminal --------------------------------------------------

class TerminalByteSource : public ByteSource {
 public:
  explicit TerminalByteSource(int fd) : fd_(fd) {}
  int Get(int timeout_ms) override {
    if (!pushed_back_.Empty()) return pushed_back_.Pop();
    pollfd entry{fd_, POLLIN, 0};
    const int ready = poll(&entry, 1, timeout_ms);
    if (ready == 0 || (ready < 0 && errno == EINTR)) return kTimeout;
    for (;;) {
      unsigned char byte = 0;
      const ssize_t got = read(fd_, &byte, 1);
      if (got == 1) return byte;
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && errno == EAGAIN) return kTimeout;
      return kEnd;  // the terminal hung up
    }
  }
  void Unget(std::uint8_t byte) override { pushed_back_.Push(byte); }
  bool Buffered() const override { return !pushed_back_.Empty(); }
  std::string TakeBuffered() override { return pushed_back_.TakeAll(); }
  void PutFront(std::string_view bytes) override { pushed_back_.PushFront(bytes); }

 private:
  int fd_;
  PushBackBuffer pushed_back_;
};

// --- Restoring the terminal on every way out -----------------------------------

// What a signal handler may use: plain bytes and the saved terminal modes.
struct EmergencyRestore {
  bool armed = false;
  int output_fd = -1;
  int input_fd = -1;
  termios shell_modes{};
  bool have_modes = false;
  char bytes[512] = {};
  std::size_t length = 0;
};
EmergencyRestore g_restore;
volatile sig_atomic_t g_resized = 0;

void RestoreNow() {
  if (!g_restore.armed) return;
  g_restore.armed = false;
  if (g_restore.length > 0) {
    const ssize_t ignored = write(g_restore.output_fd, g_restore.bytes, g_restore.length);
    (void)ignored;
  }
  if (g_restore.have_modes) tcsetattr(g_restore.input_fd, TCSANOW, &g_restore.shell_modes);
}

volatile sig_atomic_t g_running_child = 0;

// Passes the signal on to the running child and waits for it to end: a short
// while for its own restore, then it is killed. Only async-signal-safe calls.
void EndRunningChild(int signal_number) {
  const pid_t child = g_running_child;
  if (child <= 0) return;
  kill(child, signal_number);
  for (int waited_ms = 0; waited_ms < 2000; waited_ms += 10) {
    if (waitpid(child, nullptr, WNOHANG) != 0) return;
    const timespec pause{0, 10'000'000};
    nanosleep(&pause, nullptr);
  }
  kill(child, SIGKILL);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void OnFatalSignal(int signal_number) {
  if (g_running_child > 0) {
    EndRunningChild(signal_number);
    // The terminal was the child's; with the child gone it is ours again to
    // give back, the alternate screen that the child kept included.
    g_restore.armed = g_restore.length > 0 || g_restore.have_modes;
  }
  RestoreNow();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void OnResize(int /*signal_number*/) { g_resized = 1; }

std::terminate_handler g_previous_terminate = nullptr;
void OnTerminate() {
  RestoreNow();
  if (g_previous_terminate) g_previous_terminate();
  std::abort();
}

const char* Capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

class TerminalPresenter;
TerminalPresenter* g_active = nullptr;

class TerminalPresenter : public Presenter {
 public:
  TerminalPresenter(std::FILE* output, std::FILE* input, const char* term)
      : output_(output), input_fd_(fileno(input)), source_(fileno(input)) {
    SetUtf8Locale();
    nested_ = std::getenv(kHeldVariable) != nullptr;
    setenv(kHeldVariable, "1", 1);
    if (tcgetattr(input_fd_, &g_restore.shell_modes) == 0) g_restore.have_modes = true;

    screen_ = newterm(term, output, input);
    if (screen_ == nullptr) screen_ = newterm("xterm-256color", output, input);
    if (screen_ == nullptr) {
      std::fputs("fichalia: this terminal type is not known to terminfo\n", stderr);
      std::exit(1);
    }
    set_term(screen_);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    keypad(stdscr, TRUE);  // application cursor keys; the decoder reads both forms

    // endwin() is never called: it would leave the alternate screen, which
    // our own Shutdown leaves only when no program of ours is underneath
    // waiting to repaint. Terminal modes go back with reset_shell_mode().
    if (const char* leave = Capability("rmcup")) leave_alternate_ = leave;

    if (has_colors()) {
      start_color();
      use_default_colors();
      sixteen_colours_ = COLORS >= 16 && COLOR_PAIRS > 256;
    }
    pair_ready_.assign(static_cast<std::size_t>(std::max(COLOR_PAIRS, 0)), false);
    set_cursor_shape_ = Capability("Ss");
    reset_cursor_shape_ = Capability("Se");

    ReadKeyDescriptions();
    refresh();
    Emit(kModifyOtherKeysOn);
    ArmRestore();
    InstallHandlers();
    g_active = this;
  }

  ~TerminalPresenter() override {
    Shutdown();
    if (screen_) delscreen(screen_);
  }

  void Present(const Video& video) override {
    if (shut_down_ || released_) return;
    set_term(screen_);
    const bool resized = g_resized != 0;
    if (resized) TakeNewSize();
    if (!resized && !repaint_ && video.Generation() == drawn_generation_) return;
    drawn_generation_ = video.Generation();

    const bool text = video.IsTextMode();
    const int rows_needed = text ? video.Rows() : 12;
    const int columns_needed = text ? kColumns : 40;
    if (LINES < rows_needed || COLS < columns_needed) {
      ShowTooSmall(columns_needed, rows_needed);
    } else {
      too_small_shown_ = {};
      if (text)
        DrawText(video);
      else
        DrawGraphics(video);
      PlaceCursor(video);
    }
    repaint_ = false;
    refresh();
    if (!resize_request_.empty()) {
      Emit(resize_request_.c_str());
      resize_request_.clear();
    }
    if (!cursor_escape_.empty()) {
      Emit(cursor_escape_.c_str());
      cursor_escape_.clear();
    }
  }

  ByteSource& Input() override { return source_; }

  DecoderOptions Decoding() const override {
    DecoderOptions options;
    options.timed = true;
    options.escape_ms = 25;
    options.backspace_byte = backspace_byte_;
    options.extra_sequences = &extra_sequences_;
    return options;
  }

  int InputFd() const override { return input_fd_; }

  void Beep() override {
    if (shut_down_ || released_) return;
    set_term(screen_);
    beep();
  }

  // Everything Reacquire undoes: extended keys, keypad mode, cursor shape and
  // visibility, colours and the program's terminal modes; the alternate
  // screen stays for the child.
  void Release() override {
    if (shut_down_ || released_) return;
    set_term(screen_);
    GiveBackModes();
    released_ = true;
    // The child owns the terminal now; a signal finds nothing of ours to undo.
    DisarmRestore();
  }

  void Reacquire(const Video& video) override {
    if (shut_down_ || !released_) return;
    set_term(screen_);
    released_ = false;
    reset_prog_mode();
    // Back into the alternate screen, in case a child left it (ours never
    // do); the full repaint below draws over whatever it shows.
    if (const char* enter = Capability("smcup")) Emit(enter);
    // Whatever the child left: full scrolling region, plain colours.
    if (const char* region = Capability("csr")) Emit(tiparm(region, 0, LINES - 1));
    Emit(Capability("sgr0"));
    keypad(stdscr, TRUE);
    Emit(kModifyOtherKeysOn);
    ArmRestore();
    TakeNewSize();
    shape_sent_ = false;
    clearok(curscr, TRUE);
    Present(video);
  }

  // A program that ends on the DOS text screen (80x25, as MODE CO80 leaves
  // it) hands the screen back to DOS, whose user goes on seeing its last
  // lines above the prompt; those rows, down to the cursor's, are written
  // onto the terminal's own screen when the alternate screen is left.
  void Snapshot(const Video& video, ScreenReason reason) override {
    if (reason == ScreenReason::Exit) parting_text_ = PartingText(video);
  }

  void Shutdown() override {
    if (shut_down_) return;
    shut_down_ = true;
    if (g_active == this) g_active = nullptr;
    if (!released_) {
      set_term(screen_);
      GiveBackModes();
    }
    if (!nested_) {
      Emit(leave_alternate_.c_str());
      // Without an alternate screen the last picture simply stays.
      if (!leave_alternate_.empty()) Emit(parting_text_.c_str());
      unsetenv(kHeldVariable);
    }
    if (g_restore.have_modes) tcsetattr(input_fd_, TCSANOW, &g_restore.shell_modes);
    DisarmRestore();
    RemoveHandlers();
  }

 private:
  // Only the character type follows the user's locale: the glyphs need
  // UTF-8, while numbers keep the decimal point that the catalogue files and
  // the screens use, whatever the user's language.
  static void SetUtf8Locale() {
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    if (codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0))
      return;
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C.utf8");
  }

  // The rows of an 80x25 text screen from the first one with text down to
  // the cursor's last one with text, trailing blanks dropped, as plain
  // lines; empty for any other screen.
  static std::string PartingText(const Video& video) {
    if (video.Mode() != VideoMode::Text80x25) return {};
    const int last_row = std::min(video.Cursor(0).row, video.Rows());
    std::vector<std::string> lines;
    std::size_t kept = 0;  // lines up to the last one with text
    for (int row = 1; row <= last_row; ++row) {
      std::string line;
      int length = kColumns;
      auto blank = [&](int column) {
        const std::uint8_t ch = video.CharAt(row, column);
        return ch == ' ' || ch == 0;
      };
      while (length > 0 && blank(length)) --length;
      for (int column = 1; column <= length; ++column) line += GlyphUtf8(video.CharAt(row, column));
      if (lines.empty() && line.empty()) continue;
      lines.push_back(std::move(line));
      if (!lines.back().empty()) kept = lines.size();
    }
    std::string text;
    for (std::size_t i = 0; i < kept; ++i) text += lines[i] + "\r\n";
    return text;
  }

  // Our own escape strings go straight to the terminal; called only when
  // ncurses has flushed its output (after refresh and the calls that flush).
  void Emit(const char* bytes) {
    if (!bytes || !*bytes) return;
    std::fputs(bytes, output_);
    std::fflush(output_);
  }

  // The first half of the hand-over, and the end: extended keys off, the
  // cursor as the terminal shows it by default, keypad off, plain colours,
  // the shell's terminal modes.
  void GiveBackModes() {
    refresh();
    Emit(kModifyOtherKeysOff);
    ResetCursorShape();
    curs_set(1);
    Emit(Capability("cnorm"));  // whatever ncurses believes the cursor to be
    keypad(stdscr, FALSE);
    Emit(Capability("sgr0"));
    reset_shell_mode();
  }

  void ReadKeyDescriptions() {
    if (const char* backspace = Capability("kbs");
        backspace && std::strlen(backspace) == 1 && (backspace[0] == 0x08 || backspace[0] == 0x7F))
      backspace_byte_ = static_cast<std::uint8_t>(backspace[0]);
    for (const TerminfoKey& entry : TerminfoKeys()) {
      const char* bytes = Capability(entry.capability);
      if (bytes && bytes[0] == 0x1B && bytes[1] != '\0')
        extra_sequences_.emplace_back(bytes, entry.code);
    }
  }

  // --- Restore bytes for the signal handlers --------------------------------
  void AppendRestore(const char* bytes) {
    if (!bytes) return;
    const std::size_t length = std::strlen(bytes);
    if (g_restore.length + length >= sizeof g_restore.bytes) return;
    std::memcpy(g_restore.bytes + g_restore.length, bytes, length);
    g_restore.length += length;
  }

  void ArmRestore() {
    g_restore.output_fd = fileno(output_);
    g_restore.input_fd = input_fd_;
    g_restore.length = 0;
    AppendRestore(kModifyOtherKeysOff);
    AppendRestore(Capability("sgr0"));
    AppendRestore(reset_cursor_shape_ ? reset_cursor_shape_ : nullptr);
    AppendRestore(Capability("cnorm"));
    AppendRestore(Capability("rmkx"));
    if (!nested_) AppendRestore(leave_alternate_.c_str());
    g_restore.armed = true;
  }

  static void DisarmRestore() { g_restore.armed = false; }

  void InstallHandlers() {
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
      sigaction(signal_number, &action, &previous_[signal_number]);
    // A resize wakes the waits (poll is never restarted) but restarts the
    // calls that other code makes meanwhile (reading a file, waiting for a
    // child).
    struct sigaction resize {};
    resize.sa_handler = OnResize;
    resize.sa_flags = SA_RESTART;
    sigemptyset(&resize.sa_mask);
    sigaction(SIGWINCH, &resize, &previous_[SIGWINCH]);
    g_previous_terminate = std::set_terminate(OnTerminate);
    handlers_installed_ = true;
  }

  void RemoveHandlers() {
    if (!handlers_installed_) return;
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH})
      sigaction(signal_number, &previous_[signal_number], nullptr);
    std::set_terminate(g_previous_terminate);
    handlers_installed_ = false;
  }

  // --- Drawing ----------------------------------------------------------------
  void TakeNewSize() {
    g_resized = 0;
    winsize size{};
    if (ioctl(fileno(output_), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
      resize_term(size.ws_row, size.ws_col);
    repaint_ = true;
    cells_.clear();
    too_small_shown_ = {};
    resize_requested_ = {};
  }

  // Colour pair of a VGA foreground and background; with only eight colours
  // the bright foregrounds become bold.
  short PairFor(int foreground, int background, attr_t& extra) {
    extra = A_NORMAL;
    if (!has_colors()) return 0;
    int pair = 0;
    short fg = 0, bg = 0;
    if (sixteen_colours_) {
      pair = 1 + foreground + 16 * background;
      fg = static_cast<short>(kVgaToAnsi[foreground & 7] + (foreground & 8));
      bg = static_cast<short>(kVgaToAnsi[background & 7] + (background & 8));
    } else {
      pair = 1 + (foreground & 7) + 8 * (background & 7);
      fg = kVgaToAnsi[foreground & 7];
      bg = kVgaToAnsi[background & 7];
      if (foreground & 8) extra = A_BOLD;
    }
    if (pair >= COLOR_PAIRS) return 0;
    if (!pair_ready_[pair]) {
      init_pair(static_cast<short>(pair), fg, bg);
      pair_ready_[pair] = true;
    }
    return static_cast<short>(pair);
  }

  void PutCell(int y, int x, char32_t glyph, int foreground, int background, bool blink) {
    attr_t extra = A_NORMAL;
    const short pair = PairFor(foreground, background, extra);
    if (blink) extra |= A_BLINK;
    wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
    cchar_t cell{};
    setcchar(&cell, text, extra, pair, nullptr);
    mvadd_wch(y, x, &cell);
  }

  void PrepareFrame(int kind, int rows, int columns) {
    const std::size_t size = static_cast<std::size_t>(rows) * columns;
    if (frame_kind_ != kind || cells_.size() != size) {
      frame_kind_ = kind;
      cells_.assign(size, 0xFFFFFFFFu);
      erase();
    }
  }

  void DrawText(const Video& video) {
    const int rows = video.Rows();
    PrepareFrame(static_cast<int>(video.Mode()), rows, kColumns);
    for (int row = 1; row <= rows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const std::uint8_t ch = video.CharAt(row, column);
        const std::uint8_t attr = video.AttrAt(row, column);
        std::uint32_t& drawn = cells_[static_cast<std::size_t>(row - 1) * kColumns + column - 1];
        const std::uint32_t now = static_cast<std::uint32_t>(ch) << 8 | attr;
        if (drawn == now) continue;
        drawn = now;
        // Bit 7 is blink, as the BIOS sets the VGA up: never a bright background.
        PutCell(row - 1, column - 1, kCp437Glyphs[ch], attr & 15, (attr >> 4) & 7,
                (attr & 0x80) != 0);
      }
    }
  }

  // Half blocks: each terminal cell shows two pixels, one above the other,
  // each the colour most of its share of the picture has.
  void DrawGraphics(const Video& video) {
    const int rows = LINES, columns = COLS;
    const int width = video.GraphicsWidth(), height = video.GraphicsHeight();
    PrepareFrame(100 + static_cast<int>(video.Mode()), rows, columns);
    std::array<std::uint8_t, 16> vga_of{};
    for (int i = 0; i < 16; ++i)
      vga_of[i] = NearestVgaColour(video.PaletteRgb(static_cast<std::uint8_t>(i)));
    auto region_colour = [&](int x0, int x1, int y0, int y1) {
      std::array<int, 16> count{};
      x1 = std::max(x1, x0 + 1);
      y1 = std::max(y1, y0 + 1);
      for (int y = y0; y < y1 && y < height; ++y)
        for (int x = x0; x < x1 && x < width; ++x) ++count[video.GetPixel(x, y) & 15];
      return vga_of[std::max_element(count.begin(), count.end()) - count.begin()];
    };
    for (int row = 0; row < rows; ++row) {
      const int y0 = 2 * row * height / (2 * rows);
      const int y_mid = (2 * row + 1) * height / (2 * rows);
      const int y1 = (2 * row + 2) * height / (2 * rows);
      for (int column = 0; column < columns; ++column) {
        const int x0 = column * width / columns;
        const int x1 = (column + 1) * width / columns;
        const std::uint8_t top = region_colour(x0, x1, y0, y_mid);
        const std::uint8_t bottom = region_colour(x0, x1, y_mid, y1);
        std::uint32_t& drawn = cells_[static_cast<std::size_t>(row) * columns + column];
        const std::uint32_t now = static_cast<std::uint32_t>(top) << 4 | bottom;
        if (drawn == now) continue;
        drawn = now;
        PutCell(row, column, U'\u2580', top, bottom, false);
      }
    }
  }

  // The notice names the size that the screen needs now: a change of display
  // mode while the terminal stays too small draws it again and asks the
  // terminal once more to grow to the new size.
  void ShowTooSmall(int columns_needed, int rows_needed) {
    const ScreenSize needed{columns_needed, rows_needed};
    if (too_small_shown_ != needed) {
      // xterm and its kin resize the window on request; others ignore it.
      if (resize_requested_ != needed) {
        resize_request_ =
            "\x1b[8;" + std::to_string(rows_needed) + ";" + std::to_string(columns_needed) + "t";
        resize_requested_ = needed;
      }
      erase();
      cells_.clear();
      frame_kind_ = -1;
      const std::string message = "Se necesita un terminal de " + std::to_string(columns_needed) +
                                  "x" + std::to_string(rows_needed) + " como mínimo (ahora " +
                                  std::to_string(COLS) + "x" + std::to_string(LINES) + ")";
      attrset(A_NORMAL);
      mvaddnstr(std::max(LINES / 2, 0), 0, message.c_str(), -1);
      too_small_shown_ = needed;
    }
    curs_set(0);
    shown_look_ = CursorLook::Hidden;
  }

  void ResetCursorShape() {
    if (reset_cursor_shape_)
      Emit(reset_cursor_shape_);
    else if (set_cursor_shape_)
      Emit(tiparm(set_cursor_shape_, 0));
    shown_look_ = CursorLook::Underline;
    shape_sent_ = false;
  }

  void PlaceCursor(const Video& video) {
    const CursorPos at = video.Cursor(0);
    CursorLook look = video.IsTextMode() ? LookOf(video.CursorShape()) : CursorLook::Hidden;
    if (at.row < 1 || at.row > video.Rows() || at.column < 1 || at.column > kColumns)
      look = CursorLook::Hidden;
    if (look == CursorLook::Hidden) {
      if (shown_look_ != CursorLook::Hidden || !shape_sent_) curs_set(0);
    } else {
      move(at.row - 1, at.column - 1);
      if (shown_look_ != look || !shape_sent_) {
        curs_set(1);
        // A blinking underline or block, as the PC shows it.
        if (set_cursor_shape_)
          cursor_escape_ = tiparm(set_cursor_shape_, look == CursorLook::Block ? 1 : 3);
        else
          curs_set(look == CursorLook::Block ? 2 : 1);
      }
    }
    shown_look_ = look;
    shape_sent_ = true;
    leaveok(stdscr, look == CursorLook::Hidden);
  }

  std::FILE* output_;
  int input_fd_;
  TerminalByteSource source_;
  SCREEN* screen_ = nullptr;
  bool nested_ = false;
  bool released_ = false;
  bool shut_down_ = false;
  bool repaint_ = true;
  bool sixteen_colours_ = false;
  // A terminal size in columns and rows; {0, 0} for none.
  struct ScreenSize {
    int columns = 0, rows = 0;
    bool operator==(const ScreenSize&) const = default;
  };
  ScreenSize too_small_shown_;   // the size that the notice on the terminal names
  ScreenSize resize_requested_;  // the size last asked for since the terminal's last resize
  bool handlers_installed_ = false;
  bool shape_sent_ = false;
  CursorLook shown_look_ = CursorLook::Underline;
  std::string leave_alternate_;
  std::string parting_text_;  // for the terminal's own screen at the end
  std::string resize_request_;
  std::string cursor_escape_;  // sent after the next refresh
  const char* set_cursor_shape_ = nullptr;
  const char* reset_cursor_shape_ = nullptr;
  std::uint8_t backspace_byte_ = 0x7F;
  KeySequences extra_sequences_;
  std::vector<bool> pair_ready_;
  std::vector<std::uint32_t> cells_;  // what each cell shows now
  int frame_kind_ = -1;
  std::uint64_t drawn_generation_ = 0;
  struct sigaction previous_[NSIG] = {};
};

// A program that returns from main or calls exit leaves the terminal as it
// found it.
void RestoreAtExit() {
  if (g_active) g_active->Shutdown();
}

}  // namespace

std::unique_ptr<Presenter> MakeTerminalPresenter(std::FILE* output, std::FILE* input,
                                                 const char* term) {
  static const bool at_exit_registered = std::atexit(RestoreAtExit) == 0;
  (void)at_exit_registered;
  return std::make_unique<TerminalPresenter>(output, input, term);
}

void SetRunningChild(int pid) { g_running_child = pid; }

std::unique_ptr<Presenter> MakeTerminalPresenter() { return MakeTerminalPresenter(stdout, stdin); }

}  // namespace fx
