// Argument and environment vectors as exec takes them, for the platform's
// own program starts (the command interpreter, LPT1's printer programs).
#pragma once

#include <string>
#include <vector>

namespace fx {

// Pointers into the texts, ended by a null pointer. The texts must outlive
// the list.
inline std::vector<char*> ExecList(std::vector<std::string>& texts) {
  std::vector<char*> list;
  for (auto& text : texts) list.push_back(text.data());
  list.push_back(nullptr);
  return list;
}

}  // namespace fx
