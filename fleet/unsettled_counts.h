// `UnsettledCounts`: what the reports one store added since it last settled add to the summary's counts,
// gathered while their entries stream past. Settling then writes these few rows instead of reading every entry
// of the batch back and grouping it again. Only a help: when a batch outgrows its bound, or one of its reports
// stops being current before it is counted, it gives up and settling reads the entries back as it always can.
// One thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct AppResult;

class UnsettledCounts {
public:
    // The summary's lists of values per software, as the tables name them.
    enum List : std::uint8_t { versions, names, kinds, statuses };
    static constexpr std::size_t kLists = 4;

    struct Count {
        std::int64_t machines = 0;
        std::uint64_t report = 0; // the last report that counted here
    };
    struct Software {
        Count machines;
        Count blocked;
        Count attention;
        std::array<std::vector<std::pair<std::string, Count>>, kLists> lists; // a few values each
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using Table = std::unordered_map<std::string, Software, TextHash, std::equal_to<>>;

    // A report's entries start coming; none of them counts unless the report is kept.
    void beginReport();
    void addEntry(std::string_view identity, const AppResult& app, bool warning, bool attention);
    // The report went in as its machine's current report, under `id`.
    void keep(std::int64_t id);
    // The report begun last did not go in (or was kept already): takes back what it added.
    void dropReport();
    // A report this store kept stopped being current before it was counted (or something else went wrong): the
    // counts gathered can no longer be trusted until the next `clear`.
    void giveUp();
    // After settling, whichever way it went.
    void clear();

    // False once given up; the reports kept and their counts are then empty.
    [[nodiscard]] bool usable() const { return m_usable; }
    [[nodiscard]] const std::vector<std::int64_t>& reports() const { return m_reports; }
    // Per software, what the kept reports add; counts of 0 are left over from reports taken back.
    [[nodiscard]] const Table& software() const { return m_software; }

private:
    // One count the open report added to: a list's value, or (field kLists and on) machines, blocked, attention.
    struct Added {
        Software* software;
        std::uint32_t index;
        std::uint8_t field;
    };

    void count(Software& software, std::uint8_t field, std::uint32_t index = 0);
    static Count& at(const Added& added);

    Table m_software;
    std::vector<Added> m_added; // what the open report added to, to take it back
    std::vector<std::int64_t> m_reports;
    std::uint64_t m_report = 0; // the open report's number in this process
    std::size_t m_rows = 0;     // rows held in m_software
    bool m_usable = true;
};
