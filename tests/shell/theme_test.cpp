#include "theme.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "asset_table.h"

namespace velmo {
namespace {

TEST(Theme, DarkFromThePreferenceTheEnvironmentOrTheThemesName) {
  struct Case {
    const char* theme;
    bool prefer_dark;
    const char* env;
    bool dark;
  };
  const Case cases[] = {
      {"Adwaita", false, "", false},
      {"Adwaita", true, "", true},
      {"Adwaita-dark", false, "", true},
      {"Yaru-Dark", false, "", true},
      {"Adwaita", false, "Adwaita:dark", true},
      {"Adwaita", false, "Adwaita-dark", true},
      {"Adwaita-dark", false, "Adwaita", false},  // GTK_THEME replaces the settings' theme
      {"Adwaita", true, "Adwaita", true},         // the dark preference still counts
      {"Darkwood", false, "", false},             // "dark" only as a part of the name
      {"Adwaita-darker", false, "", false},
      {"Mint-Y-Dark-Aqua", false, "", false},  // the page stays light in such a theme
      {"", false, "Mint-Y-Dark-Aqua", false},
      {"HighContrast", false, "", false},
      {"", false, ":dark", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(theme_is_dark(c.theme, c.prefer_dark, c.env), c.dark)
        << c.theme << " prefer_dark=" << c.prefer_dark << " GTK_THEME=" << c.env;
}

// The background shown before the first paint is the one the page paints:
// --bg of the served style sheet, in the light set and in the dark one.
TEST(Theme, PageBackgroundIsTheStyleSheetsInBothThemes) {
  const AssetTable& table = AssetTable::embedded();
  const StoredEntry* entry = table.find("/app.css");
  ASSERT_NE(entry, nullptr);
  auto css = table.contents(*entry);
  ASSERT_TRUE(css.has_value());
  const std::string_view text = *css;

  auto bg_after = [&](std::string_view from) -> std::string {
    const std::size_t start = text.find(from);
    if (start == std::string_view::npos) return "<no " + std::string(from) + ">";
    const std::size_t at = text.find("--bg:", start);
    if (at == std::string_view::npos) return "<no --bg>";
    const std::size_t hash = text.find('#', at);
    return std::string(text.substr(hash, 7));
  };
  auto hex = [](Rgb c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return std::string(buf);
  };
  EXPECT_EQ(hex(page_background(false)), bg_after(":root {"));
  EXPECT_EQ(hex(page_background(true)), bg_after("prefers-color-scheme: dark"));
}

}  // namespace
}  // namespace velmo
