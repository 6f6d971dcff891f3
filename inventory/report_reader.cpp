#include "inventory/report_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/iso8601.h"

namespace ReportReader {
namespace {

using Json = nlohmann::json;

// A report nests four levels deep; a document nested far deeper is no report, and is refused before the
// reader has to hold it.
constexpr std::size_t kMaxDepth = 16;

// The largest count the schema allows: every number up to it is exact in any JSON reader.
constexpr std::uint64_t kLargestCount = (std::uint64_t{1} << 53) - 1;

struct Failure {
    std::string message;
};

// Refuses any key of `object` that is not in `known`.
template <std::size_t N>
void onlyKnownKeys(const Json& object, const std::array<const char*, N>& known, const std::string& place)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (std::none_of(known.begin(), known.end(), [&](const char* name) { return key == name; })) {
            throw Failure{place + "." + key + " is not a field of a report"};
        }
    }
}

const std::string& text(const Json& object, const char* key, const std::string& place)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        throw Failure{place + "." + key + " is missing or not a text"};
    }
    return it->get_ref<const std::string&>();
}

bool flag(const Json& object, const char* key, const std::string& place)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_boolean()) {
        throw Failure{place + "." + key + " is missing or not true/false"};
    }
    return it->get<bool>();
}

std::vector<std::string> texts(const Json& object, const char* key, const std::string& place)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) {
        throw Failure{place + "." + key + " is missing or not a list"};
    }
    std::vector<std::string> out;
    for (const auto& item : *it) {
        if (!item.is_string()) {
            throw Failure{place + "." + key + " holds something other than texts"};
        }
        out.push_back(item.get<std::string>());
    }
    return out;
}

// A whole number from 0 to kLargestCount, however it is written ("3", "3.0", "3e0"): what the schema's
// "integer" means.
std::size_t count(const Json& object, const char* key, const std::string& place)
{
    const auto it = object.find(key);
    if (it != object.end()) {
        if (it->is_number_unsigned() && it->get<std::uint64_t>() <= kLargestCount) {
            return std::size_t(it->get<std::uint64_t>());
        }
        if (it->is_number_integer() && !it->is_number_unsigned() && it->get<std::int64_t>() == 0) {
            return 0; // "-0"
        }
        if (it->is_number_float()) {
            const double value = it->get<double>();
            if (value >= 0 && value <= double(kLargestCount) && std::trunc(value) == value) {
                return std::size_t(value);
            }
        }
    }
    throw Failure{place + "." + key + " is missing or not a count"};
}

constexpr std::array kEntryFields = {"name",          "version",          "path", "status",     "components",
                                     "architectures", "bundleIdentifier", "kind", "hasWarning", "needsAttention",
                                     "assessment",    "vendorFinding"};
constexpr std::array kFindingFields = {"status", "source", "checkedAt", "evidence", "note"};

AppResult record(const Json& value, const std::string& place)
{
    if (!value.is_object()) {
        throw Failure{place + " is not an object"};
    }
    AppResult app;
    app.name = text(value, "name", place);
    app.version = text(value, "version", place);
    app.path = text(value, "path", place);
    const std::string& status = text(value, "status", place);
    const auto verdict = architectureStatusFromRawValue(status);
    if (!verdict) {
        throw Failure{place + ".status '" + status + "' is not a known status"};
    }
    app.status = *verdict;
    app.components = texts(value, "components", place);
    app.architectures = text(value, "architectures", place);
    app.bundleIdentifier = text(value, "bundleIdentifier", place);
    const std::string& kind = text(value, "kind", place);
    const auto found = entryKindFromRawValue(kind);
    if (!found) {
        throw Failure{place + ".kind '" + kind + "' is not a known kind"};
    }
    app.kind = *found;
    // Derived from the fields above when the report is written again; read only to hold the file to its form.
    flag(value, "hasWarning", place);
    flag(value, "needsAttention", place);
    text(value, "assessment", place);
    const auto finding = value.find("vendorFinding");
    if (finding == value.end()) {
        throw Failure{place + ".vendorFinding is missing"};
    }
    if (!finding->is_null()) {
        auto read = finding->is_object() ? vendorFindingFromJson(*finding) : std::nullopt;
        if (!read) {
            throw Failure{place + ".vendorFinding is not a valid finding"};
        }
        onlyKnownKeys(*finding, kFindingFields, place + ".vendorFinding");
        app.vendorFinding = std::move(*read);
    }
    onlyKnownKeys(value, kEntryFields, place);
    return app;
}

// The three keys that name the machine come together or not at all; the time is UTC in whole seconds, so that
// the report writes it back unchanged.
std::optional<ReportOrigin> origin(const Json& document)
{
    constexpr std::array kOriginKeys = {"kelvaraVersion", "scannedAt", "machine"};
    const auto given = std::count_if(kOriginKeys.begin(), kOriginKeys.end(),
                                     [&](const char* key) { return document.contains(key); });
    if (given == 0) {
        return std::nullopt;
    }
    for (const char* key : kOriginKeys) {
        if (!document.contains(key)) {
            throw Failure{std::string("report.") + key + " is missing beside the machine's other keys"};
        }
    }
    ReportOrigin read;
    read.kelvaraVersion = text(document, "kelvaraVersion", "report");
    const std::string& scannedAt = text(document, "scannedAt", "report");
    const auto time = Iso8601::parse(scannedAt);
    if (!time || Iso8601::format(*time) != scannedAt) {
        throw Failure{"report.scannedAt '" + scannedAt + "' is not a UTC time in whole seconds"};
    }
    read.scannedAt = *time;
    const Json& machine = document["machine"];
    if (!machine.is_object()) {
        throw Failure{"report.machine is not an object"};
    }
    read.machine.name = text(machine, "name", "report.machine");
    read.machine.system = text(machine, "system", "report.machine");
    read.machine.architecture = text(machine, "architecture", "report.machine");
    onlyKnownKeys(machine, std::array{"name", "system", "architecture"}, "report.machine");
    return read;
}

ReadReport report(const Json& document, std::vector<AppResult> apps)
{
    if (const auto list = document.find("apps"); list == document.end() || !list->is_array()) {
        throw Failure{"report.apps is missing or not a list"};
    }
    ReadReport read;
    read.origin = origin(document);
    read.report.apps = std::move(apps);
    read.report.warnings = texts(document, "warnings", "report");
    read.report.cancelled = flag(document, "cancelled", "report");
    if (const auto check = document.find("vendorCheck"); check != document.end()) {
        if (!check->is_object()) {
            throw Failure{"report.vendorCheck is not an object"};
        }
        VendorCheckOutcome outcome;
        outcome.cancelled = flag(*check, "cancelled", "report.vendorCheck");
        outcome.checked = count(*check, "checked", "report.vendorCheck");
        outcome.total = count(*check, "total", "report.vendorCheck");
        onlyKnownKeys(*check, std::array{"cancelled", "checked", "total"}, "report.vendorCheck");
        read.vendorCheck = outcome;
    }
    onlyKnownKeys(document,
                  std::array{"kelvaraVersion", "scannedAt", "machine", "apps", "warnings", "cancelled", "vendorCheck"},
                  "report");
    return read;
}

// Builds the document as JSON values as the parser reports them, except that each element of "apps" becomes
// its record as soon as it is complete and is then dropped. A failure throws `Failure` out of the parse.
class Reader final : public nlohmann::json_sax<Json> {
public:
    explicit Reader(const std::function<void(AppResult&&)>& take) : m_take(take) {}

    bool null() override { return place(Json(nullptr)); }
    bool boolean(bool value) override { return place(Json(value)); }
    bool number_integer(number_integer_t value) override { return place(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return place(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return place(Json(value)); }
    bool string(string_t& value) override { return place(Json(std::move(value))); }
    bool binary(binary_t&) override { return false; } // JSON text has no binary values
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override
    {
        if (m_skipping == 0 && m_stack.back()->contains(name)) {
            throw Failure{"the key '" + name + "' is given twice in one object"};
        }
        m_key = std::move(name);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override
    {
        m_syntaxError = true;
        // Nothing but white space: the parser met the end where the first value should begin.
        m_emptyInput =
            !m_sawAnything && std::string_view(error.what()).find("unexpected end of input") != std::string_view::npos;
        return false;
    }

    // Empty when the parse went through; else what is wrong with the text.
    [[nodiscard]] std::string syntaxError() const
    {
        return !m_syntaxError ? std::string() : m_emptyInput ? "empty, not a report" : "not JSON, or cut short";
    }

    ReadReport finish()
    {
        if (!m_root.is_object()) {
            throw Failure{"not a report: the top level is no object"};
        }
        return report(m_root, std::move(m_apps));
    }

private:
    bool place(Json&& value)
    {
        m_sawAnything = true;
        if (m_skipping > 0) {
            return true;
        }
        if (m_stack.empty()) {
            m_root = std::move(value);
        } else if (m_stack.back() == m_appsList) {
            addRecord(value);
        } else if (m_stack.back()->is_object()) {
            (*m_stack.back())[m_key] = std::move(value);
        } else {
            m_stack.back()->push_back(std::move(value));
        }
        return true;
    }

    bool open(Json&& container)
    {
        m_sawAnything = true;
        if (m_stack.size() + std::size_t(m_skipping) >= kMaxDepth) {
            throw Failure{"nested deeper than a report is"};
        }
        // Anything but an object at the top is no report; its nesting still counts, its values are dropped.
        if (m_skipping > 0 || (m_stack.empty() && !container.is_object())) {
            ++m_skipping;
            return true;
        }
        Json* opened = nullptr;
        if (m_stack.empty()) {
            m_root = std::move(container);
            opened = &m_root;
        } else if (m_stack.back() == m_appsList) {
            m_element = std::move(container);
            opened = &m_element;
        } else if (m_stack.back()->is_object()) {
            Json& slot = (*m_stack.back())[m_key];
            slot = std::move(container);
            opened = &slot;
            if (m_stack.size() == 1 && m_key == "apps" && opened->is_array()) {
                m_appsList = opened;
            }
        } else {
            m_stack.back()->push_back(std::move(container));
            opened = &m_stack.back()->back();
        }
        m_stack.push_back(opened);
        return true;
    }

    bool close()
    {
        if (m_skipping > 0) {
            --m_skipping;
            return true;
        }
        const Json* closed = m_stack.back();
        m_stack.pop_back();
        if (closed == &m_element) {
            addRecord(m_element);
            m_element = Json();
        }
        return true;
    }

    void addRecord(const Json& value)
    {
        AppResult app = record(value, "apps[" + std::to_string(m_records) + "]");
        ++m_records;
        if (m_take) {
            m_take(std::move(app));
        } else {
            m_apps.push_back(std::move(app));
        }
    }

    Json m_root;
    Json m_element;                   // the element of "apps" being read
    const Json* m_appsList = nullptr; // stays empty: its elements go to m_apps
    std::vector<Json*> m_stack;       // the open containers, outermost first
    std::string m_key;                // the key the next value in an object belongs to
    const std::function<void(AppResult&&)>& m_take; // empty: the records are kept in m_apps
    std::vector<AppResult> m_apps;
    std::size_t m_records = 0;
    int m_skipping = 0; // depth inside a top level that is no object
    bool m_sawAnything = false;
    bool m_syntaxError = false;
    bool m_emptyInput = false;
};

// The bytes of a stream, one at a time, for the parser. It takes a NUL byte for the end of its input, yet no
// JSON text holds one: refused here, a NUL cannot end a report early and leave the rest unread.
class StreamBytes {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = char;

    StreamBytes() = default; // the end
    explicit StreamBytes(std::streambuf* in) : m_in(in) {}

    char operator*() const
    {
        const auto byte = m_in->sgetc();
        if (byte == 0) {
            throw Failure{"not JSON, or cut short"};
        }
        return std::streambuf::traits_type::to_char_type(byte);
    }
    StreamBytes& operator++()
    {
        m_in->sbumpc();
        return *this;
    }
    bool operator==(const StreamBytes& other) const { return atEnd() == other.atEnd(); }

private:
    [[nodiscard]] bool atEnd() const { return m_in == nullptr || m_in->sgetc() == std::streambuf::traits_type::eof(); }

    std::streambuf* m_in = nullptr;
};

} // namespace

std::variant<ReadReport, std::string> read(std::istream& in)
{
    return read(in, {});
}

std::variant<ReadReport, std::string> read(std::istream& in, const std::function<void(AppResult&&)>& take)
{
    Reader reader(take);
    try {
        Json::sax_parse(StreamBytes(in.rdbuf()), StreamBytes(), &reader, Json::input_format_t::json, true, false);
        if (auto error = reader.syntaxError(); !error.empty()) {
            return error;
        }
        return reader.finish();
    } catch (const Failure& failure) {
        return failure.message;
    }
}

std::variant<ReadReport, std::string> parse(std::string_view text)
{
    std::istringstream in{std::string(text)};
    return read(in);
}

} // namespace ReportReader
