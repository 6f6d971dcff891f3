#include "fleet/fleet_store.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <istream>
#include <map>
#include <set>
#include <span>
#include <unordered_set>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <libpq-fe.h>
#include <sqlite3.h>

#include "fleet/digesting_buffer.h"
#include "fleet/fleet_schema.h"
#include "fleet/read_ahead.h"
#include "fleet/unsettled_counts.h"
#include "inventory/report_reader.h"

namespace {

using Engine = FleetTarget::Engine;

struct StoreFailure {
    std::string message;
};

// The advisory lock PostgreSQL writers take turns on, as SQLite's writers do on its write lock: the counts
// over the current reports stay exact when several reports go in at once.
constexpr qint64 kWriterLock = 0x4b656c7661726100;

// SQLite waits this long for another writer before it gives up.
constexpr int kBusyTimeoutMs = 120000;

// Reports added between two updates of the counts: enough that a batch rewrites the counts' rows once for many
// reports, few enough that reading a batch's entries back (when another writer came between) takes seconds.
constexpr int kSettleEvery = 1000;

// Reports opened and queued for reading ahead of the one going in: enough that the reading never waits for
// the store to finish a report, few enough that their open files and buffers stay a handful.
constexpr std::size_t kReportsAhead = 4;

// Counts go in this many rows to a statement: one round trip to a server per chunk, not per row.
constexpr int kChunkRows = 64;
// Qt's SQLite driver looks each bound value's name up among all of a statement's values: a few rows at a time.
constexpr int kSqliteChunkRows = 16;
constexpr int kEntryColumns = 8;

std::string oneLine(const QString& text)
{
    return text.simplified().toStdString();
}

std::string errorText(const QSqlError& error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return oneLine(text);
}

std::chrono::system_clock::time_point fromSeconds(qint64 seconds)
{
    return std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
}

qint64 toSeconds(std::chrono::system_clock::time_point time)
{
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

// Statements with values are prepared and bound, never spliced into the text.
QSqlQuery prepared(const QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement)) {
        throw StoreFailure{errorText(query.lastError())};
    }
    return query;
}

QSqlQuery& run(QSqlQuery& query)
{
    if (!query.exec()) {
        throw StoreFailure{errorText(query.lastError())};
    }
    return query;
}

QSqlQuery run(const QSqlDatabase& db, const QString& statement, const QVariantList& values = {})
{
    QSqlQuery query = prepared(db, statement);
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    run(query);
    return query;
}

// Statements prepared on first use and kept for the connection's life: a server parses and plans each once.
class Statements {
public:
    explicit Statements(const QSqlDatabase& db) : m_db(db) {}

    QSqlQuery& run(const QString& statement, const QVariantList& values = {})
    {
        auto found = m_queries.find(statement);
        if (found == m_queries.end()) {
            found = m_queries.emplace(statement, prepared(m_db, statement)).first;
        }
        for (const QVariant& value : values) {
            found->second.addBindValue(value);
        }
        return ::run(found->second);
    }

    // Lets go of every result, so that no statement keeps a read open beyond its transaction.
    void finish()
    {
        for (auto& [statement, query] : m_queries) {
            query.finish();
        }
    }

private:
    QSqlDatabase m_db;
    std::map<QString, QSqlQuery> m_queries;
};

// Transaction control and table creation carry no values, and PostgreSQL prepares neither.
void control(const QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement)) {
        throw StoreFailure{errorText(query.lastError())};
    }
}

// One writer at a time, from the first statement to the end: rolled back unless committed.
class WriteTransaction {
public:
    WriteTransaction(const QSqlDatabase& db, Engine engine) : m_db(db)
    {
        // IMMEDIATE: the write lock is taken now, while the busy timeout still waits for it, rather than at the
        // first write, where SQLite fails at once to avoid a deadlock between two readers turning writers.
        control(db, engine == Engine::sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
        m_open = true;
        if (engine == Engine::postgresql) {
            run(db, "SELECT pg_advisory_xact_lock(?)", {QVariant(kWriterLock)});
        }
    }
    ~WriteTransaction()
    {
        if (m_open) {
            QSqlQuery(m_db).exec("ROLLBACK");
        }
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void commit()
    {
        control(m_db, "COMMIT");
        m_open = false;
    }

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

// A consistent view over several statements.
class ReadTransaction {
public:
    ReadTransaction(const QSqlDatabase& db, Engine engine) : m_db(db)
    {
        control(db, engine == Engine::sqlite ? "BEGIN" : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    }
    ~ReadTransaction() { QSqlQuery(m_db).exec("COMMIT"); }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    QSqlDatabase m_db;
};

// `spare` holds the identity when the entry has none of its own.
std::string_view identityOf(const AppResult& app, std::string& spare)
{
    if (!app.bundleIdentifier.empty()) {
        return app.bundleIdentifier;
    }
    spare.assign(rawValue(app.kind)).append(":").append(app.name);
    return spare;
}

// "(?, ?), (?, ?)" for two rows of two columns.
QString placeholders(int columns, int rows)
{
    QString row = "(?";
    for (int column = 1; column < columns; ++column) {
        row += ", ?";
    }
    row += ")";
    QString list = row;
    for (int i = 1; i < rows; ++i) {
        list += ", " + row;
    }
    return list;
}

int chunkRows(Engine engine)
{
    return engine == Engine::sqlite ? kSqliteChunkRows : kChunkRows;
}

// Rows written a chunk at a time: one statement per chunk rather than per row, a round trip to a server and a
// call through the driver each. `head` names the table and columns, `tail` follows the values.
class ChunkedInsert {
public:
    ChunkedInsert(Statements& statements, Engine engine, QString head, int columns, QString tail = {})
        : m_statements(statements),
          m_head(std::move(head)),
          m_tail(std::move(tail)),
          m_columns(columns),
          m_chunkRows(chunkRows(engine)),
          m_chunk(statement(m_chunkRows))
    {
        m_values.reserve(m_chunkRows * m_columns);
    }

    template <class... Values> void add(const Values&... values)
    {
        (m_values << ... << QVariant(values));
        if (m_values.size() == m_chunkRows * m_columns) {
            write();
        }
    }

    void finish()
    {
        if (!m_values.isEmpty()) {
            write();
        }
    }

private:
    [[nodiscard]] QString statement(int rows) const
    {
        return m_head + " VALUES " + placeholders(m_columns, rows) + m_tail;
    }

    void write()
    {
        const int rows = int(m_values.size() / m_columns);
        m_statements.run(rows == m_chunkRows ? m_chunk : statement(rows), m_values);
        m_values.clear();
    }

    Statements& m_statements;
    QString m_head;
    QString m_tail;
    int m_columns;
    int m_chunkRows;
    QString m_chunk; // the statement for a whole chunk
    QVariantList m_values;
};

// The connection Qt's driver opened, in the client library's own type, for the rows written past Qt; `types`
// are the names Qt's type registry may give it.
template <class Connection>
Connection connectionOf(const QSqlDatabase& db, std::initializer_list<std::string_view> types, const char* engine)
{
    const QVariant handle = db.driver()->handle();
    const std::string_view type = handle.isValid() ? std::string_view(handle.typeName()) : std::string_view();
    if (std::find(types.begin(), types.end(), type) == types.end()) {
        throw StoreFailure{std::string("the ") + engine + " driver gives no access to its connection"};
    }
    return *static_cast<const Connection*>(handle.constData());
}

// One entry as its row in the entries table.
struct EntryRow {
    std::string_view identity;
    std::string_view name;
    std::string_view kind;
    std::string_view version;
    std::string_view status;
    bool warning;
    bool attention;
};

// The entries of a report on their way into their table, most of what a store writes, by the quickest path
// each engine offers. Per connection.
class EntryRows {
public:
    virtual ~EntryRows() = default;
    EntryRows() = default;
    EntryRows(const EntryRows&) = delete;
    EntryRows& operator=(const EntryRows&) = delete;

    // A report's entries begin; whatever a failed report left unwritten is dropped.
    virtual void begin(qint64 report) = 0;
    virtual void add(const EntryRow& row) = 0;
    virtual void finish() = 0;
};

// SQLite: its own prepared statements on the connection Qt opened, a chunk of rows each. Through Qt's driver
// every value became a QVariant, its text UTF-16 and back, and its placeholder was looked up by name: most of
// the time a report took to store.
class SqliteEntryRows final : public EntryRows {
public:
    explicit SqliteEntryRows(const QSqlDatabase& db)
    {
        m_db = connectionOf<sqlite3*>(db, {"sqlite3*"}, "SQLite");
    }
    // Before Qt closes the connection, which fails while a statement is left.
    ~SqliteEntryRows() override
    {
        for (sqlite3_stmt* statement : m_statements) {
            sqlite3_finalize(statement);
        }
    }

    void begin(qint64 report) override
    {
        m_report = report;
        m_used = 0;
    }

    void add(const EntryRow& row) override
    {
        // Assigned into the rows of earlier chunks: their texts' memory serves again.
        Pending& pending = m_pending[m_used++];
        std::size_t text = 0;
        for (const std::string_view value : {row.identity, row.name, row.kind, row.version, row.status}) {
            pending.texts[text++].assign(value);
        }
        pending.warning = row.warning;
        pending.attention = row.attention;
        if (m_used == kRows) {
            finish();
        }
    }

    void finish() override
    {
        if (m_used == 0) {
            return;
        }
        sqlite3_stmt* statement = prepared(m_used);
        int column = 1;
        for (const Pending& row : std::span(m_pending).first(m_used)) {
            sqlite3_bind_int64(statement, column++, m_report);
            for (const std::string& text : row.texts) {
                sqlite3_bind_text64(statement, column++, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
            sqlite3_bind_int(statement, column++, int(row.warning));
            sqlite3_bind_int(statement, column++, int(row.attention));
        }
        const int result = sqlite3_step(statement);
        sqlite3_reset(statement);
        m_used = 0;
        if (result != SQLITE_DONE) {
            throw StoreFailure{sqlite3_errmsg(m_db)};
        }
    }

private:
    // Rows to a statement: SQLite opens its cursors once per statement rather than once per row.
    static constexpr std::size_t kRows = 32;

    struct Pending {
        std::array<std::string, 5> texts; // identity, name, kind, version, status
        bool warning = false;
        bool attention = false;
    };

    // The statement for `rows` rows, prepared on first use.
    sqlite3_stmt* prepared(std::size_t rows)
    {
        sqlite3_stmt*& statement = m_statements[rows - 1];
        if (statement == nullptr) {
            const QByteArray text = ("INSERT INTO entries (report_id, identity, name, kind, version, status, "
                                     "warning, attention) VALUES " +
                                     placeholders(kEntryColumns, int(rows)))
                                        .toUtf8();
            if (sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                                   nullptr) != SQLITE_OK) {
                throw StoreFailure{sqlite3_errmsg(m_db)};
            }
        }
        return statement;
    }

    sqlite3* m_db = nullptr;
    std::array<sqlite3_stmt*, kRows> m_statements{};
    std::array<Pending, kRows> m_pending;
    std::size_t m_used = 0; // rows of m_pending that wait for their statement
    qint64 m_report = 0;
};

// PostgreSQL: the rows go in through COPY on the connection Qt opened, in the text form the server reads
// fastest: as a statement's values it parsed every row again.
class PostgresEntryRows final : public EntryRows {
public:
    explicit PostgresEntryRows(const QSqlDatabase& db)
    {
        // Qt's type registry names it after the structure behind libpq's typedef.
        m_connection = connectionOf<PGconn*>(db, {"pg_conn*", "PGconn*"}, "PostgreSQL");
    }

    void begin(qint64 report) override
    {
        m_report = std::to_string(report);
        m_data.clear();
    }

    void add(const EntryRow& row) override
    {
        m_data += m_report;
        for (const std::string_view text : {row.identity, row.name, row.kind, row.version, row.status}) {
            m_data += '\t';
            // COPY's text form: a backslash starts an escape, a tab ends the column, a line break the row.
            for (const char c : text) {
                switch (c) {
                case '\\': m_data += "\\\\"; break;
                case '\t': m_data += "\\t"; break;
                case '\n': m_data += "\\n"; break;
                case '\r': m_data += "\\r"; break;
                default: m_data += c;
                }
            }
        }
        m_data += row.warning ? "\t1" : "\t0";
        m_data += row.attention ? "\t1\n" : "\t0\n";
        if (m_data.size() >= kChunkBytes) {
            finish();
        }
    }

    void finish() override
    {
        if (m_data.empty()) {
            return;
        }
        const Result started(PQexec(m_connection, "COPY entries (report_id, identity, name, kind, version, status, "
                                                  "warning, attention) FROM STDIN"));
        if (PQresultStatus(started.get()) != PGRES_COPY_IN) {
            throw StoreFailure{oneLine(QString::fromUtf8(PQerrorMessage(m_connection)))};
        }
        const bool sent = PQputCopyData(m_connection, m_data.data(), int(m_data.size())) == 1;
        m_data.clear();
        PQputCopyEnd(m_connection, sent ? nullptr : "the rows could not be sent");
        // The copy's own result, then the end of the results, whatever happened: the connection must be ready
        // for the next statement.
        bool done = false;
        while (const Result result{PQgetResult(m_connection)}) {
            done = done || PQresultStatus(result.get()) == PGRES_COMMAND_OK;
        }
        if (!done) {
            throw StoreFailure{oneLine(QString::fromUtf8(PQerrorMessage(m_connection)))};
        }
    }

private:
    // Bytes to one COPY at most: a report's rows in one go, a bounded buffer whatever the report's size.
    static constexpr std::size_t kChunkBytes = 1 << 20;

    struct FreeResult {
        void operator()(PGresult* result) const { PQclear(result); }
    };
    using Result = std::unique_ptr<PGresult, FreeResult>;

    PGconn* m_connection = nullptr;
    std::string m_report; // the report's number as COPY reads it
    std::string m_data;   // rows waiting for their COPY
};

// The entries of one report, written as they are read.
class EntryWriter {
public:
    EntryWriter(Statements& statements, Engine engine, EntryRows& rows, UnsettledCounts& counts, qint64 report)
        : m_rows(rows),
          m_findings(statements, engine, "INSERT INTO vendor_findings (report_id, identity, status, checked_at)", 4),
          m_counts(counts),
          m_report(report)
    {
        m_rows.begin(report);
    }

    void add(const AppResult& app)
    {
        const std::string_view identity = identityOf(app, m_identity);
        const bool warning = app.hasWarning();
        const bool attention = app.needsAttention();
        m_counts.addEntry(identity, app, warning, attention);
        m_rows.add({.identity = identity,
                    .name = app.name,
                    .kind = rawValue(app.kind),
                    .version = app.version,
                    .status = rawValue(app.status),
                    .warning = warning,
                    .attention = attention});
        ++m_entries;
        m_warnings += warning ? 1 : 0;
        if (app.vendorFinding && app.vendorFinding->status != VendorStatus::notChecked) {
            m_findings.add(m_report, QString::fromUtf8(identity.data(), qsizetype(identity.size())),
                           QString::fromStdString(std::string(rawValue(app.vendorFinding->status))),
                           toSeconds(app.vendorFinding->checkedAt));
        }
    }

    void finish()
    {
        m_rows.finish();
        m_findings.finish();
    }

    [[nodiscard]] qint64 entries() const { return m_entries; }
    [[nodiscard]] qint64 warnings() const { return m_warnings; }

private:
    EntryRows& m_rows;
    ChunkedInsert m_findings;
    UnsettledCounts& m_counts;
    qint64 m_report;
    qint64 m_entries = 0;
    qint64 m_warnings = 0;
    std::string m_identity; // built for an entry without one of its own, kept for its memory
};

// The summary's lists of values per software: their tables and value columns, in UnsettledCounts::List order.
constexpr std::array<std::pair<const char*, const char*>, UnsettledCounts::kLists> kCountLists = {{
    {"fleet_versions", "version"},
    {"fleet_names", "name"},
    {"fleet_kinds", "kind"},
    {"fleet_statuses", "status"},
}};

// Adds the counts gathered while this store's reports went in and marks those reports counted. False, with
// nothing written, when the counts gave up or any of the reports is no longer an uncounted current report (a
// newer report of its machine came in from elsewhere, or another writer settled it).
bool addGathered(Statements& statements, Engine engine, const UnsettledCounts& counts)
{
    if (!counts.usable() || counts.reports().empty()) {
        return false;
    }
    std::unordered_set<qint64> uncounted;
    QSqlQuery& pending = statements.run("SELECT id, current, counted FROM reports WHERE current <> counted");
    while (pending.next()) {
        if (pending.value(1).toInt() == 1 && pending.value(2).toInt() == 0) {
            uncounted.insert(pending.value(0).toLongLong());
        }
    }
    if (!std::all_of(counts.reports().begin(), counts.reports().end(),
                     [&](qint64 id) { return uncounted.contains(id); })) {
        return false;
    }
    ChunkedInsert software(statements, engine, "INSERT INTO fleet_software (identity, machines, blocked, attention)", 4,
                           " ON CONFLICT (identity) DO UPDATE SET machines = fleet_software.machines + "
                           "excluded.machines, blocked = fleet_software.blocked + excluded.blocked, "
                           "attention = fleet_software.attention + excluded.attention");
    std::vector<ChunkedInsert> lists;
    for (const auto& [table, column] : kCountLists) {
        lists.emplace_back(statements, engine, QString("INSERT INTO %1 (identity, %2, machines)").arg(table, column), 3,
                           QString(" ON CONFLICT (identity, %2) DO UPDATE SET machines = %1.machines + "
                                   "excluded.machines")
                               .arg(table, column));
    }
    for (const auto& [identityText, counted] : counts.software()) {
        if (counted.machines.machines == 0) {
            continue; // only ever named by reports that did not go in
        }
        const QString identity = QString::fromStdString(identityText);
        software.add(identity, qint64(counted.machines.machines), qint64(counted.blocked.machines),
                     qint64(counted.attention.machines));
        for (std::size_t list = 0; list < kCountLists.size(); ++list) {
            for (const auto& [value, count] : counted.lists[list]) {
                if (count.machines > 0) {
                    lists[list].add(identity, QString::fromStdString(value), qint64(count.machines));
                }
            }
        }
    }
    software.finish();
    for (ChunkedInsert& rows : lists) {
        rows.finish();
    }
    for (const qint64 id : counts.reports()) {
        statements.run("UPDATE reports SET counted = current WHERE id = ?", {id});
    }
    return true;
}

// What the reports that became current, or stopped being current, since they were last counted change in the
// counts, read from their entries: each such report adds its machine (or takes it away) once per software, and
// once per value of a list. Settling writes these changes into the counts; the summary adds them to what it
// reads. CROSS JOIN makes SQLite start from the few uncounted reports rather than walk every entry of the store;
// "WHERE true" keeps its parser from reading an upsert's ON as a join's.
constexpr const char* kSoftwareChanges =
    "SELECT identity, SUM(d), SUM(d * w), SUM(d * a) FROM ("
    "SELECT e.report_id, e.identity, r.current - r.counted AS d, MAX(e.warning) AS w, MAX(e.attention) AS a "
    "FROM reports r CROSS JOIN entries e WHERE r.current <> r.counted AND e.report_id = r.id "
    "GROUP BY e.report_id, e.identity, r.current, r.counted) AS changes WHERE true GROUP BY identity";

QString listChanges(const char* column)
{
    return QString("SELECT identity, %1, SUM(d) FROM ("
                   "SELECT DISTINCT e.report_id, e.identity, e.%1, r.current - r.counted AS d "
                   "FROM reports r CROSS JOIN entries e WHERE r.current <> r.counted AND e.report_id = r.id"
                   ") AS changes WHERE true GROUP BY identity, %1")
        .arg(column);
}

// Brings the counts to the reports not yet counted, set-based, so that a batch of reports rewrites each page of
// the counts once.
void fold(Statements& statements)
{
    statements.run(QString("INSERT INTO fleet_software (identity, machines, blocked, attention) ") + kSoftwareChanges +
                   " ON CONFLICT (identity) DO UPDATE SET machines = fleet_software.machines + excluded.machines, "
                   "blocked = fleet_software.blocked + excluded.blocked, "
                   "attention = fleet_software.attention + excluded.attention");
    for (const auto& [table, column] : kCountLists) {
        statements.run(QString("INSERT INTO %1 (identity, %2, machines) ").arg(table, column) + listChanges(column) +
                       QString(" ON CONFLICT (identity, %2) DO UPDATE SET machines = %1.machines + excluded.machines")
                           .arg(table, column));
        statements.run(QString("DELETE FROM %1 WHERE machines = 0").arg(table));
    }
    statements.run("DELETE FROM fleet_software WHERE machines = 0");
    statements.run("UPDATE reports SET counted = current WHERE current <> counted");
}

std::set<std::string> tablesOf(const QSqlDatabase& db, Engine engine)
{
    QSqlQuery query = run(db, engine == Engine::sqlite
                                  ? "SELECT name FROM sqlite_master WHERE type = 'table'"
                                  : "SELECT table_name FROM information_schema.tables "
                                    "WHERE table_schema = current_schema()");
    std::set<std::string> names;
    while (query.next()) {
        names.insert(query.value(0).toString().toStdString());
    }
    return names;
}

// Empty when the tables are those of a store this program reads; else why not.
std::string checkTables(const QSqlDatabase& db, const std::set<std::string>& tables, const std::string& shown)
{
    if (!tables.contains("fleet_schema")) {
        return shown + " is not a fleet store: it holds other tables";
    }
    QSqlQuery version = run(db, "SELECT MAX(version) FROM fleet_schema");
    const int found = version.next() ? version.value(0).toInt() : 0;
    if (found > FleetSchema::kVersion) {
        return shown + " was written by a newer kelvara-cli (store version " + std::to_string(found) +
               ", this one knows up to " + std::to_string(FleetSchema::kVersion) + "); use that version or newer";
    }
    for (const std::string_view table : FleetSchema::tables()) {
        if (!tables.contains(std::string(table))) {
            return shown + " is a damaged fleet store: the table " + std::string(table) + " is missing";
        }
    }
    return {};
}

void sortCounts(std::vector<MachineCount>& counts)
{
    std::sort(counts.begin(), counts.end(), [](const MachineCount& a, const MachineCount& b) {
        return a.machines != b.machines ? a.machines > b.machines : a.text < b.text;
    });
}

// The most frequent text, the first in plain order among equals.
std::string mostFrequent(std::vector<MachineCount> counts)
{
    sortCounts(counts);
    return counts.empty() ? std::string() : counts.front().text;
}

} // namespace

struct FleetStore::Prepared {
    explicit Prepared(const QSqlDatabase& db) : statements(db) {}

    Statements statements;
    std::unique_ptr<EntryRows> entryRows;
    UnsettledCounts counts; // of the reports added since the last settling
    std::unique_ptr<ReadAhead> readAhead; // started by the first add: summary, machines and remove read nothing
};

FleetStore::FleetStore(QString connection, FleetTarget target)
    : m_connection(std::move(connection)), m_target(std::move(target))
{
}

FleetStore::~FleetStore()
{
    m_prepared.reset();
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

std::variant<std::unique_ptr<FleetStore>, std::string> FleetStore::open(const FleetTarget& target, Opening opening)
{
    static std::atomic<int> connections = 0;
    const QString name = QString("kelvara-fleet-%1").arg(++connections);
    const std::string shown = target.shown();
    const bool sqlite = target.engine == Engine::sqlite;
    if (sqlite && opening == Opening::existing && !std::filesystem::exists(target.file)) {
        return "no fleet store at " + shown + " (fleet add makes one)";
    }
    std::unique_ptr<FleetStore> store(new FleetStore(name, target));
    QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? "QSQLITE" : "QPSQL", name);
    if (!db.isValid()) {
        return std::string("the Qt SQL driver for ") + (sqlite ? "SQLite (libqt6sql6-sqlite)" : "PostgreSQL (libqt6sql6-psql)") +
               " is not installed";
    }
    if (sqlite) {
        db.setDatabaseName(QString::fromStdString(target.file));
        db.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    } else {
        db.setHostName(QString::fromStdString(target.host));
        if (target.port) {
            db.setPort(*target.port);
        }
        db.setDatabaseName(QString::fromStdString(target.database));
        db.setUserName(QString::fromStdString(target.user));
        db.setPassword(QString::fromStdString(target.password));
        QStringList options;
        for (const auto& [key, value] : target.parameters) {
            QString quoted = QString::fromStdString(value);
            quoted.replace("\\", "\\\\").replace("'", "\\'");
            options << QString::fromStdString(key) + "='" + quoted + "'";
        }
        db.setConnectOptions(options.join(';'));
    }
    if (!db.open()) {
        return shown + ": " + errorText(db.lastError());
    }
    try {
        // WAL: readers never wait for a writer and a writer never for readers; NORMAL synchronisation is safe
        // with it (a power loss may lose the last reports, never the file). Set only on a file that is, or is
        // about to be, a fleet store, and only once: the file keeps the mode, and setting it takes write access
        // that a reader of the store may not have.
        const auto writeAhead = [&] {
            if (sqlite) {
                const bool inWriteAhead = [&] {
                    QSqlQuery mode = run(db, "PRAGMA journal_mode");
                    return mode.next() && mode.value(0).toString() == "wal";
                }();
                if (!inWriteAhead) {
                    control(db, "PRAGMA journal_mode = WAL");
                }
                control(db, "PRAGMA synchronous = NORMAL");
                // A statement of many rows keeps the pages it changes in a journal of its own, to undo just that
                // statement: in memory, not in a temporary file written for every chunk of entries.
                control(db, "PRAGMA temp_store = MEMORY");
            }
        };
        std::set<std::string> tables = tablesOf(db, target.engine);
        if (tables.empty() && opening == Opening::createIfMissing) {
            writeAhead();
            WriteTransaction transaction(db, target.engine);
            // Another writer may have made them while this one waited.
            if (tablesOf(db, target.engine).empty()) {
                for (const std::string_view statement : FleetSchema::creation()) {
                    control(db, QString::fromUtf8(statement.data(), qsizetype(statement.size())));
                }
            }
            transaction.commit();
            tables = tablesOf(db, target.engine);
        }
        if (tables.empty()) {
            return shown + " holds no fleet store (fleet add makes one)";
        }
        if (std::string problem = checkTables(db, tables, shown); !problem.empty()) {
            return problem;
        }
        writeAhead();
        store->m_prepared = std::make_unique<Prepared>(db);
        Prepared& prepared = *store->m_prepared;
        prepared.entryRows = sqlite ? std::unique_ptr<EntryRows>(std::make_unique<SqliteEntryRows>(db))
                                    : std::make_unique<PostgresEntryRows>(db);
    } catch (const StoreFailure& failure) {
        if (failure.message.find("not a database") != std::string::npos) {
            return shown + " is not a fleet store (not a database file)";
        }
        // Even a reader writes the shared-memory file beside a store in WAL mode; SQLite's own words for that
        // would send the user looking at the store's permissions instead of its folder's.
        if (sqlite && failure.message.find("readonly database") != std::string::npos) {
            return shown + " cannot be read without write access to its folder, where SQLite keeps the store's "
                           "shared-memory file";
        }
        return shown + ": " + failure.message;
    }
    return store;
}

// A report on its way in: its input, and the stream its reading takes the input's bytes from, digested as they
// pass.
struct FleetStore::OpenReport {
    explicit OpenReport(ReportInput&& given) : input(std::move(given)), digesting(input.bytes.get()), source(&digesting)
    {
    }

    ReportInput input;
    DigestingBuffer digesting;
    std::istream source;
};

void FleetStore::add(const std::function<std::optional<ReportInput>()>& next,
                     const std::function<bool(const AddOutcome&)>& heard)
{
    if (!m_prepared->readAhead) {
        m_prepared->readAhead = std::make_unique<ReadAhead>();
    }
    ReadAhead& reader = *m_prepared->readAhead;
    std::deque<std::unique_ptr<OpenReport>> queued; // the first is the one going in
    bool more = true;
    // Whichever way this ends, the reading lets go of the reports' streams before the reports go.
    const std::unique_ptr<ReadAhead, void (*)(ReadAhead*)> stopping(&reader, [](ReadAhead* reading) { reading->stop(); });
    const auto queue = [&] {
        while (more && queued.size() < kReportsAhead) {
            std::optional<ReportInput> input = next();
            more = input.has_value();
            if (more) {
                queued.push_back(std::make_unique<OpenReport>(std::move(*input)));
                reader.start(queued.back()->source);
            }
        }
    };
    queue();
    while (!queued.empty()) {
        const AddOutcome outcome = addOne(*queued.front(), queue);
        if (!heard(outcome) || outcome.result == AddOutcome::Result::storeFailed) {
            return;
        }
        queued.pop_front();
    }
}

AddOutcome FleetStore::addOne(OpenReport& report, const std::function<void()>& readMore)
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    Statements& statements = m_prepared->statements;
    UnsettledCounts& counts = m_prepared->counts;
    ReadAhead& reader = *m_prepared->readAhead;
    const auto outcome = [&](AddOutcome::Result result, std::string machine, std::string message) {
        statements.finish();
        counts.dropReport(); // unless it was kept
        return AddOutcome{.result = result, .machine = std::move(machine), .message = std::move(message)};
    };
    const auto malformed = [&](const std::string& problem) {
        const std::string& name = report.input.name;
        return outcome(AddOutcome::Result::malformed, {}, name.empty() ? problem : name + ": " + problem);
    };
    try {
        WriteTransaction transaction(db, m_target.engine);
        QSqlQuery& last = statements.run("SELECT COALESCE(MAX(id), 0) FROM reports");
        const qint64 id = (last.next() ? last.value(0).toLongLong() : 0) + 1;

        counts.beginReport();
        EntryWriter entries(statements, m_target.engine, *m_prepared->entryRows, counts, id);
        std::vector<AppResult> batch;
        while (reader.next(batch)) {
            for (const AppResult& app : batch) {
                entries.add(app);
            }
        }
        auto read = reader.result();
        readMore(); // read while this one goes in
        if (std::string problem = report.input.error ? report.input.error() : std::string(); !problem.empty()) {
            return outcome(AddOutcome::Result::malformed, {}, std::move(problem));
        }
        if (auto* problem = std::get_if<std::string>(&read)) {
            return malformed(*problem);
        }
        entries.finish();
        const auto& origin = std::get<ReadReport>(read).origin;
        const ReportFallbacks& fallbacks = report.input.fallbacks;
        std::string machine = origin && !origin->machine.name.empty() ? origin->machine.name : fallbacks.machine;
        if (machine.empty()) {
            return malformed("the report names no machine (give --machine-name)");
        }
        const QString digest = report.digesting.digest();
        if (statements.run("SELECT id FROM reports WHERE digest = ?", {digest}).next()) {
            return outcome(AddOutcome::Result::alreadyStored, std::move(machine), {});
        }
        const QString machineName = QString::fromStdString(machine);
        const qint64 scannedAt = toSeconds(origin ? origin->scannedAt : fallbacks.scannedAt);
        QSqlQuery& current =
            statements.run("SELECT id, scanned_at FROM reports WHERE machine = ? AND current = 1", {machineName});
        const bool hasPrevious = current.next();
        const qint64 previous = hasPrevious ? current.value(0).toLongLong() : 0;
        // Of two reports scanned in the same second, the one added later counts.
        const bool newest = !hasPrevious || scannedAt >= current.value(1).toLongLong();
        statements.run(
            "INSERT INTO reports (id, machine, scanned_at, kelvara_version, system, architecture, digest, entries, "
            "warnings, current, counted) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
            {id, machineName, scannedAt, QString::fromStdString(origin ? origin->kelvaraVersion : std::string()),
             QString::fromStdString(origin ? origin->machine.system : std::string()),
             QString::fromStdString(origin ? origin->machine.architecture : std::string()), digest,
             entries.entries(), entries.warnings(), int(newest)});
        if (newest && hasPrevious) {
            statements.run("UPDATE reports SET current = 0 WHERE id = ?", {previous});
        }
        statements.finish();
        transaction.commit();
        if (newest) {
            counts.keep(id);
        }
        if (++m_unsettled >= kSettleEvery) {
            if (std::string problem = settle(); !problem.empty()) {
                return outcome(AddOutcome::Result::storeFailed, {}, std::move(problem));
            }
        }
        return outcome(AddOutcome::Result::added, std::move(machine), {});
    } catch (const StoreFailure& failure) {
        return outcome(AddOutcome::Result::storeFailed, {}, m_target.shown() + ": " + failure.message);
    }
}

std::string FleetStore::settle()
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    try {
        WriteTransaction transaction(db, m_target.engine);
        // What this store gathered while adding goes in as it is; whatever else is uncounted is read back.
        addGathered(m_prepared->statements, m_target.engine, m_prepared->counts);
        fold(m_prepared->statements);
        m_prepared->statements.finish();
        transaction.commit();
        m_prepared->counts.clear();
        m_unsettled = 0;
        return {};
    } catch (const StoreFailure& failure) {
        m_prepared->statements.finish();
        m_prepared->counts.giveUp();
        return m_target.shown() + ": " + failure.message;
    }
}

std::variant<FleetSummary, std::string> FleetStore::summary(std::optional<std::size_t> top)
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    try {
        // Reading uncounted reports back costs about a second per 500 of them; settled, later summaries are
        // spared it. Where settling fails (a reader without write access) the summary reads them back instead,
        // so it is whole either way.
        const bool unsettled = [&] {
            QSqlQuery any = run(db, "SELECT 1 FROM reports WHERE current <> counted LIMIT 1");
            return any.next();
        }();
        // A role that may only select would have its refused settling logged by the server each time.
        const auto mayWrite = [&] {
            if (m_target.engine == Engine::sqlite) {
                return true;
            }
            QSqlQuery granted = run(db, "SELECT has_table_privilege('fleet_software', 'INSERT') "
                                        "AND has_table_privilege('reports', 'UPDATE')");
            return granted.next() && granted.value(0).toBool();
        };
        if (unsettled && mayWrite()) {
            [[maybe_unused]] const std::string notSettled = settle();
        }
        // The counts as last settled, plus what the reports not yet counted change.
        ReadTransaction transaction(db, m_target.engine);
        FleetSummary summary;
        QSqlQuery totals = run(db, "SELECT COUNT(*), COALESCE(SUM(CASE WHEN warnings > 0 THEN 1 ELSE 0 END), 0) "
                                   "FROM reports WHERE current = 1");
        if (totals.next()) {
            summary.machines = std::size_t(totals.value(0).toLongLong());
            summary.blocked = std::size_t(totals.value(1).toLongLong());
            summary.ready = summary.machines - summary.blocked;
        }
        std::map<std::string, std::array<qint64, 3>> counts; // machines, blocked, attention
        QSqlQuery rows =
            run(db, QString("SELECT identity, machines, blocked, attention FROM fleet_software UNION ALL ") +
                        kSoftwareChanges);
        while (rows.next()) {
            std::array<qint64, 3>& count = counts[rows.value(0).toString().toStdString()];
            for (std::size_t field = 0; field < count.size(); ++field) {
                count[field] += rows.value(int(field) + 1).toLongLong();
            }
        }
        // Per list, software and value: the machines.
        std::array<std::map<std::string, std::map<std::string, qint64>>, UnsettledCounts::kLists> lists;
        for (std::size_t list = 0; list < kCountLists.size(); ++list) {
            const auto& [table, column] = kCountLists[list];
            QSqlQuery values =
                run(db, QString("SELECT identity, %2, machines FROM %1 UNION ALL ").arg(table, column) +
                            listChanges(column));
            while (values.next()) {
                lists[list][values.value(0).toString().toStdString()][values.value(1).toString().toStdString()] +=
                    values.value(2).toLongLong();
            }
        }
        const auto countsOf = [&](UnsettledCounts::List list, const std::string& identity) {
            std::vector<MachineCount> found;
            for (const auto& [text, machines] : lists[list][identity]) {
                if (machines > 0) {
                    found.push_back({text, std::size_t(machines)});
                }
            }
            return found;
        };
        std::map<std::string, std::pair<qint64, std::string>> newestFinding;
        QSqlQuery findings = run(db, "SELECT f.identity, f.status, f.checked_at FROM vendor_findings f "
                                     "JOIN reports r ON r.id = f.report_id WHERE r.current = 1");
        while (findings.next()) {
            const std::pair<qint64, std::string> finding{findings.value(2).toLongLong(),
                                                         findings.value(1).toString().toStdString()};
            auto [it, inserted] = newestFinding.try_emplace(findings.value(0).toString().toStdString(), finding);
            // The newest; among equally new ones the first in plain order, whichever order the rows come in.
            if (!inserted && (finding.first > it->second.first ||
                              (finding.first == it->second.first && finding.second < it->second.second))) {
                it->second = finding;
            }
        }
        for (const auto& [identity, count] : counts) {
            if (count[0] <= 0) {
                continue; // no current report has it any more
            }
            SoftwareSummary item{.identity = identity,
                                 .name = mostFrequent(countsOf(UnsettledCounts::names, identity)),
                                 .kind = mostFrequent(countsOf(UnsettledCounts::kinds, identity)),
                                 .machines = std::size_t(count[0]),
                                 .blockedMachines = std::size_t(count[1]),
                                 .attentionMachines = std::size_t(count[2]),
                                 .versions = countsOf(UnsettledCounts::versions, identity),
                                 .statuses = countsOf(UnsettledCounts::statuses, identity),
                                 .vendorStatus = std::nullopt};
            sortCounts(item.versions);
            sortCounts(item.statuses);
            if (const auto found = newestFinding.find(identity); found != newestFinding.end()) {
                item.vendorStatus = found->second.second;
            }
            summary.software.push_back(std::move(item));
        }
        std::sort(summary.software.begin(), summary.software.end(),
                  [](const SoftwareSummary& a, const SoftwareSummary& b) {
                      if (a.blockedMachines != b.blockedMachines) {
                          return a.blockedMachines > b.blockedMachines;
                      }
                      return a.machines != b.machines ? a.machines > b.machines : a.identity < b.identity;
                  });
        if (top && summary.software.size() > *top) {
            summary.software.resize(*top);
        }
        return summary;
    } catch (const StoreFailure& failure) {
        return m_target.shown() + ": " + failure.message;
    }
}

std::variant<std::vector<FleetMachine>, std::string> FleetStore::machines()
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    try {
        ReadTransaction transaction(db, m_target.engine);
        std::map<std::string, std::size_t> reports;
        QSqlQuery counts = run(db, "SELECT machine, COUNT(*) FROM reports GROUP BY machine");
        while (counts.next()) {
            reports[counts.value(0).toString().toStdString()] = std::size_t(counts.value(1).toLongLong());
        }
        std::vector<FleetMachine> machines;
        QSqlQuery rows = run(db, "SELECT machine, system, architecture, kelvara_version, scanned_at, entries, warnings "
                                 "FROM reports WHERE current = 1");
        while (rows.next()) {
            std::string name = rows.value(0).toString().toStdString();
            const std::size_t stored = reports[name];
            machines.push_back({.name = std::move(name),
                                .system = rows.value(1).toString().toStdString(),
                                .architecture = rows.value(2).toString().toStdString(),
                                .kelvaraVersion = rows.value(3).toString().toStdString(),
                                .scannedAt = fromSeconds(rows.value(4).toLongLong()),
                                .entries = std::size_t(rows.value(5).toLongLong()),
                                .warnings = std::size_t(rows.value(6).toLongLong()),
                                .reports = stored});
        }
        // Plain text order, the same from both engines whatever the server's collation.
        std::sort(machines.begin(), machines.end(),
                  [](const FleetMachine& a, const FleetMachine& b) { return a.name < b.name; });
        return machines;
    } catch (const StoreFailure& failure) {
        return m_target.shown() + ": " + failure.message;
    }
}

std::variant<std::size_t, std::string> FleetStore::remove(const std::string& machine)
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const QString name = QString::fromStdString(machine);
    try {
        WriteTransaction transaction(db, m_target.engine);
        Statements& statements = m_prepared->statements;
        statements.run("UPDATE reports SET current = 0 WHERE machine = ?", {name});
        fold(statements);
        statements.finish();
        for (const char* table : {"entries", "vendor_findings"}) {
            run(db, QString("DELETE FROM %1 WHERE report_id IN (SELECT id FROM reports WHERE machine = ?)").arg(table),
                {name});
        }
        QSqlQuery removed = run(db, "DELETE FROM reports WHERE machine = ?", {name});
        const auto count = std::size_t(std::max(0, removed.numRowsAffected()));
        transaction.commit();
        return count;
    } catch (const StoreFailure& failure) {
        return m_target.shown() + ": " + failure.message;
    }
}
