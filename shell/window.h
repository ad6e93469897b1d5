// The main window around the web view.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace velmo {

// Creates the window (title, size, limits, no maximize, no zoom shortcuts)
// holding `view`, shows and focuses it. Destroying it quits the main loop.
GtkWidget* window_create(WebKitWebView* view, GdkPixbuf* icon, bool devtools);

}  // namespace velmo
