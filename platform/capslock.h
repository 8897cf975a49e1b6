#pragma once

namespace ks {

// Switches Caps Lock on where the desktop lets a program do so (X11). Returns
// false and leaves the keyboard alone elsewhere (offscreen, Wayland, no display).
bool setCapsLockOn();

} // namespace ks
