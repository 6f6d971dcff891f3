// `FleetStore`: many machines' reports in one store — a SQLite file or a PostgreSQL database, through one code
// path — and the roll-up over each machine's current report. Reports go in one transaction each, read as they
// stream, so neither their number nor their size sets the memory; writers take turns (SQLite's write lock, a
// PostgreSQL advisory lock), so several `fleet add` at once lose nothing. Failures are one line each and never
// show a password. Called from one thread per store (which reads reports ahead on a thread of its own); a
// process may open several.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <variant>
#include <vector>

#include <QString>

#include "fleet/fleet_summary.h"
#include "fleet/fleet_target.h"

// What a report that does not say it stands for.
struct ReportFallbacks {
    std::string machine; // --machine-name, else the file's name without extension; empty: none
    std::chrono::system_clock::time_point scannedAt; // the file's modification time, or now
};

// One report for `FleetStore::add`.
struct ReportInput {
    std::unique_ptr<std::streambuf> bytes;
    std::string name; // the file, for messages; empty: none
    ReportFallbacks fallbacks;
    // Why its bytes could not all be read: asked once they were; empty while all is well. Names the input.
    std::function<std::string()> error;
};

struct AddOutcome {
    enum class Result : std::uint8_t { added, alreadyStored, malformed, storeFailed };
    Result result = Result::added;
    std::string machine; // added, alreadyStored: the machine it describes
    std::string message; // malformed, storeFailed: one line naming the problem
};

class FleetStore {
public:
    enum class Opening : std::uint8_t { existing, createIfMissing };

    // Connects and checks the store; with createIfMissing an empty database (or a missing SQLite file) gets the
    // tables first. One line when the target cannot be reached or refuses, is no fleet store, is damaged, or was
    // written by a newer program.
    static std::variant<std::unique_ptr<FleetStore>, std::string> open(const FleetTarget& target, Opening opening);

    ~FleetStore();
    FleetStore(const FleetStore&) = delete; // owns its connection
    FleetStore& operator=(const FleetStore&) = delete;

    // Reads the reports `next` hands out, until it hands out none, and stores each with its entries, or nothing
    // of it: a malformed report, or one whose input reports an error, leaves no trace. A report stored before (the
    // same bytes) changes nothing. The next reports are read on a second thread while one goes in.
    // `heard` learns each outcome, in order, and stops the adding by returning false; a store failure stops it
    // after `heard` learned it.
    void add(const std::function<std::optional<ReportInput>()>& next,
             const std::function<bool(const AddOutcome&)>& heard);

    // Brings the counts up to date with the reports added; `add` does it now and then, `summary` before it
    // reads where it may write. Empty, or one line naming the failure.
    std::string settle();

    // Over every machine's current report, those not yet counted included; `top` limits the software list.
    std::variant<FleetSummary, std::string> summary(std::optional<std::size_t> top);
    // Every machine, by name.
    std::variant<std::vector<FleetMachine>, std::string> machines();
    // Removes the machine with all its reports; the number of reports removed (0: no such machine).
    std::variant<std::size_t, std::string> remove(const std::string& machine);

private:
    struct Prepared;
    struct OpenReport;

    AddOutcome addOne(OpenReport& report, const std::function<void()>& readMore);

    FleetStore(QString connection, FleetTarget target);

    QString m_connection; // the Qt connection's name, unique in the process
    FleetTarget m_target;
    std::unique_ptr<Prepared> m_prepared; // the statements `add` runs, prepared once per connection
    int m_unsettled = 0;                   // reports this store added since it last settled the counts
};
