#include "notifier.h"

#include <libnotify/notify.h>

#include <string_view>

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
  for (GList* c = caps; c; c = c->next) markup = markup || std::string_view(static_cast<char*>(c->data)) == "body-markup";
  g_list_free_full(caps, g_free);
  return markup;
}

// Runs on a worker thread: libnotify's calls are synchronous D-Bus calls,
// which may wait for a service that never answers.
void show_in_thread(GTask* task, gpointer, gpointer data, GCancellable*) {
  auto* m = static_cast<Message*>(data);
  const std::string body = notification_body(m->body, server_reads_body_markup());
  GObjectPtr<NotifyNotification> n(notify_notification_new(m->title.c_str(), body.c_str(), kAppId));
  notify_notification_set_app_name(n.get(), std::string(kProductName).c_str());
  notify_notification_set_hint_string(n.get(), "desktop-entry", kAppId);
  if (g_icon) notify_notification_set_image_from_pixbuf(n.get(), g_icon);
  GError* error = nullptr;
  if (!notify_notification_show(n.get(), &error)) g_clear_error(&error);
  g_task_return_boolean(task, TRUE);
}

}  // namespace

void notifier_init(GdkPixbuf* icon) {
  if (icon) g_icon = GDK_PIXBUF(g_object_ref(icon));
  notify_init(std::string(kProductName).c_str());
}

void notifier_send(const std::string& title, const std::string& body) {
  GObjectPtr<GTask> task(g_task_new(nullptr, nullptr, nullptr, nullptr));
  g_task_set_task_data(task.get(), new Message{title, body},
                       [](gpointer p) { delete static_cast<Message*>(p); });
  g_task_run_in_thread(task.get(), show_in_thread);
}

}  // namespace velmo
