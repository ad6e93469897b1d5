#include "systemd_user.h"

namespace velmo {
namespace {

constexpr const char* kName = "org.freedesktop.systemd1";
constexpr const char* kPath = "/org/freedesktop/systemd1";
constexpr const char* kManager = "org.freedesktop.systemd1.Manager";
constexpr int kTimeoutMs = 10000;

}  // namespace

SystemdUserManager::SystemdUserManager(GDBusConnection* bus)
    : bus_(bus ? G_DBUS_CONNECTION(g_object_ref(bus)) : nullptr) {}

SystemdUserManager::~SystemdUserManager() {
  if (bus_) g_object_unref(bus_);
}

// The manager owns its name on the user's bus while it runs; it is never
// started by the bus, so an unowned name means there is none.
bool SystemdUserManager::available() {
  if (!bus_) return false;
  GVariant* r = g_dbus_connection_call_sync(
      bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", kName), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, kTimeoutMs, nullptr, nullptr);
  if (!r) return false;
  gboolean owned = FALSE;
  g_variant_get(r, "(b)", &owned);
  g_variant_unref(r);
  return owned;
}

std::string SystemdUserManager::call(const char* method, GVariant* args, const char* reply_type) {
  if (!bus_) {
    if (args) g_variant_unref(g_variant_ref_sink(args));
    return "no session bus";
  }
  GError* error = nullptr;
  GVariant* r = g_dbus_connection_call_sync(bus_, kName, kPath, kManager, method, args, G_VARIANT_TYPE(reply_type),
                                            G_DBUS_CALL_FLAGS_NO_AUTO_START, kTimeoutMs, nullptr, &error);
  if (!r) {
    std::string text = std::string("systemd: ") + method + ": " + (error ? error->message : "no answer");
    g_clear_error(&error);
    return text;
  }
  g_variant_unref(r);
  return {};
}

std::string SystemdUserManager::reload() { return call("Reload", nullptr, "()"); }

std::string SystemdUserManager::enable(const std::string& unit) {
  const char* units[] = {unit.c_str(), nullptr};
  std::string e = call("EnableUnitFiles", g_variant_new("(^asbb)", units, FALSE, TRUE), "(ba(sss))");
  if (e.empty()) e = reload();
  if (e.empty()) e = call("StartUnit", g_variant_new("(ss)", unit.c_str(), "replace"), "(o)");
  return e;
}

std::string SystemdUserManager::disable(const std::string& unit) {
  // Stopping a unit that is not loaded fails; disabling is what matters.
  call("StopUnit", g_variant_new("(ss)", unit.c_str(), "replace"), "(o)");
  const char* units[] = {unit.c_str(), nullptr};
  return call("DisableUnitFiles", g_variant_new("(^asb)", units, FALSE), "(a(sss))");
}

}  // namespace velmo
