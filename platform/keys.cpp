#include "platform/keys.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "platform/cp437.h"

namespace fx {

namespace {

// Modifier bits of the xterm parameter (value - 1).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4;

// Keys that take the modifiers: the key alone (or with Shift), with Ctrl and
// with Alt, as the PC's enhanced keyboard reports them.
struct ModifiedKey {
  int plain, ctrl, alt;
};
// The plain codes repeat key::kUp to key::kDel, and TerminfoKeys lists these numbers once more, so
// a changed code has to change in each place.
constexpr ModifiedKey kUpKey{-72, -141, -152};
constexpr ModifiedKey kDownKey{-80, -145, -160};
constexpr ModifiedKey kLeftKey{-75, -115, -155};
constexpr ModifiedKey kRightKey{-77, -116, -157};
constexpr ModifiedKey kHomeKey{-71, -119, -151};
constexpr ModifiedKey kEndKey{-79, -117, -159};
constexpr ModifiedKey kPgUpKey{-73, -132, -153};
constexpr ModifiedKey kPgDnKey{-81, -118, -161};
constexpr ModifiedKey kInsKey{-82, -146, -162};
constexpr ModifiedKey kDelKey{-83, -147, -163};

// Alt wins over Ctrl, and Shift alone leaves the plain code: Ctrl+Up is -141, Ctrl+Alt+Up is -152.
int Modified(const ModifiedKey& key, int mods) {
  if (mods & kAlt) return key.alt;
  if (mods & kCtrl) return key.ctrl;
  return key.plain;
}

// Function key n (1 to 12) with modifiers: Alt before Ctrl before Shift.
int FunctionKey(int n, int mods) {
  if (n >= 1 && n <= 10) {
    if (mods & kAlt) return key::kAltF1 - (n - 1);
    if (mods & kCtrl) return key::kCtrlF1 - (n - 1);
    if (mods & kShift) return key::kShiftF1 - (n - 1);
    return key::kF1 - (n - 1);
  }
  if (n == 11 || n == 12) {
    // F11 and F12 lie outside the runs of ten, in pairs of their own: Ctrl+F12 is -137 - 1 = -138.
    const int base = mods & kAlt ? -139 : mods & kCtrl ? -137 : mods & kShift ? -135 : -133;
    return base - (n - 11);
  }
  return KeyDecoder::kNoKey;
}

// Final byte of a cursor key in CSI or SS3 form.
const ModifiedKey* CursorKey(char final) {
  switch (final) {
    case 'A':
      return &kUpKey;
    case 'B':
      return &kDownKey;
    case 'C':
      return &kRightKey;
    case 'D':
      return &kLeftKey;
    case 'H':
      return &kHomeKey;
    case 'F':
      return &kEndKey;
    default:
      return nullptr;
  }
}

// The number of a "CSI n ~" key: editing keys and function keys.
struct TildeKey {
  int number;
  const ModifiedKey* edit;  // or a function key
  int function;
};
// Found by number, not by position, because the numbers have gaps (no 16 or 22) and two of them
// can mean one key: 1 and 7 are both Home.
constexpr std::array<TildeKey, 20> kTildeKeys = {{
    {1, &kHomeKey, 0}, {2, &kInsKey, 0},  {3, &kDelKey, 0},  {4, &kEndKey, 0},  {5, &kPgUpKey, 0},
    {6, &kPgDnKey, 0}, {7, &kHomeKey, 0}, {8, &kEndKey, 0},  {11, nullptr, 1},  {12, nullptr, 2},
    {13, nullptr, 3},  {14, nullptr, 4},  {15, nullptr, 5},  {17, nullptr, 6},  {18, nullptr, 7},
    {19, nullptr, 8},  {20, nullptr, 9},  {21, nullptr, 10}, {23, nullptr, 11}, {24, nullptr, 12},
}};

int TildeKeyCode(int number, int mods) {
  for (const TildeKey& entry : kTildeKeys) {
    if (entry.number != number) continue;
    return entry.edit ? Modified(*entry.edit, mods) : FunctionKey(entry.function, mods);
  }
  return KeyDecoder::kNoKey;
}

// Alt with a character: the PC reports the key's scan code.
int AltCharacter(int c) {
  static constexpr std::string_view kTopRow = "qwertyuiop";    // scan codes 16-25
  static constexpr std::string_view kMiddleRow = "asdfghjkl";  // 30-38
  static constexpr std::string_view kBottomRow = "zxcvbnm";    // 44-50
  // Alt gives one code for both cases, so Alt+E and Alt+e find index 2 of the top row: -(16 + 2) =
  // -18.
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  if (const auto at = kTopRow.find(static_cast<char>(c)); at != std::string_view::npos)
    return -(16 + static_cast<int>(at));
  if (const auto at = kMiddleRow.find(static_cast<char>(c)); at != std::string_view::npos)
    return -(30 + static_cast<int>(at));
  if (const auto at = kBottomRow.find(static_cast<char>(c)); at != std::string_view::npos)
    return -(44 + static_cast<int>(at));
  if (c >= '1' && c <= '9') return -(120 + (c - '1'));
  switch (c) {
    case '0':
      return -129;
    case '-':
      return -130;
    case '=':
      return -131;
    case '[':
      return -26;
    case ']':
      return -27;
    case ';':
      return -39;
    case '\'':
      return -40;
    case '`':
      return -41;
    case '\\':
      return -43;
    case ',':
      return -51;
    case '.':
      return -52;
    case '/':
      return -53;
    default:
      return KeyDecoder::kNoKey;
  }
}

// A character reported with modifiers (CSI code ; mods u, or CSI 27 ; mods ;
// code ~ of xterm's modifyOtherKeys).
int ModifiedCharacter(int code, int mods, std::uint8_t backspace_byte) {
  switch (code) {
    case 13:
      return mods & kCtrl ? key::kCtrlEnter : mods & kAlt ? -28 : key::kEnter;
    case 9:
      return mods & kShift ? key::kShiftTab : mods & kCtrl ? -148 : mods & kAlt ? -165 : 9;
    case 27:
      return key::kEsc;
    case 8:
    case 127: {
      if (mods & kCtrl) return key::kCtrlBackspace;
      if (mods & kAlt) return -14;
      // Without Ctrl or Alt the byte itself decides, as in Decode: with backspace_byte 7Fh, 127 is
      // Backspace and 8 is Ctrl+Backspace.
      return code == backspace_byte ? key::kBackspace : key::kCtrlBackspace;
    }
    default:
      break;
  }
  // Tested before Ctrl, so Ctrl+Alt with a character gives the Alt code.
  if (mods & kAlt) return AltCharacter(code);
  if (mods & kCtrl) {
    // The low five bits are the control code for either case: 'c' (63h) and 'C' (43h) both give 3.
    if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z')) return code & 0x1F;
    switch (code) {
      case '2':
      case '@':
        return -3;  // Ctrl+@ gives NUL, which DOS reports as 0, 3
      case '6':
      case '^':
        return 30;
      case '-':
      case '_':
        return 31;
      case '[':
        return 27;
      case '\\':
        return 28;
      case ']':
        return 29;
      default:
        break;
    }
  }
  if ((mods & kShift) && code >= 'a' && code <= 'z') return code - ('a' - 'A');
  if (code >= 32 && code < 127) return code;
  if (code >= 128) {
    if (const auto byte = UnicodeToCp437(static_cast<char32_t>(code))) return *byte;
  }
  return KeyDecoder::kNoKey;
}

// Numbers of a parameter string "1;5" (empty fields are 0).
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> numbers;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    int value = 0;
    std::from_chars(text.data() + start, text.data() + end, value);
    numbers.push_back(value);
    start = end + 1;
  }
  return numbers;
}

int ModifiersOf(const std::vector<int>& params, std::size_t index) {
  if (params.size() <= index || params[index] < 1) return 0;
  // The parameter is one more than the bits: 5 - 1 = 4 is Ctrl. Higher bits are masked off, so 13
  // - 1 = 12 is Ctrl too.
  return (params[index] - 1) & (kShift | kAlt | kCtrl);
}

constexpr int kMaxSequenceBytes = 32;
// Once a sequence has begun its bytes come together; this bounds a wait for
// the rest of one that a terminal never finishes.
constexpr int kSequenceRestMs = 100;

// Has to accept each final that Ss3Key handles, since DecodeSs3 does not pass any other byte on to
// it.
bool IsSs3Final(int b) {
  return (b >= 'A' && b <= 'D') || b == 'F' || b == 'H' || (b >= 'P' && b <= 'S') || b == 'M' ||
         b == 'X' || (b >= 'j' && b <= 'y');
}

int Ss3Key(char final, int mods) {
  if (const ModifiedKey* cursor = CursorKey(final)) return Modified(*cursor, mods);
  if (final >= 'P' && final <= 'S') return FunctionKey(final - 'P' + 1, mods);
  if (final == 'M') return mods & kCtrl ? key::kCtrlEnter : key::kEnter;  // keypad Enter
  if (final == 'X') return '=';
  // Application keypad: * + , - . / and the digits.
  if (final >= 'j' && final <= 'y') return "*+,-./0123456789"[final - 'j'];
  return KeyDecoder::kNoKey;
}

}  // namespace

int StringByteSource::Get(int /*timeout_ms*/) {
  if (bytes_.empty()) return kEnd;
  const int byte = bytes_.front();
  bytes_.pop_front();
  return byte;
}

// The result is nullopt only for an end at the first byte. Input that ends inside a key still
// gives a code, and the end is left for a later call.
std::optional<int> KeyDecoder::Next(int timeout_ms, bool* timed_out) {
  if (timed_out) *timed_out = false;
  const int first = source_.Get(timeout_ms);
  if (first == ByteSource::kTimeout) {
    if (timed_out) *timed_out = true;
    return kNoKey;
  }
  if (first == ByteSource::kEnd) return std::nullopt;
  return Decode(first);
}

// Untimed, it waits without limit, so that slow input cannot change how the same bytes are read.
int KeyDecoder::FollowUp() { return source_.Get(options_.timed ? kSequenceRestMs : -1); }

// Compares whole sequences as DecodeCsi and DecodeSs3 have read them, so an entry of another form
// never matches. The first of two equal entries wins.
std::optional<int> KeyDecoder::LookUpExtra(const std::string& bytes) const {
  if (!options_.extra_sequences) return std::nullopt;
  for (const auto& [sequence, code] : *options_.extra_sequences)
    if (sequence == bytes) return code;
  return std::nullopt;
}

int KeyDecoder::Decode(int first) {
  if (first == 0x1B) return DecodeEscape();
  // Has to come before the test for 08h and 7Fh, which would otherwise take the Backspace byte as
  // well.
  if (first == options_.backspace_byte) return key::kBackspace;
  if (first == 0x08 || first == 0x7F) return key::kCtrlBackspace;
  if (first == 0x00) return -3;
  if (first < 0x80) return first;
  return DecodeUtf8(first);
}

int KeyDecoder::DecodeEscape() {
  // A lone Esc key is reported only after this wait, hence a setting of its own, 25 ms by default,
  // instead of the 100 ms that FollowUp allows.
  const int next = source_.Get(options_.timed ? options_.escape_ms : -1);
  if (next < 0) return key::kEsc;  // nothing followed in time, or the input ended
  if (next == '[') return DecodeCsi();
  if (next == 'O') return DecodeSs3();
  if (options_.timed && next != 0x1B) {
    // Esc and a key at once: the terminal's way of sending Alt with the key.
    const int alt = AltCharacter(next);
    if (alt != kNoKey) return alt;
  }
  source_.Unget(static_cast<std::uint8_t>(next));
  return key::kEsc;
}

int KeyDecoder::DecodeCsi() {
  int b = FollowUp();
  if (b < 0) {
    // Silence after a timed ESC [ means Alt+[, code -26. At the end of input, or untimed, the keys
    // were Esc and [, so [ goes back to be read next.
    if (b == ByteSource::kEnd || !options_.timed) {
      source_.Unget('[');
      return key::kEsc;
    }
    return AltCharacter('[');
  }
  const bool starts_sequence = (b >= 0x30 && b <= 0x3F) || CursorKey(static_cast<char>(b)) ||
                               b == 'Z' || (b >= 'P' && b <= 'S') || b == '[';
  // A timed burst is read as a sequence even from here, where it may still match an extra one;
  // untimed, the bytes count as separate keys.
  if (!starts_sequence) {
    if (!options_.timed) {
      // Esc, then '[' and this byte as keys of their own.
      source_.Unget(static_cast<std::uint8_t>(b));
      source_.Unget('[');
      return key::kEsc;
    }
  }
  std::string bytes = "\x1b[";
  if (b == '[') {
    // The Linux console's F1 to F5: ESC [ [ A .. E.
    bytes.push_back('[');
    b = FollowUp();
    if (b < 0) return kNoKey;
    bytes.push_back(static_cast<char>(b));
    if (const auto extra = LookUpExtra(bytes)) return *extra;
    return b >= 'A' && b <= 'E' ? FunctionKey(b - 'A' + 1, 0) : kNoKey;
  }
  std::string params;
  while (b >= 0x20 && b <= 0x3F) {  // parameters, then intermediates
    params.push_back(static_cast<char>(b));
    b = FollowUp();
    if (params.size() > kMaxSequenceBytes) {
      // Longer than any key: the rest of it, final byte included, is dropped.
      while (b >= 0x20 && b <= 0x3F) b = FollowUp();
      if (b < 0x40 || b > 0x7E) {
        if (b >= 0) source_.Unget(static_cast<std::uint8_t>(b));
      }
      return kNoKey;
    }
  }
  if (b < 0x40 || b > 0x7E) {
    // Broken off: the byte may begin the next key.
    if (b >= 0) source_.Unget(static_cast<std::uint8_t>(b));
    return kNoKey;
  }
  const char final = static_cast<char>(b);
  bytes += params;
  bytes.push_back(final);
  // Looked up ahead of the checks below, so that a terminal's description can also give a key to a
  // private or unknown form.
  if (const auto extra = LookUpExtra(bytes)) return *extra;

  // A first byte from < to ? marks a private form; without this test ESC [ ? 1 ; 5 A would count
  // as Ctrl+Up.
  if (!params.empty() && (params[0] < '0' || params[0] > ';')) return kNoKey;  // private
  if (params.find_first_of(" !\"#$%&'()*+,-./") != std::string::npos) return kNoKey;
  const std::vector<int> p = Parameters(params);
  const int first = p.empty() ? 0 : p[0];

  if (const ModifiedKey* cursor = CursorKey(final)) return Modified(*cursor, ModifiersOf(p, 1));
  switch (final) {
    case 'Z':
      return key::kShiftTab;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return FunctionKey(final - 'P' + 1, ModifiersOf(p, 1));
    case '~':
      // Here 27 is a marker and the character comes third: ESC [ 27 ; 5 ; 13 ~ is Ctrl+Enter, code
      // 10.
      if (first == 27 && p.size() >= 3)
        return ModifiedCharacter(p[2], ModifiersOf(p, 1), options_.backspace_byte);
      return TildeKeyCode(first, ModifiersOf(p, 1));
    case '^':
      return TildeKeyCode(first, kCtrl);  // rxvt's modified forms
    case '$':
      return TildeKeyCode(first, kShift);
    case '@':
      return TildeKeyCode(first, kCtrl | kShift);
    case 'u':
      return ModifiedCharacter(first, ModifiersOf(p, 1), options_.backspace_byte);
    default:
      return kNoKey;
  }
}

int KeyDecoder::DecodeSs3() {
  int b = FollowUp();
  if (b < 0) {
    // The same choice as in DecodeCsi: silence when timed means Alt+O, code -24.
    if (b == ByteSource::kEnd || !options_.timed) {
      source_.Unget('O');
      return key::kEsc;
    }
    return AltCharacter('O');
  }
  if (!IsSs3Final(b) && !(b >= '0' && b <= '9')) {
    source_.Unget(static_cast<std::uint8_t>(b));
    if (options_.timed) return AltCharacter('O');
    source_.Unget('O');
    return key::kEsc;
  }
  std::string bytes = "\x1bO";
  int mods = 0;
  while (b >= '0' && b <= '9') {  // old xterm: ESC O 5 P
    bytes.push_back(static_cast<char>(b));
    // Same offset as in ModifiersOf: 5 gives 4, Ctrl. With several digits the last one counts.
    mods = (b - '1') & (kShift | kAlt | kCtrl);
    if (bytes.size() > kMaxSequenceBytes) return kNoKey;
    b = FollowUp();
  }
  if (b < 0) return kNoKey;
  bytes.push_back(static_cast<char>(b));
  if (const auto extra = LookUpExtra(bytes)) return *extra;
  if (!IsSs3Final(b)) return kNoKey;
  return Ss3Key(static_cast<char>(b), mods);
}

int KeyDecoder::DecodeUtf8(int lead) {
  int extra = 0;
  char32_t code_point = 0;
  // C0h, C1h and F5h upwards never occur in valid UTF-8, and a byte from 80h to BFh cannot lead,
  // so these give no key.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    code_point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    code_point = lead & 0x07;
  } else {
    return kNoKey;
  }
  for (int i = 0; i < extra; ++i) {
    const int b = FollowUp();
    if (b < 0) return kNoKey;
    if ((b & 0xC0) != 0x80) {
      source_.Unget(static_cast<std::uint8_t>(b));
      return kNoKey;
    }
    // ñ is C3h B1h: 3 shifted left by six, plus 31h, is F1h.
    code_point = (code_point << 6) | (b & 0x3F);
  }
  // A character the PC's keyboard could type arrives as its code page 437
  // byte (ñ as A4h); fields take only 32 to 126, so they refuse it.
  const auto byte = UnicodeToCp437(code_point);
  // A result below 80h would look like an ASCII or control key, so it is refused.
  if (!byte || *byte < 0x80) return kNoKey;
  return *byte;
}

// --- Key bytes handed between programs ------------------------------------------

namespace {

// The child's environment names its place by file descriptor number.
constexpr const char* kKeyPlaceVariable = "FICHALIA_KEYS_BACK";
constexpr const char* kKeyPlaceName = "fichalia-keys";

// The place received at the start, kept for the end (-1: none).
int g_received_place = -1;

// The whole content of a file, from its start.
std::string ReadPlace(int fd) {
  std::string bytes;
  char buffer[256];
  for (off_t at = 0;;) {
    const ssize_t got = pread(fd, buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
  return bytes;
}

void WritePlace(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t put =
        pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    done += static_cast<std::size_t>(put);
  }
}

// The number in the environment names a place only when that descriptor is
// one of ours: an in-memory file (which takes seals), never a file of the
// user's that happens to have that number.
int PlaceNamedInEnvironment() {
  const char* text = std::getenv(kKeyPlaceVariable);
  if (text == nullptr) return -1;
  int fd = -1;
  const char* end = text + std::char_traits<char>::length(text);
  const auto [stop, error] = std::from_chars(text, end, fd);
  if (error != std::errc() || stop != end || fd < 0) return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  if (fcntl(fd, F_GET_SEALS) < 0) return -1;
  return fd;
}

}  // namespace

ChildKeyPlace::ChildKeyPlace(ByteSource& source) : source_(source) {
  fd_ = memfd_create(kKeyPlaceName, MFD_CLOEXEC | MFD_ALLOW_SEALING);
  // What was read ahead goes back into the input where it can, so that a
  // child reading the input itself finds it where this program stopped.
  source_.ReturnReadAhead();
  if (fd_ >= 0) {
    // The rest (bytes put back, bytes of a pipe) is read first from here.
    WritePlace(fd_, source_.TakeBuffered());
  }
}

ChildKeyPlace::~ChildKeyPlace() { TakeBack(); }

std::string ChildKeyPlace::EnvironmentEntry() const {
  if (fd_ < 0) return {};
  return std::string(kKeyPlaceVariable) + "=" + std::to_string(fd_);
}

void ChildKeyPlace::TakeBack() {
  if (fd_ < 0) return;
  source_.PutFront(ReadPlace(fd_));
  close(fd_);
  fd_ = -1;
}

void ReceiveHandedDownKeys(ByteSource& source) {
  const int fd = PlaceNamedInEnvironment();
  unsetenv(kKeyPlaceVariable);
  if (fd < 0) return;
  // Emptied at once: a program that dies before its end hands nothing back,
  // rather than the bytes it was given and may have used.
  source.PutFront(ReadPlace(fd));
  while (ftruncate(fd, 0) != 0 && errno == EINTR) {
  }
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  if (g_received_place >= 0 && g_received_place != fd) close(g_received_place);
  g_received_place = fd;
}

bool UnreadKeysGoBack() { return g_received_place >= 0; }

void HandBackUnreadKeys(ByteSource& source) {
  if (g_received_place < 0) {
    source.ReturnReadAhead();
    return;
  }
  WritePlace(g_received_place, source.TakeBuffered());
  close(g_received_place);
  g_received_place = -1;
}

// Codes outside these pairs, negative ones and kNoKey included, pass unchanged.
int ApplyCapsLock(int code, bool caps_lock) {
  if (!caps_lock) return code;
  if (code >= 'a' && code <= 'z') return code - ('a' - 'A');
  if (code >= 'A' && code <= 'Z') return code + ('a' - 'A');
  if (code == 0xA4) return 0xA5;  // ñ, Ñ
  if (code == 0xA5) return 0xA4;
  return code;
}

// The table is static, so the span stays valid after the return. F11 and F12 are listed without
// modifiers only; their other codes come from FunctionKey.
std::span<const TerminfoKey> TerminfoKeys() {
  static constexpr TerminfoKey kKeys[] = {
      {"kcuu1", -72},
      {"kcud1", -80},
      {"kcub1", -75},
      {"kcuf1", -77},
      {"khome", -71},
      {"kend", -79},
      {"kpp", -73},
      {"knp", -81},
      {"kich1", -82},
      {"kdch1", -83},
      {"kcbt", -15},
      {"kent", 13},
      {"kf1", -59},
      {"kf2", -60},
      {"kf3", -61},
      {"kf4", -62},
      {"kf5", -63},
      {"kf6", -64},
      {"kf7", -65},
      {"kf8", -66},
      {"kf9", -67},
      {"kf10", -68},
      {"kf11", -133},
      {"kf12", -134},
      // Shift, Ctrl and Alt with F1 to F10, numbered as xterm's description does.
      {"kf13", -84},
      {"kf14", -85},
      {"kf15", -86},
      {"kf16", -87},
      {"kf17", -88},
      {"kf18", -89},
      {"kf19", -90},
      {"kf20", -91},
      {"kf21", -92},
      {"kf22", -93},
      {"kf25", -94},
      {"kf26", -95},
      {"kf27", -96},
      {"kf28", -97},
      {"kf29", -98},
      {"kf30", -99},
      {"kf31", -100},
      {"kf32", -101},
      {"kf33", -102},
      {"kf34", -103},
      {"kf49", -104},
      {"kf50", -105},
      {"kf51", -106},
      {"kf52", -107},
      {"kf53", -108},
      {"kf54", -109},
      {"kf55", -110},
      {"kf56", -111},
      {"kf57", -112},
      {"kf58", -113},
      {"kHOM5", -119},
      {"kEND5", -117},
      {"kLFT5", -115},
      {"kRIT5", -116},
      {"kUP5", -141},
      {"kDN5", -145},
      {"kPRV5", -132},
      {"kNXT5", -118},
      {"kIC5", -146},
      {"kDC5", -147},
      {"kHOM3", -151},
      {"kEND3", -159},
      {"kLFT3", -155},
      {"kRIT3", -157},
      {"kUP3", -152},
      {"kDN3", -160},
      {"kPRV3", -153},
      {"kNXT3", -161},
      {"kIC3", -162},
      {"kDC3", -163},
  };
  return kKeys;
}

}  // namespace fx
