// The morning reading while the window is closed: `velmo --morning` (one
// run of the page's morning check in a web view nobody sees),
// `velmo --background` (what the autostart entry starts where there is no
// user systemd), the page's channel that turns the schedule on and off, and
// the open app's claim on its data folder.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "autostart.h"
#include "options.h"

namespace velmo {

inline constexpr const char* kMorningUri = "velmo://app/morning.html?morning";

// The open app holds the lock of its data folder for its whole life; a
// morning run that finds it held leaves the day to the app.
void instance_claim(const std::string& data_dir);

// Checks that need no display: another Velmo open on this folder (status 0,
// nothing to do), a notification service on the session bus (status 1
// without). Returns -1 when the run goes on.
int morning_preflight(const Options& opt);

// Loads the morning page into `view`, which is never shown, and waits for
// its outcome, the notification's fate and, after a click on it, turns this
// process into the app on its Today screen. Returns the exit status.
int morning_run(WebKitWebView* view, const Options& opt);

// Stays without a window and runs `velmo --morning` once in the 07 hour of
// each day; ends when its autostart entry is removed.
int background_run(const Options& opt);

// The page's channel `__SHELL__.morning`: the switch's state and changes
// (the app) and the morning run's outcome (`velmo --morning`).
void morning_channel_attach(WebKitWebView* view, const Options& opt);

// This executable and the data folder it was told to use, as the schedule
// must start it.
MorningCommand morning_command(const Options& opt);

}  // namespace velmo
