#include "options.h"

namespace velmo {

ParseResult parse_options(const std::vector<std::string>& args, const std::string& data_home,
                          const std::string& cache_home) {
  Options o;
  o.data_dir = data_home + "/velmo";
  o.cache_dir = cache_home + "/velmo";
  bool custom_dir = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string dir;
    if (a == "--data-dir") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return {std::nullopt, "--data-dir needs a folder"};
      dir = args[++i];
    } else if (a.starts_with("--data-dir=")) {
      dir = a.substr(11);
      if (dir.empty()) return {std::nullopt, "--data-dir needs a folder"};
    } else if (a == "--automation") {
      o.automation = true;
      continue;
    } else if (a == "--devtools") {
      o.devtools = true;
      continue;
    } else if (a == "--morning") {
      o.morning = true;
      continue;
    } else if (a == "--background") {
      o.background = true;
      continue;
    } else if (a == "--startup-probe") {
      o.startup_probe = true;
      continue;
    } else if (a == "--test-save-dir") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return {std::nullopt, "--test-save-dir needs a folder"};
      o.test_save_dir = args[++i];
      continue;
    } else if (a == "--help" || a == "-h") {
      return {std::nullopt, "", true};
    } else if (a == "--version") {
      return {std::nullopt, "", false, true};
    } else {
      return {std::nullopt, "unknown option: " + a};
    }
    o.data_dir = dir;
    custom_dir = true;
  }
  if (o.morning && o.background) return {std::nullopt, "--morning and --background exclude each other"};
  if (custom_dir) o.cache_dir = o.data_dir + "/cache";
  // Dialogs that answer without the user exist for automated tests only.
  if (!o.test_save_dir.empty() && !o.automation) return {std::nullopt, "--test-save-dir needs --automation"};
  o.custom_data_dir = custom_dir;
  return {o, ""};
}

}  // namespace velmo
