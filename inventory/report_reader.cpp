#include "inventory/report_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <set>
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

constexpr std::array kFindingFields = {"status", "source", "checkedAt", "evidence", "note"};

// The fields of an entry, in the order they are checked.
enum class Field : std::uint8_t {
    name,
    version,
    path,
    status,
    components,
    architectures,
    bundleIdentifier,
    kind,
    hasWarning,
    needsAttention,
    assessment,
    vendorFinding,
    unknown
};
constexpr std::array kEntryFields = {"name",          "version",          "path", "status",     "components",
                                     "architectures", "bundleIdentifier", "kind", "hasWarning", "needsAttention",
                                     "assessment",    "vendorFinding"};

// What an entry's field held, as far as its checks need to know.
enum class Seen : std::uint8_t { absent, text, flag, null, texts, otherList, object, other };

// One element of "apps", filled from the parser's events as they come: its texts go straight into the record,
// and only a vendor finding is kept as a JSON value. Checked in one go once the element is complete, in the
// same order and with the same words as every other part of a report.
class EntryFields {
public:
    Field fieldOf(const std::string& key)
    {
        // Fields mostly come in the order a report writes them: try the one after the last first.
        const auto next = std::size_t(m_field) + 1;
        if (next < kEntryFields.size() && key == kEntryFields[next]) {
            return Field(next);
        }
        for (std::size_t i = 0; i < kEntryFields.size(); ++i) {
            if (key == kEntryFields[i]) {
                return Field(i);
            }
        }
        return Field::unknown;
    }

    // The key the next value belongs to.
    void key(std::string& name)
    {
        m_field = fieldOf(name);
        if (m_field == Field::unknown) {
            if (!m_unknown.insert(name).second) {
                throw Failure{"the key '" + name + "' is given twice in one object"};
            }
        } else if (seen(m_field) != Seen::absent) {
            throw Failure{"the key '" + name + "' is given twice in one object"};
        }
    }

    void text(const std::string& value)
    {
        if (std::string* target = textField(m_field)) {
            target->assign(value);
            mark(Seen::text);
        } else {
            mark(Seen::other);
        }
    }
    void flag() { mark(m_field == Field::hasWarning || m_field == Field::needsAttention ? Seen::flag : Seen::other); }
    void null() { mark(m_field == Field::vendorFinding ? Seen::null : Seen::other); }
    void other() { mark(Seen::other); }
    // A list opens; true when it is the list of components, whose texts come through `component`.
    bool openList()
    {
        const bool components = m_field == Field::components;
        mark(components ? Seen::texts : Seen::other);
        return components;
    }
    void component(const std::string& value) { m_app.components.push_back(value); }
    void componentNotText() { m_seen[std::size_t(Field::components)] = Seen::otherList; }
    // An object opens; true when it is to be kept (the vendor finding) and handed over through `finding`.
    bool openObject()
    {
        const bool finding = m_field == Field::vendorFinding;
        mark(finding ? Seen::object : Seen::other);
        return finding;
    }
    void finding(Json&& value) { m_finding = std::move(value); }

    // The record, or the failure of the first check it does not pass.
    AppResult record(const std::string& place)
    {
        for (const Field field : {Field::name, Field::version, Field::path, Field::status}) {
            requireText(field, place);
        }
        const auto verdict = architectureStatusFromRawValue(m_status);
        if (!verdict) {
            throw Failure{place + ".status '" + m_status + "' is not a known status"};
        }
        m_app.status = *verdict;
        if (seen(Field::components) == Seen::otherList) {
            throw Failure{place + ".components holds something other than texts"};
        }
        if (seen(Field::components) != Seen::texts) {
            throw Failure{place + ".components is missing or not a list"};
        }
        for (const Field field : {Field::architectures, Field::bundleIdentifier, Field::kind}) {
            requireText(field, place);
        }
        const auto found = entryKindFromRawValue(m_kind);
        if (!found) {
            throw Failure{place + ".kind '" + m_kind + "' is not a known kind"};
        }
        m_app.kind = *found;
        // Derived from the fields above when the report is written again; read only to hold the file to its form.
        for (const Field field : {Field::hasWarning, Field::needsAttention}) {
            if (seen(field) != Seen::flag) {
                throw Failure{place + "." + kEntryFields[std::size_t(field)] + " is missing or not true/false"};
            }
        }
        requireText(Field::assessment, place);
        switch (seen(Field::vendorFinding)) {
        case Seen::absent:
            throw Failure{place + ".vendorFinding is missing"};
        case Seen::null:
            break;
        case Seen::object: {
            auto read = vendorFindingFromJson(m_finding);
            if (!read) {
                throw Failure{place + ".vendorFinding is not a valid finding"};
            }
            onlyKnownKeys(m_finding, kFindingFields, place + ".vendorFinding");
            m_app.vendorFinding = std::move(*read);
            break;
        }
        default:
            throw Failure{place + ".vendorFinding is not a valid finding"};
        }
        // std::set orders its keys as a JSON object does: the first unknown one is named.
        if (!m_unknown.empty()) {
            throw Failure{place + "." + *m_unknown.begin() + " is not a field of a report"};
        }
        return std::move(m_app);
    }

private:
    [[nodiscard]] Seen seen(Field field) const { return m_seen[std::size_t(field)]; }
    void mark(Seen what)
    {
        if (m_field != Field::unknown) {
            m_seen[std::size_t(m_field)] = what;
        }
    }

    std::string* textField(Field field)
    {
        switch (field) {
        case Field::name:
            return &m_app.name;
        case Field::version:
            return &m_app.version;
        case Field::path:
            return &m_app.path;
        case Field::status:
            return &m_status;
        case Field::architectures:
            return &m_app.architectures;
        case Field::bundleIdentifier:
            return &m_app.bundleIdentifier;
        case Field::kind:
            return &m_kind;
        case Field::assessment:
            return &m_assessment;
        default:
            return nullptr;
        }
    }

    void requireText(Field field, const std::string& place) const
    {
        if (seen(field) != Seen::text) {
            throw Failure{place + "." + kEntryFields[std::size_t(field)] + " is missing or not a text"};
        }
    }

    AppResult m_app;
    std::string m_status;
    std::string m_kind;
    std::string m_assessment;
    Json m_finding;
    std::array<Seen, kEntryFields.size()> m_seen{};
    std::set<std::string> m_unknown; // keys that are no field of an entry
    Field m_field = Field::unknown;  // the field the next value belongs to
};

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

// Builds the document as JSON values as the parser reports them, except inside "apps": each element is filled
// into its record field by field and handed over as soon as it is complete. A failure throws `Failure` out of
// the parse.
class Reader final : public nlohmann::json_sax<Json> {
public:
    explicit Reader(const std::function<void(AppResult&&)>& take) : m_take(take) {}

    bool null() override { return toRecord(&EntryFields::null) || place(Json(nullptr)); }
    bool boolean(bool value) override { return toRecord(&EntryFields::flag) || place(Json(value)); }
    bool number_integer(number_integer_t value) override { return toRecord(&EntryFields::other) || place(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override
    {
        return toRecord(&EntryFields::other) || place(Json(value));
    }
    bool number_float(number_float_t value, const string_t&) override
    {
        return toRecord(&EntryFields::other) || place(Json(value));
    }
    bool string(string_t& value) override { return toRecord(nullptr, &value) || place(Json(std::move(value))); }
    bool binary(binary_t&) override { return false; } // JSON text has no binary values
    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override
    {
        if (m_skipping == 0) {
            if (role() == Role::entry) {
                m_entry.key(name);
                return true;
            }
            if (m_stack.back().value->contains(name)) {
                throw Failure{"the key '" + name + "' is given twice in one object"};
            }
        }
        m_key.assign(name);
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
    // What an open container is to the reader.
    enum class Role : std::uint8_t {
        json,       // a JSON value being built
        apps,       // the list of records
        entry,      // a record, filled into m_entry
        components, // a record's list of components
    };
    struct Frame {
        Json* value; // the container being built; null where nothing is
        Role role;
    };

    [[nodiscard]] Role role() const { return m_stack.empty() ? Role::json : m_stack.back().role; }

    [[nodiscard]] std::string recordPlace() const { return "apps[" + std::to_string(m_records) + "]"; }

    // A value that is no container goes into the record being read, when the parser is inside one: then true.
    bool toRecord(void (EntryFields::*onEntry)(), const std::string* text = nullptr)
    {
        m_sawAnything = true;
        switch (m_skipping > 0 ? Role::json : role()) {
        case Role::entry:
            if (text != nullptr) {
                m_entry.text(*text);
            } else {
                (m_entry.*onEntry)();
            }
            return true;
        case Role::components:
            if (text != nullptr) {
                m_entry.component(*text);
            } else {
                m_entry.componentNotText();
            }
            return true;
        case Role::apps:
            throw Failure{recordPlace() + " is not an object"};
        case Role::json:
            return false;
        }
        return false;
    }

    bool place(Json&& value)
    {
        if (m_skipping > 0) {
            return true;
        }
        if (m_stack.empty()) {
            m_root = std::move(value);
        } else if (m_stack.back().value->is_object()) {
            (*m_stack.back().value)[m_key] = std::move(value);
        } else {
            m_stack.back().value->push_back(std::move(value));
        }
        return true;
    }

    bool open(bool object)
    {
        m_sawAnything = true;
        if (m_stack.size() + std::size_t(m_skipping) >= kMaxDepth) {
            throw Failure{"nested deeper than a report is"};
        }
        // Anything but an object at the top is no report; its nesting still counts, its values are dropped.
        if (m_skipping > 0 || (m_stack.empty() && !object)) {
            ++m_skipping;
            return true;
        }
        Json container = object ? Json::object() : Json::array();
        switch (role()) {
        case Role::apps:
            if (object) {
                m_entry = EntryFields();
                m_stack.push_back({nullptr, Role::entry});
                return true;
            }
            break; // read whole, then refused as no record
        case Role::entry:
            if (!object && m_entry.openList()) {
                m_stack.push_back({nullptr, Role::components});
                return true;
            }
            if (object) {
                m_entry.openObject();
            }
            break; // read whole: kept when it is the vendor finding, else only held to the form of JSON
        case Role::components:
            m_entry.componentNotText();
            break;
        case Role::json:
            if (m_stack.empty()) {
                m_root = std::move(container);
                m_stack.push_back({&m_root, Role::json});
            } else if (Json& parent = *m_stack.back().value; parent.is_object()) {
                Json& slot = parent[m_key];
                slot = std::move(container);
                const bool apps = m_stack.size() == 1 && m_key == "apps" && !object;
                m_stack.push_back({&slot, apps ? Role::apps : Role::json});
            } else {
                parent.push_back(std::move(container));
                m_stack.push_back({&parent.back(), Role::json});
            }
            return true;
        }
        // A value below a record, read whole.
        m_nested = std::move(container);
        m_stack.push_back({&m_nested, Role::json});
        return true;
    }

    bool close()
    {
        if (m_skipping > 0) {
            --m_skipping;
            return true;
        }
        const Frame closed = m_stack.back();
        m_stack.pop_back();
        if (closed.role == Role::entry) {
            addRecord(m_entry.record(recordPlace()));
        } else if (closed.value == &m_nested) {
            switch (role()) {
            case Role::apps:
                throw Failure{recordPlace() + " is not an object"};
            case Role::entry:
                m_entry.finding(std::move(m_nested));
                break;
            default:
                break;
            }
            m_nested = Json();
        }
        return true;
    }

    void addRecord(AppResult&& app)
    {
        ++m_records;
        if (m_take) {
            m_take(std::move(app));
        } else {
            m_apps.push_back(std::move(app));
        }
    }

    Json m_root;
    EntryFields m_entry; // the element of "apps" being read
    Json m_nested;       // a container below a record, read whole
    std::vector<Frame> m_stack; // the open containers, outermost first
    std::string m_key;          // the key the next value in an object belongs to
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
