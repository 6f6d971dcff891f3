// The tables of a fleet store and their version: one statement list for SQLite and PostgreSQL, with the
// version a store written by this program carries. Any thread.
#pragma once

#include <span>
#include <string_view>

namespace FleetSchema {

// Stored in fleet_schema; a store with a higher number was written by a newer program and is not touched.
inline constexpr int kVersion = 1;

// Every table the store needs, for telling a damaged store from a sound one.
std::span<const std::string_view> tables();

// The statements that create the tables and indexes in an empty database, in order, and record kVersion.
std::span<const std::string_view> creation();

} // namespace FleetSchema
