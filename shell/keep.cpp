#include "keep.h"

#include <optional>

#include "atomic_write.h"
#include "file_dialogs.h"
#include "glib_ptr.h"
#include "identity.h"
#include "keep_files.h"
#include "navigation.h"
#include "print.h"

namespace velmo {
namespace {

constexpr const char* kChannel = "velmoKeep";
constexpr std::size_t kNameMaxBytes = 1024;
constexpr FileKind kPdf{"PDF", "*.pdf"};
constexpr FileKind kBackup{"Копия данных Велмо (JSON)", "*.json"};

struct Reply {
  bool ok = false;
  bool cancelled = false;
  std::string error;
  std::string path;
  std::string name;
  std::optional<std::string> text;
  std::string version;

  static Reply cancel() {
    return with([](Reply& r) { r.cancelled = true; });
  }
  static Reply fail(std::string error) {
    return with([&](Reply& r) { r.error = std::move(error); });
  }
  template <class F>
  static Reply with(F set) {
    Reply r;
    set(r);
    return r;
  }
};

// One request's promise, kept until it is answered.
class Answer {
 public:
  Answer(JSCValue* message, WebKitScriptMessageReply* reply)
      : context_(JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)))),
        reply_(webkit_script_message_reply_ref(reply)) {}
  ~Answer() {
    webkit_script_message_reply_unref(reply_);
    g_object_unref(context_);
  }
  Answer(const Answer&) = delete;
  Answer& operator=(const Answer&) = delete;

  void send(const Reply& r) {
    GObjectPtr<JSCValue> obj(jsc_value_new_object(context_, nullptr, nullptr));
    auto put = [&](const char* key, JSCValue* v) {
      GObjectPtr<JSCValue> owned(v);
      jsc_value_object_set_property(obj.get(), key, owned.get());
    };
    auto put_text = [&](const char* key, const std::string& s) {
      GBytes* bytes = g_bytes_new(s.data(), s.size());
      put(key, jsc_value_new_string_from_bytes(context_, bytes));
      g_bytes_unref(bytes);
    };
    put("ok", jsc_value_new_boolean(context_, r.ok));
    if (r.cancelled) put("cancelled", jsc_value_new_boolean(context_, TRUE));
    if (!r.error.empty()) put_text("error", r.error);
    if (!r.path.empty()) put_text("path", r.path);
    if (!r.name.empty()) put_text("name", r.name);
    if (r.text) put_text("text", *r.text);
    if (!r.version.empty()) put_text("version", r.version);
    webkit_script_message_reply_return_value(reply_, obj.get());
  }

 private:
  JSCContext* context_;
  WebKitScriptMessageReply* reply_;
};

struct Keep {
  WebKitWebView* view = nullptr;
  bool busy = false;  // a dialog or a print is under way
};

// The string member `key` of the message; nothing when it is absent, not a
// string, or longer than `max` bytes (UTF-8).
std::optional<std::string> member(JSCValue* message, const char* key, std::size_t max) {
  GObjectPtr<JSCValue> v(jsc_value_object_get_property(message, key));
  if (!v || !jsc_value_is_string(v.get())) return std::nullopt;
  GBytes* bytes = jsc_value_to_string_as_bytes(v.get());
  if (!bytes) return std::nullopt;
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::optional<std::string> out;
  if (size <= max) out.emplace(data ? data : "", size);
  g_bytes_unref(bytes);
  return out;
}

std::string base_name(const std::string& path) {
  GCharPtr b(g_path_get_basename(path.c_str()));
  return b ? b.get() : path;
}

// Runs one request whose answer comes later; `keep->busy` is cleared as it
// is answered.
using Finish = std::function<void(const Reply&)>;
Finish finisher(Keep* keep, std::shared_ptr<Answer> answer) {
  keep->busy = true;
  return [keep, answer](const Reply& r) {
    keep->busy = false;
    answer->send(r);
  };
}

void save_pdf(Keep* keep, const std::string& name, Finish finish) {
  choose_save_path(GTK_WIDGET(keep->view), "Сохранить PDF", safe_file_name(name, ".pdf", "Велмо"), kPdf,
                   [keep, finish](std::optional<std::string> path) {
                     if (!path) return finish(Reply::cancel());
                     print_to_pdf(keep->view, *path, [finish, path = *path](const PrintOutcome& out) {
                       finish(Reply::with([&](Reply& r) {
                         r.ok = out.ok;
                         r.error = out.error;
                         if (out.ok) r.path = path;
                       }));
                     });
                   });
}

void print_page(Keep* keep, Finish finish) {
  // The dialog runs a loop of its own: started after this message is done.
  auto* call = new std::pair<Keep*, Finish>(keep, std::move(finish));
  g_idle_add_once(
      [](gpointer p) {
        auto* c = static_cast<std::pair<Keep*, Finish>*>(p);
        print_with_dialog(c->first->view, [finish = c->second](const PrintOutcome& out) {
          finish(Reply::with([&](Reply& r) {
            r.ok = out.ok;
            r.cancelled = out.cancelled;
            r.error = out.error;
          }));
        });
        delete c;
      },
      call);
}

void save_backup(Keep* keep, const std::string& name, std::string data, Finish finish) {
  choose_save_path(GTK_WIDGET(keep->view), "Сохранить копию данных",
                   safe_file_name(name, ".json", "Велмо — копия данных"), kBackup,
                   [finish, data = std::move(data)](std::optional<std::string> path) {
                     if (!path) return finish(Reply::cancel());
                     // The copy holds personal data: readable by its owner only.
                     if (int err = atomic_write(*path, data, 0600))
                       return finish(Reply::fail("Не удалось сохранить копию: " + file_error_text(err) + "."));
                     finish(Reply::with([&](Reply& r) {
                       r.ok = true;
                       r.path = *path;
                     }));
                   });
}

void open_backup(Keep* keep, Finish finish) {
  choose_open_path(GTK_WIDGET(keep->view), "Восстановить из копии", kBackup, [finish](std::optional<std::string> path) {
    if (!path) return finish(Reply::cancel());
    LimitedRead r = read_limited(*path, kBackupMaxBytes);
    if (r.status == LimitedRead::TooBig) return finish(Reply::fail(kBackupTooBig));
    if (r.status != LimitedRead::Ok)
      return finish(Reply::fail("Не удалось прочитать файл: " + file_error_text(r.err, true) + "."));
    if (!g_utf8_validate_len(r.data.data(), r.data.size(), nullptr))
      return finish(Reply::fail("Это не копия данных Велмо: файл не текстовый."));
    finish(Reply::with([&](Reply& out) {
      out.ok = true;
      out.name = base_name(*path);
      out.text = std::move(r.data);
    }));
  });
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto* keep = static_cast<Keep*>(data);
  // Only the application's own pages are answered.
  const char* uri = webkit_web_view_get_uri(keep->view);
  if (!uri || !is_app_uri(uri)) {
    webkit_script_message_reply_return_error_message(reply, "not allowed");
    return TRUE;
  }
  auto answer = std::make_shared<Answer>(message, reply);
  const std::optional<std::string> kind = jsc_value_is_object(message) ? member(message, "kind", 32) : std::nullopt;
  if (!kind) {
    answer->send(Reply::fail("unknown request"));
    return TRUE;
  }
  if (*kind == "version") {
    answer->send(Reply::with([](Reply& r) {
      r.ok = true;
      r.version = std::string(kVersion);
    }));
    return TRUE;
  }
  if (*kind != "save-pdf" && *kind != "print" && *kind != "save-backup" && *kind != "open-backup") {
    answer->send(Reply::fail("unknown request"));
    return TRUE;
  }
  if (keep->busy) {
    answer->send(Reply::fail("Дождитесь, пока закроется предыдущее окно."));
    return TRUE;
  }
  if (*kind == "save-pdf" || *kind == "save-backup") {
    const auto name = member(message, "name", kNameMaxBytes);
    if (!name) {
      answer->send(Reply::fail("unknown request"));
      return TRUE;
    }
    if (*kind == "save-pdf") {
      save_pdf(keep, *name, finisher(keep, answer));
    } else {
      GObjectPtr<JSCValue> raw(jsc_value_object_get_property(message, "data"));
      if (!raw || !jsc_value_is_string(raw.get())) {
        answer->send(Reply::fail("unknown request"));
        return TRUE;
      }
      auto text = member(message, "data", kBackupMaxBytes);
      if (!text) {
        answer->send(Reply::fail("Копия больше 10 МБ — сохранение отменено."));
        return TRUE;
      }
      save_backup(keep, *name, std::move(*text), finisher(keep, answer));
    }
  } else if (*kind == "print") {
    print_page(keep, finisher(keep, answer));
  } else {
    open_backup(keep, finisher(keep, answer));
  }
  return TRUE;
}

}  // namespace

void keep_attach(WebKitWebView* view, const std::string& test_dir) {
  static Keep keep;
  keep.view = view;
  file_dialogs_test_folder(test_dir);
  WebKitUserContentManager* ucm = webkit_web_view_get_user_content_manager(view);
  std::string signal = std::string("script-message-with-reply-received::") + kChannel;
  g_signal_connect(ucm, signal.c_str(), G_CALLBACK(on_message), &keep);
  webkit_user_content_manager_register_script_message_handler_with_reply(ucm, kChannel, nullptr);
}

}  // namespace velmo
