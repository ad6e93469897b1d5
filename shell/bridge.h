// The page's bridge to the desktop: window.__SHELL__.notification and the
// standard Notification API, both ending in a desktop notification.
#pragma once

#include <webkit2/webkit2.h>

namespace velmo {

// Grants notification permission to the application's origin only. Call on
// the web context before the first page loads.
void bridge_setup_context(WebKitWebContext* context);

// Adds the bridge script and its message channel to the view's content
// manager and routes the view's own notifications to the desktop.
// `startup_probe` adds the timing probe used by the start-up benchmark.
void bridge_attach(WebKitWebView* view, bool startup_probe);

}  // namespace velmo
