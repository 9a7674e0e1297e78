// The bytes a terminal sends for the keys the tests press.
#pragma once

#include <string_view>

namespace fx::test::keys {

constexpr std::string_view kEsc = "\x1b";
constexpr std::string_view kEnter = "\r";
constexpr std::string_view kUp = "\x1b[A";
constexpr std::string_view kDown = "\x1b[B";
constexpr std::string_view kRight = "\x1b[C";
constexpr std::string_view kLeft = "\x1b[D";

}  // namespace fx::test::keys
