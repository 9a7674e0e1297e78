// The cover intro PORTADA: the product's name in a 640x480 16-colour
// picture until Esc, then a short end screen in text mode.
#pragma once

namespace fx {

void RunPortada();

}  // namespace fx
