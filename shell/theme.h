// Dark or light, as the desktop wants the app to look.
//
// Pure rules here; shell/look.cpp reads GTK's settings and applies them to
// the web view.
#pragma once

#include <string_view>

namespace velmo {

// True when the page is drawn dark: the desktop asks applications for the
// dark variant (gtk-application-prefer-dark-theme), or GTK_THEME names a dark
// theme ("Adwaita:dark", "Adwaita-dark"), or, without GTK_THEME, the theme's
// own name does ("Yaru-dark"). This is how WebKitGTK 2.50 sets the page's
// prefers-color-scheme (measured).
bool theme_is_dark(std::string_view theme_name, bool prefer_dark, std::string_view gtk_theme_env);

struct Rgb {
  unsigned char r, g, b;
};

// The page background of app.css (--bg) in each theme: the web view shows
// it before the page's first paint, so the window never flashes white.
Rgb page_background(bool dark);

}  // namespace velmo
