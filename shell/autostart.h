// What makes `velmo --morning` run every day at 07:00 while the app is
// closed: a per-user systemd timer, or, where no user service manager is on
// the session bus, an XDG autostart entry for `velmo --background`. The file
// texts are pure functions; installing and removing work on a given config
// folder ($XDG_CONFIG_HOME) and a UserManager.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmo {

inline constexpr const char* kMorningService = "velmo-morning.service";
inline constexpr const char* kMorningTimer = "velmo-morning.timer";
inline constexpr const char* kMorningAutostart = "velmo-morning.desktop";

// The command the scheduler runs: this executable and, when the app keeps
// its data in a folder of the user's choice, that folder.
struct MorningCommand {
  std::string exe;
  std::optional<std::string> data_dir;
};

// One argument of a systemd ExecStart= line, double-quoted, with `\`, `"`,
// `%` and `$` escaped. Nothing for a word with control characters.
std::optional<std::string> systemd_exec_word(std::string_view arg);
// The executable of an ExecStart= line, double-quoted, `%` doubled. systemd
// takes `$` in it literally and refuses quotes and backslashes in it, so
// those (and control characters) give nothing.
std::optional<std::string> systemd_exec_path(std::string_view path);
// One argument of a desktop entry's Exec= value as written in the file:
// quoted per the desktop-entry rules, `%` doubled, then backslashes doubled
// for the key file's own string escapes. Nothing for control characters.
std::optional<std::string> desktop_exec_word(std::string_view arg);

// Unit and entry texts; nothing when a path cannot be written into them.
std::optional<std::string> morning_service_unit(const MorningCommand& cmd);
std::string morning_timer_unit();
std::optional<std::string> morning_autostart_entry(const MorningCommand& cmd);

// The user's service manager, as far as the timer needs it. Each call gives
// an error text, empty on success.
class UserManager {
 public:
  virtual ~UserManager() = default;
  virtual bool available() = 0;
  virtual std::string reload() = 0;
  virtual std::string enable(const std::string& unit) = 0;   // and start it
  virtual std::string disable(const std::string& unit) = 0;  // and stop it
};

enum class Background { Off, Timer, Autostart };

struct BackgroundResult {
  Background state = Background::Off;
  std::string error;  // empty on success
};

// What is installed under `config_home` now.
Background background_state(const std::string& config_home);

// Installs the timer (when `manager` is available) or the autostart entry,
// removing the other kind. On failure nothing stays installed.
BackgroundResult background_enable(const std::string& config_home, const MorningCommand& cmd, UserManager& manager);

// Removes whatever was installed (disabling the timer first).
BackgroundResult background_disable(const std::string& config_home, UserManager& manager);

}  // namespace velmo
