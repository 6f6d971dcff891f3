/*
 * Pins down the text forms of a vendor finding: the status strings, which serve as raw values and
 * as the stored JSON value, and the JSON object with its key order and time format. One constant
 * finding is written and read back, then damaged one key or value at a time to show that reading
 * yields nothing rather than a partial finding.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/iso8601.h"
#include "inventory/vendor_finding.h"

namespace {

using namespace std::chrono;

// Every part of the time below the year has one digit, so the expected "2025-05-06T07:08:09Z" also
// proves the zero padding.
const VendorFinding kFinding{.status = VendorStatus::supported,
                             .source = "https://support.example.com/a?b=c",
                             .checkedAt = sys_days{2025y / May / 6} + 7h + 8min + 9s,
                             .evidence = "Word 16.89 is compatible with macOS 28.",
                             .note = "Automatischer Textfund"};

TEST(VendorStatus, DisplayTextsAndNegatives)
{
    // The order matters, because row i is compared with kAllVendorStatuses[i].
    const std::pair<VendorStatus, const char*> expected[] = {
        {VendorStatus::notChecked, "Nicht geprüft"},
        {VendorStatus::noSource, "Keine Quelle hinterlegt"},
        {VendorStatus::noStatement, "Keine macOS-28-Aussage"},
        {VendorStatus::review, "Aussage manuell prüfen"},
        {VendorStatus::incompatible, "Textfund: läuft nicht"},
        {VendorStatus::unsupported, "Textfund: nicht unterstützt"},
        {VendorStatus::supported, "Textfund: kompatibel"},
        {VendorStatus::failed, "Abruf fehlgeschlagen"},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(kAllVendorStatuses[i], expected[i].first);
        EXPECT_EQ(rawValue(expected[i].first), expected[i].second);
        EXPECT_EQ(vendorStatusFromRawValue(expected[i].second), expected[i].first);
        // A failed retrieval or a missing statement is not negative; only the two explicit
        // refusals are.
        EXPECT_EQ(isNegative(expected[i].first),
                  expected[i].first == VendorStatus::incompatible || expected[i].first == VendorStatus::unsupported);
    }
}

TEST(VendorFindingJson, WritesKeysInFieldOrder)
{
    // Comparing the dumped text makes key order count.
    EXPECT_EQ(toJson(kFinding).dump(),
              R"({"status":"Textfund: kompatibel","source":"https://support.example.com/a?b=c",)"
              R"("checkedAt":"2025-05-06T07:08:09Z","evidence":"Word 16.89 is compatible with macOS 28.",)"
              R"("note":"Automatischer Textfund"})");
    // Parsing into a plain json object sorts the keys by name, so this also shows that reading
    // does not depend on their order.
    EXPECT_EQ(vendorFindingFromJson(nlohmann::json::parse(toJson(kFinding).dump())), kFinding);
}

TEST(VendorFindingJson, RejectsIncompleteOrUnknown)
{
    const nlohmann::json good = nlohmann::json::parse(toJson(kFinding).dump());
    for (const char* key : {"status", "source", "checkedAt", "evidence", "note"}) {
        nlohmann::json missing = good;
        missing.erase(key);
        EXPECT_EQ(vendorFindingFromJson(missing), std::nullopt) << "without " << key;
    }
    // Status matching is exact: other case, a trailing space, an empty string and the enumerator's
    // name are all refused.
    for (const char* status : {"textfund: kompatibel", "Textfund: kompatibel ", "", "supported"}) {
        nlohmann::json bad = good;
        bad["status"] = status;
        EXPECT_EQ(vendorFindingFromJson(bad), std::nullopt) << status;
    }
    nlohmann::json badTime = good;
    badTime["checkedAt"] = "yesterday";
    EXPECT_EQ(vendorFindingFromJson(badTime), std::nullopt);
    nlohmann::json numberNote = good;
    numberNote["note"] = 5;
    EXPECT_EQ(vendorFindingFromJson(numberNote), std::nullopt);
    // A value that is not an object gives nullopt too, rather than an exception.
    EXPECT_EQ(vendorFindingFromJson(nlohmann::json::array()), std::nullopt);
}

} // namespace
