// The window only ever shows the application's own origin.
#pragma once

#include <string_view>

typedef struct _WebKitWebView WebKitWebView;

namespace velmo {

enum class NavigationVerdict {
  Load,            // a page of the application
  OpenExternally,  // an http(s) link: the user's default browser opens it
  Ignore,          // anything else
};

bool is_app_uri(std::string_view uri);
NavigationVerdict classify_navigation(std::string_view uri);

// Applies the verdict to every navigation and new-window request of the view.
void navigation_lock(WebKitWebView* view);

}  // namespace velmo
