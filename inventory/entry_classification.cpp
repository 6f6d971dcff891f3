// Scanner::kind: which entry kind an item is, almost entirely from its file-name extension.
#include "core/path_text.h"
#include "core/text_case.h"
#include "inventory/file_status.h"
#include "inventory/scanner.h"

namespace Scanner {
namespace {

struct ExtensionKind {
    std::string_view extension;
    EntryKind kind;
};

// Extensions are written in lower case and without the dot, the form kindByName compares against;
// a row with capitals would never match.
constexpr ExtensionKind kExtensions[] = {
    {"app", EntryKind::application},
    {"component", EntryKind::audioUnit},
    {"vst", EntryKind::vst},
    {"vst3", EntryKind::vst3},
    {"aaxplugin", EntryKind::aax},
    {"ofx", EntryKind::ofx},
    {"appex", EntryKind::appExtension},
    {"systemextension", EntryKind::systemExtension},
    {"dext", EntryKind::driver},
    {"kext", EntryKind::kernelExtension},
    {"qlgenerator", EntryKind::quickLook},
    {"mdimporter", EntryKind::spotlight},
    {"prefpane", EntryKind::preferencePane},
    {"osax", EntryKind::scriptingAddition},
    {"saver", EntryKind::screenSaver},
    {"bundle", EntryKind::plugin},
    {"plugin", EntryKind::plugin},
    {"xpi", EntryKind::browser},
    {"crx", EntryKind::browser},
    {"safariextz", EntryKind::browser},
    {"dylib", EntryKind::nativeLibrary},
    {"so", EntryKind::nativeLibrary},
    {"node", EntryKind::nativeLibrary},
};

} // namespace

// Decides from the text alone, without touching the disk, so Synth.VST3 is a vst3 whether it is a
// file, a folder or absent. A name without a matching row gives no value.
std::optional<EntryKind> kindByName(std::string_view name)
{
    const std::string extension = TextCase::lower(PathText::extension(name));
    for (const auto& row : kExtensions) {
        if (row.extension == extension) {
            // Blur.ofx.bundle has the extension bundle and lands on the generic plugin row, so the
            // longer ending is tested here to make it ofx; Blur.bundle stays a plugin.
            if (row.kind == EntryKind::plugin &&
                TextCase::lower(PathText::lastComponent(name)).ends_with(".ofx.bundle")) {
                return EntryKind::ofx;
            }
            return row.kind;
        }
    }
    return std::nullopt;
}

bool isBrowserExtension(int folderFd)
{
    const auto found = manifest(folderFd);
    return found && found->contains("manifest_version");
}

std::optional<EntryKind> kind(const std::string& path, std::optional<bool> isDirectory)
{
    // The name goes first because it costs no system call; only names without a known extension
    // reach the disk checks below.
    if (const auto byName = kindByName(path)) {
        return byName;
    }
    if (!isDirectory) {
        isDirectory = FileStatus::isDirectory(path);
    }
    // An item whose type could not be read counts as no folder here.
    if (!isDirectory.value_or(false)) {
        return std::nullopt;
    }
    const auto found = manifest(path);
    if (found && found->contains("manifest_version")) {
        return EntryKind::browser;
    }
    return std::nullopt;
}

} // namespace Scanner
