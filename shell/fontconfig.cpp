#include "fontconfig.h"

#include <algorithm>
#include <array>

#include "markup.h"

namespace velmo {
namespace {

constexpr std::array<std::string_view, 6> kScriptTables = {
    "40-nonlatin.conf", "45-latin.conf",         "60-latin.conf",
    "65-nonlatin.conf", "65-fonts-persian.conf", "69-unifont.conf",
};

constexpr std::string_view kConfDInclude = "<include ignore_missing=\"yes\">conf.d</include>";

// The first choices of the left-out tables for the generic families.
constexpr std::string_view kGenericFamilies =
    "  <alias><family>sans-serif</family>"
    "<prefer><family>Noto Sans</family><family>DejaVu Sans</family></prefer></alias>\n"
    "  <alias><family>serif</family>"
    "<prefer><family>Noto Serif</family><family>DejaVu Serif</family></prefer></alias>\n"
    "  <alias><family>monospace</family>"
    "<prefer><family>Noto Sans Mono</family><family>DejaVu Sans Mono</family></prefer></alias>\n";

// Files fontconfig itself loads from a conf.d folder: a digit first, ".conf" last.
bool is_loaded_conf(std::string_view name) {
  return name.size() > 5 && name[0] >= '0' && name[0] <= '9' && name.ends_with(".conf") &&
         name.find('/') == std::string_view::npos;
}

}  // namespace

bool is_script_preference_table(std::string_view file_name) {
  return std::find(kScriptTables.begin(), kScriptTables.end(), file_name) != kScriptTables.end();
}

std::optional<std::string> app_fontconfig(std::string_view system_conf, std::string_view conf_dir,
                                          std::vector<std::string> conf_files) {
  const size_t at = system_conf.find(kConfDInclude);
  if (at == std::string_view::npos || system_conf.find(kConfDInclude, at + 1) != std::string_view::npos ||
      conf_dir.empty() || conf_dir.front() != '/')
    return std::nullopt;
  std::sort(conf_files.begin(), conf_files.end());  // fontconfig loads them in this order
  std::string dir(conf_dir);
  if (dir.back() != '/') dir += '/';

  std::string includes = "<!-- conf.d without the per-script family preference tables -->\n";
  for (const auto& name : conf_files) {
    if (!is_loaded_conf(name) || is_script_preference_table(name)) continue;
    includes += "  <include ignore_missing=\"yes\">" + markup_escape(dir + name) + "</include>\n";
  }
  includes += kGenericFamilies;

  std::string out;
  out.reserve(system_conf.size() + includes.size());
  out += system_conf.substr(0, at);
  out += includes;
  out += system_conf.substr(at + kConfDInclude.size());
  return out;
}

}  // namespace velmo
