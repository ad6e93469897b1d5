// The page's way to keep what it shows: window.__SHELL__.keep (defined by
// the bridge script) posts to the "velmoKeep" channel, answered here with a
// promise. Only the application's own pages are answered, only these
// requests, each bounded in size:
//   {kind: 'version'}                          -> {ok, version}
//   {kind: 'save-pdf', name}                   -> {ok, path} | {cancelled} | {error}
//   {kind: 'print'}                            -> {ok} | {cancelled} | {error}
//   {kind: 'save-backup', name, data}          -> {ok, path} | {cancelled} | {error}
//   {kind: 'open-backup'}                      -> {ok, name, text} | {cancelled} | {error}
// One request at a time: a second while a dialog is open is refused.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace velmo {

// Registers the channel on the view. `test_dir` (automation only, else
// empty) replaces the file dialogs with fixed answers in that folder.
void keep_attach(WebKitWebView* view, const std::string& test_dir);

}  // namespace velmo
