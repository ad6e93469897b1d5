#include "navigation.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

TEST(Navigation, OnlyTheApplicationOriginLoadsInTheWindow) {
  struct Case {
    const char* uri;
    NavigationVerdict verdict;
  };
  const Case cases[] = {
      {"velmo://app/index.html", NavigationVerdict::Load},
      {"velmo://app/kalkulyator-gua/", NavigationVerdict::Load},
      {"velmo://app", NavigationVerdict::Load},
      {"VELMO://APP/index.html", NavigationVerdict::Load},
      {"velmo://app.evil/index.html", NavigationVerdict::Ignore},
      {"velmo://application/", NavigationVerdict::Ignore},
      {"velmo://app@evil/", NavigationVerdict::Ignore},
      {"velmo://other/index.html", NavigationVerdict::Ignore},
      {"https://example.com/", NavigationVerdict::OpenExternally},
      {"http://example.com/x?y", NavigationVerdict::OpenExternally},
      {"HTTPS://example.com/", NavigationVerdict::OpenExternally},
      {"file:///etc/passwd", NavigationVerdict::Ignore},
      {"javascript:alert(1)", NavigationVerdict::Ignore},
      {"data:text/html,<b>x</b>", NavigationVerdict::Ignore},
      {"about:blank", NavigationVerdict::Ignore},
      {"", NavigationVerdict::Ignore},
  };
  for (const auto& c : cases) EXPECT_EQ(classify_navigation(c.uri), c.verdict) << c.uri;
}

}  // namespace
}  // namespace velmo
