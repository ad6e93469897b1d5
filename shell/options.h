// Command-line options of the shell.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmo {

struct Options {
  std::string data_dir;          // local storage and other site data
  std::string cache_dir;         // network/cache files of the web view
  bool automation = false;       // allow WebDriver to control the window
  bool devtools = false;         // web inspector and its context menu
  bool startup_probe = false;    // print start-up timings and quit (benchmarks)
  std::string test_save_dir;     // with automation: file dialogs answer from here
  bool custom_data_dir = false;  // data_dir came from --data-dir
  bool morning = false;          // send the morning reading without a window, then exit
  bool background = false;       // stay without a window, running --morning each day
};

struct ParseResult {
  std::optional<Options> options;
  std::string error;  // set when options is empty
  bool help = false;
  bool version = false;
};

// Reads the arguments (without argv[0]). `data_home` and `cache_home` are
// the per-user XDG folders used when --data-dir is absent.
ParseResult parse_options(const std::vector<std::string>& args, const std::string& data_home,
                          const std::string& cache_home);

inline constexpr const char* kUsage =
    "Usage: velmo [--data-dir DIR] [--devtools] [--automation] [--morning | --background] [--version]\n"
    "  --data-dir DIR  keep the profile and history in DIR\n"
    "                  (default: $XDG_DATA_HOME/velmo)\n"
    "  --morning       send the reading of the day as a notification (07:00-07:59,\n"
    "                  once a day) without opening the window\n"
    "  --background    stay without a window and send it every morning\n"
    "  --devtools      enable the web inspector\n"
    "  --automation    allow WebDriver automation (tests)\n"
    "  --version       print the version and quit\n";

}  // namespace velmo
