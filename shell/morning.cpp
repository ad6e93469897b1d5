#include "morning.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "glib_ptr.h"
#include "identity.h"
#include "navigation.h"
#include "notifier.h"
#include "systemd_user.h"

namespace velmo {
namespace {

// How long the page may take to give its outcome.
constexpr guint kPageSeconds = 20;
// How long a posted reading stays clickable. Most notification services
// report when their popup closes and the run ends then; where a popup goes
// on living in a tray without a word, three hours cover the morning.
constexpr guint kClickSeconds = 3 * 3600;

void say(const std::string& line) {
  std::fputs(("velmo: " + line + "\n").c_str(), stderr);
  std::fflush(stderr);
}

// An exclusive lock on a file of the data folder, or -1 when another
// process holds it. The descriptor is closed on exec.
int try_lock(const std::string& data_dir, const char* name) {
  g_mkdir_with_parents(data_dir.c_str(), 0700);
  const std::string path = data_dir + "/" + name;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

constexpr const char* kAppLock = "velmo.lock";

std::string self_exe() {
  GCharPtr link(g_file_read_link("/proc/self/exe", nullptr));
  std::string exe = link ? link.get() : "";
  const std::string deleted = " (deleted)";  // replaced by an upgrade meanwhile
  if (exe.size() > deleted.size() && exe.compare(exe.size() - deleted.size(), deleted.size(), deleted) == 0)
    exe.resize(exe.size() - deleted.size());
  return exe;
}

std::vector<std::string> command_argv(const MorningCommand& cmd, const char* mode) {
  std::vector<std::string> argv{cmd.exe};
  if (mode) argv.emplace_back(mode);
  if (cmd.data_dir) {
    argv.emplace_back("--data-dir");
    argv.push_back(*cmd.data_dir);
  }
  return argv;
}

std::vector<char*> c_argv(std::vector<std::string>& argv) {
  std::vector<char*> out;
  for (auto& a : argv) out.push_back(a.data());
  out.push_back(nullptr);
  return out;
}

// Marks every descriptor above the standard three to close on exec.
void close_on_exec_all() {
  GDir* dir = g_dir_open("/proc/self/fd", 0, nullptr);
  if (!dir) return;
  std::vector<int> fds;
  while (const char* name = g_dir_read_name(dir)) fds.push_back(std::atoi(name));
  g_dir_close(dir);
  for (int fd : fds)
    if (fd > 2) fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

bool spawn_detached(const MorningCommand& cmd, const char* mode) {
  auto argv = command_argv(cmd, mode);
  auto cargv = c_argv(argv);
  GPid pid = 0;
  if (!g_spawn_async(nullptr, cargv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid, nullptr))
    return false;
  g_child_watch_add(
      pid, [](GPid p, gint, gpointer) { g_spawn_close_pid(p); }, nullptr);
  return true;
}

// ------------------------------------------------------------ the morning run

// What the page's outcome means for the run: the exit status and the line
// for the journal (none for an ordinary day).
struct Verdict {
  int status;
  const char* line;
};

Verdict verdict_of(const std::string& page_status) {
  if (page_status == "already") return {0, nullptr};
  if (page_status == "not-morning") return {0, "it is not between 07:00 and 07:59: nothing to send"};
  if (page_status == "no-profile") return {1, "no profile is stored: open Velmo and fill it in"};
  if (page_status == "corrupt") return {1, "the stored profile cannot be read"};
  if (page_status == "no-storage") return {1, "the local storage of Velmo cannot be opened"};
  return {1, "the reading of the day could not be computed"};
}

struct Run {
  GMainLoop* loop = nullptr;
  WebKitWebView* view = nullptr;
  MorningCommand app;
  int status = 1;
  std::string page_status;  // empty until the page has answered
  int shown = -1;           // -1 not yet known, 0 refused, 1 posted
  std::string shown_error;
  bool waiting_for_click = false;
  bool open_app = false;
  guint deadline = 0;
};

Run* g_run = nullptr;                                // the one morning run of this process
std::function<void(const std::string&)> g_finished;  // the channel's way into it

void end_run(int status, const char* line) {
  if (line) say(line);
  g_run->status = status;
  if (g_run->deadline) g_source_remove(g_run->deadline);
  g_run->deadline = 0;
  // The day's mark, written by the page just before, still reaches the disk:
  // the web view's storage is saved when the process ends normally (tried
  // under load: a second run right after always found the mark).
  g_main_loop_quit(g_run->loop);
}

void wait_for_click() {
  g_run->waiting_for_click = true;
  g_run->status = 0;
  if (g_run->deadline) g_source_remove(g_run->deadline);
  // The page has done its work: its process goes, the notification stays.
  if (g_run->view) {
    webkit_web_view_terminate_web_process(g_run->view);
  }
  g_run->deadline = g_timeout_add_seconds(
      kClickSeconds,
      [](gpointer) -> gboolean {
        g_run->deadline = 0;
        g_main_loop_quit(g_run->loop);
        return G_SOURCE_REMOVE;
      },
      nullptr);
}

// Both the page's outcome and the service's answer are needed to decide.
void decide() {
  if (g_run->page_status.empty() || g_run->waiting_for_click) return;
  if (g_run->page_status != "sent") {
    Verdict v = verdict_of(g_run->page_status);
    return end_run(v.status, v.line);
  }
  if (g_run->shown < 0) return;
  if (g_run->shown == 0) {
    std::string line = "the notification service did not take the notification";
    if (!g_run->shown_error.empty()) line += ": " + g_run->shown_error;
    return end_run(1, line.c_str());
  }
  wait_for_click();
}

}  // namespace

void instance_claim(const std::string& data_dir) {
  try_lock(data_dir, kAppLock);  // held until the process ends; a failure changes nothing
  // A process that starts with children was a morning run before its exec:
  // its web processes end on their own and are reaped here.
  char* text = nullptr;
  if (g_file_get_contents(("/proc/self/task/" + std::to_string(getpid()) + "/children").c_str(), &text, nullptr,
                          nullptr)) {
    GCharPtr kids(text);
    for (char* p = kids.get(); *p;) {
      char* end = nullptr;
      const long pid = std::strtol(p, &end, 10);
      if (end == p) break;
      if (pid > 0)
        g_child_watch_add(
            static_cast<GPid>(pid), [](GPid, gint, gpointer) {}, nullptr);
      p = end;
    }
  }
}

MorningCommand morning_command(const Options& opt) {
  MorningCommand cmd{self_exe(), std::nullopt};
  if (opt.custom_data_dir) cmd.data_dir = opt.data_dir;
  return cmd;
}

int morning_preflight(const Options& opt) {
  if (try_lock(opt.data_dir, kAppLock) < 0) {
    say("Velmo is open and sends the morning reading itself");
    return 0;
  }
  GError* error = nullptr;
  GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  GVariant* info = nullptr;
  if (bus) {
    info = g_dbus_connection_call_sync(bus.get(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                       "org.freedesktop.Notifications", "GetServerInformation", nullptr,
                                       G_VARIANT_TYPE("(ssss)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  }
  if (!info) {
    say(std::string("no notification service on the session bus") + (error ? ": " + std::string(error->message) : ""));
    g_clear_error(&error);
    return 1;
  }
  g_variant_unref(info);
  return -1;
}

int morning_run(WebKitWebView* view, const Options& opt) {
  Run run;
  run.loop = g_main_loop_new(nullptr, FALSE);
  run.view = WEBKIT_WEB_VIEW(g_object_ref_sink(view));  // never put into a window
  run.app = morning_command(opt);
  g_run = &run;

  notifier_watch({
      [](bool shown, const std::string& error) {
        g_run->shown = shown ? 1 : 0;
        g_run->shown_error = error;
        decide();
      },
      [] {  // a click on the reading opens Velmo on Today
        g_run->open_app = true;
        g_main_loop_quit(g_run->loop);
      },
      [] {
        if (g_run->waiting_for_click) g_main_loop_quit(g_run->loop);
      },
  });
  g_finished = [](const std::string& status) {
    if (!g_run->page_status.empty()) return;
    g_run->page_status = status.empty() ? "failed" : status;
    decide();
  };
  run.deadline = g_timeout_add_seconds(
      kPageSeconds,
      [](gpointer) -> gboolean {
        g_run->deadline = 0;
        say("the pages gave no morning reading in time");
        g_run->status = 1;
        g_main_loop_quit(g_run->loop);
        return G_SOURCE_REMOVE;
      },
      nullptr);

  webkit_web_view_load_uri(run.view, kMorningUri);
  g_main_loop_run(run.loop);

  if (run.open_app) {
    // The app takes this process's place (and its place in the service
    // manager's books), so that it lives on after the run ends. The web
    // processes of the run see their connections close and end.
    close_on_exec_all();
    auto argv = command_argv(run.app, nullptr);
    auto cargv = c_argv(argv);
    execv(run.app.exe.c_str(), cargv.data());
    say("cannot start Velmo");
    return 1;
  }
  g_run = nullptr;
  g_object_unref(run.view);
  g_main_loop_unref(run.loop);
  return run.status;
}

// ------------------------------------------------------------ --background

namespace {

struct Resident {
  GMainLoop* loop = nullptr;
  MorningCommand cmd;
  std::string entry;
  std::string last_day;  // the day a run was started for
};

gboolean resident_tick(gpointer data) {
  auto* r = static_cast<Resident*>(data);
  if (!g_file_test(r->entry.c_str(), G_FILE_TEST_EXISTS)) {
    g_main_loop_quit(r->loop);
    return G_SOURCE_REMOVE;
  }
  GDateTime* now = g_date_time_new_now_local();
  GCharPtr day(g_date_time_format(now, "%F"));
  const int hour = g_date_time_get_hour(now);
  g_date_time_unref(now);
  if (hour == 7 && r->last_day != day.get()) {
    r->last_day = day.get();
    if (!spawn_detached(r->cmd, "--morning")) say("cannot start the morning run");
  }
  return G_SOURCE_CONTINUE;
}

void on_entry_changed(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent event, gpointer data) {
  if (event == G_FILE_MONITOR_EVENT_DELETED) resident_tick(data);
}

}  // namespace

int background_run(const Options& opt) {
  Resident r;
  r.cmd = morning_command(opt);
  r.entry = std::string(g_get_user_config_dir()) + "/autostart/" + kMorningAutostart;
  if (!g_file_test(r.entry.c_str(), G_FILE_TEST_EXISTS)) {
    say("the morning switch is off: nothing to wait for");
    return 0;
  }
  if (try_lock(opt.data_dir, "background.lock") < 0) return 0;  // one resident a data folder
  r.loop = g_main_loop_new(nullptr, FALSE);
  GObjectPtr<GFile> file(g_file_new_for_path(r.entry.c_str()));
  GObjectPtr<GFileMonitor> monitor(g_file_monitor_file(file.get(), G_FILE_MONITOR_NONE, nullptr, nullptr));
  if (monitor) g_signal_connect(monitor.get(), "changed", G_CALLBACK(on_entry_changed), &r);
  resident_tick(&r);
  g_timeout_add_seconds(60, resident_tick, &r);
  if (g_file_test(r.entry.c_str(), G_FILE_TEST_EXISTS)) g_main_loop_run(r.loop);
  g_main_loop_unref(r.loop);
  return 0;
}

// ------------------------------------------------------------ the channel

namespace {

struct Channel {
  WebKitWebView* view;
  Options opt;
};

JSCValue* state_value(JSCContext* ctx, const BackgroundResult& r) {
  JSCValue* obj = jsc_value_new_object(ctx, nullptr, nullptr);
  const char* how = r.state == Background::Timer ? "timer" : r.state == Background::Autostart ? "autostart" : "off";
  GObjectPtr<JSCValue> on(jsc_value_new_boolean(ctx, r.state != Background::Off));
  GObjectPtr<JSCValue> how_v(jsc_value_new_string(ctx, how));
  jsc_value_object_set_property(obj, "on", on.get());
  jsc_value_object_set_property(obj, "how", how_v.get());
  if (!r.error.empty()) {
    GObjectPtr<JSCValue> e(jsc_value_new_string(ctx, r.error.c_str()));
    jsc_value_object_set_property(obj, "error", e.get());
  }
  return obj;
}

struct Change {
  bool on;
  std::string config_home;
  MorningCommand cmd;
  BackgroundResult result;
  WebKitScriptMessageReply* reply;
  JSCContext* ctx;
};

// On a worker thread: files and the service manager's answers take their time.
void change_in_thread(GTask* task, gpointer, gpointer data, GCancellable*) {
  auto* c = static_cast<Change*>(data);
  GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  SystemdUserManager manager(bus.get());
  c->result = c->on ? background_enable(c->config_home, c->cmd, manager) : background_disable(c->config_home, manager);
  g_task_return_boolean(task, TRUE);
}

void change_done(GObject*, GAsyncResult* res, gpointer) {
  auto* c = static_cast<Change*>(g_task_get_task_data(G_TASK(res)));
  // The entry starts the resident at the next login; this one starts it now.
  if (c->on && c->result.state == Background::Autostart && c->result.error.empty() &&
      !spawn_detached(c->cmd, "--background"))
    c->result.error = "cannot start the background process";
  GObjectPtr<JSCValue> v(state_value(c->ctx, c->result));
  webkit_script_message_reply_return_value(c->reply, v.get());
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  auto* ch = static_cast<Channel*>(data);
  const char* uri = webkit_web_view_get_uri(ch->view);
  if (!uri || !is_app_uri(uri) || !jsc_value_is_object(value)) {
    webkit_script_message_reply_return_error_message(reply, "refused");
    return TRUE;
  }
  JSCContext* ctx = jsc_value_get_context(value);
  GObjectPtr<JSCValue> kind_v(jsc_value_object_get_property(value, "kind"));
  GCharPtr kind(jsc_value_is_string(kind_v.get()) ? jsc_value_to_string(kind_v.get()) : nullptr);
  const std::string k = kind ? kind.get() : "";
  const std::string config_home = g_get_user_config_dir();

  if (k == "background-state") {
    GObjectPtr<JSCValue> v(state_value(ctx, {background_state(config_home), ""}));
    webkit_script_message_reply_return_value(reply, v.get());
  } else if (k == "background-set" && !ch->opt.morning) {
    GObjectPtr<JSCValue> on_v(jsc_value_object_get_property(value, "on"));
    auto* c = new Change{jsc_value_is_boolean(on_v.get()) && jsc_value_to_boolean(on_v.get()),
                         config_home,
                         morning_command(ch->opt),
                         {},
                         webkit_script_message_reply_ref(reply),
                         JSC_CONTEXT(g_object_ref(ctx))};
    GObjectPtr<GTask> task(g_task_new(nullptr, nullptr, change_done, nullptr));
    g_task_set_task_data(task.get(), c, [](gpointer p) {
      auto* c = static_cast<Change*>(p);
      webkit_script_message_reply_unref(c->reply);
      g_object_unref(c->ctx);
      delete c;
    });
    g_task_run_in_thread(task.get(), change_in_thread);
  } else if (k == "morning-finished" && ch->opt.morning) {
    GObjectPtr<JSCValue> s(jsc_value_object_get_property(value, "status"));
    GCharPtr status(jsc_value_is_string(s.get()) ? jsc_value_to_string(s.get()) : nullptr);
    GObjectPtr<JSCValue> none(jsc_value_new_null(ctx));
    webkit_script_message_reply_return_value(reply, none.get());
    if (g_finished) g_finished(status ? status.get() : "");
  } else {
    webkit_script_message_reply_return_error_message(reply, "unknown message");
  }
  return TRUE;
}

}  // namespace

void morning_channel_attach(WebKitWebView* view, const Options& opt) {
  WebKitUserContentManager* ucm = webkit_web_view_get_user_content_manager(view);
  auto* ch = new Channel{view, opt};  // lives as long as the view's process
  g_signal_connect(ucm, "script-message-with-reply-received::velmoMorning", G_CALLBACK(on_message), ch);
  webkit_user_content_manager_register_script_message_handler_with_reply(ucm, "velmoMorning", nullptr);
}

}  // namespace velmo
