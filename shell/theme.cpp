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

// "Adwaita-dark", "Yaru-dark", "Mint-Y-Dark-Aqua", "Adwaita:dark": "dark" as
// a whole part of the name, after '-' or ':' and ending the name or
// followed by '-'. "Darkwood" or "Adwaita-darker-than" do not count.
bool names_dark(std::string_view name) {
  const std::string n = lower(name);
  for (std::size_t at = n.find("dark"); at != std::string::npos; at = n.find("dark", at + 1)) {
    const bool starts = at > 0 && (n[at - 1] == '-' || n[at - 1] == ':');
    const std::size_t end = at + 4;
    const bool ends = end == n.size() || n[end] == '-';
    if (starts && ends) return true;
  }
  return false;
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
