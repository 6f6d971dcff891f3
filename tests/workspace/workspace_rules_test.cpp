#include <functional>
#include <memory>

#include "tests/workspace/workspace_fixture.h"

namespace {

// Each state of a window, entered in a fresh workspace. The running states are held by not returning to the
// event loop: a scan's end and a vendor run's next step are both posted to it.
enum class State { fresh, scanned, scanning, checkingVendors };

struct Allowed {
    bool busy, scan, checkVendors, exportResults, changeScope, addFolders, editSources;
};

// A verb, and whether it acted: each is tried on a workspace of its own, as one that acts changes the state.
struct Verb {
    const char* name;
    std::function<bool(Workspace&, ScriptedPlatform&)> acted;
};

class WorkspaceRulesTest : public WorkspaceTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        application("Alpha");
        application("Beta");
    }

    std::unique_ptr<Workspace> enter(State state)
    {
        auto w = std::make_unique<Workspace>(m_platform, m_store);
        if (state != State::fresh) {
            w->scanSession()->scan();
        }
        if (state == State::scanned || state == State::checkingVendors) {
            EXPECT_TRUE(scanEnded(*w));
            EXPECT_EQ(w->results().size(), 2u);
        }
        if (state == State::checkingVendors) {
            w->vendorCheck()->checkAllManufacturers();
        }
        EXPECT_EQ(w->scanSession()->scanning(), state == State::scanning);
        EXPECT_EQ(w->vendorCheck()->checkingVendors(), state == State::checkingVendors);
        return w;
    }
};

const Verb kVerbs[] = {
    {"scan",
     [](Workspace& w, ScriptedPlatform&) {
         QSignalSpy started(w.scanSession(), &ScanSession::scanControlChanged);
         w.scanSession()->scan();
         return started.count() > 0;
     }},
    {"check vendors",
     [](Workspace& w, ScriptedPlatform&) {
         QSignalSpy started(w.vendorCheck(), &VendorCheck::vendorTaskChanged);
         QSignalSpy nothingToCheck(&w, &Workspace::showScanRequiredChanged);
         w.vendorCheck()->checkAllManufacturers();
         return started.count() + nothingToCheck.count() > 0;
     }},
    {"export",
     [](Workspace& w, ScriptedPlatform& platform) {
         const std::size_t asked = platform.proposedNames.size();
         w.exportResults();
         return platform.proposedNames.size() > asked;
     }},
    {"change scope",
     [](Workspace& w, ScriptedPlatform&) {
         const bool before = w.scanSession()->wholeMac();
         w.scanSession()->setWholeMac(!before);
         return w.scanSession()->wholeMac() != before;
     }},
    {"add folders",
     [](Workspace& w, ScriptedPlatform& platform) {
         platform.folderAnswer = QList<QUrl>{QUrl::fromLocalFile(platform.home + QStringLiteral("/Extra"))};
         const qsizetype before = w.scanSession()->extraRoots().size();
         w.scanSession()->addFolders();
         return w.scanSession()->extraRoots().size() != before;
     }},
    {"edit a source",
     [](Workspace& w, ScriptedPlatform&) {
         w.setEditingSource(true);
         return w.editingSource();
     }},
};

// State → what may happen → which verbs refuse. A refused verb leaves no trace; the rules the views bind to
// say the same as the verbs do.
TEST_F(WorkspaceRulesTest, StateDecidesWhatMayHappen)
{
    struct Case {
        const char* name;
        State state;
        Allowed allowed;
    };
    const Case cases[] = {
        {"fresh window", State::fresh, {false, true, true, false, true, true, true}},
        {"after a scan", State::scanned, {false, true, true, true, true, true, true}},
        {"scan running", State::scanning, {true, false, false, false, false, false, false}},
        {"vendor check running", State::checkingVendors, {true, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Workspace> shown = enter(c.state);
        EXPECT_EQ(shown->busy(), c.allowed.busy);
        EXPECT_EQ(shown->scanSession()->canScan(), c.allowed.scan);
        EXPECT_EQ(shown->vendorCheck()->canCheckVendors(), c.allowed.checkVendors);
        EXPECT_EQ(shown->canExport(), c.allowed.exportResults);
        EXPECT_EQ(shown->scanSession()->canChangeScope(), c.allowed.changeScope);
        EXPECT_EQ(shown->scanSession()->canAddFolders(), c.allowed.addFolders);
        EXPECT_EQ(shown->canEditSources(), c.allowed.editSources);
        const bool allowedByVerb[] = {c.allowed.scan,        c.allowed.checkVendors, c.allowed.exportResults,
                                      c.allowed.changeScope, c.allowed.addFolders,   c.allowed.editSources};
        for (std::size_t v = 0; v < std::size(kVerbs); ++v) {
            SCOPED_TRACE(kVerbs[v].name);
            const std::unique_ptr<Workspace> w = enter(c.state);
            EXPECT_EQ(kVerbs[v].acted(*w, m_platform), allowedByVerb[v]);
            scanEnded(*w);
        }
    }
}

// The views hear of every change of the rules: the start and end of each run, and the list turning non-empty;
// the views of either run hear each change as well.
TEST_F(WorkspaceRulesTest, RuleChangesAreAnnounced)
{
    Workspace& w = workspace();
    QSignalSpy announced(&w, &Workspace::allowedActionsChanged);
    QSignalSpy scanHeard(w.scanSession(), &ScanSession::allowedActionsChanged);
    QSignalSpy vendorHeard(w.vendorCheck(), &VendorCheck::allowedActionsChanged);
    w.scanSession()->scan();
    EXPECT_FALSE(w.canExport());
    EXPECT_GE(announced.count(), 1);
    ASSERT_TRUE(scanEnded(w));
    EXPECT_TRUE(w.canExport());
    EXPECT_TRUE(w.scanSession()->canScan());
    const int afterScan = int(announced.count());
    w.vendorCheck()->checkAllManufacturers();
    EXPECT_FALSE(w.scanSession()->canScan());
    EXPECT_EQ(announced.count(), afterScan + 1);
    EXPECT_EQ(scanHeard.count(), announced.count());
    EXPECT_EQ(vendorHeard.count(), announced.count());
}

} // namespace
