// The environment of the processes the app starts.
//
// The web and network processes inherit the shell's environment; a few
// variables tune them (no JIT, no DMA-BUF renderer, the app's font
// configuration). Programs the app launches for the user (the browser that
// opens an outside link) must not inherit those: they get the environment
// the app was started with.
#pragma once

#include <string>

typedef struct _GAppLaunchContext GAppLaunchContext;

namespace velmo {

// Sets the web processes' variables that the user has not set. `cache_dir`
// holds the generated font configuration. Call before any other thread runs.
void child_env_setup(const std::string& cache_dir);

// Removes from `context` every variable child_env_setup set.
void child_env_restore(GAppLaunchContext* context);

}  // namespace velmo
