// One key read whole, for the single-key questions.
#include <string>

#include "console/console.h"
#include "console/detail.h"

namespace fx {

std::string ReadWholeKey() {
  const int key = console_detail::ReadDosKey();
  return std::string(1, key < 0 ? '\0' : static_cast<char>(key));
}

}  // namespace fx
