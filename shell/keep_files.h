// Rules for the files the user keeps (PDF of a reading, copy of the data):
// safe file names from the page's suggestions, bounded reads, and the
// Russian wording of file errors. No GTK here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmo {

// A copy of the data is at most this large, read or written.
inline constexpr std::size_t kBackupMaxBytes = 10u * 1024u * 1024u;
inline constexpr const char* kBackupTooBig = "Файл больше 10 МБ — такой копии данных Велмо не бывает.";

// A file name for the save dialog (or the test folder) from a name the page
// suggests: no folder separators, control characters or characters other
// desktops refuse, no leading dots, at most 120 bytes of whole UTF-8
// characters, ending in `ext` (".pdf"); `fallback` when nothing is left.
std::string safe_file_name(std::string_view suggested, std::string_view ext, std::string_view fallback);

// Why a file could not be written (or, with `reading`, read), in Russian, to
// follow "Не удалось сохранить PDF: " and the like (no final full stop).
std::string file_error_text(int err, bool reading = false);

struct LimitedRead {
  enum Status { Ok, TooBig, Failed } status = Failed;
  int err = 0;       // with Failed
  std::string data;  // with Ok
};

// Reads a regular file of at most `limit` bytes (a larger one is not read).
LimitedRead read_limited(const std::string& path, std::size_t limit);

}  // namespace velmo
