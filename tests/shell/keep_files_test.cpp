#include "keep_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "temp_dir.h"

namespace velmo {
namespace {

TEST(SafeFileName, PageSuggestionsBecomeNamesInsideTheChosenFolder) {
  const struct {
    std::string suggested, ext, expected;
  } cases[] = {
      {"Велмо — Анна — Единый отчёт — 2026-07-01", ".pdf", "Велмо — Анна — Единый отчёт — 2026-07-01.pdf"},
      {"report.PDF", ".pdf", "report.pdf"},                  // the extension once
      {"../../etc/passwd", ".json", "-..-etc-passwd.json"},  // no way out of the folder
      {"..", ".json", "fallback.json"},
      {" . ", ".pdf", "fallback.pdf"},
      {"", ".pdf", "fallback.pdf"},
      {".hidden", ".pdf", "hidden.pdf"},  // never a hidden file
      {"a/b\\c:d*e?f\"g<h>i|j", ".pdf", "a-b-c-d-e-f-g-h-i-j.pdf"},
      {"line\nbreak\ttab\x7f", ".pdf", "line break tab.pdf"},
      {"<img src=x onerror=alert(1)>\"'", ".pdf", "-img src=x onerror=alert(1)--'.pdf"},
      {std::string("bad\xff\xfe") + "utf\xd0", ".pdf", "badutf.pdf"},  // broken UTF-8 dropped
  };
  for (const auto& c : cases) EXPECT_EQ(safe_file_name(c.suggested, c.ext, "fallback"), c.expected) << c.suggested;
}

TEST(SafeFileName, LongNamesAreCutOnACharacterBoundary) {
  std::string name;
  for (int i = 0; i < 200; ++i) name += "ж";  // two bytes each
  const std::string out = safe_file_name(name, ".pdf", "x");
  EXPECT_LE(out.size(), 120u);
  EXPECT_EQ(out.substr(out.size() - 4), ".pdf");
  EXPECT_EQ((out.size() - 4) % 2, 0u) << "a letter cut in half";
}

class ReadLimited : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }
  std::string file(const std::string& name, std::size_t size) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
    return path;
  }
  TempDir temp_{"read"};
  const std::string dir_ = temp_.path();
};

TEST_F(ReadLimited, ReadsUpToTheLimitAndRefusesMore) {
  auto at = read_limited(file("at.json", 1000), 1000);
  EXPECT_EQ(at.status, LimitedRead::Ok);
  EXPECT_EQ(at.data.size(), 1000u);
  EXPECT_EQ(read_limited(file("over.json", 1001), 1000).status, LimitedRead::TooBig);
  EXPECT_EQ(read_limited(file("empty.json", 0), 1000).status, LimitedRead::Ok);
  // The real limit: a file one byte over 10 MB is not read.
  EXPECT_EQ(read_limited(file("big.json", kBackupMaxBytes + 1), kBackupMaxBytes).status, LimitedRead::TooBig);
}

TEST_F(ReadLimited, WhatIsNoFileIsAnError) {
  const struct {
    std::string path;
    int err;
  } cases[] = {
      {dir_ + "/missing.json", ENOENT}, {dir_, EISDIR}, {"/dev/zero", EINVAL},  // endless: never read
  };
  for (const auto& c : cases) {
    auto r = read_limited(c.path, 1000);
    EXPECT_EQ(r.status, LimitedRead::Failed) << c.path;
    EXPECT_EQ(r.err, c.err) << c.path;
    EXPECT_FALSE(file_error_text(r.err, true).empty());
  }
}

}  // namespace
}  // namespace velmo
