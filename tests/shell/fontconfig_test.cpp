#include "fontconfig.h"

#include <fontconfig/fontconfig.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace velmo {
namespace {

constexpr const char* kSystemConf = R"(<?xml version="1.0"?>
<fontconfig>
	<dir>/usr/share/fonts</dir>
	<include ignore_missing="yes">conf.d</include>
	<cachedir>/var/cache/fontconfig</cachedir>
</fontconfig>
)";

TEST(AppFontconfig, KeepsEveryRuleButThePerScriptTables) {
  auto doc = app_fontconfig(kSystemConf, "/etc/fonts/conf.d",
                            {"70-no-bitmaps.conf", "60-latin.conf", "10-hinting-slight.conf", "README", "51-local.conf",
                             "65-nonlatin.conf", "50-user.conf", "45-latin.conf", "40-nonlatin.conf",
                             "65-fonts-persian.conf", "69-unifont.conf", "local.conf", "90-synthetic.conf.dpkg-old"});
  ASSERT_TRUE(doc);
  const std::string& d = *doc;
  // The system file around the include stays as it is.
  EXPECT_NE(d.find("<dir>/usr/share/fonts</dir>"), std::string::npos);
  EXPECT_NE(d.find("<cachedir>/var/cache/fontconfig</cachedir>"), std::string::npos);
  EXPECT_EQ(d.find(">conf.d</include>"), std::string::npos);
  // Loaded files in fontconfig's order, with absolute paths; nothing else.
  const char* kept[] = {"10-hinting-slight.conf", "50-user.conf", "51-local.conf", "70-no-bitmaps.conf"};
  size_t last = 0;
  for (const char* name : kept) {
    const size_t at = d.find(std::string("<include ignore_missing=\"yes\">/etc/fonts/conf.d/") + name + "</include>");
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_GT(at, last) << name << " out of order";
    last = at;
  }
  for (const char* name : {"60-latin", "65-nonlatin", "45-latin", "40-nonlatin", "persian", "unifont", "README",
                           "/local.conf<", "dpkg-old"})
    EXPECT_EQ(d.find(name), std::string::npos) << name << " in:\n" << d;
  // The generic families come after the user's files, so a user's choice
  // (prepended earlier) still comes first.
  const size_t generic = d.find("<family>sans-serif</family>");
  ASSERT_NE(generic, std::string::npos);
  EXPECT_GT(generic, d.find("51-local.conf"));
  EXPECT_LT(generic, d.find("<cachedir>"));
}

TEST(AppFontconfig, UnusualSystemFilesAreLeftAlone) {
  const std::string twice = std::string(kSystemConf) + "<include ignore_missing=\"yes\">conf.d</include>";
  EXPECT_FALSE(app_fontconfig("<fontconfig><dir>/usr/share/fonts</dir></fontconfig>", "/etc/fonts/conf.d", {}));
  EXPECT_FALSE(app_fontconfig(twice, "/etc/fonts/conf.d", {}));
  EXPECT_FALSE(app_fontconfig(kSystemConf, "conf.d", {}));
  EXPECT_FALSE(app_fontconfig(kSystemConf, "", {}));
  auto doc = app_fontconfig(kSystemConf, "/opt/a&b<c>/conf.d/", {"10-x.conf"});
  ASSERT_TRUE(doc);
  EXPECT_NE(doc->find(">/opt/a&amp;b&lt;c&gt;/conf.d/10-x.conf<"), std::string::npos);
}

// The document built from this machine's configuration picks the same fonts
// as the system configuration for what the pages ask for, keeps the
// rendering settings, and a user's own preference still wins.
class SystemFontconfig : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in("/etc/fonts/fonts.conf");
    if (!in) GTEST_SKIP() << "no /etc/fonts/fonts.conf";
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> files;
    if (GDir* d = g_dir_open("/etc/fonts/conf.d", 0, nullptr)) {
      while (const char* name = g_dir_read_name(d)) files.emplace_back(name);
      g_dir_close(d);
    }
    auto doc = app_fontconfig(text.str(), "/etc/fonts/conf.d", files);
    ASSERT_TRUE(doc);

    home_ = g_dir_make_tmp("velmo-fc-XXXXXX", nullptr);
    g_setenv("XDG_CONFIG_HOME", home_.c_str(), TRUE);
    ASSERT_TRUE(g_file_set_contents((home_ + "/app.conf").c_str(), doc->c_str(), -1, nullptr));
    system_ = load("/etc/fonts/fonts.conf");
    app_ = load(home_ + "/app.conf");
  }
  void TearDown() override {
    if (system_) FcConfigDestroy(system_);
    if (app_) FcConfigDestroy(app_);
    if (!home_.empty()) {
      g_remove((home_ + "/fontconfig/fonts.conf").c_str());
      g_rmdir((home_ + "/fontconfig").c_str());
      g_remove((home_ + "/app.conf").c_str());
      g_rmdir(home_.c_str());
      g_unsetenv("XDG_CONFIG_HOME");
    }
  }
  static FcConfig* load(const std::string& file) {
    FcConfig* c = FcConfigCreate();
    EXPECT_TRUE(FcConfigParseAndLoad(c, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue)) << file;
    EXPECT_TRUE(FcConfigBuildFonts(c));
    return c;
  }
  struct Pick {
    std::string family;
    int hintstyle = -1;
    FcBool antialias = FcFalse;
  };
  static Pick match(FcConfig* c, const char* request) {
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(request));
    FcConfigSubstitute(c, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult r;
    FcPattern* font = FcFontMatch(c, p, &r);
    Pick pick;
    FcChar8* family = nullptr;
    if (font && FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch)
      pick.family = reinterpret_cast<const char*>(family);
    if (font) {
      FcPatternGetInteger(font, FC_HINT_STYLE, 0, &pick.hintstyle);
      FcPatternGetBool(font, FC_ANTIALIAS, 0, &pick.antialias);
      FcPatternDestroy(font);
    }
    FcPatternDestroy(p);
    return pick;
  }
  std::string home_;
  FcConfig* system_ = nullptr;
  FcConfig* app_ = nullptr;
};

TEST_F(SystemFontconfig, PagesGetTheSameFonts) {
  for (const char* request : {"Noto Sans", "Noto Sans:weight=200", "Noto Sans:weight=205:slant=100", "sans\\-serif",
                              "sans\\-serif:lang=ru", "serif", "monospace", "Noto Serif CJK SC:weight=200",
                              "Noto Sans CJK SC", "Noto Color Emoji", "DejaVu Sans", "Noto Sans Runic"}) {
    const Pick sys = match(system_, request), app = match(app_, request);
    EXPECT_EQ(app.family, sys.family) << request;
    EXPECT_EQ(app.hintstyle, sys.hintstyle) << request;
    EXPECT_EQ(app.antialias, sys.antialias) << request;
  }
}

TEST_F(SystemFontconfig, UsersOwnPreferenceStillWins) {
  const std::string dir = home_ + "/fontconfig";
  g_mkdir_with_parents(dir.c_str(), 0700);
  ASSERT_TRUE(g_file_set_contents((dir + "/fonts.conf").c_str(), R"(<?xml version="1.0"?>
<fontconfig><alias><family>sans-serif</family><prefer><family>DejaVu Serif</family></prefer></alias></fontconfig>
)",
                                  -1, nullptr));
  FcConfig* sys = load("/etc/fonts/fonts.conf");
  FcConfig* app = load(home_ + "/app.conf");
  EXPECT_EQ(match(sys, "sans\\-serif").family, "DejaVu Serif");
  EXPECT_EQ(match(app, "sans\\-serif").family, "DejaVu Serif");
  FcConfigDestroy(sys);
  FcConfigDestroy(app);
}

}  // namespace
}  // namespace velmo
