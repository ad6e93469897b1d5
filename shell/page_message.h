// Messages the page posts to the shell on the bridge channel.
#pragma once

#include <string_view>

namespace velmo {

enum class PageMessage { kIgnore, kNotify, kProbe };

// What the shell does with a message of this `kind`. Timing-probe messages
// are taken only when the app was started with --startup-probe; otherwise
// any page script could write lines into the shell's output.
PageMessage page_message(std::string_view kind, bool startup_probe);

}  // namespace velmo
