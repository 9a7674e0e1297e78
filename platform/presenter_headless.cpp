// The headless presenter: keys from a file descriptor (standard input) as a
// terminal would send them, and screens appended to a text file, for tests
// and scripted sessions. The format is described in docs/headless.md.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/presenter.h"

namespace fx {

namespace {

// Reads its input in blocks when no byte can be lost by it: from a regular
// file (bytes read ahead and not used go back into the file at the end, or
// to the programs this one starts, ChildKeyPlace), or when the program that
// started this one takes the unused bytes back. Otherwise (a pipe or a
// terminal of a program started by hand) one byte at a time, so that
// nothing past the decoded key leaves the shared input. A byte put back is
// kept, and handed on to the next program when this one does not read it
// again.
class FdByteSource : public ByteSource {
 public:
  explicit FdByteSource(int fd) : fd_(fd) {
    struct stat info {};
    regular_file_ = fd_ >= 0 && fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
  }

  int Get(int timeout_ms) override {
    if (!pushed_back_.Empty()) {
      Remember(false);
      return pushed_back_.Pop();
    }
    if (ahead_next_ < ahead_.size()) {
      Remember(true);
      return static_cast<std::uint8_t>(ahead_[ahead_next_++]);
    }
    if (fd_ < 0) return kEnd;
    if (timeout_ms >= 0) {
      pollfd entry{fd_, POLLIN, 0};
      const int ready = poll(&entry, 1, timeout_ms);
      if (ready == 0 || (ready < 0 && errno == EINTR)) return kTimeout;
    }
    const std::size_t wanted = regular_file_ || UnreadKeysGoBack() ? kBlockBytes : 1;
    ahead_.resize(kBlockBytes);
    for (;;) {
      const ssize_t got = read(fd_, ahead_.data(), wanted);
      if (got > 0) {
        ahead_.resize(static_cast<std::size_t>(got));
        ahead_next_ = 1;
        Remember(true);
        return static_cast<std::uint8_t>(ahead_[0]);
      }
      ahead_.clear();
      ahead_next_ = 0;
      if (got < 0 && errno == EINTR) {
        if (timeout_ms >= 0) return kTimeout;
        continue;
      }
      return kEnd;
    }
  }

  // A byte that came from the input, with nothing kept in front of it, goes
  // back to where it was read; any other is kept in order.
  void Unget(std::uint8_t byte) override {
    bool from_input = true;
    if (recent_count_ > 0) from_input = recent_[--recent_count_];
    if (from_input && pushed_back_.Empty() && ahead_next_ > 0) {
      --ahead_next_;
      return;
    }
    pushed_back_.Push(byte);
  }

  bool Buffered() const override { return !pushed_back_.Empty() || ahead_next_ < ahead_.size(); }
  std::string TakeBuffered() override {
    std::string bytes = pushed_back_.TakeAll();
    bytes.append(ahead_, ahead_next_, std::string::npos);
    ahead_.clear();
    ahead_next_ = 0;
    recent_count_ = 0;
    return bytes;
  }
  void PutFront(std::string_view bytes) override { pushed_back_.PushFront(bytes); }

  void ReturnReadAhead() override {
    // Bytes of a pipe cannot go back: they stay here, to be taken.
    if (!regular_file_) return;
    const std::size_t unread = ahead_.size() - ahead_next_;
    if (unread > 0) (void)lseek(fd_, -static_cast<off_t>(unread), SEEK_CUR);
    ahead_.clear();
    ahead_next_ = 0;
  }

 private:
  // Where the last few bytes read came from, newest last: the decoder puts
  // back at most the last two.
  void Remember(bool from_input) {
    if (recent_count_ == kRemembered) {
      for (std::size_t i = 1; i < kRemembered; ++i) recent_[i - 1] = recent_[i];
      --recent_count_;
    }
    recent_[recent_count_++] = from_input;
  }
  static constexpr std::size_t kRemembered = 8;
  static constexpr std::size_t kBlockBytes = 4096;

  int fd_;
  bool regular_file_ = false;
  PushBackBuffer pushed_back_;
  std::string ahead_;           // bytes read from the input in one go
  std::size_t ahead_next_ = 0;  // the next of them to hand out
  bool recent_[kRemembered] = {};
  std::size_t recent_count_ = 0;
};

const char* ReasonName(ScreenReason reason) {
  switch (reason) {
    case ScreenReason::Key:
      return "key";
    case ScreenReason::Exit:
      return "exit";
    case ScreenReason::Eof:
      return "eof";
  }
  return "key";
}

const char* ModeName(VideoMode mode) {
  switch (mode) {
    case VideoMode::Text80x25:
      return "80x25";
    case VideoMode::Text80x50:
      return "80x50";
    case VideoMode::Graphics640x480:
      return "640x480";
    case VideoMode::Graphics320x200:
      return "320x200";
  }
  return "80x25";
}

// Must stay equal to the start of the header that FormatHeadlessScreen prints, because screens
// already in the file are counted by searching for it.
constexpr std::string_view kHeaderStart = "=== screen ";

}  // namespace

std::string FormatHeadlessScreen(const Video& video, ScreenReason reason, int number) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const CursorPos cursor = video.Cursor(0);
  char header[160];
  std::snprintf(header, sizeof header, "=== screen %d %s cursor=%d,%d shape=%04X mode=%s\n", number,
                ReasonName(reason), cursor.row, cursor.column, video.CursorShape(),
                ModeName(video.Mode()));
  std::string out = header;
  if (video.IsTextMode()) {
    // Room for each row: up to three UTF-8 bytes a glyph, then two hex digits a cell and two
    // newlines. With 80 columns that is 240 + 160 + 2 = 402 bytes, within the 410 reserved.
    out.reserve(out.size() + static_cast<std::size_t>(video.Rows()) * (3 * kColumns + 170));
    for (int row = 1; row <= video.Rows(); ++row) {
      for (int column = 1; column <= kColumns; ++column)
        out += GlyphUtf8(video.CharAt(row, column));
      out.push_back('\n');
    }
    out += "---\n";
    for (int row = 1; row <= video.Rows(); ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const std::uint8_t attr = video.AttrAt(row, column);
        // High four bits first, so attribute 1Fh is written as "1F".
        out.push_back(kHex[attr >> 4]);
        out.push_back(kHex[attr & 15]);
      }
      out.push_back('\n');
    }
  } else {
    // Graphics: no text rows; each pixel row as one hex digit a pixel.
    out += "---\n";
    const int width = video.GraphicsWidth();
    for (int y = 0; y < video.GraphicsHeight(); ++y) {
      // The mask keeps the index inside the sixteen digits; only the low four bits of a pixel are
      // written.
      for (int x = 0; x < width; ++x) out.push_back(kHex[video.GetPixel(x, y) & 15]);
      out.push_back('\n');
    }
  }
  return out;
}

namespace {

class HeadlessPresenter : public Presenter {
 public:
  HeadlessPresenter(int input_fd, std::string_view screen_path)
      : input_fd_(input_fd), source_(input_fd) {
    if (!screen_path.empty()) {
      // open needs a terminated string, which a string_view does not promise.
      const std::string path(screen_path);
      // Append mode puts each write at the current end even after other programs have added
      // screens, and read access lets CountScreensWrittenByOthers read them back. If opening
      // fails, the descriptor stays negative and Snapshot does nothing.
      screen_fd_ = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
      if (screen_fd_ < 0) std::fprintf(stderr, "fichalia: cannot open %s\n", path.c_str());
    }
  }
  ~HeadlessPresenter() override {
    if (screen_fd_ >= 0) close(screen_fd_);
  }

  void Present(const Video& /*video*/) override {}
  ByteSource& Input() override { return source_; }
  DecoderOptions Decoding() const override {
    DecoderOptions options;
    // Machine::FlushKeyboard also tests this flag, and leaves the scripted keys alone when it is
    // false.
    options.timed = false;
    return options;
  }
  int InputFd() const override { return input_fd_; }
  void Beep() override {}
  void Release() override {}
  void Reacquire(const Video& /*video*/) override {}
  void Shutdown() override {}

  void Snapshot(const Video& video, ScreenReason reason) override {
    if (screen_fd_ < 0) return;
    // Must come before the number is taken: if the file already holds two screens at the first
    // call, the count becomes 2 and this screen is number 3.
    CountScreensWrittenByOthers();
    const std::string screen = FormatHeadlessScreen(video, reason, ++screens_in_file_);
    std::size_t written = 0;
    // write may accept only part of the screen, so the loop goes on from the first unwritten byte.
    while (written < screen.size()) {
      const ssize_t n = write(screen_fd_, screen.data() + written, screen.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
    struct stat info {};
    // Moves the mark past the screen just written, which ++screens_in_file_ has already counted;
    // otherwise the next scan would count it again.
    if (fstat(screen_fd_, &info) == 0) scanned_bytes_ = info.st_size;
  }

 private:
  // The programs of a session share the file; screens are numbered through
  // it, so whatever others appended since this one last wrote is counted.
  void CountScreensWrittenByOthers() {
    struct stat info {};
    if (fstat(screen_fd_, &info) != 0 || info.st_size <= scanned_bytes_) return;
    std::string added(static_cast<std::size_t>(info.st_size - scanned_bytes_), '\0');
    const ssize_t got = pread(screen_fd_, added.data(), added.size(), scanned_bytes_);
    if (got <= 0) return;
    // pread may return less than was asked for; cutting the string keeps the unfilled zero bytes
    // out of the search.
    added.resize(static_cast<std::size_t>(got));
    for (std::size_t at = 0; (at = added.find(kHeaderStart, at)) != std::string::npos;
         at += kHeaderStart.size()) {
      // The header text counts only at the start of a line. A match at offset 0 has no earlier
      // byte in this block, so the start of the file or the remembered last byte decides.
      const bool line_start =
          at == 0 ? (scanned_bytes_ == 0 || previous_byte_newline_) : added[at - 1] == '\n';
      if (line_start) ++screens_in_file_;
    }
    previous_byte_newline_ = added.back() == '\n';
    scanned_bytes_ += got;
  }

  // Borrowed: the destructor closes only the screen file. source_ reads from this same descriptor.
  int input_fd_;
  FdByteSource source_;
  int screen_fd_ = -1;
  int screens_in_file_ = 0;
  off_t scanned_bytes_ = 0;
  bool previous_byte_newline_ = true;
};

}  // namespace

std::unique_ptr<Presenter> MakeHeadlessPresenter(int input_fd, std::string_view screen_path) {
  return std::make_unique<HeadlessPresenter>(input_fd, screen_path);
}

std::unique_ptr<Presenter> MakePresenterFromEnvironment() {
  const char* console = std::getenv("FICHALIA_CONSOLE");
  // The match is exact and case-sensitive; an unset variable or any other value gives the terminal
  // presenter.
  if (console && std::string_view(console) == "headless") {
    const char* screen = std::getenv("FICHALIA_SCREEN");
    return MakeHeadlessPresenter(STDIN_FILENO, screen ? screen : "");
  }
  return MakeTerminalPresenter();
}

}  // namespace fx
