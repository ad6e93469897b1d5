// Downloads: nothing in the app saves files through the web view, so every
// download is cancelled as soon as it starts, whatever started it (a link
// with the download attribute, a response the view cannot show, a script).
#pragma once

#include <webkit2/webkit2.h>

namespace velmo {

void downloads_refuse(WebKitWebContext* context);

}  // namespace velmo
