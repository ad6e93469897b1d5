// Velmo: a window with a web view that shows the application's pages,
// served from the table compiled into this executable.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>
#include <vector>

#include "asset_table.h"
#include "bridge.h"
#include "child_env.h"
#include "downloads.h"
#include "glib_ptr.h"
#include "identity.h"
#include "keep.h"
#include "look.h"
#include "morning.h"
#include "navigation.h"
#include "notifier.h"
#include "options.h"
#include "scheme.h"
#include "ui_gl.h"
#include "window.h"

namespace {

using namespace velmo;

GdkPixbuf* load_icon(const AssetTable& table) {
  const StoredEntry* e = table.find("/icon.png");
  if (!e) return nullptr;
  auto bytes = table.contents(*e);
  if (!bytes) return nullptr;
  GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
  if (!gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes->data()), bytes->size(), nullptr) ||
      !gdk_pixbuf_loader_close(loader.get(), nullptr))
    return nullptr;
  GdkPixbuf* pb = gdk_pixbuf_loader_get_pixbuf(loader.get());
  return pb ? GDK_PIXBUF(g_object_ref(pb)) : nullptr;
}

WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer view) { return WEBKIT_WEB_VIEW(view); }

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, kAppId);
  webkit_application_info_set_version(info, kVersionMajor, kVersionMinor, kVersionPatch);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), view);
}

// With --startup-probe: "<event> <wall-clock ms>" on stdout, read by
// bench/startup.mjs next to the page's own events.
void probe_mark(bool on, const char* event, double ms = g_get_real_time() / 1000.0) {
  if (!on) return;
  std::printf("%s %.1f\n", event, ms);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const double t_main = g_get_real_time() / 1000.0;
  g_set_prgname(kAppId);
  g_set_application_name(std::string(kProductName).c_str());
  ui_without_gl_begin();
  gtk_parse_args(&argc, &argv);  // takes GTK's own options, opens no display yet

  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = parse_options(args, g_get_user_data_dir(), g_get_user_cache_dir());
  if (parsed.version) {
    std::printf("%s %s\n", std::string(kProductName).c_str(), std::string(kVersion).c_str());
    return 0;
  }
  if (!parsed.options) {
    std::fputs(parsed.error.empty() ? "" : (parsed.error + "\n").c_str(), stderr);
    if (parsed.help) std::printf("%s %s\n", std::string(kProductName).c_str(), std::string(kVersion).c_str());
    std::fputs(kUsage, parsed.help ? stdout : stderr);
    return parsed.help ? 0 : 2;
  }
  const Options& opt = *parsed.options;
  if (opt.background) return background_run(opt);
  if (!opt.morning)
    instance_claim(opt.data_dir);
  else if (int status = morning_preflight(opt); status >= 0)
    return status;
  probe_mark(opt.startup_probe, "main", t_main);
  // Before the display is opened: GTK reads the font configuration too.
  child_env_setup(opt.cache_dir);
  if (!gtk_init_check(&argc, &argv)) {
    std::fputs("velmo: cannot open the display\n", stderr);
    return 1;
  }
  ui_without_gl_end();
  child_env_display_only_gl(opt.cache_dir);
  probe_mark(opt.startup_probe, "gtk");
  g_mkdir_with_parents(opt.data_dir.c_str(), 0700);

  const AssetTable& table = AssetTable::embedded();

  GObjectPtr<WebKitWebsiteDataManager> data(webkit_website_data_manager_new(
      "base-data-directory", opt.data_dir.c_str(), "base-cache-directory", opt.cache_dir.c_str(), nullptr));
  // The web process keeps caches of every document it has drawn, ~4 MB more
  // per combined report, without end; WebKit empties them when it releases
  // memory. It does so above 60 MB of the web process's own memory (above
  // 80 MB also dropping compiled code after a full collection), checked every
  // second; the process is never killed for size. Above the threshold the
  // process also counts as short of memory and keeps less cached: with it at
  // 33 MB, which a calculator's page passes (34-41 MB with the natal chart
  // and Human Design open), the natal wheel took ~1.4 times as long to draw
  // (its glyphs were rasterised anew each time) and the report was built
  // ~1.2 times slower. So the threshold sits above a calculator's page and
  // above where the report's page settles (56 MB after one report); opening
  // the report (~69 MB) releases once. After eight reports the process
  // settles at 56-60 MB (once 67 in eight runs).
  WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(memory, 100);
  // The strict threshold first: the conservative one must stay below it.
  webkit_memory_pressure_settings_set_strict_threshold(memory, 0.8);
  webkit_memory_pressure_settings_set_conservative_threshold(memory, 0.6);
  webkit_memory_pressure_settings_set_kill_threshold(memory, 0);
  webkit_memory_pressure_settings_set_poll_interval(memory, 1);
  GObjectPtr<WebKitWebContext> context(WEBKIT_WEB_CONTEXT(g_object_new(
      WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data.get(), "memory-pressure-settings", memory, nullptr)));
  webkit_memory_pressure_settings_free(memory);
  // Every asset is served from memory; the web view keeps no cache of its own.
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  scheme_install(context.get(), table);
  // The pages are Russian whatever the desktop's language: dates in inputs
  // and Intl formatting follow this.
  const char* const languages[] = {"ru-RU", "ru", nullptr};
  webkit_web_context_set_preferred_languages(context.get(), languages);
  bridge_setup_context(context.get());
  downloads_refuse(context.get());

  WebKitSettings* settings = webkit_settings_new();
  // Without compositing the web process needs ~65 MB less and draws the first
  // screen ~100 ms sooner; nothing in the pages needs 3D or accelerated video.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_enable_developer_extras(settings, opt.devtools);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  webkit_settings_set_enable_page_cache(settings, FALSE);
  webkit_settings_set_default_charset(settings, "utf-8");

  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(), "settings", settings,
                                            "is-controlled-by-automation", opt.automation, nullptr));
  g_object_unref(settings);
  bridge_attach(view, opt.startup_probe);
  keep_attach(view, opt.test_save_dir);
  morning_channel_attach(view, opt);
  navigation_lock(view);
  look_follow_desktop(view);

  if (opt.automation) {
    webkit_web_context_set_automation_allowed(context.get(), TRUE);
    g_signal_connect(context.get(), "automation-started", G_CALLBACK(on_automation_started), view);
  }

  if (opt.morning) {  // no window
    GObjectPtr<GdkPixbuf> icon(load_icon(table));
    notifier_init(icon.get());
    return morning_run(view, opt);
  }
  // Loading first lets the web and network processes start, which takes most
  // of the start-up, while this process decodes the icon, connects to the
  // notification service and maps the window.
  probe_mark(opt.startup_probe, "view");
  webkit_web_view_load_uri(view, kStartUri);
  probe_mark(opt.startup_probe, "load");
  GObjectPtr<GdkPixbuf> icon(load_icon(table));
  notifier_init(icon.get());
  look_window(window_create(view, icon.get(), opt.devtools));
  probe_mark(opt.startup_probe, "window");
  gtk_main();
  return 0;
}
