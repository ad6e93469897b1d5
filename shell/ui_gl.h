// The window process without OpenGL.
//
// The pages are painted by the web process into shared memory (compositing
// is off) and the window only copies those pixels, so this process draws
// nothing with OpenGL. GDK (for its visuals) and WebKit (for the web
// process's parameters) would still each load the system's GL driver here;
// with Mesa's llvmpipe that is ~25 MB of relocated LLVM in this process
// alone. The environment changed for this process is restored before any
// web process starts; those get their own setting (child_env.h). Only on
// X11, where this was measured; under Wayland nothing changes.
#pragma once

namespace velmo {

// Before gtk_parse_args and gtk_init: GDK's GL is disabled (unless the user
// set GDK_GL) and the GL dispatch library is loaded with no EGL vendor.
void ui_without_gl_begin();

// After the display is open and before any web view exists: restores the
// environment the two steps above changed.
void ui_without_gl_end();

}  // namespace velmo
