#include "child_env.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fontconfig.h"
#include "glib_ptr.h"

namespace velmo {
namespace {

constexpr const char* kDisplayOnlyEglLibrary = "libvelmo-egl-display-only.so";

std::vector<std::string>& set_by_us() {
  static std::vector<std::string> names;
  return names;
}

void set_default(const char* name, const std::string& value) {
  if (g_getenv(name)) return;
  g_setenv(name, value.c_str(), TRUE);
  set_by_us().emplace_back(name);
}

// The folder of the system's fonts.conf; empty when FONTCONFIG_PATH names
// something else than one absolute folder (then the user's setup is left as
// it is).
std::string fontconfig_dir() {
  const char* path = g_getenv("FONTCONFIG_PATH");
  if (!path || !*path) return "/etc/fonts";
  return *path == '/' && !std::strchr(path, ':') ? path : std::string();
}

// Writes `text` to `path` in `folder` unless the file already holds it, so
// that concurrent starts never read a half-written file. False on failure.
bool write_if_changed(const std::string& folder, const std::string& path, std::string_view text) {
  char* old = nullptr;
  gsize length = 0;
  if (g_file_get_contents(path.c_str(), &old, &length, nullptr)) {
    GCharPtr current(old);
    if (std::string_view(current.get(), length) == text) return true;
  }
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) return false;
  return g_file_set_contents(path.c_str(), text.data(), static_cast<gssize>(text.size()), nullptr);
}

// Writes the app's font configuration into the cache folder (only when it
// changed) and returns its path; empty when the system one is to be used unchanged.
std::string write_fontconfig(const std::string& cache_dir) {
  const std::string dir = fontconfig_dir();
  if (dir.empty()) return {};
  char* text = nullptr;
  if (!g_file_get_contents((dir + "/fonts.conf").c_str(), &text, nullptr, nullptr)) return {};
  GCharPtr system_conf(text);

  std::vector<std::string> files;
  if (GDir* d = g_dir_open((dir + "/conf.d").c_str(), 0, nullptr)) {
    while (const char* name = g_dir_read_name(d)) files.emplace_back(name);
    g_dir_close(d);
  }
  auto doc = app_fontconfig(system_conf.get(), dir + "/conf.d", std::move(files));
  if (!doc) return {};
  const std::string path = cache_dir + "/fonts.conf";
  return write_if_changed(cache_dir, path, *doc) ? path : std::string();
}

// The display-only EGL driver built with the app: beside the binary in the
// build tree, in the app's library folder once installed. Empty when absent.
std::string display_only_egl_library() {
  GCharPtr exe(g_file_read_link("/proc/self/exe", nullptr));
  if (!exe) return {};
  GCharPtr dir(g_path_get_dirname(exe.get()));
  for (const char* relative : {".", VELMO_PRIVATE_LIBDIR_FROM_BINDIR}) {
    GCharPtr path(g_build_filename(dir.get(), relative, kDisplayOnlyEglLibrary, nullptr));
    if (g_file_test(path.get(), G_FILE_TEST_IS_REGULAR)) {
      GCharPtr canonical(g_canonicalize_filename(path.get(), nullptr));
      return canonical.get();
    }
  }
  return {};
}

}  // namespace

void child_env_setup(const std::string& cache_dir) {
  // Without the JIT the pages need ~90 MB less after five combined reports
  // (every opening parses its 17 scripts again and the JIT compiled them
  // again) and ~14 MB less on the first screen; the report takes ~0.4 s
  // instead of ~0.3 s and the first screen is drawn as fast.
  set_default("JSC_useJIT", "false");
  // The pages are painted without hardware acceleration, so the DMA-BUF
  // renderer has nothing to share with the GPU; without it the web process
  // starts ~45 ms sooner (no GPU buffer set-up before the first navigation).
  set_default("WEBKIT_DISABLE_DMABUF_RENDERER", "1");
  // JavaScriptCore sizes its heap growth by the machine's memory. The pages
  // keep ~15 MB of live objects, but the combined report allocates ~50 MB of
  // short-lived ones per opening; sized as for a 256 MB machine the heap is
  // collected sooner and the report ends ~25 MB lower, in the same time.
  set_default("JSC_forceRAMSize", "268435456");
  if (!g_getenv("FONTCONFIG_FILE")) {
    const std::string conf = write_fontconfig(cache_dir);
    if (!conf.empty()) set_default("FONTCONFIG_FILE", conf);
  }
}

std::string egl_vendor_file_text(const std::string& library) {
  std::string quoted;
  for (const unsigned char c : library) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      quoted += escape;
    } else {
      quoted += static_cast<char>(c);
    }
  }
  return "{\"file_format_version\": \"1.0.0\", \"ICD\": {\"library_path\": \"" + quoted + "\"}}\n";
}

void child_env_display_only_gl(const std::string& cache_dir) {
  // Only with the WebKit it was checked against (its web process paints
  // without GL when compositing is off): a later one may draw with GL, and
  // then gets the system's driver.
  if (webkit_get_major_version() != 2 || webkit_get_minor_version() != 50) return;
  // Whoever chose their own EGL drivers keeps them.
  if (g_getenv("__EGL_VENDOR_LIBRARY_FILENAMES") || g_getenv("__EGL_VENDOR_LIBRARY_DIRS")) return;
  const std::string library = display_only_egl_library();
  if (library.empty()) return;  // the system's driver, as before
  const std::string path = cache_dir + "/egl-display-only.json";
  if (!write_if_changed(cache_dir, path, egl_vendor_file_text(library))) return;
  set_default("__EGL_VENDOR_LIBRARY_FILENAMES", path);
  // GDK in the web process would load the GL driver for its X11 visuals
  // too (through GLX, which the EGL driver list does not cover).
  set_default("GDK_GL", "disable");
}

void child_env_restore(GAppLaunchContext* context) {
  for (const auto& name : set_by_us()) g_app_launch_context_unsetenv(context, name.c_str());
}

}  // namespace velmo
