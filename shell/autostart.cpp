#include "autostart.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace velmo {
namespace {

namespace fs = std::filesystem;

// The first lines of every file written here, for the user who finds one.
constexpr const char* kWrittenBy =
    "# Written by Velmo when its morning switch was turned on; turning the\n"
    "# switch off removes this file.\n";

bool has_control(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

fs::path unit_dir(const std::string& config_home) { return fs::path(config_home) / "systemd" / "user"; }
fs::path wants_link(const std::string& config_home) {
  return unit_dir(config_home) / "timers.target.wants" / kMorningTimer;
}
fs::path autostart_path(const std::string& config_home) {
  return fs::path(config_home) / "autostart" / kMorningAutostart;
}

// The command's words after the executable: the mode, then --data-dir.
template <typename QuotePath, typename Quote>
std::optional<std::string> command_line(const MorningCommand& cmd, const char* mode, QuotePath quote_path,
                                        Quote quote) {
  auto exe = quote_path(cmd.exe);
  if (!exe || cmd.exe.empty() || cmd.exe.front() != '/') return std::nullopt;
  std::string line = *exe + " " + mode;
  if (cmd.data_dir) {
    auto dir = quote(*cmd.data_dir);
    if (!dir) return std::nullopt;
    line += " --data-dir " + *dir;
  }
  return line;
}

// Writes through a temporary file, so that a reader never sees half a file.
std::string write_file(const fs::path& path, const std::string& text) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) return "cannot create " + path.parent_path().string() + ": " + ec.message();
  fs::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) return "cannot write " + tmp.string();
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return "cannot write " + path.string();
  }
  return {};
}

std::string remove_file(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);  // an absent file is no error
  return ec ? "cannot remove " + path.string() + ": " + ec.message() : std::string();
}

bool present(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Removes the timer's files (and the link that enabling made), telling the
// manager first when there is one.
std::string remove_timer(const std::string& config_home, UserManager& manager) {
  const fs::path dir = unit_dir(config_home);
  if (!present(dir / kMorningTimer) && !present(dir / kMorningService) && !present(wants_link(config_home))) return {};
  std::string error;
  const bool live = manager.available();
  if (live) error = manager.disable(kMorningTimer);
  for (const fs::path& p : {wants_link(config_home), dir / kMorningTimer, dir / kMorningService}) {
    std::string e = remove_file(p);
    if (error.empty()) error = e;
  }
  if (live) {
    std::string e = manager.reload();
    if (error.empty()) error = e;
  }
  return error;
}

}  // namespace

std::optional<std::string> systemd_exec_word(std::string_view arg) {
  if (has_control(arg)) return std::nullopt;
  std::string out = "\"";
  for (char c : arg) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '%': out += "%%"; break;
      case '$': out += "$$"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

std::optional<std::string> systemd_exec_path(std::string_view path) {
  if (has_control(path) || path.find_first_of("\"'\\") != std::string_view::npos) return std::nullopt;
  std::string out = "\"";
  for (char c : path) {
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

std::optional<std::string> desktop_exec_word(std::string_view arg) {
  if (has_control(arg)) return std::nullopt;
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  std::string out;  // the key file's string escape comes on top
  for (char c : quoted) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::optional<std::string> morning_service_unit(const MorningCommand& cmd) {
  auto line = command_line(cmd, "--morning", systemd_exec_path, systemd_exec_word);
  if (!line) return std::nullopt;
  return std::string(kWrittenBy) +
         "[Unit]\n"
         "Description=Velmo: the reading of the day as a desktop notification\n"
         "\n"
         "[Service]\n"
         "Type=simple\n"
         "ExecStart=" +
         *line + "\n";
}

std::string morning_timer_unit() {
  // Persistent: a morning missed while the computer was off or asleep is
  // caught up when it wakes; `velmo --morning` itself sends only between
  // 07:00 and 07:59 and once a day, like the open app.
  return std::string(kWrittenBy) +
         "[Unit]\n"
         "Description=Velmo: the morning reading every day at 07:00\n"
         "\n"
         "[Timer]\n"
         "OnCalendar=*-*-* 07:00:00\n"
         "AccuracySec=1s\n"
         "Persistent=true\n"
         "Unit=" +
         std::string(kMorningService) +
         "\n"
         "\n"
         "[Install]\n"
         "WantedBy=timers.target\n";
}

std::optional<std::string> morning_autostart_entry(const MorningCommand& cmd) {
  auto line = command_line(cmd, "--background", desktop_exec_word, desktop_exec_word);
  if (!line) return std::nullopt;
  return std::string(kWrittenBy) +
         "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Велмо — утренний прогноз\n"
         "Comment=Присылает прогноз дня в 07:00, даже когда Велмо закрыт\n"
         "Exec=" +
         *line +
         "\n"
         "Icon=velmo\n"
         "Terminal=false\n"
         "NoDisplay=true\n"
         "X-GNOME-Autostart-enabled=true\n";
}

Background background_state(const std::string& config_home) {
  const fs::path dir = unit_dir(config_home);
  if (present(dir / kMorningTimer) && present(dir / kMorningService)) return Background::Timer;
  if (present(autostart_path(config_home))) return Background::Autostart;
  return Background::Off;
}

BackgroundResult background_enable(const std::string& config_home, const MorningCommand& cmd, UserManager& manager) {
  if (manager.available()) {
    auto service = morning_service_unit(cmd);
    if (!service) return {background_state(config_home), "the program's path cannot be written into a unit"};
    const fs::path dir = unit_dir(config_home);
    std::string error = write_file(dir / kMorningService, *service);
    if (error.empty()) error = write_file(dir / kMorningTimer, morning_timer_unit());
    if (error.empty()) error = manager.reload();
    if (error.empty()) error = manager.enable(kMorningTimer);
    if (!error.empty()) {
      remove_timer(config_home, manager);
      return {background_state(config_home), error};
    }
    std::string e = remove_file(autostart_path(config_home));
    return {Background::Timer, e};
  }
  auto entry = morning_autostart_entry(cmd);
  if (!entry) return {background_state(config_home), "the program's path cannot be written into an entry"};
  std::string error = write_file(autostart_path(config_home), *entry);
  if (!error.empty()) return {background_state(config_home), error};
  return {Background::Autostart, remove_timer(config_home, manager)};
}

BackgroundResult background_disable(const std::string& config_home, UserManager& manager) {
  std::string error = remove_timer(config_home, manager);
  std::string e = remove_file(autostart_path(config_home));
  if (error.empty()) error = e;
  return {background_state(config_home), error};
}

}  // namespace velmo
