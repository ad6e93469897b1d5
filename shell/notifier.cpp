#include "notifier.h"

#include <libnotify/notify.h>

#include <memory>
#include <string_view>
#include <utility>

#include "glib_ptr.h"
#include "identity.h"
#include "markup.h"

namespace velmo {
namespace {

GdkPixbuf* g_icon = nullptr;  // owned for the life of the process

struct Message {
  std::string title, body;
};

// Whether the notification server reads markup in bodies (one D-Bus call).
bool server_reads_body_markup() {
  GList* caps = notify_get_server_caps();
  bool markup = false;
  for (GList* c = caps; c; c = c->next)
    markup = markup || std::string_view(static_cast<char*>(c->data)) == "body-markup";
  g_list_free_full(caps, g_free);
  return markup;
}

// A notification with the application's name, icon and desktop entry; the
// body is escaped for servers that read markup in it, so it shows as typed.
NotifyNotification* make_notification(const Message& m) {
  const std::string body = notification_body(m.body, server_reads_body_markup());
  NotifyNotification* n = notify_notification_new(m.title.c_str(), body.c_str(), kAppId);
  notify_notification_set_app_name(n, std::string(kProductName).c_str());
  notify_notification_set_hint_string(n, "desktop-entry", kAppId);
  if (g_icon) notify_notification_set_image_from_pixbuf(n, g_icon);
  return n;
}

// Runs on a worker thread: libnotify's calls are synchronous D-Bus calls,
// which may wait for a service that never answers.
void show_in_thread(GTask* task, gpointer, gpointer data, GCancellable*) {
  auto* m = static_cast<Message*>(data);
  GObjectPtr<NotifyNotification> n(make_notification(*m));
  GError* error = nullptr;
  if (!notify_notification_show(n.get(), &error)) g_clear_error(&error);
  g_task_return_boolean(task, TRUE);
}

NotifierWatch* g_watch = nullptr;  // set once, for the life of the process

void on_default_action(NotifyNotification*, char*, gpointer) {
  if (g_watch->clicked) g_watch->clicked();
}

void on_closed(NotifyNotification*, gpointer) {
  if (g_watch->closed) g_watch->closed();
}

// Posts on the calling thread and keeps the notification, so that its click
// and its closing reach the watch.
void show_watched(const Message& m) {
  NotifyNotification* n = make_notification(m);  // kept for the life of the process
  notify_notification_add_action(n, "default", "Открыть Велмо", on_default_action, nullptr, nullptr);
  g_signal_connect(n, "closed", G_CALLBACK(on_closed), nullptr);
  GError* error = nullptr;
  const bool ok = notify_notification_show(n, &error);
  std::string text = error ? error->message : "";
  g_clear_error(&error);
  if (!ok) g_object_unref(n);
  // Reported from the main loop, never from inside the caller.
  auto* result = new std::pair<bool, std::string>(ok, text);
  g_idle_add_once(
      [](gpointer p) {
        std::unique_ptr<std::pair<bool, std::string>> r(static_cast<std::pair<bool, std::string>*>(p));
        if (g_watch->shown) g_watch->shown(r->first, r->second);
      },
      result);
}

}  // namespace

void notifier_watch(NotifierWatch watch) {
  delete g_watch;
  g_watch = new NotifierWatch(std::move(watch));
}

void notifier_init(GdkPixbuf* icon) {
  if (icon) g_icon = GDK_PIXBUF(g_object_ref(icon));
  notify_init(std::string(kProductName).c_str());
}

void notifier_send(const std::string& title, const std::string& body) {
  if (g_watch) return show_watched(Message{title, body});
  GObjectPtr<GTask> task(g_task_new(nullptr, nullptr, nullptr, nullptr));
  g_task_set_task_data(task.get(), new Message{title, body}, [](gpointer p) { delete static_cast<Message*>(p); });
  g_task_run_in_thread(task.get(), show_in_thread);
}

}  // namespace velmo
