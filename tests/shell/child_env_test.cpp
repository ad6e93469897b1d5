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

  child_env_setup(cache);

  EXPECT_STREQ(g_getenv("JSC_useJIT"), "true");
  EXPECT_STREQ(g_getenv("WEBKIT_DISABLE_DMABUF_RENDERER"), "1");
  ASSERT_NE(g_getenv("JSC_forceRAMSize"), nullptr);
  const char* conf = g_getenv("FONTCONFIG_FILE");
  if (g_file_test("/etc/fonts/fonts.conf", G_FILE_TEST_EXISTS)) {
    ASSERT_NE(conf, nullptr);
    EXPECT_EQ(std::string(conf), cache + "/fonts.conf");
    EXPECT_TRUE(g_file_test(conf, G_FILE_TEST_IS_REGULAR));
  }

  GAppLaunchContext* context = g_app_launch_context_new();
  child_env_restore(context);
  char** env = g_app_launch_context_get_environment(context);
  EXPECT_EQ(env_of(env, "JSC_useJIT"), "true");
  for (const char* name : {"WEBKIT_DISABLE_DMABUF_RENDERER", "JSC_forceRAMSize", "FONTCONFIG_FILE"})
    EXPECT_EQ(env_of(env, name), "<unset>") << name;
  g_strfreev(env);
  g_object_unref(context);

  if (conf) g_remove(conf);
  g_rmdir(cache.c_str());
  g_rmdir(dir);
  g_free(dir);
}

}  // namespace
}  // namespace velmo
