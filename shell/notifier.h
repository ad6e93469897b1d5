// Desktop notifications through libnotify (org.freedesktop.Notifications).
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

namespace velmo {

// Sets the application name and icon used by every notification.
void notifier_init(GdkPixbuf* icon);

// Posts one notification without blocking the caller. When no notification
// service answers, nothing is shown and nothing is reported.
void notifier_send(const std::string& title, const std::string& body);

}  // namespace velmo
