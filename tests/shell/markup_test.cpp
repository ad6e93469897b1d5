#include "markup.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

TEST(Markup, TextShowsAsTypedInMarkup) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  const Case cases[] = {
      {"", ""},
      {"День Огня", "День Огня"},
      {"<b>x</b> & y", "&lt;b&gt;x&lt;/b&gt; &amp; y"},
      {"&amp; stays text", "&amp;amp; stays text"},  // entities typed by the user are not read as entities
      {"<a href=\"https://example.com\">ссылка</a>", "&lt;a href=\"https://example.com\"&gt;ссылка&lt;/a&gt;"},
      {"/opt/a&b<c>/conf.d", "/opt/a&amp;b&lt;c&gt;/conf.d"},
      {"'кавычки' \"двойные\"", "'кавычки' \"двойные\""},
  };
  for (const auto& c : cases) EXPECT_EQ(markup_escape(c.text), c.escaped) << c.text;
}

TEST(Markup, NotificationBodyIsEscapedOnlyForServersThatReadMarkup) {
  EXPECT_EQ(notification_body("<b>x</b> & y", true), "&lt;b&gt;x&lt;/b&gt; &amp; y");
  EXPECT_EQ(notification_body("<b>x</b> & y", false), "<b>x</b> & y");
  EXPECT_EQ(notification_body("Тест: «день Огня»", true), "Тест: «день Огня»");
}

}  // namespace
}  // namespace velmo
