#include "inventory/bundle_reader.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/path_text.h"
#include "core/white_space.h"
#include "inventory/architecture_verdict.h"
#include "inventory/directory_walker.h"
#include "inventory/file_status.h"
#include "inventory/property_list.h"
#include "inventory/scan_session.h"
#include "inventory/status_text.h"

namespace {

// The path with every symbolic link resolved and standardised; the standardised text when it cannot be
// resolved (gone meanwhile, or longer than the system resolves).
std::string resolvedPath(const std::string& path)
{
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
        std::string out(resolved);
        std::free(resolved);
        return out;
    }
    return PathText::standardized(path);
}

std::optional<std::string> manifestText(const nlohmann::json& manifest, const char* key)
{
    const auto it = manifest.find(key);
    if (it == manifest.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

struct ComponentSearch {
    std::vector<std::string> components;
    bool codeSeen = false;
    bool cancelled = false;
};

ComponentSearch searchComponents(ScanSession& session, const std::string& bundle,
                                 const std::optional<std::string>& executableKey)
{
    ComponentSearch search;
    const std::string bundleKey = ScanPolicy::pathKey(bundle);
    DirectoryWalker::walk(
        bundle, session.policy.includeHidden,
        [&](const WalkItem& item) {
            if (!session.checkpoint()) {
                search.cancelled = true;
                return WalkDecision::Stop;
            }
            if (item.type != FileType::regular) {
                return WalkDecision::Continue;
            }
            const std::string key = ScanPolicy::pathKey(item.path);
            if (executableKey && key == *executableKey) {
                return WalkDecision::Continue;
            }
            session.snapshot.path = item.path;
            session.publish(false);
            const auto types = MachO::readListedRegularFile(item.path);
            if (!types.empty()) {
                search.codeSeen = true;
            }
            if (MachO::intelOnly(types)) {
                const bool inside =
                    key.size() > bundleKey.size() && key.starts_with(bundleKey) && key[bundleKey.size()] == '/';
                search.components.push_back(inside ? key.substr(bundleKey.size() + 1)
                                                   : std::string(PathText::lastComponent(item.path)));
            }
            ++session.snapshot.checkedFiles;
            return WalkDecision::Continue;
        },
        [&](const std::string& path, int error) { return session.reportUnreadable(path, error); });
    return search;
}

} // namespace

namespace Scanner {

std::string displayName(const std::vector<std::optional<std::string>>& candidates, std::string_view fallback)
{
    for (const auto& candidate : candidates) {
        if (!candidate) {
            continue;
        }
        std::string_view name = WhiteSpace::trimmed(*candidate);
        while (!name.empty() && name.front() == '"') {
            name.remove_prefix(1);
        }
        while (!name.empty() && name.back() == '"') {
            name.remove_suffix(1);
        }
        // Unexpanded build variables and untranslated message keys are not names.
        if (!name.empty() && name.find("$(") == std::string_view::npos && name.find("${") == std::string_view::npos &&
            !name.starts_with("__MSG_")) {
            return std::string(name);
        }
    }
    return std::string(fallback);
}

} // namespace Scanner

namespace BundleReader {

void inspect(ScanSession& session, const std::string& path, EntryKind kind)
{
    const std::string bundle = resolvedPath(path);
    if (!session.inspectedPaths.insert(bundle).second) {
        return;
    }
    if (!session.checkpoint()) {
        return;
    }
    auto plist = PropertyList::readBundleInfo(PathText::appending(bundle, "Contents/Info.plist"));
    if (!plist) {
        plist = PropertyList::readBundleInfo(PathText::appending(bundle, "Info.plist"));
    }
    const BundleInfo info = plist.value_or(BundleInfo{});
    const nlohmann::json manifest = kind == EntryKind::browser
                                        ? Scanner::manifest(bundle).value_or(nlohmann::json::object())
                                        : nlohmann::json::object();

    const std::string name = Scanner::displayName({info.displayName, info.name, manifestText(manifest, "name")},
                                                  PathText::lastComponentWithoutExtension(bundle));
    session.snapshot.appName = name;
    session.snapshot.path = bundle;
    session.publish(!session.policy.throttleProgress);

    const bool folder = FileStatus::isDirectory(bundle).value_or(false);
    const std::string executableName = info.executable.value_or("");
    std::optional<std::string> executable;
    if (!folder) {
        executable = bundle;
    } else if (!executableName.empty()) {
        const std::string inMacOS = PathText::appending(bundle, "Contents/MacOS/" + executableName);
        executable = FileStatus::exists(inMacOS) ? inMacOS : PathText::appending(bundle, executableName);
    }
    if (!session.checkpoint()) {
        return;
    }
    const MachO::CpuTypeSet types = executable ? MachO::read(*executable) : MachO::CpuTypeSet{};
    const std::optional<std::string> executableKey =
        executable ? std::optional(ScanPolicy::pathKey(*executable)) : std::nullopt;

    ComponentSearch search;
    if (folder) {
        search = searchComponents(session, bundle, executableKey);
        if (search.cancelled) {
            return;
        }
    }
    if (!session.checkpoint()) {
        return;
    }
    // A generic bundle without any program code is not software.
    if (kind == EntryKind::plugin && executableName.empty() && types.empty() && !search.codeSeen) {
        return;
    }
    std::sort(search.components.begin(), search.components.end());
    const std::optional<std::string> version = info.shortVersion ? info.shortVersion
                                               : info.version    ? info.version
                                                                 : manifestText(manifest, "version");

    session.results.append(AppResult{
        name,
        version.value_or(std::string(StatusText::kNoVersion)),
        bundle,
        ArchitectureVerdict::status(types, !search.components.empty(), kind),
        std::move(search.components),
        ArchitectureVerdict::architectures(types),
        info.identifier.value_or(""),
        std::nullopt,
        kind,
    });
    session.snapshot.completedApps = std::int64_t(session.results.size());
    session.snapshot.path = bundle;
    session.publish(!session.policy.throttleProgress);
}

} // namespace BundleReader
