// Request resolution: from the URL the web view asks for to a table entry.
#pragma once

#include <string>
#include <string_view>

#include "asset_table.h"

namespace velmo {

// Decodes %XX escapes. A "%" not followed by two hex digits stays as it is;
// byte sequences that are not UTF-8 are replaced by U+FFFD.
std::string percent_decode(std::string_view s);

// The key a request URL asks for, before lookup: query and fragment cut off,
// scheme and host removed, one trailing "/" removed, percent-decoded, and
// the empty path turned into "/index.html".
std::string request_key(std::string_view url);

// The entry served for a request URL: the key itself, else key + ".html",
// else key + "/index.html", else the start page. Null only when the table
// has no start page.
const StoredEntry* resolve(const AssetTable& table, std::string_view url);

// The media type sent with a key, chosen by its extension.
std::string_view media_type(std::string_view key);

inline constexpr std::string_view kStartPage = "/index.html";

}  // namespace velmo
