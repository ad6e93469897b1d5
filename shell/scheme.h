// The application's URL scheme: every request is answered from the asset table.
#pragma once

#include <webkit2/webkit2.h>

#include "asset_table.h"

namespace velmo {

void scheme_install(WebKitWebContext* context, const AssetTable& table);

}  // namespace velmo
