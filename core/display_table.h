// The German display texts of an enumeration as one constant table of (case, text) rows, with the lookups in
// both directions that every enumeration of the inventory needs. Pure values; any thread.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

template <class Enum, std::size_t N> struct DisplayTable {
    std::array<std::pair<Enum, std::string_view>, N> rows;

    // The text lookup indexes the rows by the case's value, so a table is only usable when it lists every case
    // once, in declaration order; each table asserts this where it is defined.
    [[nodiscard]] constexpr bool inDeclarationOrder() const
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (static_cast<std::size_t>(rows[i].first) != i) {
                return false;
            }
        }
        return true;
    }

    [[nodiscard]] constexpr std::string_view text(Enum value) const
    {
        return rows[static_cast<std::size_t>(value)].second;
    }

    // The case whose text equals `text` exactly (case-sensitive, whole text).
    [[nodiscard]] constexpr std::optional<Enum> value(std::string_view text) const
    {
        for (const auto& [value, display] : rows) {
            if (display == text) {
                return value;
            }
        }
        return std::nullopt;
    }

    [[nodiscard]] constexpr std::array<Enum, N> cases() const
    {
        std::array<Enum, N> all{};
        for (std::size_t i = 0; i < N; ++i) {
            all[i] = rows[i].first;
        }
        return all;
    }
};

// Lets a table be written as a braced list of rows, its size counted by the compiler.
template <class Enum, std::size_t N>
consteval DisplayTable<Enum, N> displayTable(const std::pair<Enum, std::string_view> (&rows)[N])
{
    DisplayTable<Enum, N> table{};
    for (std::size_t i = 0; i < N; ++i) {
        table.rows[i] = rows[i];
    }
    return table;
}
