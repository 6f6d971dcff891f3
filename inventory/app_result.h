// `AppResult`, the inventory record of one entry, and the three verdicts derived from it. Pure values;
// any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inventory/architecture_status.h"
#include "inventory/entry_kind.h"
#include "inventory/optional_box.h"
#include "inventory/vendor_finding.h"

struct AppResult {
    std::string name;
    std::string version;
    std::string path; // resolved, standardised; the record's identity within a scan
    ArchitectureStatus status = ArchitectureStatus::unclear;
    std::vector<std::string> components;
    std::string architectures;
    std::string bundleIdentifier;
    OptionalBox<VendorFinding> vendorFinding; // most entries are never checked
    EntryKind kind = EntryKind::application;

    [[nodiscard]] const std::string& id() const { return path; }

    // Computed from the current field values on every call; nothing is cached.
    [[nodiscard]] bool hasWarning() const;
    [[nodiscard]] bool needsAttention() const;
    [[nodiscard]] std::string assessment() const;

    bool operator==(const AppResult&) const = default;
};

// The finding's status, or notChecked for an entry without a finding.
VendorStatus vendorStatus(const AppResult& app);
