// `AtomicFile`: replacing a file's content so that readers see either the old file or the complete new one,
// never a partial write — in one call, or streamed by an `AtomicFileWriter` so a large content never has to
// be held whole. Any thread; one writer per thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Writes to a new file beside the target and renames it over the target on `commit`; dropped without a
// commit, it removes its temporary file and the target stays untouched. A new file gets the usual mode (0666
// less the umask); a replaced regular file keeps its permission bits, so exporting over a file the user shared
// keeps it shared. A symbolic link at the target is followed to the file it names, which is replaced beside
// itself, so the link stays and leads to the new content. A character device (/dev/null, a terminal) or a FIFO
// is written directly, as a shell redirection does; a folder, disk device or socket is a failure. Failures are
// the German description of the step that failed (creating the new file in the folder, writing it, putting it
// in place) and of its cause.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete; // owns the temporary file
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file; call once before anything is appended.
    std::optional<std::string> open();
    // After a failure, later appends do nothing and `commit` reports the first failure.
    void append(std::string_view bytes);
    // Flushes the content to disk and renames it over the target.
    std::optional<std::string> commit();

private:
    std::optional<std::string> fail(std::string_view step, int error);

    std::string m_path;
    std::string m_temporary;
    int m_fd = -1;
    int m_error = 0;
    bool m_direct = false; // a device or FIFO, written in place
    bool m_committed = false;
};

namespace AtomicFile {

// The whole content at once; see AtomicFileWriter.
std::optional<std::string> write(const std::string& path, std::string_view content);

} // namespace AtomicFile
