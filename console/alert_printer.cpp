// The alert tune and the printer status.
#include <array>
#include <cstdint>

#include "console/console.h"
#include "console/detail.h"
#include "platform/lpt.h"
#include "platform/machine.h"

namespace fx {

namespace {

// The tone list: five tones, ended by FFFFh.
constexpr std::array<int, 6> kAlertTones = {2417, 2417, 2417, 2417, 2417, 0xFFFF};
constexpr int kEndOfTones = 0xFFFF;
constexpr int kToneHundredths = 5;
constexpr int kPauseHundredths = 10;

void PlayToneList() {
  Machine& pc = Pc();
  for (const int frequency : kAlertTones) {
    if (frequency == kEndOfTones) break;
    // Each tone lasts its time on the monotonic clock, however the speaker
    // plays it.
    const std::int64_t until = pc.clock().MonotonicMicros() + kToneHundredths * 10'000;
    pc.Tone(frequency, kToneHundredths * 10);
    while (pc.clock().MonotonicMicros() < until) pc.IdleUntil(until, false);
  }
}

}  // namespace

int TimerConstantForModel(int model_byte) {
  switch (model_byte & 0xFF) {
    case 0x00:
    case 0xFD:
    case 0xFE:
    case 0xFF:
      return 1'199'928;
    default:
      return 1'192'576;
  }
}

int AlertToneDivisor(int model_byte, int frequency_hz) {
  return frequency_hz > 0 ? TimerConstantForModel(model_byte) / frequency_hz : 0;
}

void AlertTune() {
  PlayToneList();
  WaitHundredths(kPauseHundredths);
  PlayToneList();
  WaitHundredths(kPauseHundredths);
  PlayToneList();
}

int console_detail::NotReadyFromStatus(std::uint8_t status) {
  return (status & 0x6F) != 0 ? -1 : 0;
}

int PrinterNotReady() { return console_detail::NotReadyFromStatus(PrinterStatus()); }

}  // namespace fx
