#include "downloads.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <string>

#include "glib_ptr.h"

namespace velmo {
namespace {

struct Outcome {
  bool finished = false;
  int error = -1;           // WebKitDownloadError of "failed", -1 when it did not fail
  std::string destination;  // file written, empty when none was created
};

// Downloads a local file through a real web context (its network process)
// into `dir` and reports how the download ended.
Outcome download_through(WebKitWebContext* context, const std::string& uri, const std::string& dir) {
  Outcome out;
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  WebKitDownload* d = webkit_web_context_download_uri(context, uri.c_str());
  g_object_set_data_full(G_OBJECT(d), "dir", g_strdup(dir.c_str()), g_free);
  g_signal_connect(d, "decide-destination", G_CALLBACK(+[](WebKitDownload* d, const char* name, gpointer) {
                     auto* dir = static_cast<const char*>(g_object_get_data(G_OBJECT(d), "dir"));
                     GCharPtr path(g_build_filename(dir, name, nullptr));
                     GCharPtr uri(g_filename_to_uri(path.get(), nullptr, nullptr));
                     webkit_download_set_destination(d, uri.get());
                     return TRUE;
                   }),
                   nullptr);
  g_signal_connect(d, "created-destination", G_CALLBACK(+[](WebKitDownload*, const char* uri, gpointer o) {
                     GCharPtr path(g_filename_from_uri(uri, nullptr, nullptr));
                     static_cast<Outcome*>(o)->destination = path ? path.get() : uri;
                   }),
                   &out);
  g_signal_connect(
      d, "failed",
      G_CALLBACK(+[](WebKitDownload*, GError* e, gpointer o) { static_cast<Outcome*>(o)->error = e->code; }), &out);
  g_signal_connect(d, "finished",
                   G_CALLBACK(+[](WebKitDownload*, gpointer l) { g_main_loop_quit(static_cast<GMainLoop*>(l)); }),
                   loop);
  const guint timeout = g_timeout_add_seconds(
      20,
      +[](gpointer l) {
        g_main_loop_quit(static_cast<GMainLoop*>(l));
        return G_SOURCE_REMOVE;
      },
      loop);
  g_main_loop_run(loop);
  out.finished = g_source_remove(timeout);
  g_object_unref(d);
  g_main_loop_unref(loop);
  return out;
}

TEST(Downloads, EveryDownloadIsCancelledBeforeAFileIsWritten) {
  GCharPtr dir(g_dir_make_tmp("velmo-downloads-XXXXXX", nullptr));
  ASSERT_TRUE(dir);
  const std::string source = std::string(dir.get()) + "/source.bin";
  ASSERT_TRUE(g_file_set_contents(source.c_str(), "velmo", -1, nullptr));
  const std::string target = std::string(dir.get()) + "/saved";
  ASSERT_EQ(g_mkdir(target.c_str(), 0700), 0);
  GCharPtr uri(g_filename_to_uri(source.c_str(), nullptr, nullptr));

  // The same download goes through on a context without the refusal, so
  // the check below sees a real download being stopped.
  GObjectPtr<WebKitWebContext> plain(webkit_web_context_new_ephemeral());
  const Outcome allowed = download_through(plain.get(), uri.get(), target);
  ASSERT_TRUE(allowed.finished);
  EXPECT_EQ(allowed.error, -1);
  EXPECT_TRUE(g_file_test(allowed.destination.c_str(), G_FILE_TEST_EXISTS)) << allowed.destination;
  g_remove(allowed.destination.c_str());

  GObjectPtr<WebKitWebContext> app(webkit_web_context_new_ephemeral());
  downloads_refuse(app.get());
  const Outcome refused = download_through(app.get(), uri.get(), target);
  ASSERT_TRUE(refused.finished);
  EXPECT_EQ(refused.error, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
  EXPECT_EQ(refused.destination, "");
  GDir* left = g_dir_open(target.c_str(), 0, nullptr);
  EXPECT_EQ(g_dir_read_name(left), nullptr) << "a file was written";
  g_dir_close(left);

  g_remove(target.c_str());
  g_remove(source.c_str());
  g_remove(dir.get());
}

}  // namespace
}  // namespace velmo
