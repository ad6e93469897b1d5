#include "child_env.h"

#include <gio/gio.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <string>

namespace velmo {
namespace {

std::string env_of(char** env, const char* name) {
  const char* v = g_environ_getenv(env, name);
  return v ? v : "<unset>";
}

// One test: the variables are set once per process, as in the app.
TEST(ChildEnv, SetsOnlyWhatTheUserLeftUnsetAndLaunchedProgramsGetTheUsersBack) {
  char* dir = g_dir_make_tmp("velmo-env-XXXXXX", nullptr);
  ASSERT_NE(dir, nullptr);
  const std::string cache = std::string(dir) + "/cache";
  g_setenv("JSC_useJIT", "true", TRUE);  // the user's own choice
  g_unsetenv("FONTCONFIG_FILE");
  g_unsetenv("WEBKIT_DISABLE_DMABUF_RENDERER");
  g_unsetenv("JSC_forceRAMSize");

  g_unsetenv("GDK_GL");
  g_unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
  g_unsetenv("__EGL_VENDOR_LIBRARY_DIRS");

  child_env_setup(cache);
  child_env_display_only_gl(cache);

  EXPECT_STREQ(g_getenv("JSC_useJIT"), "true");
  EXPECT_STREQ(g_getenv("WEBKIT_DISABLE_DMABUF_RENDERER"), "1");
  ASSERT_NE(g_getenv("JSC_forceRAMSize"), nullptr);
  const char* conf = g_getenv("FONTCONFIG_FILE");
  if (g_file_test("/etc/fonts/fonts.conf", G_FILE_TEST_EXISTS)) {
    ASSERT_NE(conf, nullptr);
    EXPECT_EQ(std::string(conf), cache + "/fonts.conf");
    EXPECT_TRUE(g_file_test(conf, G_FILE_TEST_IS_REGULAR));
  }

  // The EGL driver is built beside this test binary, as beside the app.
  const char* drivers = g_getenv("__EGL_VENDOR_LIBRARY_FILENAMES");
  ASSERT_NE(drivers, nullptr);
  EXPECT_EQ(std::string(drivers), cache + "/egl-display-only.json");
  char* list = nullptr;
  ASSERT_TRUE(g_file_get_contents(drivers, &list, nullptr, nullptr));
  const std::string text = list;
  g_free(list);
  const std::string key = "\"library_path\": \"";
  const auto at = text.find(key);
  ASSERT_NE(at, std::string::npos) << text;
  const std::string library = text.substr(at + key.size(), text.find('"', at + key.size()) - at - key.size());
  EXPECT_TRUE(g_str_has_suffix(library.c_str(), "/libvelmo-egl-display-only.so")) << library;
  EXPECT_TRUE(g_file_test(library.c_str(), G_FILE_TEST_IS_REGULAR)) << library;
  EXPECT_STREQ(g_getenv("GDK_GL"), "disable");

  GAppLaunchContext* context = g_app_launch_context_new();
  child_env_restore(context);
  char** env = g_app_launch_context_get_environment(context);
  EXPECT_EQ(env_of(env, "JSC_useJIT"), "true");
  for (const char* name : {"WEBKIT_DISABLE_DMABUF_RENDERER", "JSC_forceRAMSize", "FONTCONFIG_FILE",
                           "__EGL_VENDOR_LIBRARY_FILENAMES", "GDK_GL"})
    EXPECT_EQ(env_of(env, name), "<unset>") << name;
  g_strfreev(env);
  g_object_unref(context);

  if (conf) g_remove(conf);
  g_remove(drivers);
  g_rmdir(cache.c_str());
  g_rmdir(dir);
  g_free(dir);
}

// Whoever names their own EGL drivers keeps them, and GDK its GL.
TEST(ChildEnv, LeavesTheUsersOwnEglDriversAlone) {
  char* dir = g_dir_make_tmp("velmo-env-XXXXXX", nullptr);
  ASSERT_NE(dir, nullptr);
  g_setenv("__EGL_VENDOR_LIBRARY_DIRS", "/opt/my-egl", TRUE);
  g_unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
  g_unsetenv("GDK_GL");

  child_env_display_only_gl(std::string(dir) + "/cache");

  EXPECT_EQ(g_getenv("__EGL_VENDOR_LIBRARY_FILENAMES"), nullptr);
  EXPECT_EQ(g_getenv("GDK_GL"), nullptr);
  EXPECT_STREQ(g_getenv("__EGL_VENDOR_LIBRARY_DIRS"), "/opt/my-egl");
  EXPECT_FALSE(g_file_test((std::string(dir) + "/cache").c_str(), G_FILE_TEST_EXISTS));
  g_rmdir(dir);
  g_free(dir);
}

}  // namespace
}  // namespace velmo
