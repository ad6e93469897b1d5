#include "autostart.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velmo {
namespace {

namespace fs = std::filesystem;

// Paths a user may really have: spaces, quotes, a backslash, the characters
// systemd expands (% and $) and the desktop-entry field code (%f).
const std::vector<std::string> kHostilePaths = {
    "/home/анна/Мои данные", "/tmp/a \"quoted\" dir",   "/tmp/back\\slash",
    "/tmp/100% sure/%f",     "/tmp/$HOME/${USER}/`id`", "/tmp/it's; rm -rf ~",
};

std::string read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/velmo-autostart-XXXXXX";
    path = g_mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
};

TEST(Autostart, SystemdWordsAreQuotedAndEscaped) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"/usr/bin/velmo", "\"/usr/bin/velmo\""}, {"/home/u/My data", "\"/home/u/My data\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},           {"100%", "\"100%%\""},
      {"$HOME/${X}", "\"$$HOME/$${X}\""},       {"it's", "\"it's\""},
  };
  for (const auto& c : cases) EXPECT_EQ(systemd_exec_word(c.in).value_or("<none>"), c.out) << c.in;
  EXPECT_FALSE(systemd_exec_word("/tmp/a\nb"));
  // The executable: `$` stays as it is there, and systemd refuses quotes
  // and backslashes in it.
  const Case paths[] = {
      {"/usr/bin/velmo", "\"/usr/bin/velmo\""},
      {"/opt/My Apps/100%/$x/velmo", "\"/opt/My Apps/100%%/$x/velmo\""},
      {"/opt/it's/velmo", "<none>"},
      {"/opt/a\"b/velmo", "<none>"},
      {"/opt/a\\b/velmo", "<none>"},
      {"/opt/a\tb/velmo", "<none>"},
  };
  for (const auto& c : paths) EXPECT_EQ(systemd_exec_path(c.in).value_or("<none>"), c.out) << c.in;
  EXPECT_FALSE(morning_service_unit({"/usr/bin/velmo", std::string("/tmp/\t")}));
  EXPECT_FALSE(morning_service_unit({"velmo", std::nullopt})) << "the scheduler needs an absolute path";
}

// The entry's Exec= as GLib reads it back: key-file string escapes, the
// field-code rule for %%, then the shell-like quoting that launchers use.
TEST(Autostart, DesktopEntryExecReadsBackAsTheSameArguments) {
  for (const auto& dir : kHostilePaths) {
    const MorningCommand cmd{"/opt/Velmo app/velmo", dir};
    auto entry = morning_autostart_entry(cmd);
    ASSERT_TRUE(entry) << dir;
    GKeyFile* kf = g_key_file_new();
    GError* error = nullptr;
    ASSERT_TRUE(g_key_file_load_from_data(kf, entry->c_str(), entry->size(), G_KEY_FILE_NONE, &error)) << dir;
    char* exec = g_key_file_get_string(kf, "Desktop Entry", "Exec", &error);
    ASSERT_NE(exec, nullptr) << (error ? error->message : "") << " for " << dir;
    std::string line;
    for (const char* p = exec; *p; ++p) {
      ASSERT_FALSE(p[0] == '%' && p[1] != '%') << "a field code would be expanded in " << exec;
      line += *p;
      if (p[0] == '%') ++p;
    }
    int argc = 0;
    char** argv = nullptr;
    ASSERT_TRUE(g_shell_parse_argv(line.c_str(), &argc, &argv, &error)) << line;
    EXPECT_EQ(std::vector<std::string>(argv, argv + argc),
              (std::vector<std::string>{"/opt/Velmo app/velmo", "--background", "--data-dir", dir}));
    g_strfreev(argv);
    g_free(exec);
    EXPECT_EQ(g_key_file_get_boolean(kf, "Desktop Entry", "NoDisplay", nullptr), TRUE);
    g_key_file_free(kf);
  }
}

TEST(Autostart, TimerRunsTheServiceDailyAtSevenAndCatchesUp) {
  const std::string timer = morning_timer_unit();
  EXPECT_NE(timer.find("\nOnCalendar=*-*-* 07:00:00\n"), std::string::npos);
  EXPECT_NE(timer.find("\nPersistent=true\n"), std::string::npos);
  EXPECT_NE(timer.find("\nUnit=velmo-morning.service\n"), std::string::npos);
  EXPECT_NE(timer.find("[Install]\nWantedBy=timers.target\n"), std::string::npos);
  auto service = morning_service_unit({"/usr/bin/velmo", std::nullopt});
  ASSERT_TRUE(service);
  EXPECT_NE(service->find("\nExecStart=\"/usr/bin/velmo\" --morning\n"), std::string::npos);
}

// systemd's own parser, where it is installed: the units must load and the
// quoted executable (a path with spaces, quotes, % and $) must be found.
TEST(Autostart, SystemdAcceptsTheUnits) {
  if (!g_find_program_in_path("systemd-analyze")) GTEST_SKIP() << "systemd-analyze is not installed";
  TempDir tmp;
  for (const auto& dir : {std::string("/tmp/plain"), kHostilePaths[1], kHostilePaths[3], kHostilePaths[4]}) {
    const fs::path exe_dir = tmp.path / ("bin " + std::to_string(std::hash<std::string>{}(dir)) + " 100% $x");
    fs::create_directories(exe_dir);
    const fs::path exe = exe_dir / "velmo";
    fs::copy_file("/bin/true", exe);
    const fs::path units = tmp.path / "systemd" / "user";
    fs::create_directories(units);
    std::ofstream(units / kMorningService) << *morning_service_unit({exe.string(), dir});
    std::ofstream(units / kMorningTimer) << morning_timer_unit();
    const fs::path runtime = tmp.path / "runtime";
    fs::create_directories(runtime);
    chmod(runtime.c_str(), 0700);
    char** env = g_get_environ();
    env = g_environ_setenv(env, "XDG_RUNTIME_DIR", runtime.c_str(), TRUE);
    env = g_environ_setenv(env, "XDG_CONFIG_HOME", tmp.path.c_str(), TRUE);
    const std::string service = (units / kMorningService).string(), timer = (units / kMorningTimer).string();
    const char* argv[] = {"systemd-analyze", "--user", "verify", service.c_str(), timer.c_str(), nullptr};
    char* out = nullptr;
    int status = 0;
    ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<char**>(argv), env,
                             static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL), nullptr,
                             nullptr, nullptr, &out, &status, nullptr));
    g_strfreev(env);
    EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr)) << "for " << dir << ": " << out;
    g_free(out);
    fs::remove_all(exe_dir);
  }
}

// The user's systemd instance cannot run in this test environment (no
// systemd as process 1): a recording stand-in answers for it here.
struct FakeManager : UserManager {
  bool live = true;
  std::string fail_enable;
  std::vector<std::string> calls;
  bool available() override { return live; }
  std::string reload() override {
    calls.push_back("reload");
    return {};
  }
  std::string enable(const std::string& unit) override {
    calls.push_back("enable " + unit);
    return fail_enable;
  }
  std::string disable(const std::string& unit) override {
    calls.push_back("disable " + unit);
    return {};
  }
};

TEST(Autostart, TimerIsInstalledEnabledAndRemovedWithoutLeftovers) {
  TempDir home;
  const fs::path units = home.path / "systemd" / "user";
  fs::create_directories(units / "timers.target.wants");
  std::ofstream(units / "other.service") << "[Service]\nExecStart=/bin/true\n";  // not ours: stays
  FakeManager m;
  const MorningCommand cmd{"/usr/bin/velmo", "/home/u/Мои данные"};

  auto on = background_enable(home.path, cmd, m);
  EXPECT_EQ(on.error, "");
  EXPECT_EQ(on.state, Background::Timer);
  EXPECT_EQ(background_state(home.path), Background::Timer);
  EXPECT_EQ(m.calls, (std::vector<std::string>{"reload", "enable velmo-morning.timer"}));
  EXPECT_EQ(read(units / kMorningService), *morning_service_unit(cmd));
  EXPECT_EQ(read(units / kMorningTimer), morning_timer_unit());
  EXPECT_FALSE(fs::exists(home.path / "autostart" / kMorningAutostart));
  // What enabling does on a real system: a link in timers.target.wants.
  fs::create_symlink(units / kMorningTimer, units / "timers.target.wants" / kMorningTimer);

  m.calls.clear();
  auto off = background_disable(home.path, m);
  EXPECT_EQ(off.error, "");
  EXPECT_EQ(off.state, Background::Off);
  EXPECT_EQ(m.calls, (std::vector<std::string>{"disable velmo-morning.timer", "reload"}));
  EXPECT_FALSE(fs::exists(units / kMorningService));
  EXPECT_FALSE(fs::exists(units / kMorningTimer));
  EXPECT_FALSE(fs::exists(fs::symlink_status(units / "timers.target.wants" / kMorningTimer)));
  EXPECT_TRUE(fs::exists(units / "other.service"));

  m.calls.clear();
  EXPECT_EQ(background_disable(home.path, m).error, "");
  EXPECT_EQ(m.calls, std::vector<std::string>{}) << "nothing installed: the manager is not bothered";
}

TEST(Autostart, WithoutUserSystemdAnAutostartEntryAndSwitchingKinds) {
  TempDir home;
  FakeManager m;
  m.live = false;
  const MorningCommand cmd{"/usr/bin/velmo", std::nullopt};
  auto on = background_enable(home.path, cmd, m);
  EXPECT_EQ(on.error, "");
  EXPECT_EQ(on.state, Background::Autostart);
  const fs::path entry = home.path / "autostart" / kMorningAutostart;
  EXPECT_EQ(read(entry), *morning_autostart_entry(cmd));
  EXPECT_NE(read(entry).find("\nExec=\"/usr/bin/velmo\" --background\n"), std::string::npos);
  EXPECT_EQ(m.calls, std::vector<std::string>{});

  m.live = true;  // the user manager appeared: the timer replaces the entry
  EXPECT_EQ(background_enable(home.path, cmd, m).state, Background::Timer);
  EXPECT_FALSE(fs::exists(entry));

  m.live = false;  // and the other way round; the timer's files go
  EXPECT_EQ(background_enable(home.path, cmd, m).state, Background::Autostart);
  EXPECT_FALSE(fs::exists(home.path / "systemd" / "user" / kMorningTimer));

  EXPECT_EQ(background_disable(home.path, m).state, Background::Off);
  EXPECT_FALSE(fs::exists(entry));
}

TEST(Autostart, AFailedEnableLeavesNothingInstalled) {
  TempDir home;
  FakeManager m;
  m.fail_enable = "systemd: EnableUnitFiles: Access denied";
  auto r = background_enable(home.path, {"/usr/bin/velmo", std::nullopt}, m);
  EXPECT_EQ(r.state, Background::Off);
  EXPECT_EQ(r.error, m.fail_enable);
  EXPECT_FALSE(fs::exists(home.path / "systemd" / "user" / kMorningService));
  EXPECT_FALSE(fs::exists(home.path / "systemd" / "user" / kMorningTimer));

  // A config folder that cannot be written: an error, not a crash.
  TempDir ro;
  chmod(ro.path.c_str(), 0500);
  m.live = false;
  auto denied = background_enable(ro.path, {"/usr/bin/velmo", std::nullopt}, m);
  chmod(ro.path.c_str(), 0700);
  if (geteuid() != 0) {  // root writes anyway
    EXPECT_EQ(denied.state, Background::Off);
    EXPECT_NE(denied.error, "");
  }
}

}  // namespace
}  // namespace velmo
