// Text that goes into markup: the XML of the font configuration and the
// bodies of desktop notifications, which servers read as a small subset of
// HTML (<b>, <i>, <a href>, entities).
#pragma once

#include <string>
#include <string_view>

namespace velmo {

// `text` with "&", "<" and ">" as entities, so that it shows as typed.
std::string markup_escape(std::string_view text);

// The body of a desktop notification: escaped for a server that reads markup
// in bodies (capability "body-markup"); as it is for one that shows bodies as
// plain text, which would show the entities. Titles are plain text for every
// server and are never escaped.
std::string notification_body(std::string_view text, bool server_reads_markup);

}  // namespace velmo
