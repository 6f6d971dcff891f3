#include "fleet/fleet_schema.h"

#include <array>

namespace FleetSchema {
namespace {

using namespace std::string_view_literals;

constexpr std::array kTables = {"fleet_schema"sv,   "reports"sv,        "entries"sv,   "vendor_findings"sv,
                                "fleet_software"sv, "fleet_versions"sv, "fleet_names"sv, "fleet_kinds"sv,
                                "fleet_statuses"sv};

// reports holds every report ever added (a machine's history); `current` marks each machine's newest one. The
// entries of a report are its records as the summary needs them; the fleet_* tables hold the summary's counts
// over the reports marked `counted`, so that a summary reads a few rows per software instead of every entry of
// every machine. The counts follow `current` in batches (see FleetStore): updating them per report would
// rewrite most of their pages for every report. Times are seconds since 1970 in UTC; flags are 0 or 1, the one
// integer form both engines share.
constexpr std::array kCreation = {
    "CREATE TABLE fleet_schema (version INTEGER NOT NULL)"sv,
    "CREATE TABLE reports (id BIGINT PRIMARY KEY, machine TEXT NOT NULL, scanned_at BIGINT NOT NULL, "
    "kelvara_version TEXT NOT NULL, system TEXT NOT NULL, architecture TEXT NOT NULL, digest TEXT NOT NULL, "
    "entries BIGINT NOT NULL, warnings BIGINT NOT NULL, current INTEGER NOT NULL, counted INTEGER NOT NULL)"sv,
    "CREATE UNIQUE INDEX reports_digest ON reports (digest)"sv,
    "CREATE INDEX reports_machine ON reports (machine, current)"sv,
    "CREATE INDEX reports_current ON reports (current, machine)"sv,
    "CREATE INDEX reports_uncounted ON reports (id) WHERE current <> counted"sv,
    "CREATE TABLE entries (report_id BIGINT NOT NULL, identity TEXT NOT NULL, name TEXT NOT NULL, "
    "kind TEXT NOT NULL, version TEXT NOT NULL, status TEXT NOT NULL, warning INTEGER NOT NULL, "
    "attention INTEGER NOT NULL)"sv,
    "CREATE INDEX entries_report ON entries (report_id, identity)"sv,
    "CREATE TABLE vendor_findings (report_id BIGINT NOT NULL, identity TEXT NOT NULL, status TEXT NOT NULL, "
    "checked_at BIGINT NOT NULL)"sv,
    "CREATE INDEX vendor_findings_report ON vendor_findings (report_id)"sv,
    "CREATE TABLE fleet_software (identity TEXT PRIMARY KEY, machines BIGINT NOT NULL, blocked BIGINT NOT NULL, "
    "attention BIGINT NOT NULL)"sv,
    "CREATE TABLE fleet_versions (identity TEXT NOT NULL, version TEXT NOT NULL, machines BIGINT NOT NULL, "
    "PRIMARY KEY (identity, version))"sv,
    "CREATE TABLE fleet_names (identity TEXT NOT NULL, name TEXT NOT NULL, machines BIGINT NOT NULL, "
    "PRIMARY KEY (identity, name))"sv,
    "CREATE TABLE fleet_kinds (identity TEXT NOT NULL, kind TEXT NOT NULL, machines BIGINT NOT NULL, "
    "PRIMARY KEY (identity, kind))"sv,
    "CREATE TABLE fleet_statuses (identity TEXT NOT NULL, status TEXT NOT NULL, machines BIGINT NOT NULL, "
    "PRIMARY KEY (identity, status))"sv,
    "INSERT INTO fleet_schema (version) VALUES (1)"sv,
};

static_assert(kVersion == 1, "the last creation statement records the version");

} // namespace

std::span<const std::string_view> tables()
{
    return kTables;
}

std::span<const std::string_view> creation()
{
    return kCreation;
}

} // namespace FleetSchema
