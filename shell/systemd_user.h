// The per-user systemd instance over the session bus
// (org.freedesktop.systemd1 on the user's bus).
#pragma once

#include <gio/gio.h>

#include "autostart.h"

namespace velmo {

class SystemdUserManager : public UserManager {
 public:
  // `bus` may be null (no session bus): then nothing is available.
  explicit SystemdUserManager(GDBusConnection* bus);
  ~SystemdUserManager() override;
  SystemdUserManager(const SystemdUserManager&) = delete;
  SystemdUserManager& operator=(const SystemdUserManager&) = delete;

  bool available() override;
  std::string reload() override;
  std::string enable(const std::string& unit) override;
  std::string disable(const std::string& unit) override;

 private:
  std::string call(const char* method, GVariant* args, const char* reply_type);
  GDBusConnection* bus_;
};

}  // namespace velmo
