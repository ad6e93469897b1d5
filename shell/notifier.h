// Desktop notifications through libnotify (org.freedesktop.Notifications).
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <functional>
#include <string>

namespace velmo {

// Sets the application name and icon used by every notification.
void notifier_init(GdkPixbuf* icon);

// Posts one notification without blocking the caller. When no notification
// service answers, nothing is shown and nothing is reported.
void notifier_send(const std::string& title, const std::string& body);

// For a process that lives for its notification (`velmo --morning`): from
// now on notifier_send posts on the calling thread, the notification offers
// its default action (a click on it), and the outcome comes back on the main
// loop: whether the service took it (with the error when not), the click,
// and its closing.
struct NotifierWatch {
  std::function<void(bool shown, const std::string& error)> shown;
  std::function<void()> clicked;
  std::function<void()> closed;
};
void notifier_watch(NotifierWatch watch);

}  // namespace velmo
