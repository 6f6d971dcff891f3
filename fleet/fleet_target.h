// `FleetTarget`: where a fleet store lives, as `--db` names it — a file path (SQLite) or a postgresql:// or
// postgres:// address (a PostgreSQL server) — and the text messages show for it, which never holds a password.
// Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct FleetTarget {
    enum class Engine { sqlite, postgresql };
    Engine engine = Engine::sqlite;
    std::string file; // sqlite: the absolute path

    // postgresql: the parts of the address; empty ones are left to the client library's defaults (and its
    // PGPASSWORD and .pgpass, when the address holds no password).
    std::string host; // a name, an address, or a socket folder
    std::optional<int> port;
    std::string database;
    std::string user;
    std::string password;
    std::vector<std::pair<std::string, std::string>> parameters; // the address's query, as libpq keywords

    // The file path, or the address with "***" for its password.
    [[nodiscard]] std::string shown() const;

    // `text` as a target: an address when it starts with postgresql:// or postgres://, else a file path. One line
    // naming the problem when the address is malformed.
    static std::variant<FleetTarget, std::string> parse(std::string_view text);
};
