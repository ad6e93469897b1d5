#include "page_message.h"

namespace velmo {

PageMessage page_message(std::string_view kind, bool startup_probe) {
  if (kind == "notify") return PageMessage::kNotify;
  if (kind == "probe" && startup_probe) return PageMessage::kProbe;
  return PageMessage::kIgnore;
}

}  // namespace velmo
