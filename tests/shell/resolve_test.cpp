#include "resolve.h"

#include <gtest/gtest.h>

#include "fixture_table.h"

namespace velmo {
namespace {

using testing::FixtureTable;

const FixtureTable& fixture() {
  static const FixtureTable t({
      {"/index.html", "<!doctype html>start"},
      {"/app.css", "body{}"},
      {"/app.js", "frame()"},
      {"/lib/bazi.bundle.js", "bazi()"},
      {"/engines/bazi.bundle.js", "bazi()"},
      {"/calc-widgets/kalkulyator-gua.html", "<div id=gr></div>"},
      {"/docs/index.html", "docs"},
      {"/a b.js", "space()"},
      {"/ключ.html", "cyrillic"},
  });
  return t;
}

std::string served(std::string_view url) {
  const StoredEntry* e = resolve(fixture().table(), url);
  return e ? std::string(e->key, e->key_size) : "<none>";
}

TEST(Resolve, EveryStepOfTheRuleInOrder) {
  struct Case {
    std::string url, key;
  };
  const Case cases[] = {
      // Empty paths are the start page.
      {"velmo://app/", "/index.html"},
      {"velmo://app", "/index.html"},
      {"", "/index.html"},
      {"/", "/index.html"},
      // Queries and fragments are cut off.
      {"velmo://app/app.css?v=10", "/app.css"},
      {"velmo://app/app.js?v=25#top", "/app.js"},
      {"velmo://app/app.js#frag?x=1", "/app.js"},
      {"velmo://app/calc-widgets/kalkulyator-gua.html?t=1734300000000", "/calc-widgets/kalkulyator-gua.html"},
      // The ".html" and "/index.html" fallbacks.
      {"velmo://app/calc-widgets/kalkulyator-gua", "/calc-widgets/kalkulyator-gua.html"},
      {"velmo://app/calc-widgets/kalkulyator-gua?t=5", "/calc-widgets/kalkulyator-gua.html"},
      {"velmo://app/docs", "/docs/index.html"},
      {"velmo://app/docs/", "/docs/index.html"},
      // One trailing slash only.
      {"velmo://app/app.css/", "/app.css"},
      {"velmo://app/app.css//", "/index.html"},
      // Percent-decoding, after the trailing slash is cut.
      {"velmo://app/a%20b.js", "/a b.js"},
      {"velmo://app/%D0%BA%D0%BB%D1%8E%D1%87", "/ключ.html"},
      {"velmo://app/app%2Ecss", "/app.css"},
      // A slash that only decoding reveals is not the trailing one: no cut.
      {"velmo://app/app.css%2F", "/index.html"},
      {"velmo://app/docs%2f", "/index.html"},
      // Unknown paths: the start page, never an error.
      {"velmo://app/kalkulyator-gua/", "/index.html"},
      {"velmo://app/js/app.js", "/index.html"},
      {"velmo://app/APP.CSS", "/index.html"},
      {"velmo://app/../app.css", "/index.html"},
      {"velmo://app/lib/../app.css", "/index.html"},
      {"velmo://app/app.css%00", "/index.html"},
      {"velmo://app/%zz", "/index.html"},
      {"velmo://app/%", "/index.html"},
      {"velmo://app/%C3%28", "/index.html"},
      {"velmo://other/app.css", "/app.css"},  // the host is not part of the key
  };
  for (const auto& c : cases) EXPECT_EQ(served(c.url), c.key) << c.url;
}

TEST(Resolve, TheBaziScriptIsOneBodyUnderBothKeys) {
  const auto& t = fixture().table();
  const StoredEntry* lib = resolve(t, "velmo://app/lib/bazi.bundle.js");
  const StoredEntry* eng = resolve(t, "velmo://app/engines/bazi.bundle.js?t=9");
  ASSERT_TRUE(lib && eng);
  EXPECT_EQ(lib->body, eng->body);
  EXPECT_EQ(*t.contents(*lib), *t.contents(*eng));
}

TEST(Resolve, HugeAndHostilePathsAreAnswered) {
  std::string longPath = "velmo://app/" + std::string(100 * 1024, 'a');
  EXPECT_EQ(served(longPath), "/index.html");
  std::string percents = "velmo://app/";
  for (int i = 0; i < 30000; ++i) percents += "%FF";
  EXPECT_EQ(served(percents), "/index.html");
  std::string nul = std::string("velmo://app/app.css") + '\0';
  EXPECT_EQ(served(nul), "/index.html");
}

TEST(Resolve, NoStartPageMeansNoAnswer) {
  FixtureTable t(std::map<std::string, std::string>{{"/app.css", "x"}});
  EXPECT_EQ(resolve(t.table(), "velmo://app/missing"), nullptr);
  EXPECT_NE(resolve(t.table(), "velmo://app/app.css"), nullptr);
}

TEST(PercentDecode, ValidEscapesDecodeInvalidOnesAreReplacedOrKept) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"%41%62", "Ab"},
      {"%4", "%4"},
      {"%", "%"},
      {"%g1", "%g1"},
      {"100%", "100%"},
      {"%D0%BA", "к"},
      {"ключ", "ключ"},
      {"%FF", "\xEF\xBF\xBD"},
      {"%C3%28", "\xEF\xBF\xBD("},
      {"%C0%AF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // overlong "/"
      {"%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"%F0%9F%98%80", "\xF0\x9F\x98\x80"},                   // 😀
      {"%E2%82", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // cut short
      {std::string("a%00b", 5), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(percent_decode(c.in), c.out) << c.in;
}

TEST(MediaType, ByExtension) {
  struct Case {
    std::string key, type;
  };
  const Case cases[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/calc-widgets/kalkulyator-gua.html", "text/html; charset=utf-8"},
      {"/app.css", "text/css"},
      {"/app.js", "text/javascript"},
      {"/engines/natal.js", "text/javascript"},
      {"/icon.png", "image/png"},
      {"/licenses.txt", "text/plain; charset=utf-8"},
      {"/something", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(media_type(c.key), c.type) << c.key;
}

}  // namespace
}  // namespace velmo
