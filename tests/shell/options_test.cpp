#include "options.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

TEST(Options, DataFolderDefaultsAndOverrides) {
  struct Case {
    std::vector<std::string> args;
    std::string data, cache;
    bool automation, devtools;
  };
  const Case cases[] = {
      {{}, "/home/u/.local/share/velmo", "/home/u/.cache/velmo", false, false},
      {{"--data-dir", "/tmp/x"}, "/tmp/x", "/tmp/x/cache", false, false},
      {{"--data-dir=/tmp/y", "--automation"}, "/tmp/y", "/tmp/y/cache", true, false},
      {{"--devtools"}, "/home/u/.local/share/velmo", "/home/u/.cache/velmo", false, true},
  };
  for (const auto& c : cases) {
    auto r = parse_options(c.args, "/home/u/.local/share", "/home/u/.cache");
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->data_dir, c.data);
    EXPECT_EQ(r.options->cache_dir, c.cache);
    EXPECT_EQ(r.options->automation, c.automation);
    EXPECT_EQ(r.options->devtools, c.devtools);
  }
}

TEST(Options, MistakesAreReportedNotGuessed) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--data-dir"}, {"--data-dir", ""}, {"--data-dir="}, {"--bogus"}, {"index.html"}}) {
    auto r = parse_options(args, "/d", "/c");
    EXPECT_FALSE(r.options);
    EXPECT_FALSE(r.error.empty());
  }
  auto help = parse_options({"--help"}, "/d", "/c");
  EXPECT_FALSE(help.options);
  EXPECT_TRUE(help.help);
  auto version = parse_options({"--data-dir", "/tmp/x", "--version"}, "/d", "/c");
  EXPECT_FALSE(version.options);
  EXPECT_TRUE(version.version);
  EXPECT_FALSE(version.help);
}

// The dialogs that answer from a folder are for automated tests: a user's
// command line cannot switch them on.
TEST(Options, TestSaveFolderOnlyUnderAutomation) {
  auto on = parse_options({"--automation", "--test-save-dir", "/tmp/out"}, "/d", "/c");
  ASSERT_TRUE(on.options) << on.error;
  EXPECT_EQ(on.options->test_save_dir, "/tmp/out");
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--test-save-dir", "/tmp/out"}, {"--test-save-dir"}, {"--automation", "--test-save-dir", ""}}) {
    auto r = parse_options(args, "/d", "/c");
    EXPECT_FALSE(r.options);
    EXPECT_FALSE(r.error.empty());
  }
  auto plain = parse_options({"--automation"}, "/d", "/c");
  ASSERT_TRUE(plain.options);
  EXPECT_TRUE(plain.options->test_save_dir.empty());
}

TEST(Options, MorningRunsAndTheDataFolderTheyAreGiven) {
  auto plain = parse_options({"--morning"}, "/d", "/c");
  ASSERT_TRUE(plain.options);
  EXPECT_TRUE(plain.options->morning);
  EXPECT_FALSE(plain.options->background);
  EXPECT_FALSE(plain.options->custom_data_dir) << "the schedule then follows $XDG_DATA_HOME";
  auto custom = parse_options({"--background", "--data-dir", "/x y"}, "/d", "/c");
  ASSERT_TRUE(custom.options);
  EXPECT_TRUE(custom.options->background);
  EXPECT_TRUE(custom.options->custom_data_dir);
  EXPECT_EQ(custom.options->data_dir, "/x y");
  EXPECT_FALSE(parse_options({"--morning", "--background"}, "/d", "/c").options);
}

}  // namespace
}  // namespace velmo
