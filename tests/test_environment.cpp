// Gives every test executable FICHALIA_BIN and FICHALIA_SOURCE (the built
// programs and the source tree) unless the environment already sets them.
#include <cstdlib>

namespace {

const bool kEnvironmentSet = [] {
  setenv("FICHALIA_BIN", FICHALIA_DEFAULT_BIN, 0);
  setenv("FICHALIA_SOURCE", FICHALIA_DEFAULT_SOURCE, 0);
  return true;
}();

}  // namespace
