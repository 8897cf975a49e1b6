/*
 * Turns Caps Lock on under X11 by loading libX11 at run time and locking the Caps Lock modifier on
 * the core keyboard. Every other Qt platform, a missing library or symbol, or a display that
 * cannot be opened gives false. The library is closed again before returning.
 */
#include "platform/capslock.h"

#include <QGuiApplication>

#include <dlfcn.h>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// libX11 is opened at run time so that building needs no X11 headers.
using OpenDisplay = void *(*)(const char *);
using CloseDisplay = int (*)(void *);
using LockModifiers = int (*)(void *, unsigned int, unsigned int, unsigned int);
using Flush = int (*)(void *);

constexpr unsigned int kUseCoreKeyboard = 0x0100; // XkbUseCoreKbd
constexpr unsigned int kLockMask = 1u << 1;       // LockMask: the Caps Lock modifier

} // namespace

bool setCapsLockOn()
{
    // Only the xcb platform talks to an X server; offscreen, Wayland and others stop here.
    if (!qGuiApp || QGuiApplication::platformName() != u"xcb"_s)
        return false;
    void *lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!lib)
        return false;
    const auto open = reinterpret_cast<OpenDisplay>(dlsym(lib, "XOpenDisplay"));
    const auto close = reinterpret_cast<CloseDisplay>(dlsym(lib, "XCloseDisplay"));
    const auto lock = reinterpret_cast<LockModifiers>(dlsym(lib, "XkbLockModifiers"));
    const auto flush = reinterpret_cast<Flush>(dlsym(lib, "XFlush"));
    bool done = false;
    if (open && close && lock && flush) {
        // A null name makes XOpenDisplay use the DISPLAY environment variable.
        if (void *display = open(nullptr)) {
            // Setting LockMask in both the affected mask and the values mask turns the lock on
            // rather than toggling it. A non-zero result means the request was queued.
            done = lock(display, kUseCoreKeyboard, kLockMask, kLockMask) != 0;
            // Xlib buffers requests, so flushing sends the lock request before the display is
            // closed.
            flush(display);
            close(display);
        }
    }
    dlclose(lib);
    return done;
}

} // namespace ks
