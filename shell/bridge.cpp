#include "bridge.h"

#include <cstdio>
#include <string>

#include "glib_ptr.h"
#include "identity.h"
#include "navigation.h"
#include "notifier.h"
#include "page_message.h"

namespace velmo {
namespace {

constexpr const char* kChannel = "velmo";

bool g_startup_probe = false;  // the app was started with --startup-probe

// Defined before any page script, only in the application's own origin.
constexpr const char* kBridgeScript = R"JS((() => {
  if (location.protocol !== 'velmo:' || location.host !== 'app' || window.__SHELL__) return;
  const post = (message) => window.webkit.messageHandlers.velmo.postMessage(message);
  const text = (v) => (v === undefined || v === null ? '' : String(v));
  const notification = Object.freeze({
    isPermissionGranted: () => Promise.resolve(true),
    requestPermission: () => Promise.resolve('granted'),
    sendNotification(arg) {
      const o = arg !== null && typeof arg === 'object' ? arg : { title: arg };
      post({ kind: 'notify', title: text(o.title), body: text(o.body) });
    },
  });
  // Requests answered with a promise by the shell (keep.cpp).
  const ask = (message) => {
    const h = window.webkit.messageHandlers.velmoKeep;
    return h ? h.postMessage(message) : Promise.reject(new Error('unavailable'));
  };
  const keep = Object.freeze({
    version: () => ask({ kind: 'version' }),
    savePdf: (name) => ask({ kind: 'save-pdf', name: text(name) }),
    print: () => ask({ kind: 'print' }),
    saveBackup: (name, data) => ask({ kind: 'save-backup', name: text(name), data: text(data) }),
    openBackup: () => ask({ kind: 'open-backup' }),
  });
  // The morning reading's schedule and the morning run's outcome; each call
  // is answered by the shell.
  const askMorning = (message) => window.webkit.messageHandlers.velmoMorning.postMessage(message);
  const morning = Object.freeze({
    backgroundState: () => askMorning({ kind: 'background-state' }),
    setBackground: (on) => askMorning({ kind: 'background-set', on: on === true }),
    finish: (status) => askMorning({ kind: 'morning-finished', status: text(status) }),
  });
  Object.defineProperty(window, '__SHELL__', {
    value: Object.freeze({ notification, keep, morning }), enumerable: true, configurable: false, writable: false,
  });
})();)JS";

// Start-up benchmark only: reports when the document is parsed and when the
// frame has replaced the loading text, after the next two frames, and the
// scripts the page had asked for by then ("script:<path>", in order).
constexpr const char* kProbeScript = R"JS((() => {
  const post = (event, t = performance.timeOrigin + performance.now()) =>
      window.webkit.messageHandlers.velmo.postMessage({ kind: 'probe', event, t });
  post('nav', performance.timeOrigin);
  const scripts = [];
  const seen = (node) => {
    if (node.nodeName === 'SCRIPT' && node.src) scripts.push([new URL(node.src).pathname, performance.now()]);
  };
  new MutationObserver((records) => {
    for (const r of records) for (const n of r.addedNodes) seen(n);
  }).observe(document, { childList: true, subtree: true });
  document.addEventListener('DOMContentLoaded', () => {
    post('dcl');
    const app = document.getElementById('app');
    const drawn = () => requestAnimationFrame(() => requestAnimationFrame(() => {
      for (const m of performance.getEntriesByType('mark')) post(m.name, performance.timeOrigin + m.startTime);
      for (const p of performance.getEntriesByType('paint')) post(p.name, performance.timeOrigin + p.startTime);
      for (const [src, t] of scripts) post(`script:${src}`, performance.timeOrigin + t);
      post('drawn');
    }));
    if (!app || !app.querySelector('.boot-loading')) return drawn();
    const mo = new MutationObserver(() => {
      if (!app.querySelector('.boot-loading')) { mo.disconnect(); drawn(); }
    });
    mo.observe(app, { childList: true, subtree: true });
  });
})();)JS";

std::string member_string(JSCValue* obj, const char* name) {
  GObjectPtr<JSCValue> v(jsc_value_object_get_property(obj, name));
  if (!v || !jsc_value_is_string(v.get())) return {};
  GCharPtr s(jsc_value_to_string(v.get()));
  return s ? std::string(s.get()) : std::string();
}

void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer view_ptr) {
  auto* view = WEBKIT_WEB_VIEW(view_ptr);
  // Only the application's own pages may post; the window never shows
  // anything else, but the check keeps the bridge closed if that changes.
  const char* uri = webkit_web_view_get_uri(view);
  if (!uri || !is_app_uri(uri)) return;
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_object(value)) return;
  switch (page_message(member_string(value, "kind"), g_startup_probe)) {
    case PageMessage::kNotify: notifier_send(member_string(value, "title"), member_string(value, "body")); break;
    case PageMessage::kProbe: {
      GObjectPtr<JSCValue> t(jsc_value_object_get_property(value, "t"));
      std::printf("%s %.1f\n", member_string(value, "event").c_str(), jsc_value_to_double(t.get()));
      std::fflush(stdout);
      break;
    }
    case PageMessage::kIgnore: break;
  }
}

gboolean on_show_notification(WebKitWebView* view, WebKitNotification* n, gpointer) {
  const char* uri = webkit_web_view_get_uri(view);
  if (uri && is_app_uri(uri)) {
    const char* title = webkit_notification_get_title(n);
    const char* body = webkit_notification_get_body(n);
    notifier_send(title ? title : "", body ? body : "");
  }
  return TRUE;  // handled: WebKit shows nothing of its own
}

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
  const char* uri = webkit_web_view_get_uri(view);
  if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request) && uri && is_app_uri(uri))
    webkit_permission_request_allow(request);
  else
    webkit_permission_request_deny(request);
  return TRUE;
}

void on_initialize_permissions(WebKitWebContext* context, gpointer) {
  WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(kStartUri);
  GList* allowed = g_list_append(nullptr, origin);
  webkit_web_context_initialize_notification_permissions(context, allowed, nullptr);
  g_list_free(allowed);
  webkit_security_origin_unref(origin);
}

}  // namespace

void bridge_setup_context(WebKitWebContext* context) {
  g_signal_connect(context, "initialize-notification-permissions", G_CALLBACK(on_initialize_permissions), nullptr);
}

void bridge_attach(WebKitWebView* view, bool startup_probe) {
  WebKitUserContentManager* ucm = webkit_web_view_get_user_content_manager(view);
  auto add = [&](const char* source) {
    WebKitUserScript* s = webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(ucm, s);
    webkit_user_script_unref(s);
  };
  add(kBridgeScript);
  g_startup_probe = startup_probe;
  if (startup_probe) add(kProbeScript);
  std::string signal = std::string("script-message-received::") + kChannel;
  g_signal_connect(ucm, signal.c_str(), G_CALLBACK(on_message), view);
  webkit_user_content_manager_register_script_message_handler(ucm, kChannel);

  g_signal_connect(view, "show-notification", G_CALLBACK(on_show_notification), nullptr);
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), nullptr);
}

}  // namespace velmo
