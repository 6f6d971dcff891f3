// Shared helpers for the scan tests: real program files, compact record summaries and a scan over a tree.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "inventory/scanner.h"
#include "tests/support/bundle_builder.h"
#include "tests/support/macho_fixtures.h"
#include "tests/support/temp_tree.h"

namespace scan_fixture {

// Program files: real toolchain output where the toolchain makes it, header bytes for the rest.
struct Programs {
    std::string universal, intel, arm64, armv7, i386Object;
};

inline Programs programs()
{
    auto& f = MachOFixtures::instance();
    return {f.fat({f.executable(Triple::kX86_64), f.executable(Triple::kArm64)}), f.executable(Triple::kX86_64),
            f.executable(Triple::kArm64), f.object(Triple::kArmv7), f.object(Triple::kI386)};
}

inline const std::string kPowerPC{"\xfe\xed\xfa\xce\x00\x00\x00\x12", 8};

// "name | version | status | architectures | components | bundle id | kind | path below the tree".
inline std::string summary(const AppResult& app, const TempTree& tree)
{
    std::ostringstream out;
    std::string components;
    for (const auto& c : app.components) {
        components += (components.empty() ? "" : ";") + c;
    }
    std::string path = app.path;
    if (path.starts_with(tree.path() + "/")) {
        path = path.substr(tree.path().size() + 1);
    }
    out << app.name << " | " << app.version << " | " << rawValue(app.status) << " | " << app.architectures << " | "
        << components << " | " << app.bundleIdentifier << " | " << rawValue(app.kind) << " | " << path;
    return out.str();
}

inline std::vector<std::string> summaries(const ScanReport& report, const TempTree& tree)
{
    std::vector<std::string> out;
    for (const auto& app : report.apps) {
        out.push_back(summary(app, tree));
    }
    return out;
}

} // namespace scan_fixture
