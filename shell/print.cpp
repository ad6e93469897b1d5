#include "print.h"

#include <unistd.h>

#include <cstdio>

#include "atomic_write.h"
#include "glib_ptr.h"
#include "keep_files.h"

namespace velmo {
namespace {

struct Job {
  PrintDone done;
  std::string temp;  // PDF only: the file WebKit writes
  std::string path;  // PDF only: where it goes once complete
  bool failed = false;
};

void on_failed(WebKitPrintOperation*, GError* error, gpointer data) {
  auto* job = static_cast<Job*>(data);
  job->failed = true;
  std::fprintf(stderr, "velmo: printing failed: %s\n", error ? error->message : "?");
}

// WebKit emits "finished" last, after "failed" too.
void on_finished(WebKitPrintOperation* op, gpointer data) {
  auto* job = static_cast<Job*>(data);
  PrintOutcome out;
  if (job->temp.empty()) {
    out.ok = !job->failed;
    if (job->failed) out.error = "Не удалось напечатать страницу.";
  } else if (job->failed) {
    ::unlink(job->temp.c_str());
    out.error = "Не удалось сохранить PDF: страница не напечаталась.";
  } else if (int err = commit_temp(job->temp, job->path)) {
    out.error = "Не удалось сохранить PDF: " + file_error_text(err) + ".";
  } else {
    out.ok = true;
  }
  job->done(out);
  delete job;
  g_object_unref(op);
}

WebKitPrintOperation* new_operation(WebKitWebView* view, Job* job) {
  WebKitPrintOperation* op = webkit_print_operation_new(view);
  g_signal_connect(op, "failed", G_CALLBACK(on_failed), job);
  g_signal_connect(op, "finished", G_CALLBACK(on_finished), job);
  return op;
}

}  // namespace

void print_to_pdf(WebKitWebView* view, const std::string& path, PrintDone done) {
  std::string temp;
  if (int err = make_temp_beside(path, 0644, temp)) {
    done({false, false, "Не удалось сохранить PDF: " + file_error_text(err) + "."});
    return;
  }
  GCharPtr uri(g_filename_to_uri(temp.c_str(), nullptr, nullptr));
  if (!uri) {
    ::unlink(temp.c_str());
    done({false, false, "Не удалось сохранить PDF: такое имя файла не подходит."});
    return;
  }
  auto* job = new Job{std::move(done), temp, path};
  WebKitPrintOperation* op = new_operation(view, job);

  GObjectPtr<GtkPrintSettings> settings(gtk_print_settings_new());
  // GTK's own printer that writes files; its name is translated with GTK's
  // messages, in the web process the same way as here.
  gtk_print_settings_set_printer(settings.get(), g_dgettext("gtk30", "Print to File"));
  gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri.get());
  GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
  gtk_print_settings_set_paper_size(settings.get(), a4);
  GObjectPtr<GtkPageSetup> page(gtk_page_setup_new());
  gtk_page_setup_set_paper_size_and_default_margins(page.get(), a4);
  gtk_paper_size_free(a4);
  webkit_print_operation_set_print_settings(op, settings.get());
  webkit_print_operation_set_page_setup(op, page.get());
  webkit_print_operation_print(op);
}

void print_with_dialog(WebKitWebView* view, PrintDone done) {
  auto* job = new Job{std::move(done), {}, {}};
  WebKitPrintOperation* op = new_operation(view, job);
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  // The dialog runs its own loop until the user answers; printing goes on
  // after it and ends in "finished".
  if (webkit_print_operation_run_dialog(op, top && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr) ==
      WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
    g_signal_handlers_disconnect_by_data(op, job);
    PrintOutcome out;
    out.cancelled = true;
    job->done(out);
    delete job;
    g_object_unref(op);
  }
}

}  // namespace velmo
