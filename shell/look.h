// The look of the window and the web view before the page draws: the
// background of the theme the desktop is in, kept in step when the desktop
// switches theme.
#pragma once

#include <webkit2/webkit2.h>

namespace velmo {

// Call before the view loads its page.
void look_follow_desktop(WebKitWebView* view);

// The window under the view gets the same background (it shows while the
// view is being mapped).
void look_window(GtkWidget* window);

}  // namespace velmo
