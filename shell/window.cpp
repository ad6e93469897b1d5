#include "window.h"

#include "identity.h"

namespace velmo {
namespace {

// Motif hints: every window function and decoration except maximize.
void on_realize(GtkWidget* widget, gpointer) {
  GdkWindow* gw = gtk_widget_get_window(widget);
  gdk_window_set_functions(gw, static_cast<GdkWMFunction>(GDK_FUNC_ALL | GDK_FUNC_MAXIMIZE));
  gdk_window_set_decorations(gw, static_cast<GdkWMDecoration>(GDK_DECOR_ALL | GDK_DECOR_MAXIMIZE));
}

// A window manager that maximizes anyway (double click on the title bar, a
// keyboard shortcut) is answered by restoring the window.
gboolean on_window_state(GtkWidget* widget, GdkEventWindowState* event, gpointer) {
  if ((event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) && (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED))
    gtk_window_unmaximize(GTK_WINDOW(widget));
  if ((event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) && (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN))
    gtk_window_unfullscreen(GTK_WINDOW(widget));
  return FALSE;
}

bool is_zoom_key(guint key) {
  switch (key) {
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_minus:
    case GDK_KEY_underscore:
    case GDK_KEY_0:
    case GDK_KEY_KP_Add:
    case GDK_KEY_KP_Subtract:
    case GDK_KEY_KP_0: return true;
    default: return false;
  }
}

gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer) {
  return (event->state & GDK_CONTROL_MASK) && is_zoom_key(event->keyval);
}

gboolean on_scroll(GtkWidget*, GdkEventScroll* event, gpointer) {
  return (event->state & GDK_CONTROL_MASK) != 0;  // no Ctrl+wheel zoom
}

// Without developer tools, the context menu appears only where it edits or
// copies text; navigation items (back, reload, inspect) never appear.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult* hit, gpointer) {
  return !(webkit_hit_test_result_context_is_editable(hit) || webkit_hit_test_result_context_is_selection(hit));
}

void on_view_close(WebKitWebView*, gpointer window) { gtk_widget_destroy(GTK_WIDGET(window)); }

}  // namespace

GtkWidget* window_create(WebKitWebView* view, GdkPixbuf* icon, bool devtools) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* w = GTK_WINDOW(window);
  gtk_window_set_title(w, kWindowTitle);
  gtk_window_set_role(w, "main");
  gtk_window_set_default_size(w, kWindowWidth, kWindowHeight);
  GdkGeometry limits{};
  limits.min_width = kMinWidth;
  limits.min_height = kMinHeight;
  gtk_window_set_geometry_hints(w, nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_widget_set_size_request(GTK_WIDGET(view), kMinWidth, kMinHeight);
  gtk_window_set_position(w, GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(w, TRUE);
  gtk_window_set_decorated(w, TRUE);
  if (icon) gtk_window_set_icon(w, icon);

  g_signal_connect(window, "realize", G_CALLBACK(on_realize), nullptr);
  g_signal_connect(window, "window-state-event", G_CALLBACK(on_window_state), nullptr);
  g_signal_connect(window, "key-press-event", G_CALLBACK(on_key_press), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect(view, "scroll-event", G_CALLBACK(on_scroll), nullptr);
  g_signal_connect(view, "close", G_CALLBACK(on_view_close), window);
  if (!devtools) g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);

  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show_all(window);
  gtk_window_present(w);
  gtk_widget_grab_focus(GTK_WIDGET(view));
  return window;
}

}  // namespace velmo
