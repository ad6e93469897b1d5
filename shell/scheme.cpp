#include "scheme.h"

#include <libsoup/soup.h>

#include <string>

#include "glib_ptr.h"
#include "identity.h"
#include "resolve.h"

namespace velmo {
namespace {

void finish_with_error(WebKitURISchemeRequest* request) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "asset unavailable");
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void on_request(WebKitURISchemeRequest* request, gpointer table_ptr) {
  const auto& table = *static_cast<const AssetTable*>(table_ptr);
  // The full URI: the path accessor drops the query, which resolution must see
  // to cut it off itself.
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const StoredEntry* entry = resolve(table, uri ? uri : "");
  std::optional<std::string_view> bytes;
  if (entry) bytes = table.contents(*entry);
  if (!bytes) return finish_with_error(request);

  // The decoded body lives as long as the table: no copy is made.
  GBytes* body = g_bytes_new_static(bytes->data(), bytes->size());
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(body));
  g_bytes_unref(body);

  const std::string type(media_type(std::string_view(entry->key, entry->key_size)));
  GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(bytes->size())));
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  soup_message_headers_append(headers, "Content-Length", std::to_string(bytes->size()).c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void scheme_install(WebKitWebContext* context, const AssetTable& table) {
  webkit_web_context_register_uri_scheme(context, kScheme, on_request, const_cast<AssetTable*>(&table), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
}

}  // namespace velmo
