#include "page_message.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

TEST(PageMessage, ProbeMessagesOnlyWithTheStartupProbe) {
  struct Case {
    const char* kind;
    bool startup_probe;
    PageMessage expected;
  };
  const Case cases[] = {
      {"notify", false, PageMessage::kNotify},  {"notify", true, PageMessage::kNotify},
      {"probe", true, PageMessage::kProbe},     {"probe", false, PageMessage::kIgnore},
      {"", false, PageMessage::kIgnore},        {"Probe", true, PageMessage::kIgnore},
      {"download", true, PageMessage::kIgnore},
  };
  for (const auto& c : cases)
    EXPECT_EQ(page_message(c.kind, c.startup_probe), c.expected) << c.kind << " probe=" << c.startup_probe;
}

}  // namespace
}  // namespace velmo
