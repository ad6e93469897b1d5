// Printing the page the web view shows: to a PDF file, or through the
// desktop's print dialog. The page's print style sheet decides what goes on
// paper.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace velmo {

struct PrintOutcome {
  bool ok = false;
  bool cancelled = false;
  std::string error;  // Russian, when neither ok nor cancelled
};
using PrintDone = std::function<void(const PrintOutcome&)>;

// Prints the view as A4 pages into a temporary file next to `path` and,
// once WebKit has finished, moves it into place (flushed, then renamed).
void print_to_pdf(WebKitWebView* view, const std::string& path, PrintDone done);

// Shows the desktop's print dialog for the view and prints what the user
// chose.
void print_with_dialog(WebKitWebView* view, PrintDone done);

}  // namespace velmo
