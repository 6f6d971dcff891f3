// A window's workspace over a temporary home folder whose Applications folder holds real bundles, for the
// workspace's tests: scanning, a scan the test writes itself, waiting for the end of a run on the event loop, and
// the entries' names.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "tests/support/bundle_builder.h"
#include "tests/support/macho_fixtures.h"
#include "tests/support/memory_preferences.h"
#include "tests/support/temp_tree.h"
#include "tests/workspace/scripted_platform.h"
#include "tests/workspace/scripted_scan.h"
#include "workspace/scan_session.h"
#include "workspace/vendor_check.h"
#include "workspace/workspace.h"

// Readable failure messages for Qt's texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

class WorkspaceTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!MachOFixtures::instance().skipReason().empty()) {
            GTEST_SKIP() << MachOFixtures::instance().skipReason();
        }
        m_platform.home = QString::fromStdString(m_home.path());
    }

    Workspace& workspace(Workspace::Sources sources = {})
    {
        if (!m_workspace) {
            m_workspace = std::make_unique<Workspace>(m_platform, m_store, withScript(std::move(sources)));
        }
        return *m_workspace;
    }

    // `sources` with the scanner that runs the scans the test writes.
    Workspace::Sources withScript(Workspace::Sources sources)
    {
        sources.scanner = m_scan.scanner();
        return sources;
    }

    // An application bundle in the home folder's Applications folder, with a real arm64 program.
    std::string application(const std::string& name, const std::string& identifier = "",
                            const std::string& version = "1.0")
    {
        static const std::string program = MachOFixtures::instance().executable(Triple::kArm64);
        const std::string folder = "Applications/" + name + ".app";
        std::map<std::string, PlistValue> keys = {
            {"CFBundleName", name}, {"CFBundleExecutable", name}, {"CFBundleShortVersionString", version}};
        if (!identifier.empty()) {
            keys["CFBundleIdentifier"] = identifier;
        }
        writePlist(m_home, folder + "/Contents/Info.plist", keys);
        m_home.copy(folder + "/Contents/MacOS/" + name, program);
        return m_home.path(folder);
    }

    // Runs the event loop until the running scan has ended.
    static bool scanEnded(Workspace& workspace)
    {
        const ScanSession& session = *workspace.scanSession();
        QSignalSpy ended(&session, &ScanSession::scanningChanged);
        return !session.scanning() || (ended.wait(60'000) && !session.scanning());
    }

    static bool scanned(Workspace& workspace)
    {
        workspace.scanSession()->scan();
        return scanEnded(workspace);
    }

    // A whole scan that finds exactly `records`, as the window takes in any scan.
    bool scannedRecords(Workspace& workspace, std::vector<AppResult> records)
    {
        m_scan.nextFinds(std::move(records));
        return scanned(workspace);
    }

    // Runs the event loop until the running vendor check has ended.
    static bool vendorCheckEnded(Workspace& workspace)
    {
        const VendorCheck& check = *workspace.vendorCheck();
        QSignalSpy ended(&check, &VendorCheck::checkingVendorsChanged);
        return !check.checkingVendors() || (ended.wait(30'000) && !check.checkingVendors());
    }

    static std::vector<std::string> names(const std::vector<AppResult>& entries)
    {
        std::vector<std::string> out;
        for (const AppResult& app : entries) {
            out.push_back(app.name);
        }
        return out;
    }

    TempTree m_home;
    ScriptedPlatform m_platform;
    MemoryPreferences m_store;
    ScriptedScan m_scan;
    std::unique_ptr<Workspace> m_workspace;
};
