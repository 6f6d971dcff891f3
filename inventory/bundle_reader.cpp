/*
 * Inspects one entry in a fixed sequence: open it, read its property list or manifest, show its
 * name, read the main executable's CPU types, search the folder for other program files, then add
 * the record. The property list supplies the executable's name, and the paths of both files go to
 * the search so that it can leave them out. The search comes last because it may use up the folder
 * descriptor's read position. Checkpoints between the steps end the inspection early without a
 * record.
 */
#include "inventory/bundle_reader.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

#include "core/path_text.h"
#include "inventory/architecture_verdict.h"
#include "inventory/directory_walker.h"
#include "inventory/file_descriptor.h"
#include "inventory/property_list.h"
#include "inventory/scan_working_state.h"
#include "inventory/scanner.h"
#include "inventory/status_text.h"

namespace {

using Kind = FileDescriptor::Kind;

// Gives no value for a missing key or a value that is not a string, so a manifest with a numeric
// "version" counts as having none.
std::optional<std::string> manifestText(const nlohmann::json& manifest, const char* key)
{
    const auto it = manifest.find(key);
    if (it == manifest.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

FileDescriptor openBeneath(int folderFd, std::string_view relative, Kind kind, int& error,
                           FileDescriptor::LastLink lastLink = FileDescriptor::LastLink::refuse)
{
    // A folder that was not opened is reported as ENOENT, the same as a missing file.
    // readExecutable relies on this to fall back to the bundle folder when there is no "Contents".
    if (folderFd < 0) {
        error = ENOENT;
        return {};
    }
    return FileDescriptor::openBeneath(folderFd, relative, kind, error, lastLink);
}

// The property list and the main executable are what the system itself reads when it starts the program, and
// it follows a link in their last component, also out of the bundle; so do we. Only their header bytes are
// read, and only from a regular file.
FileDescriptor openAsTheSystemDoes(int folderFd, std::string_view relative, int& error)
{
    return openBeneath(folderFd, relative, Kind::file, error, FileDescriptor::LastLink::follow);
}

// The entry itself: a folder or a file (a library, a packed browser extension).
struct OpenedEntry {
    // Closes what openEntry opened itself; stays empty when the walk lent its folder, which
    // remains the walk's to close.
    FileDescriptor own;
    // The descriptor to read through, either borrowed from the walk or that of `own`, so it must
    // not be used after this struct is gone.
    int fd = -1;
    bool folder = false;
};

// Takes the folder the walk already opened if there is one, else opens a root by its path, else
// opens the name beneath its parent folder. An entry that cannot be opened still comes back, and
// the caller has to check `fd`.
OpenedEntry openEntry(const EntryLocation& entry)
{
    OpenedEntry opened;
    int error = 0;
    if (entry.openedFolder >= 0) {
        opened.fd = entry.openedFolder;
        opened.folder = true;
        return opened;
    }
    if (entry.folderFd == AT_FDCWD) {
        const std::string path(entry.name);
        opened.own = FileDescriptor::openPath(path.c_str(), Kind::file, error);
        struct stat info {};
        // The type comes from the descriptor where there is one, so it describes the very object
        // that is read. A folder that exists but cannot be opened is still recognised as a folder
        // by its path.
        opened.folder = opened.own.valid() ? ::fstat(opened.own.get(), &info) == 0 && S_ISDIR(info.st_mode)
                                           : ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    } else {
        opened.folder = entry.isDirectory.value_or(false);
        opened.own =
            FileDescriptor::openBeneath(entry.folderFd, entry.name, opened.folder ? Kind::folder : Kind::file, error);
    }
    opened.fd = opened.own.get();
    return opened;
}

// "Contents/Info.plist", else "Info.plist"; `found` names the one that was read.
std::optional<BundleInfo> readInfo(int bundleFd, int contentsFd, std::string_view& found)
{
    int error = 0;
    if (const FileDescriptor file = openAsTheSystemDoes(contentsFd, "Info.plist", error); file.valid()) {
        // A file that opens but does not parse does not end the search; the second place is tried
        // as well.
        if (auto info = PropertyList::readBundleInfo(file.get())) {
            found = "Contents/Info.plist";
            return info;
        }
    }
    if (const FileDescriptor file = openAsTheSystemDoes(bundleFd, "Info.plist", error); file.valid()) {
        if (auto info = PropertyList::readBundleInfo(file.get())) {
            found = "Info.plist";
            return info;
        }
    }
    return std::nullopt;
}

// The components of `relative` that name something, joined by "/": how the component search names the file.
std::string normalizedRelative(std::string_view relative)
{
    std::string out;
    // "./bin//tool" becomes "bin/tool": "." and the empty part between the slashes are dropped.
    // The bound is `<=` because a trailing slash leaves `start` at the size, where substr still
    // gives an empty part. A ".." is kept as it stands.
    for (std::size_t start = 0; start <= relative.size();) {
        const std::size_t slash = std::min(relative.find('/', start), relative.size());
        const std::string_view name = relative.substr(start, slash - start);
        if (!name.empty() && name != ".") {
            if (!out.empty()) {
                out += '/';
            }
            out += name;
        }
        start = slash + 1;
    }
    return out;
}

struct MainExecutable {
    MachO::CpuTypeSet types;
    std::string relative; // inside the bundle, as the component search names files
};

// "Contents/MacOS/<name>" when there is anything at that place, else "<name>" in the bundle folder itself.
MainExecutable readExecutable(int bundleFd, int contentsFd, const std::string& name)
{
    MainExecutable found;
    int error = 0;
    FileDescriptor file = openAsTheSystemDoes(contentsFd, "MacOS/" + name, error);
    // Any other error, such as EACCES, means that something is there but cannot be read. The path
    // is then still recorded, with empty types, so the search leaves that file out instead of
    // falling back to another one.
    if (file.valid() || (error != ENOENT && error != ENOTDIR)) {
        found.relative = normalizedRelative("Contents/MacOS/" + name);
    } else {
        file = openAsTheSystemDoes(bundleFd, name, error);
        found.relative = normalizedRelative(name);
    }
    if (file.valid()) {
        found.types = MachO::read(file.get(), false);
    }
    return found;
}

struct ComponentSearch {
    std::vector<std::string> components;
    // True once a file other than the main executable has CPU types, whatever they are;
    // `components` holds just the Intel-only ones.
    bool codeSeen = false;
    bool cancelled = false;
};

ComponentSearch searchComponents(ScanWorkingState& state, int bundleFd, const std::string& bundle,
                                 std::string_view executable, std::string_view plist)
{
    ComponentSearch search;
    // The last use of the bundle's descriptor: the walk may use up its read position.
    DirectoryWalker::walk(
        bundleFd, bundle, state.policy().includeHidden,
        [&](const WalkItem& item) {
            // Asked for each item, folders included, so that a cancelled scan leaves a large
            // bundle quickly. The flag tells the caller to drop the partial result.
            if (!state.checkpoint()) {
                search.cancelled = true;
                return WalkDecision::Stop;
            }
            // The main executable is judged through its own types. Counted here too, an Intel-only
            // program would list itself as a component.
            if (item.type != FileType::regular || item.relative == executable) {
                return WalkDecision::Continue;
            }
            state.checkFile(item.path);
            // The property list was read already, and a file that parses as one is no program.
            if (item.relative == plist) {
                return WalkDecision::Continue;
            }
            int openError = 0;
            const FileDescriptor file = FileDescriptor::openBeneath(item.folderFd, item.name, Kind::file, openError);
            const auto types = file.valid() ? MachO::read(file.get(), true) : MachO::CpuTypeSet{};
            if (!types.empty()) {
                search.codeSeen = true;
            }
            if (MachO::intelOnly(types)) {
                search.components.emplace_back(item.relative);
            }
            return WalkDecision::Continue;
        },
        [&](const std::string& path, int failure) { return state.reportUnreadable(path, failure); });
    // A bundle folder that cannot be listed gives an empty search, not a cancelled one, so the
    // entry can still get a record.
    return search;
}

} // namespace

namespace BundleReader {

void inspect(ScanWorkingState& state, const EntryLocation& entry, EntryKind kind)
{
    const std::string& bundle = entry.path;
    // Has to come before the first read: a path reached twice in a scan must not be inspected or
    // recorded again.
    if (!state.firstInspection(bundle)) {
        return;
    }
    if (!state.checkpoint()) {
        return;
    }
    const OpenedEntry opened = openEntry(entry);
    int error = 0;
    const FileDescriptor contents =
        opened.folder ? openBeneath(opened.fd, "Contents", Kind::folder, error) : FileDescriptor();
    std::string_view plistRelative;
    // Without a readable property list `info` stays empty and `plistRelative` stays "", which
    // matches no file in the search.
    const BundleInfo info =
        opened.folder ? readInfo(opened.fd, contents.get(), plistRelative).value_or(BundleInfo{}) : BundleInfo{};
    const nlohmann::json manifest = kind == EntryKind::browser && opened.folder
                                        ? Scanner::manifest(opened.fd).value_or(nlohmann::json::object())
                                        : nlohmann::json::object();

    // The property list's two names come before the manifest's, and the path supplies the
    // fallback.
    const std::string name = Scanner::displayName({info.displayName, info.name, manifestText(manifest, "name")},
                                                  PathText::lastComponentWithoutExtension(bundle));
    state.showEntry(name, bundle);

    const std::string executableName = info.executable.value_or("");
    if (!state.checkpoint()) {
        return;
    }
    MainExecutable executable;
    if (!opened.folder) {
        // An entry that is a single file is its own main executable and has no components.
        executable.types = opened.fd >= 0 ? MachO::read(opened.fd, false) : MachO::CpuTypeSet{};
    } else if (!executableName.empty()) {
        executable = readExecutable(opened.fd, contents.get(), executableName);
    }

    ComponentSearch search;
    if (opened.folder && opened.fd >= 0) {
        search = searchComponents(state, opened.fd, bundle, executable.relative, plistRelative);
        if (search.cancelled) {
            return;
        }
    }
    if (!state.checkpoint()) {
        return;
    }
    const MachO::CpuTypeSet& types = executable.types;
    // A generic bundle without any program code is not software.
    if (kind == EntryKind::plugin && executableName.empty() && types.empty() && !search.codeSeen) {
        // All four conditions must hold. A plugin whose property list names an executable is kept
        // even when that executable cannot be read, and so is one holding code of any
        // architecture.
        return;
    }
    // Walk order is not the order of the whole paths: with a folder "a" and a file "a.b" the walk
    // gives "a/x" first, while as text "a.b" comes first, since "." sorts before "/".
    std::sort(search.components.begin(), search.components.end());
    const std::optional<std::string> version = info.shortVersion ? info.shortVersion
                                               : info.version    ? info.version
                                                                 : manifestText(manifest, "version");

    // The initialisers run in the order written, so `status` looks at the components before they
    // are moved away and has to stay above them.
    state.addRecord(AppResult{
        .name = name,
        .version = version.value_or(std::string(StatusText::kNoVersion)),
        .path = bundle,
        .status = ArchitectureVerdict::status(types, !search.components.empty(), kind),
        .components = std::move(search.components),
        .architectures = ArchitectureVerdict::architectures(types),
        .bundleIdentifier = info.identifier.value_or(""),
        .kind = kind,
    });
}

} // namespace BundleReader
