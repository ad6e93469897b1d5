#include "theme.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace velmo {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// "Adwaita-dark", "Yaru-Dark", "Adwaita:dark": the name ends in "dark" after
// '-' or ':'. A "-dark-" inside the name ("Mint-Y-Dark-Aqua") does not count:
// WebKitGTK 2.50 draws such a theme's pages light (measured), and this
// background must match the page.
bool names_dark(std::string_view name) {
  const std::string n = lower(name);
  return n.size() > 4 && n.compare(n.size() - 4, 4, "dark") == 0 && (n[n.size() - 5] == '-' || n[n.size() - 5] == ':');
}

}  // namespace

bool theme_is_dark(std::string_view theme_name, bool prefer_dark, std::string_view gtk_theme_env) {
  // The page's prefers-color-scheme is what counts (the view shows this
  // background until the page paints): WebKitGTK takes the application's
  // dark preference first, then the name in GTK_THEME, then the theme's name.
  if (prefer_dark) return true;
  return names_dark(gtk_theme_env.empty() ? theme_name : gtk_theme_env);
}

Rgb page_background(bool dark) { return dark ? Rgb{0x18, 0x14, 0x12} : Rgb{0xfa, 0xf6, 0xef}; }

}  // namespace velmo
