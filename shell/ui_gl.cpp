#include "ui_gl.h"

#include <EGL/egl.h>
#include <glib.h>

#include <optional>
#include <string>

namespace velmo {
namespace {

constexpr const char* kVendorDirs = "__EGL_VENDOR_LIBRARY_DIRS";

bool gdk_gl_set_by_us = false;
std::optional<std::string> saved_vendor_dirs;
bool vendor_dirs_set_by_us = false;

// Only the X11 window path was measured without GL; under Wayland the window
// keeps the system's defaults.
bool on_x11() {
  const char* backend = g_getenv("GDK_BACKEND");
  if (backend && *backend) return g_str_has_prefix(backend, "x11");
  const char* wayland = g_getenv("WAYLAND_DISPLAY");
  return !wayland || !*wayland;
}

}  // namespace

void ui_without_gl_begin() {
  if (!on_x11()) return;
  if (!g_getenv("GDK_GL")) {
    g_setenv("GDK_GL", "disable", TRUE);
    gdk_gl_set_by_us = true;
  }
  // libglvnd reads its vendor list once per process, on the first EGL call:
  // with no vendor folder this process never loads an EGL driver, and WebKit
  // goes on without an EGL display here (it needs none with compositing off).
  if (const char* dirs = g_getenv(kVendorDirs)) saved_vendor_dirs = dirs;
  g_setenv(kVendorDirs, "/nonexistent/velmo-no-egl-vendors", TRUE);
  vendor_dirs_set_by_us = true;
  eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
}

void ui_without_gl_end() {
  if (gdk_gl_set_by_us) g_unsetenv("GDK_GL");
  if (!vendor_dirs_set_by_us) return;
  if (saved_vendor_dirs)
    g_setenv(kVendorDirs, saved_vendor_dirs->c_str(), TRUE);
  else
    g_unsetenv(kVendorDirs);
}

}  // namespace velmo
