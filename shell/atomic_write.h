// Writing a file so that a crash or kill at any moment leaves either the old
// file or the complete new one under its name, never a part of it: the data
// goes to a temporary file in the same folder, which is flushed to disk and
// then renamed over the target; the folder is flushed last, so that the
// rename itself survives a power cut.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace velmo {

// The moments between the steps of a write, in order (for fault injection).
enum class WriteStep { TempCreated, DataWritten, TempSynced, Renamed, FolderSynced };
using WriteProbe = std::function<void(WriteStep)>;

// Creates an empty temporary file next to `path` (".<name>.XXXXXX" in the
// same folder) with permissions `mode`. Returns 0 and sets `temp`, or errno.
int make_temp_beside(const std::string& path, mode_t mode, std::string& temp);

// Flushes `temp`, renames it to `path` and flushes the folder. On failure
// the temporary file is removed and `path` is left as it was. Returns 0 or
// errno.
int commit_temp(const std::string& temp, const std::string& path, const WriteProbe& probe = {});

// The whole write: temporary file, data, flush, rename, folder flush.
// Returns 0 or errno; on failure `path` is left as it was.
int atomic_write(const std::string& path, std::string_view data, mode_t mode, const WriteProbe& probe = {});

}  // namespace velmo
