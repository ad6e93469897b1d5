// The display-only EGL driver, loaded by the system's libglvnd from the
// driver list the shell writes, as in the web process. libglvnd reads its
// driver list once per process, so every test starts from the same set-up.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "child_env.h"
#include "temp_dir.h"

namespace velmo {
namespace {

// The driver is copied into a folder whose name needs escaping in the
// driver list, so that loading it at all shows the list is well formed.
void load_driver_once() {
  static TempDir dir("egl");
  static bool done = false;
  if (done) return;
  done = true;
  ASSERT_FALSE(dir.path().empty());
  const std::string folder = dir.path() + "/a \"quoted\" \\ folder";
  std::filesystem::create_directories(folder);
  const std::string library = folder + "/libvelmo-egl-display-only.so";
  std::filesystem::copy_file(VELMO_EGL_MODULE, library);
  const std::string list = dir.path() + "/drivers.json";
  std::ofstream(list) << egl_vendor_file_text(library);
  setenv("__EGL_VENDOR_LIBRARY_FILENAMES", list.c_str(), 1);
  unsetenv("__EGL_VENDOR_LIBRARY_DIRS");
}

EGLDisplay surfaceless() {
  load_driver_once();
  return eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

TEST(DisplayOnlyEgl, GivesAnInitialisedSurfacelessDisplayAsWebKitAsksForIt) {
  load_driver_once();
  const std::string client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  EXPECT_NE(client.find("EGL_MESA_platform_surfaceless"), std::string::npos) << client;
  EXPECT_NE(client.find("EGL_EXT_platform_base"), std::string::npos) << client;

  // WebKit takes the extension's entry point and initialises twice.
  auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  ASSERT_NE(get_display, nullptr);
  EGLDisplay dpy = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  ASSERT_NE(dpy, EGL_NO_DISPLAY);
  EXPECT_EQ(dpy, surfaceless()) << "one display, whichever entry point asks";
  for (int i = 0; i < 2; ++i) {
    EGLint major = 0, minor = 0;
    ASSERT_TRUE(eglInitialize(dpy, &major, &minor));
    EXPECT_EQ(major * 10 + minor, 15);
  }
  EXPECT_STREQ(eglQueryString(dpy, EGL_EXTENSIONS), "");
  EXPECT_STREQ(eglQueryString(dpy, EGL_VERSION), "1.5");
  EXPECT_EQ(eglGetError(), EGL_SUCCESS);
  EXPECT_TRUE(eglTerminate(dpy));
}

TEST(DisplayOnlyEgl, OffersNoOtherPlatform) {
  load_driver_once();
  EXPECT_EQ(eglGetDisplay(EGL_DEFAULT_DISPLAY), EGL_NO_DISPLAY);
  EXPECT_EQ(eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, EGL_DEFAULT_DISPLAY, nullptr), EGL_NO_DISPLAY);
}

// Whatever asks for GL gets an EGL failure, never a crash or a fake object.
TEST(DisplayOnlyEgl, RefusesEverythingThatWouldDrawWithAnError) {
  EGLDisplay dpy = surfaceless();
  ASSERT_NE(dpy, EGL_NO_DISPLAY);
  ASSERT_TRUE(eglInitialize(dpy, nullptr, nullptr));

  EGLint count = -1;
  const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EXPECT_TRUE(eglChooseConfig(dpy, attributes, &config, 1, &count));
  EXPECT_EQ(count, 0);
  count = -1;
  EXPECT_TRUE(eglGetConfigs(dpy, nullptr, 0, &count));
  EXPECT_EQ(count, 0);

  EXPECT_TRUE(eglBindAPI(EGL_OPENGL_ES_API));
  const EGLint context_attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_NONE};
  EXPECT_EQ(eglCreateContext(dpy, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, context_attributes), EGL_NO_CONTEXT);
  EXPECT_EQ(eglGetError(), EGL_BAD_CONFIG);
  const EGLint size[] = {EGL_WIDTH, 4, EGL_HEIGHT, 4, EGL_NONE};
  EXPECT_EQ(eglCreatePbufferSurface(dpy, EGL_NO_CONFIG_KHR, size), EGL_NO_SURFACE);
  EXPECT_EQ(eglGetError(), EGL_BAD_CONFIG);

  // Releasing succeeds (nothing is current); a made-up context is refused.
  EXPECT_TRUE(eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT));
  int made_up = 0;
  EXPECT_FALSE(eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(&made_up)));
  EXPECT_EQ(eglGetError(), EGL_BAD_CONTEXT);
  EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

}  // namespace
}  // namespace velmo
