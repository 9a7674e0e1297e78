// The terminal presenter (being filled in): ncursesw output, keys decoded
// from the terminal's bytes.
#include <unistd.h>

#include "platform/presenter.h"

namespace fx {

namespace {

class StdinByteSource : public ByteSource {
 public:
  int Get(int /*timeout_ms*/) override { return kEnd; }
  void Unget(std::uint8_t /*byte*/) override {}
};

class TerminalPresenter : public Presenter {
 public:
  void Present(const Video& /*video*/) override {}
  ByteSource& Input() override { return source_; }
  DecoderOptions Decoding() const override { return DecoderOptions{}; }
  int InputFd() const override { return STDIN_FILENO; }
  void Beep() override {}
  void Release() override {}
  void Reacquire(const Video& /*video*/) override {}
  void Shutdown() override {}

 private:
  StdinByteSource source_;
};

}  // namespace

std::unique_ptr<Presenter> MakeTerminalPresenter() { return std::make_unique<TerminalPresenter>(); }

}  // namespace fx
