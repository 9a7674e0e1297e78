#include "platform/keys.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/scoped_env.h"

namespace fx {
namespace {

struct KeyCase {
  std::string bytes;
  std::vector<int> keys;
};

// Decodes every key of bytes; kNoKey results are kept, so a sequence that
// gives no key shows as such.
std::vector<int> DecodeAll(const std::string& bytes, DecoderOptions options) {
  StringByteSource source(bytes);
  KeyDecoder decoder(source, options);
  std::vector<int> keys;
  for (int guard = 0; guard < 1000; ++guard) {
    const std::optional<int> key = decoder.Next(0);
    if (!key) return keys;
    keys.push_back(*key);
  }
  ADD_FAILURE() << "decoder did not reach the end of its input";
  return keys;
}

std::string Printable(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0x1B)
      out += "ESC ";
    else if (byte < 0x20 || byte >= 0x7F)
      out += "\\x" + std::to_string(byte) + " ";
    else
      out += std::string(1, c) + " ";
  }
  return out;
}

void ExpectKeys(const std::vector<KeyCase>& cases, DecoderOptions options) {
  for (const KeyCase& test : cases) {
    EXPECT_EQ(DecodeAll(test.bytes, options), test.keys) << "bytes: " << Printable(test.bytes);
  }
}

DecoderOptions Terminal() { return DecoderOptions{}; }

DecoderOptions Headless() {
  DecoderOptions options;
  options.timed = false;
  return options;
}

constexpr int kNoKey = KeyDecoder::kNoKey;

// Sequences that xterm and tmux send, in normal and application cursor mode,
// for every key of the toolbox's tables; the same in both presenters.
const std::vector<KeyCase> kTerminalKeys = {
    {"\x1b[A", {-72}},
    {"\x1bOA", {-72}},
    {"\x1b[B", {-80}},
    {"\x1bOB", {-80}},
    {"\x1b[D", {-75}},
    {"\x1bOD", {-75}},
    {"\x1b[C", {-77}},
    {"\x1bOC", {-77}},
    {"\x1b[H", {-71}},
    {"\x1bOH", {-71}},
    {"\x1b[1~", {-71}},
    {"\x1b[7~", {-71}},
    {"\x1b[F", {-79}},
    {"\x1bOF", {-79}},
    {"\x1b[4~", {-79}},
    {"\x1b[8~", {-79}},
    {"\x1b[5~", {-73}},
    {"\x1b[6~", {-81}},
    {"\x1b[2~", {-82}},
    {"\x1b[3~", {-83}},
    {"\x1b[Z", {-15}},
    {"\x1b[1;5H", {-119}},
    {"\x1b[1;5F", {-117}},
    {"\x1b[7^", {-119}},
    {"\x1b[8^", {-117}},
    {"\x1b[1;2A", {-72}},
    {"\x1b[1;5D", {-115}},
    {"\x1b[1;5C", {-116}},
    {"\x1b[1;3A", {-152}},
    {"\x1b[5;5~", {-132}},
    {"\x1b[6;5~", {-118}},
    {"\x1b[3;5~", {-147}},
    // Function keys: SS3 and CSI forms, with Shift, Ctrl and Alt.
    {"\x1bOP", {-59}},
    {"\x1bOQ", {-60}},
    {"\x1bOR", {-61}},
    {"\x1bOS", {-62}},
    {"\x1b[11~", {-59}},
    {"\x1b[15~", {-63}},
    {"\x1b[17~", {-64}},
    {"\x1b[18~", {-65}},
    {"\x1b[19~", {-66}},
    {"\x1b[20~", {-67}},
    {"\x1b[21~", {-68}},
    {"\x1b[[A", {-59}},
    {"\x1b[[E", {-63}},
    {"\x1b[1;2P", {-84}},
    {"\x1b[1;2S", {-87}},
    {"\x1b[15;2~", {-88}},
    {"\x1b[21;2~", {-93}},
    {"\x1b[1;5P", {-94}},
    {"\x1b[21;5~", {-103}},
    {"\x1b[1;3P", {-104}},
    {"\x1b[21;3~", {-113}},
    {"\x1bO2P", {-84}},
    {"\x1bO5Q", {-95}},
    {"\x1b[23~", {-133}},
    {"\x1b[24~", {-134}},
    // modifyOtherKeys and CSI u: Ctrl+Enter, Ctrl+Backspace, Shift+Tab.
    {"\x1b[13;5u", {10}},
    {"\x1b[127;5u", {127}},
    {"\x1b[27;5;13~", {10}},
    {"\x1b[27;5;127~", {127}},
    {"\x1b[27;2;9~", {-15}},
    {"\x1b[9;2u", {-15}},
    {"\x1b[97;5u", {1}},
    {"\x1b[27;5;99~", {3}},
    {"\x1b[13;2u", {13}},
    // Keypad in application mode.
    {"\x1bOM", {13}},
    {"\x1bOp", {'0'}},
    {"\x1bOy", {'9'}},
    {"\x1bOk", {'+'}},
    {"\x1bOn", {'.'}},
    // Control bytes: the terminal's Backspace sends ^?, so ^H is Ctrl+Backspace.
    {"\r", {13}},
    {"\n", {10}},
    {"\t", {9}},
    {"\x7f", {8}},
    {"\x08", {127}},
    {"\x03", {3}},
    {"\x1a", {26}},
    {"\x01", {1}},
    {"\x07", {7}},
    {std::string(1, '\0'), {-3}},
    // Ordinary text, pasted: every character a key, in order.
    {"Hola, mundo", {'H', 'o', 'l', 'a', ',', ' ', 'm', 'u', 'n', 'd', 'o'}},
    {"\x1b[Ax\x1b[B", {-72, 'x', -80}},
    // Characters beyond ASCII arrive as their code page 437 byte, or as no key.
    {"\xc3\xb1", {0xA4}},
    {"\xc3\x91", {0xA5}},
    {"\xc2\xbf", {0xA8}},
    {"\xe2\x82\xac", {kNoKey}},
    {"\xc3(", {kNoKey, '('}},
    {"\xff", {kNoKey}},
    {"\x80", {kNoKey}},
    // Unknown or malformed sequences give no key; what follows is intact.
    {"\x1b[99~a", {kNoKey, 'a'}},
    {"\x1b[<0;10;20M", {kNoKey}},
    {"\x1b[?1;2c", {kNoKey}},
    {"\x1b[1;5"
     "\x1b[A",
     {kNoKey, -72}},
    {"\x1b[" + std::string(100, '1') + "~z", {kNoKey, 'z'}},
};

TEST(KeyDecoder, TerminalSequencesInATerminal) { ExpectKeys(kTerminalKeys, Terminal()); }

TEST(KeyDecoder, TerminalSequencesHeadless) { ExpectKeys(kTerminalKeys, Headless()); }

// In a terminal, Esc and a key sent together is Alt with the key; Esc with
// nothing after it is Esc.
TEST(KeyDecoder, EscapeInATerminal) {
  ExpectKeys(
      {
          {"\x1b", {27}},
          {"\x1bx", {-45}},
          {"\x1bX", {-45}},
          {"\x1bq", {-16}},
          {"\x1b"
           "1",
           {-120}},
          {"\x1b"
           "0",
           {-129}},
          {"\x1b\x1b", {27, 27}},
          {"\x1b\x1b[A", {27, -72}},
          {"\x1b[", {27, '['}},
          {"\x1bO", {27, 'O'}},
      },
      Terminal());
}

// Bytes that arrive at given times (ms); a wait for a byte lets time pass
// up to its timeout, so the decoder's own waits decide what it sees.
class TimedByteSource : public ByteSource {
 public:
  explicit TimedByteSource(std::vector<std::pair<int, char>> arrivals)
      : arrivals_(std::move(arrivals)) {}
  int Get(int timeout_ms) override {
    if (!pushed_back_.empty()) {
      const int byte = pushed_back_.back();
      pushed_back_.pop_back();
      return byte;
    }
    if (next_ >= arrivals_.size()) return kEnd;
    const auto [at_ms, byte] = arrivals_[next_];
    if (timeout_ms >= 0 && at_ms > now_ms_ + timeout_ms) {
      now_ms_ += timeout_ms;
      return kTimeout;
    }
    now_ms_ = std::max(now_ms_, at_ms);
    ++next_;
    return static_cast<unsigned char>(byte);
  }
  void Unget(std::uint8_t byte) override { pushed_back_.push_back(byte); }

 private:
  std::vector<std::pair<int, char>> arrivals_;
  std::size_t next_ = 0;
  int now_ms_ = 0;
  std::vector<std::uint8_t> pushed_back_;
};

// In a terminal Esc is told from the start of a sequence or Alt+key within
// about 25 ms: a byte that follows sooner belongs to it, a later one is a
// key of its own.
TEST(KeyDecoder, EscapeTimingInATerminal) {
  struct TimedCase {
    std::vector<std::pair<int, char>> arrivals;
    std::vector<int> keys;
  };
  const std::vector<TimedCase> cases = {
      {{{0, '\x1b'}, {40, 'x'}}, {27, 'x'}},
      {{{0, '\x1b'}, {10, 'x'}}, {-45}},
      {{{0, '\x1b'}, {20, 'x'}}, {-45}},
      {{{0, '\x1b'}, {200, '['}, {200, 'A'}}, {27, '[', 'A'}},
      {{{0, '\x1b'}, {5, '['}, {10, 'A'}}, {-72}},
      {{{0, '\x1b'}, {5, 'O'}, {10, 'P'}}, {-59}},
      {{{0, '\x1b'}, {1000, '\x1b'}}, {27, 27}},
  };
  for (const TimedCase& test : cases) {
    TimedByteSource source(test.arrivals);
    KeyDecoder decoder(source, Terminal());
    std::vector<int> keys;
    for (std::optional<int> key; (key = decoder.Next(-1));) keys.push_back(*key);
    std::string bytes;
    for (const auto& [at_ms, byte] : test.arrivals)
      bytes += std::to_string(at_ms) + "ms:" + Printable(std::string(1, byte));
    EXPECT_EQ(keys, test.keys) << bytes;
  }
}

// Headless decoding never depends on timing: Esc is a key by itself unless
// "[" or "O" and a valid continuation follow, so a script can send Esc and
// then a letter.
TEST(KeyDecoder, EscapeHeadless) {
  ExpectKeys(
      {
          {"\x1b", {27}},
          {"\x1bx", {27, 'x'}},
          {"\x1bq", {27, 'q'}},
          {"\x1b\x1b", {27, 27}},
          {"\x1b\r", {27, 13}},
          {"\x1b[", {27, '['}},
          {"\x1b[x", {27, '[', 'x'}},
          {"\x1bO", {27, 'O'}},
          {"\x1bOz", {27, 'O', 'z'}},
          {"\x1bOA", {-72}},
          {"\x1b[A", {-72}},
      },
      Headless());
}

TEST(KeyDecoder, BackspaceFollowsTheTerminalsDescription) {
  DecoderOptions options;
  options.backspace_byte = 0x08;
  ExpectKeys({{"\x08", {8}}, {"\x7f", {127}}, {"\x1b[127;5u", {127}}, {"\x1b[8;5u", {127}}},
             options);
}

TEST(KeyDecoder, ExtraSequencesComeFirst) {
  const KeySequences extra = {{"\x1b[1;5H", -71}, {"\x1bOw", -83}, {"\x1b[[Z", -15}};
  DecoderOptions options;
  options.extra_sequences = &extra;
  ExpectKeys({{"\x1b[1;5H", {-71}}, {"\x1bOw", {-83}}, {"\x1b[[Z", {-15}}, {"\x1b[1;5F", {-117}}},
             options);
}

// The decoder takes exactly the bytes of the key it returns.
TEST(KeyDecoder, ReadsNoByteBeyondItsKey) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\x1b[6~rest", "rest"}, {"\x1bOPrest", "rest"},     {"\xc3\xb1rest", "rest"},
      {"arest", "rest"},       {"\x1b[13;5urest", "rest"},
  };
  for (const auto& [bytes, rest] : cases) {
    StringByteSource source(bytes);
    KeyDecoder decoder(source, Headless());
    ASSERT_TRUE(decoder.Next(0).has_value());
    std::string left;
    for (int byte = source.Get(0); byte >= 0; byte = source.Get(0))
      left.push_back(static_cast<char>(byte));
    EXPECT_EQ(left, rest) << "bytes: " << Printable(bytes);
  }
}

// Random bytes never hang or crash the decoder, and every key it gives is a
// plain byte value, an extended code or no key.
TEST(KeyDecoder, SurvivesRandomBytes) {
  std::mt19937 random(1994);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> pick(0, 9);
  const std::string escapes = "\x1b[O;0123456789~u";
  for (int round = 0; round < 500; ++round) {
    std::string bytes;
    for (int i = 0; i < 40; ++i)
      bytes.push_back(pick(random) < 5 ? escapes[byte(random) % escapes.size()]
                                       : static_cast<char>(byte(random)));
    for (const DecoderOptions& options : {Terminal(), Headless()}) {
      for (const int key : DecodeAll(bytes, options))
        EXPECT_TRUE(key == kNoKey || (key >= -165 && key <= 255)) << key;
    }
  }
}

TEST(KeyDecoder, TimeoutIsReported) {
  class Silent : public ByteSource {
   public:
    int Get(int) override { return kTimeout; }
    void Unget(std::uint8_t) override {}
  } silent;
  KeyDecoder decoder(silent, Terminal());
  bool timed_out = false;
  EXPECT_EQ(decoder.Next(10, &timed_out), kNoKey);
  EXPECT_TRUE(timed_out);
}

// Bytes still to come, and bytes put back kept apart from them, as the
// presenters keep the bytes of a pipe or a terminal.
class PipeLikeSource : public ByteSource {
 public:
  explicit PipeLikeSource(std::string rest) : rest_(std::move(rest)) {}
  int Get(int) override {
    if (!pushed_back_.Empty()) return pushed_back_.Pop();
    if (next_ >= rest_.size()) return kEnd;
    return static_cast<unsigned char>(rest_[next_++]);
  }
  void Unget(std::uint8_t byte) override { pushed_back_.Push(byte); }
  bool Buffered() const override { return !pushed_back_.Empty(); }
  std::string TakeBuffered() override { return pushed_back_.TakeAll(); }
  void PutFront(std::string_view bytes) override { pushed_back_.PushFront(bytes); }
  std::string ReadAll() {
    std::string bytes;
    for (int byte; (byte = Get(0)) >= 0;) bytes.push_back(static_cast<char>(byte));
    return bytes;
  }

 private:
  std::string rest_;
  std::size_t next_ = 0;
  PushBackBuffer pushed_back_;
};

// The parent's bytes put back ("xy") go down to the child through the place
// named in its environment; what the child leaves comes back in front of the
// parent's own input. A child that never takes them (a program of the host)
// gives them back untouched; one that took them and ended without handing
// anything back, as a killed one does, gives back nothing.
TEST(KeyHandOver, BytesPutBackGoDownToTheChildAndBack) {
  enum class Child { ReadsXYAndPutsBackY, NeverTakes, TakesAndHandsNothing };
  const std::vector<std::pair<Child, std::string>> cases = {
      {Child::ReadsXYAndPutsBackY, "ytail"},
      {Child::NeverTakes, "xytail"},
      {Child::TakesAndHandsNothing, "tail"},
  };
  for (const auto& [child_does, parent_reads] : cases) {
    PipeLikeSource parent("tail");
    parent.Unget('y');
    parent.Unget('x');
    ChildKeyPlace place(parent);
    ASSERT_GE(place.Fd(), 0);
    EXPECT_FALSE(parent.Buffered());
    const std::string entry = place.EnvironmentEntry();
    const std::string name = entry.substr(0, entry.find('='));
    if (child_does != Child::NeverTakes) {
      // The child's own copy of the descriptor, as it inherits it.
      test::ScopedEnv named(name.c_str(), std::to_string(::dup(place.Fd())));
      PipeLikeSource child("");
      ReceiveHandedDownKeys(child);
      EXPECT_EQ(std::getenv(name.c_str()), nullptr);
      if (child_does == Child::ReadsXYAndPutsBackY) {
        EXPECT_EQ(child.Get(0), 'x');
        EXPECT_EQ(child.Get(0), 'y');
        child.Unget('y');
      } else {
        child.TakeBuffered();
      }
      HandBackUnreadKeys(child);
    }
    place.TakeBack();
    EXPECT_EQ(parent.ReadAll(), parent_reads);
  }
}

// A number in the environment that names no place of ours (a file of the
// user's that has that descriptor, a pipe, no descriptor, no number) is
// left alone: nothing is read from it, nothing written or cut, and the
// bytes put back stay with the program.
TEST(KeyHandOver, AStrangeDescriptorIsNoPlace) {
  PipeLikeSource probe("");
  const std::string entry = ChildKeyPlace(probe).EnvironmentEntry();
  const std::string name = entry.substr(0, entry.find('='));
  test::TempFolder folder;
  const std::string path = (folder.path() / "user-file").string();
  test::WriteWholeFile(path, "the user's data");
  const int file = ::open(path.c_str(), O_RDWR);
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  ASSERT_EQ(::write(pipe_ends[1], "zz", 2), 2);
  for (const std::string& value :
       {std::to_string(file), std::to_string(pipe_ends[0]), std::string("999"), std::string("x")}) {
    test::ScopedEnv named(name.c_str(), value);
    PipeLikeSource child("rest");
    ReceiveHandedDownKeys(child);
    child.Unget('!');
    HandBackUnreadKeys(child);
    EXPECT_EQ(child.ReadAll(), "!rest") << value;
    EXPECT_EQ(std::getenv(name.c_str()), nullptr) << value;
  }
  EXPECT_EQ(test::ReadWholeFile(path), "the user's data");
  char pending[3] = {};
  EXPECT_EQ(::read(pipe_ends[0], pending, 2), 2);
  EXPECT_STREQ(pending, "zz");
  ::close(file);
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
}

TEST(CapsLock, InvertsTheCaseOfLetters) {
  const std::vector<std::pair<int, int>> cases = {
      {'a', 'A'}, {'z', 'Z'}, {'A', 'a'},   {'Q', 'q'},   {'1', '1'}, {' ', ' '},
      {-72, -72}, {13, 13},   {0xA4, 0xA5}, {0xA5, 0xA4}, {'[', '['}, {'{', '{'},
  };
  for (const auto& [key, with_caps] : cases) {
    EXPECT_EQ(ApplyCapsLock(key, true), with_caps) << key;
    EXPECT_EQ(ApplyCapsLock(key, false), key) << key;
  }
}

}  // namespace
}  // namespace fx
