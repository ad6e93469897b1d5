// The desktop's save and open dialogs (GtkFileChooserNative, so that a
// sandboxed desktop answers through its portal). A test folder, set only
// under automation, replaces the dialogs with fixed answers.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

namespace velmo {

// The chosen path, or nothing when the user cancelled.
using PathChosen = std::function<void(std::optional<std::string> path)>;

struct FileKind {
  const char* filter_name;  // "PDF", "Копия данных Велмо"
  const char* pattern;      // "*.pdf"
};

// Save dialog with overwrite confirmation, `name` proposed in the user's
// documents folder. Calls `done` once.
void choose_save_path(GtkWidget* near, const char* title, const std::string& name, FileKind kind, PathChosen done);

// Open dialog for one existing file. Calls `done` once.
void choose_open_path(GtkWidget* near, const char* title, FileKind kind, PathChosen done);

// Automation only: saving goes to DIR/<name> at once, opening takes
// DIR/<kTestOpenName>; while DIR holds a file named "cancel" every dialog
// answers as if cancelled. An empty folder restores the real dialogs.
void file_dialogs_test_folder(const std::string& dir);
inline constexpr const char* kTestOpenName = "restore.json";

}  // namespace velmo
