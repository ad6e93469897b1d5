#include "look.h"

#include <cstdio>

#include "glib_ptr.h"
#include "theme.h"

namespace velmo {
namespace {

// Both the view and the window follow one provider; it lives as long as the
// process.
GtkCssProvider* window_css() {
  static GtkCssProvider* provider = gtk_css_provider_new();
  return provider;
}

void apply(GtkSettings* settings, WebKitWebView* view) {
  gchar* raw_name = nullptr;
  gboolean prefer_dark = FALSE;
  g_object_get(settings, "gtk-theme-name", &raw_name, "gtk-application-prefer-dark-theme", &prefer_dark, nullptr);
  GCharPtr name(raw_name);
  const char* env = g_getenv("GTK_THEME");
  const Rgb c = page_background(theme_is_dark(name ? name.get() : "", prefer_dark, env ? env : ""));
  const GdkRGBA rgba{c.r / 255.0, c.g / 255.0, c.b / 255.0, 1.0};
  webkit_web_view_set_background_color(view, &rgba);
  char css[64];
  std::snprintf(css, sizeof css, "window { background-color: #%02x%02x%02x; }", c.r, c.g, c.b);
  gtk_css_provider_load_from_data(window_css(), css, -1, nullptr);
}

void on_setting(GtkSettings* settings, GParamSpec*, gpointer view) { apply(settings, WEBKIT_WEB_VIEW(view)); }

}  // namespace

// The page's own background covers these once it paints; until then (the
// first ~300 ms of a start) the window would show GTK's background and the
// view white. The page needs no script for its theme: its style sheet
// answers prefers-color-scheme, which WebKitGTK sets from the same settings.
//
// Text scaling needs nothing here: WebKitGTK 2.50 scales the page by
// gtk-xft-dpi itself (measured: with GDK_DPI_SCALE=1.5 the 420 px window
// shows a page 280 CSS px wide, everything drawn 1.5 times as large); a
// zoom level set here would apply the factor twice.
void look_follow_desktop(WebKitWebView* view) {
  GtkSettings* settings = gtk_settings_get_default();
  if (!settings) return;
  apply(settings, view);
  g_signal_connect_object(settings, "notify::gtk-theme-name", G_CALLBACK(on_setting), view,
                          static_cast<GConnectFlags>(0));
  g_signal_connect_object(settings, "notify::gtk-application-prefer-dark-theme", G_CALLBACK(on_setting), view,
                          static_cast<GConnectFlags>(0));
}

void look_window(GtkWidget* window) {
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(window_css()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace velmo
