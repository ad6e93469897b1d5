// Owning pointers for GLib memory and GObjects.
#pragma once

#include <glib-object.h>

#include <memory>

namespace velmo {

struct GFreeDeleter {
  void operator()(void* p) const { g_free(p); }
};
struct GObjectDeleter {
  void operator()(void* p) const {
    if (p) g_object_unref(p);
  }
};
struct GErrorDeleter {
  void operator()(GError* e) const { g_error_free(e); }
};

using GCharPtr = std::unique_ptr<char, GFreeDeleter>;
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter>;
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

}  // namespace velmo
