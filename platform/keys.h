// DOS key codes and the decoder that turns terminal bytes into them.
// An ordinary key is its character code; an extended key the negative of its
// scan code.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fx {

namespace key {
inline constexpr int kEsc = 27, kEnter = 13, kCtrlEnter = 10, kTab = 9, kBackspace = 8,
                     kCtrlBackspace = 127;
inline constexpr int kShiftTab = -15, kUp = -72, kDown = -80, kLeft = -75, kRight = -77,
                     kHome = -71, kEnd = -79, kPgUp = -73, kPgDn = -81, kIns = -82, kDel = -83,
                     kCtrlHome = -119, kCtrlEnd = -117;
inline constexpr int kF1 = -59;       // F1..F10: -59..-68
inline constexpr int kShiftF1 = -84;  // -84..-93
inline constexpr int kCtrlF1 = -94;   // -94..-103
inline constexpr int kAltF1 = -104;   // -104..-113
}  // namespace key

// Where the decoder gets its bytes. Get waits at most timeout_ms (negative:
// forever) and gives the byte, kTimeout or kEnd. Unget puts one byte back.
class ByteSource {
 public:
  static constexpr int kTimeout = -1;
  static constexpr int kEnd = -2;
  virtual ~ByteSource() = default;
  virtual int Get(int timeout_ms) = 0;
  virtual void Unget(std::uint8_t byte) = 0;
  // Bytes put back and not yet taken again (invisible to a poll of the fd).
  virtual bool Buffered() const { return false; }
  // Takes those bytes out, in the order they would have been read.
  virtual std::string TakeBuffered() { return {}; }
  // Puts bytes in front of everything still to be read, to be read in their
  // order (the bytes another program read and did not use).
  virtual void PutFront(std::string_view bytes) {
    for (auto at = bytes.rbegin(); at != bytes.rend(); ++at) Unget(static_cast<std::uint8_t>(*at));
  }
  // Puts the bytes read ahead of the decoder and not used back into their
  // input where it can be (a regular file); those it cannot stay buffered.
  virtual void ReturnReadAhead() {}
};

// Keeps bytes put back: the last one pushed is the next one read.
class PushBackBuffer {
 public:
  bool Empty() const { return bytes_.empty(); }
  int Pop() {
    const int byte = bytes_.back();
    bytes_.pop_back();
    return byte;
  }
  void Push(std::uint8_t byte) { bytes_.push_back(byte); }
  void PushFront(std::string_view bytes) {
    for (auto at = bytes.rbegin(); at != bytes.rend(); ++at) Push(static_cast<std::uint8_t>(*at));
  }
  std::string TakeAll() {
    std::string bytes(bytes_.rbegin(), bytes_.rend());
    bytes_.clear();
    return bytes;
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

// An in-memory byte source for tests.
class StringByteSource : public ByteSource {
 public:
  explicit StringByteSource(std::string_view bytes) : bytes_(bytes.begin(), bytes.end()) {}
  int Get(int timeout_ms) override;
  void Unget(std::uint8_t byte) override { bytes_.push_front(byte); }
  bool Buffered() const override { return !bytes_.empty(); }

 private:
  std::deque<std::uint8_t> bytes_;
};

// Escape sequences that a terminal's description adds to the built-in ones
// (bytes, key code); looked up before the built-in reading of a sequence.
using KeySequences = std::vector<std::pair<std::string, int>>;

struct DecoderOptions {
  // Terminal: an Esc followed within this time by more bytes may start a
  // sequence or be Alt+key. Headless (timed = false): never timing-dependent.
  bool timed = true;
  int escape_ms = 25;
  // The byte the terminal's Backspace key sends (key 8); the other one of
  // ^H and ^? is Ctrl+Backspace (key 127).
  std::uint8_t backspace_byte = 0x7F;
  const KeySequences* extra_sequences = nullptr;  // not owned; may be null
};

// Terminfo key capabilities (kcuu1, kLFT5, kf13, ...) and their key codes,
// for a presenter that reads its terminal's description.
struct TerminfoKey {
  const char* capability;
  int code;
};
std::span<const TerminfoKey> TerminfoKeys();

// Decodes one key from the source: its DOS code, kNoKey for bytes that make no
// key (an unknown sequence), or nullopt at the end of input. Reads no byte
// beyond the key it returns.
class KeyDecoder {
 public:
  static constexpr int kNoKey = 0x10000;
  KeyDecoder(ByteSource& source, DecoderOptions options) : source_(source), options_(options) {}
  // Waits at most timeout_ms for the first byte (negative: forever); kNoKey
  // with timed_out set when nothing came.
  std::optional<int> Next(int timeout_ms, bool* timed_out = nullptr);

 private:
  int Decode(int first);
  int DecodeEscape();
  int DecodeCsi();
  int DecodeSs3();
  int DecodeUtf8(int lead);
  int FollowUp();  // the next byte of a key already begun
  std::optional<int> LookUpExtra(const std::string& bytes) const;

  ByteSource& source_;
  DecoderOptions options_;
};

// --- Key bytes handed between programs ---------------------------------------
// A program reads its key bytes one at a time, but the decoder looks at one
// byte past an Esc and puts it back; a byte put back and never read again
// belongs to the next program that reads the same input. In a regular file
// it goes back into the file; from a pipe or a terminal it is handed on: a
// program that starts another hands the child the bytes it put back and a
// place to hand its own back, named in the child's environment, and reads
// what comes back before its own input when the child has ended.

// The place of one child program, made before it starts. The source's bytes
// put back move into it.
class ChildKeyPlace {
 public:
  explicit ChildKeyPlace(ByteSource& source);
  // Puts back into the source whatever the place holds (TakeBack).
  ~ChildKeyPlace();
  ChildKeyPlace(const ChildKeyPlace&) = delete;
  ChildKeyPlace& operator=(const ChildKeyPlace&) = delete;

  // The file descriptor that the child must inherit (made close-on-exec:
  // clear that in the child), -1 when no place could be made.
  int Fd() const { return fd_; }
  // The child's environment entry naming the place ("" without a place).
  std::string EnvironmentEntry() const;
  // Once the child has ended: the bytes it handed back (or, when it never
  // took them, those handed down) go in front of the source's input.
  void TakeBack();

 private:
  ByteSource& source_;
  int fd_ = -1;
};

// At a program's start: the bytes handed down by the program that started
// it go in front of the source's input, and the place is kept for the end.
// The environment entry is removed, so that nothing else started from here
// takes it for its own.
void ReceiveHandedDownKeys(ByteSource& source);
// At a program's end: the bytes put back and not read go to the place
// received at the start; without one, the bytes read ahead go back into a
// regular file.
void HandBackUnreadKeys(ByteSource& source);
// Whether this program received a place to hand its unread bytes back: then
// bytes may be read ahead from any input, as none are lost.
bool UnreadKeysGoBack();

// Caps Lock inverts the case of letters, as the PC keyboard does.
int ApplyCapsLock(int code, bool caps_lock);

}  // namespace fx
