#include "cli/sources_command.h"

#include <string>

#include <nlohmann/json.hpp>

#include "cli/input_text.h"
#include "cli/output.h"
#include "cli/unreadable_store_notice.h"
#include "core/white_space.h"
#include "manufacturer/manufacturer_preferences.h"
#include "manufacturer/vendor_source.h"
#include "workspace/settings_store.h"

namespace {

// Tens of thousands of assignments, each a long path and a long address.
constexpr std::size_t kImportLimit = std::size_t{16} << 20;

// The dictionary as JSON, keys in byte order: what `export` writes and `import` reads.
std::string dictionaryJson(const SourceOverrides& overrides)
{
    nlohmann::ordered_json value = nlohmann::ordered_json::object();
    for (const auto& [key, url] : overrides) {
        value[key] = url;
    }
    return value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// The editor's rule: the address as entered, trimmed, and accepted only when it is a secure address with a
// host and without user name or password. No value otherwise.
std::optional<std::string> acceptedAddress(std::string_view text)
{
    const std::string trimmed(WhiteSpace::trimmed(text));
    if (!VendorSource::validURL(trimmed)) {
        return std::nullopt;
    }
    return trimmed;
}

// Changes the stored assignments as they are now, under the store's lock, so that what another window or
// kelvara-cli stores at the same time is kept.
ExitStatus update(SettingsStore& store, const PreferencesStore::Change& change)
{
    if (!ManufacturerPreferences::updateSources(store, change)) {
        return Output::fail(ExitStatus::Io, "the assignments could not be stored");
    }
    return ExitStatus::Ok;
}

ExitStatus importFrom(std::string_view file, SettingsStore& store)
{
    const InputText input = readInput(file, kImportLimit);
    if (!input.text) {
        return Output::fail(ExitStatus::Io, input.error);
    }
    // The parser takes a NUL byte for the end of the text; no JSON text holds one, so what follows is not
    // left unread.
    const bool nul = input.text->find('\0') != std::string::npos;
    const auto value = nlohmann::json::parse(*input.text, nullptr, /*allow_exceptions=*/false);
    if (nul || value.is_discarded() || !value.is_object()) {
        return Output::fail(ExitStatus::Io, "the assignments must be one JSON object of page addresses by key");
    }
    // Every entry is checked before anything is stored: all of them, or none.
    SourceOverrides imported;
    std::string rejected;
    for (const auto& [key, url] : value.items()) {
        const auto accepted = url.is_string() ? acceptedAddress(url.get_ref<const std::string&>()) : std::nullopt;
        if (key.empty() || !accepted) {
            rejected += (rejected.empty() ? "" : "; ") +
                        ("'" + key + "': " + (url.is_string() ? "'" + url.get<std::string>() + "'" : url.dump()));
            continue;
        }
        imported[key] = *accepted;
    }
    if (!rejected.empty()) {
        return Output::fail(ExitStatus::Io,
                            "nothing stored; not an https address with a host and without user name: " + rejected);
    }
    return update(store, [&](SourceOverrides& stored) {
        for (auto& [key, url] : imported) {
            stored[key] = url;
        }
    });
}

ExitStatus run(std::span<const std::string_view> args)
{
    const std::string_view verb = args.empty() ? std::string_view() : args[0];
    const std::size_t operands = args.empty() ? 0 : args.size() - 1;
    const bool listing = verb == "list" || verb == "export";
    if (!((listing && operands == 0) || (verb == "set" && operands == 2) || (verb == "remove" && operands == 1) ||
          (verb == "import" && operands <= 1))) {
        return Output::fail(ExitStatus::Usage,
                            "sources needs one of: list, set KEY URL, remove KEY, import FILE, export");
    }
    SettingsStore store;
    if (!store.readable()) {
        Output::notice(kUnreadableStoreNotice);
    }
    if (listing) {
        return Output::deliver(dictionaryJson(ManufacturerPreferences::loadSources(store)), std::nullopt);
    }
    if (verb == "import") {
        return importFrom(operands == 1 ? args[1] : std::string_view("-"), store);
    }
    const std::string key(args[1]);
    if (verb == "remove") {
        bool removed = false;
        const ExitStatus status = update(store, [&](SourceOverrides& stored) { removed = stored.erase(key) > 0; });
        return status == ExitStatus::Ok && !removed ? Output::fail(ExitStatus::Io, "no assignment for '" + key + "'")
                                                    : status;
    }
    const auto accepted = acceptedAddress(args[2]);
    if (key.empty() || !accepted) {
        return Output::fail(ExitStatus::Usage,
                            "'" + std::string(args[2]) + "' is not an https address with a host and without user name");
    }
    return update(store, [&](SourceOverrides& stored) { stored[key] = *accepted; });
}

} // namespace

const Command kSourcesCommand = {
    "sources",
    "sources list | set KEY URL | remove KEY | import [FILE|-] | export",
    "the vendor page assignments the window edits (KEY: an entry's bundle identifier, or its path when it has\n"
    "             none); list and export print them as JSON, import reads that form and stores all or nothing\n"
    "             (at most 16 MiB)",
    run,
};
