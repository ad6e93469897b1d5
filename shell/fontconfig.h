// The font configuration of the app's own processes.
//
// Fontconfig runs every rule of its configuration for each font the pages
// ask for. The system's per-script family preference tables expand every
// request to ~90 family names that all later rules then walk; on the first
// screen that costs ~45 ms of the web process's time (measured with
// bench/startup.mjs). The pages name their fonts (Noto families and the
// generic families), so the app uses the system configuration without those
// tables and with short lists for the generic families, the same first
// choices the tables make. The user's and the administrator's own files
// (50-user, 51-local) and every rendering rule stay.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

// True for a conf.d file that fontconfig would load and that is one of the
// per-script preference tables left out.
bool is_script_preference_table(std::string_view file_name);

// The app's configuration, built from the text of the system's fonts.conf,
// the absolute path of its conf.d folder and the names of the files in it.
// Empty when the system file does not include conf.d the standard way, in
// which case the system configuration is used unchanged.
std::optional<std::string> app_fontconfig(std::string_view system_conf, std::string_view conf_dir,
                                          std::vector<std::string> conf_files);

}  // namespace velmo
