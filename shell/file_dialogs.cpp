#include "file_dialogs.h"

#include "glib_ptr.h"

namespace velmo {
namespace {

std::string test_dir;

// Answers from the test folder, on the next turn of the main loop as a real
// dialog would. Returns false when there is no test folder.
bool answer_from_test_folder(std::optional<std::string> path, PathChosen& done) {
  if (test_dir.empty()) return false;
  if (g_file_test((test_dir + "/cancel").c_str(), G_FILE_TEST_EXISTS)) path.reset();
  auto* call = new std::pair<PathChosen, std::optional<std::string>>(std::move(done), std::move(path));
  g_idle_add_once(
      [](gpointer p) {
        auto* c = static_cast<std::pair<PathChosen, std::optional<std::string>>*>(p);
        c->first(c->second);
        delete c;
      },
      call);
  return true;
}

void on_response(GtkNativeDialog* dialog, int response, gpointer data) {
  auto* done = static_cast<PathChosen*>(data);
  std::optional<std::string> path;
  if (response == GTK_RESPONSE_ACCEPT) {
    GCharPtr file(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
    if (file) path = file.get();
  }
  (*done)(path);
  delete done;
  g_object_unref(dialog);
}

void run(GtkWidget* near, const char* title, GtkFileChooserAction action, const char* accept, FileKind kind,
         const std::string& name, PathChosen done) {
  GtkWidget* top = near ? gtk_widget_get_toplevel(near) : nullptr;
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title, top && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr, action, accept, "Отмена");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, kind.filter_name);
  gtk_file_filter_add_pattern(filter, kind.pattern);
  gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  gtk_file_chooser_set_local_only(chooser, TRUE);
  if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    const char* docs = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    gtk_file_chooser_set_current_folder(chooser, docs ? docs : g_get_home_dir());
    gtk_file_chooser_set_current_name(chooser, name.c_str());
  }
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), new PathChosen(std::move(done)));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace

void choose_save_path(GtkWidget* near, const char* title, const std::string& name, FileKind kind, PathChosen done) {
  if (answer_from_test_folder(test_dir + "/" + name, done)) return;
  run(near, title, GTK_FILE_CHOOSER_ACTION_SAVE, "Сохранить", kind, name, std::move(done));
}

void choose_open_path(GtkWidget* near, const char* title, FileKind kind, PathChosen done) {
  if (answer_from_test_folder(test_dir + "/" + kTestOpenName, done)) return;
  run(near, title, GTK_FILE_CHOOSER_ACTION_OPEN, "Открыть", kind, {}, std::move(done));
}

void file_dialogs_test_folder(const std::string& dir) { test_dir = dir; }

}  // namespace velmo
