#include "platform/lpt.h"

namespace fx {

std::uint8_t PrinterStatus() { return 0x09; }
DosError PrinterWrite(std::string_view) { return DosError::DeviceUnavailable; }
void PrinterClose() {}

}  // namespace fx
