// The environment of the processes the app starts.
//
// The web and network processes inherit the shell's environment; a few
// variables tune them (no JIT, no DMA-BUF renderer, the app's font
// configuration, an EGL driver without GL). Programs the app launches for
// the user (the browser that opens an outside link) must not inherit those:
// they get the environment the app was started with.
#pragma once

#include <string>

typedef struct _GAppLaunchContext GAppLaunchContext;

namespace velmo {

// Sets the web processes' variables that the user has not set. `cache_dir`
// holds the generated font configuration. Call before any other thread runs.
void child_env_setup(const std::string& cache_dir);

// The web processes paint with the CPU, so they get the app's display-only
// EGL driver (shell/egl_display_only.cpp) instead of the system's, and GDK
// there goes without GL: neither loads the system's GL driver. Through a
// driver list written into `cache_dir`; nothing changes when the driver is
// not installed, the user names their own EGL drivers, or the WebKit in use
// is not the one it was checked with (2.50). Call after the window process's
// display is open (its own GL setup is done by then) and before the first
// web view.
void child_env_display_only_gl(const std::string& cache_dir);

// The driver list naming `library` (libglvnd's JSON format).
std::string egl_vendor_file_text(const std::string& library);

// Removes from `context` every variable child_env_setup and
// child_env_display_only_gl set.
void child_env_restore(GAppLaunchContext* context);

}  // namespace velmo
