// An EGL driver for the web process that offers a display and nothing to draw
// with: loaded by the system's GL dispatch library (libglvnd) in place of
// Mesa, through a vendor file the shell writes at start.
//
// The web process paints its pages with the CPU into shared memory
// (compositing is off), yet WebKit insists on an initialised EGL display when
// it starts and aborts without one. With Mesa that display costs the start of
// every web process ~60 ms of CPU and ~30 MB: Mesa loads its whole driver,
// LLVM included, and never draws a pixel with it. WebKit, in this mode, asks
// the display for its extensions and then leaves it alone. So this driver
// answers for the surfaceless platform only, initialises, lists no extensions
// and no configurations, and refuses contexts and surfaces with an EGL error,
// as a driver without a GPU would; anything that asks for GL gets the
// failure it must already handle.
//
// Only the entry point is exported.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <glvnd/libeglabi.h>

#include <cstring>

namespace {

// The one display; its address is the handle.
int the_display;
EGLDisplay display() { return static_cast<EGLDisplay>(&the_display); }

thread_local EGLint last_error = EGL_SUCCESS;

EGLBoolean fail(EGLint error) {
  last_error = error;
  return EGL_FALSE;
}

bool ours(EGLDisplay dpy) {
  if (dpy == display()) return true;
  last_error = EGL_BAD_DISPLAY;
  return false;
}

// The client extensions: the platform one, and the base that lets a caller
// ask for a platform display (libglvnd implements its entry point).
constexpr const char* kClientExtensions = "EGL_EXT_platform_base EGL_MESA_platform_surfaceless";

EGLDisplay get_platform_display(EGLenum platform, void*, const EGLAttrib*) {
  // Any other platform (X11, Wayland, the default) gets no display and no
  // error, so that libglvnd may ask the other drivers, if there are any.
  return platform == EGL_PLATFORM_SURFACELESS_MESA ? display() : EGL_NO_DISPLAY;
}

// libglvnd only loads a driver that supports a client API.
EGLBoolean supports_api(EGLenum api) { return api == EGL_OPENGL_ES_API; }

const char* vendor_string(int name) {
  return name == __EGL_VENDOR_STRING_PLATFORM_EXTENSIONS ? "EGL_MESA_platform_surfaceless" : nullptr;
}

EGLBoolean initialize(EGLDisplay dpy, EGLint* major, EGLint* minor) {
  if (!ours(dpy)) return EGL_FALSE;
  if (major) *major = 1;
  if (minor) *minor = 5;
  return EGL_TRUE;
}

EGLBoolean terminate(EGLDisplay dpy) { return ours(dpy) ? EGL_TRUE : EGL_FALSE; }

const char* query_string(EGLDisplay dpy, EGLint name) {
  if (dpy == EGL_NO_DISPLAY && name == EGL_EXTENSIONS) return kClientExtensions;
  if (!ours(dpy)) return nullptr;
  switch (name) {
    case EGL_VENDOR: return "Velmo (display only)";
    case EGL_VERSION: return "1.5";
    case EGL_EXTENSIONS: return "";
    case EGL_CLIENT_APIS: return "OpenGL_ES";
  }
  last_error = EGL_BAD_PARAMETER;
  return nullptr;
}

EGLBoolean get_configs(EGLDisplay dpy, EGLConfig*, EGLint, EGLint* count) {
  if (!ours(dpy)) return EGL_FALSE;
  if (!count) return fail(EGL_BAD_PARAMETER);
  *count = 0;
  return EGL_TRUE;
}

EGLBoolean choose_config(EGLDisplay dpy, const EGLint*, EGLConfig* configs, EGLint size, EGLint* count) {
  return get_configs(dpy, configs, size, count);
}

EGLBoolean get_config_attrib(EGLDisplay dpy, EGLConfig, EGLint, EGLint*) {
  return ours(dpy) ? fail(EGL_BAD_CONFIG) : EGL_FALSE;
}

EGLContext create_context(EGLDisplay dpy, EGLConfig, EGLContext, const EGLint*) {
  if (ours(dpy)) last_error = EGL_BAD_CONFIG;
  return EGL_NO_CONTEXT;
}

EGLSurface no_surface(EGLDisplay dpy) {
  if (ours(dpy)) last_error = EGL_BAD_CONFIG;
  return EGL_NO_SURFACE;
}
EGLSurface create_pbuffer_surface(EGLDisplay dpy, EGLConfig, const EGLint*) { return no_surface(dpy); }
EGLSurface create_pixmap_surface(EGLDisplay dpy, EGLConfig, EGLNativePixmapType, const EGLint*) {
  return no_surface(dpy);
}
EGLSurface create_window_surface(EGLDisplay dpy, EGLConfig, EGLNativeWindowType, const EGLint*) {
  return no_surface(dpy);
}
EGLSurface create_pbuffer_from_client_buffer(EGLDisplay dpy, EGLenum, EGLClientBuffer, EGLConfig, const EGLint*) {
  return no_surface(dpy);
}

// There are no contexts or surfaces, so every handle passed in is a bad one.
EGLBoolean bad_context(EGLDisplay dpy) { return ours(dpy) ? fail(EGL_BAD_CONTEXT) : EGL_FALSE; }
EGLBoolean bad_surface(EGLDisplay dpy) { return ours(dpy) ? fail(EGL_BAD_SURFACE) : EGL_FALSE; }
EGLBoolean destroy_context(EGLDisplay dpy, EGLContext) { return bad_context(dpy); }
EGLBoolean query_context(EGLDisplay dpy, EGLContext, EGLint, EGLint*) { return bad_context(dpy); }
EGLBoolean swap_interval(EGLDisplay dpy, EGLint) { return bad_context(dpy); }
EGLBoolean destroy_surface(EGLDisplay dpy, EGLSurface) { return bad_surface(dpy); }
EGLBoolean query_surface(EGLDisplay dpy, EGLSurface, EGLint, EGLint*) { return bad_surface(dpy); }
EGLBoolean swap_buffers(EGLDisplay dpy, EGLSurface) { return bad_surface(dpy); }
EGLBoolean copy_buffers(EGLDisplay dpy, EGLSurface, EGLNativePixmapType) { return bad_surface(dpy); }
EGLBoolean tex_image(EGLDisplay dpy, EGLSurface, EGLint) { return bad_surface(dpy); }
EGLBoolean surface_attrib(EGLDisplay dpy, EGLSurface, EGLint, EGLint) { return bad_surface(dpy); }

EGLBoolean make_current(EGLDisplay dpy, EGLSurface draw, EGLSurface read, EGLContext context) {
  if (!ours(dpy)) return EGL_FALSE;
  // Releasing (nothing is ever current) succeeds; anything else names a
  // context or surface that cannot exist.
  if (context == EGL_NO_CONTEXT && draw == EGL_NO_SURFACE && read == EGL_NO_SURFACE) return EGL_TRUE;
  return fail(EGL_BAD_CONTEXT);
}

EGLBoolean nothing_to_wait_for() { return EGL_TRUE; }
EGLBoolean wait_native(EGLint) { return EGL_TRUE; }

EGLint get_error() {
  const EGLint error = last_error;
  last_error = EGL_SUCCESS;
  return error;
}

struct Entry {
  const char* name;
  void* function;
};

template <typename F>
void* fn(F* f) {
  return reinterpret_cast<void*>(f);
}

// Every function libglvnd requires of a driver, and nothing else: GL itself
// is not offered, so a GL call goes to libglvnd's no-op.
const Entry kEntries[] = {
    {"eglInitialize", fn(initialize)},
    {"eglTerminate", fn(terminate)},
    {"eglQueryString", fn(query_string)},
    {"eglGetConfigs", fn(get_configs)},
    {"eglChooseConfig", fn(choose_config)},
    {"eglGetConfigAttrib", fn(get_config_attrib)},
    {"eglCreateContext", fn(create_context)},
    {"eglCreatePbufferSurface", fn(create_pbuffer_surface)},
    {"eglCreatePixmapSurface", fn(create_pixmap_surface)},
    {"eglCreateWindowSurface", fn(create_window_surface)},
    {"eglCreatePbufferFromClientBuffer", fn(create_pbuffer_from_client_buffer)},
    {"eglDestroyContext", fn(destroy_context)},
    {"eglDestroySurface", fn(destroy_surface)},
    {"eglMakeCurrent", fn(make_current)},
    {"eglQueryContext", fn(query_context)},
    {"eglQuerySurface", fn(query_surface)},
    {"eglSwapBuffers", fn(swap_buffers)},
    {"eglCopyBuffers", fn(copy_buffers)},
    {"eglBindTexImage", fn(tex_image)},
    {"eglReleaseTexImage", fn(tex_image)},
    {"eglSurfaceAttrib", fn(surface_attrib)},
    {"eglSwapInterval", fn(swap_interval)},
    {"eglWaitGL", fn(nothing_to_wait_for)},
    {"eglWaitClient", fn(nothing_to_wait_for)},
    {"eglReleaseThread", fn(nothing_to_wait_for)},
    {"eglWaitNative", fn(wait_native)},
    {"eglGetError", fn(get_error)},
};

void* get_proc_address(const char* name) {
  for (const Entry& e : kEntries)
    if (std::strcmp(e.name, name) == 0) return e.function;
  return nullptr;
}

// No display extensions, so no extension functions to dispatch.
void* get_dispatch_address(const char*) { return nullptr; }
void set_dispatch_index(const char*, int) {}

}  // namespace

extern "C" __attribute__((visibility("default"))) EGLBoolean __egl_Main(uint32_t version, const __EGLapiExports*,
                                                                        __EGLvendorInfo*, __EGLapiImports* imports) {
  if (EGL_VENDOR_ABI_GET_MAJOR_VERSION(version) != EGL_VENDOR_ABI_MAJOR_VERSION) return EGL_FALSE;
  imports->getPlatformDisplay = get_platform_display;
  imports->getSupportsAPI = supports_api;
  imports->getVendorString = vendor_string;
  imports->getProcAddress = get_proc_address;
  imports->getDispatchAddress = get_dispatch_address;
  imports->setDispatchIndex = set_dispatch_index;
  return EGL_TRUE;
}
