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

using GCharPtr = std::unique_ptr<char, GFreeDeleter>;
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter>;

}  // namespace velmo
