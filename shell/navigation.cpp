#include "navigation.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "child_env.h"
#include "glib_ptr.h"
#include "identity.h"

namespace velmo {
namespace {

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;  // responses: default handling
  auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const NavigationVerdict verdict = classify_navigation(uri ? uri : "");
  if (verdict == NavigationVerdict::Load && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  webkit_policy_decision_ignore(decision);
  if (verdict == NavigationVerdict::OpenExternally && webkit_navigation_action_is_user_gesture(action)) {
    // The browser gets the environment the app was started with.
    GObjectPtr<GdkAppLaunchContext> context(
        gdk_display_get_app_launch_context(gtk_widget_get_display(GTK_WIDGET(view))));
    child_env_restore(G_APP_LAUNCH_CONTEXT(context.get()));
    GError* error = nullptr;
    g_app_info_launch_default_for_uri(uri, G_APP_LAUNCH_CONTEXT(context.get()), &error);
    g_clear_error(&error);
  }
  return TRUE;
}

// No second window: new-window requests are decided above and never create one.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

}  // namespace

bool is_app_uri(std::string_view uri) {
  const std::string origin(kOrigin);
  return starts_with_nocase(uri, origin + "/") || (uri.size() == origin.size() && starts_with_nocase(uri, origin));
}

NavigationVerdict classify_navigation(std::string_view uri) {
  if (is_app_uri(uri)) return NavigationVerdict::Load;
  if (starts_with_nocase(uri, "https://") || starts_with_nocase(uri, "http://"))
    return NavigationVerdict::OpenExternally;
  return NavigationVerdict::Ignore;
}

void navigation_lock(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
}

}  // namespace velmo
