// `AtomicFile`: replacing a file's content so that readers see either the old file or the complete new one,
// never a partial write. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace AtomicFile {

// Writes `content` to a new file beside `path`, flushes it to disk and renames it over `path`. No value on
// success; on failure the German description of the step that failed (creating the new file in the folder,
// writing it, putting it in place) and of its cause, with the temporary file removed and an existing target
// untouched. A new file gets the usual mode (0666 less the umask); a replaced regular file keeps its
// permission bits, so exporting over a file the user shared keeps it shared. A symbolic link at `path` is
// replaced by the file, not followed; a folder at `path` is a failure.
std::optional<std::string> write(const std::string& path, std::string_view content);

} // namespace AtomicFile
