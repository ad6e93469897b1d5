#include "markup.h"

namespace velmo {

std::string markup_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string notification_body(std::string_view text, bool server_reads_markup) {
  return server_reads_markup ? markup_escape(text) : std::string(text);
}

}  // namespace velmo
