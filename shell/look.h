// The web view's look before the page draws: the background of the theme
// the desktop is in, kept in step when the desktop switches theme.
#pragma once

#include <webkit2/webkit2.h>

namespace velmo {

void look_follow_desktop(WebKitWebView* view);

}  // namespace velmo
