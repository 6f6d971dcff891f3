/*
 * Runs the table and navigation models against a workspace that has scanned three small bundles,
 * and checks the texts, row positions and signals they produce. Changes go in through the
 * workspace's setters or through a model's own `select` and `activate`, then are read back from
 * the models and the workspace, which have to agree. Signal spies are created after the preparing
 * calls, so they count just the change under test. Row numbers in the tests rely on the order that
 * `SetUp` checks.
 */
#include <functional>

#include <QAbstractItemModelTester>

#include "tests/workspace/workspace_fixture.h"
#include "workspace/app_version.h"
#include "workspace/display_text.h"
#include "workspace/navigation_model.h"
#include "workspace/results_model.h"

namespace {

// Three entries that the views tell apart: an Intel-only application (warned), a native application and a
// native Audio Unit.
class WorkspaceViewsTest : public WorkspaceTest {
protected:
    // Lays out the three bundles below the home folder and scans them, so each test body starts
    // with a filled list.
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        // A skip inside the base `SetUp` only returns from that function; without this check the
        // bundles would still be written and scanned for a skipped test.
        if (IsSkipped()) {
            return;
        }
        auto& fixtures = MachOFixtures::instance();
        writePlist(m_home, "Applications/Legacy.app/Contents/Info.plist",
                   {{"CFBundleExecutable", std::string("Legacy")}});
        // With x86_64 as its only architecture, this is the entry that gets the warning and the
        // "Nur Intel" status.
        m_home.copy("Applications/Legacy.app/Contents/MacOS/Legacy", fixtures.executable(Triple::kX86_64));
        m_modern = application("Modern");
        writePlist(m_home, "Library/Audio/Plug-Ins/Components/Synth.component/Contents/Info.plist",
                   {{"CFBundleExecutable", std::string("Synth")}});
        m_home.copy("Library/Audio/Plug-Ins/Components/Synth.component/Contents/MacOS/Synth",
                    fixtures.executable(Triple::kArm64));
        ASSERT_TRUE(scanned(workspace()));
        // Fixes the rows the tests use as plain numbers: Legacy 0, Modern 1, Synth 2. A failed
        // assertion here keeps the test body from running on a different list.
        ASSERT_EQ(names(workspace().results()), (std::vector<std::string>{"Legacy", "Modern", "Synth"}));
    }

    // Reads through column 0, because the models tell their values apart by role and not by
    // column.
    static QVariant cell(const QAbstractItemModel& model, int row, int role)
    {
        return model.data(model.index(row, 0), role);
    }

    // What `application` returned for Modern; the tests use it both as the entry's identity
    // (`selection`, `inspect`) and as the argument of `reveal`.
    std::string m_modern;
};

TEST_F(WorkspaceViewsTest, TableCells)
{
    const ResultsModel& model = *workspace().resultsModel();
    struct Row {
        QString name, symbol, symbolLabel;
        bool warned;
    };
    // In the order of the table's rows, since the loop compares by index. The warning symbol takes
    // the place of the kind's symbol: Legacy is an application like Modern but shows the triangle.
    const Row rows[] = {
        {"Legacy", "exclamationmark.triangle.fill", "Warnung", true},
        {"Modern", "app", "Programm", false},
        {"Synth", "puzzlepiece.extension", "Audio Unit", false},
    };
    // Stops the test on a wrong count, so that the loop neither reads invalid indexes nor
    // overlooks surplus rows.
    ASSERT_EQ(model.rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(rows[row].name.toStdString());
        EXPECT_EQ(cell(model, row, ResultsModel::NameRole).toString(), rows[row].name);
        EXPECT_EQ(cell(model, row, ResultsModel::SymbolRole).toString(), rows[row].symbol);
        EXPECT_EQ(cell(model, row, ResultsModel::SymbolLabelRole).toString(), rows[row].symbolLabel);
        EXPECT_EQ(cell(model, row, ResultsModel::WarnedRole).toBool(), rows[row].warned);
        // No vendor check has run, so these three vendor values are the same for all rows, whether
        // warned or not.
        EXPECT_EQ(cell(model, row, ResultsModel::VendorStatusRole).toString(), "Nicht geprüft");
        EXPECT_EQ(cell(model, row, ResultsModel::VendorHelpRole).toString(), "Noch keine Online-Prüfung durchgeführt.");
        EXPECT_EQ(cell(model, row, ResultsModel::VendorToneRole).value<ResultsModel::VendorTone>(),
                  ResultsModel::VendorTone::Secondary);
    }
    EXPECT_EQ(cell(model, 0, ResultsModel::StatusRole).toString(), "Nur Intel");
    EXPECT_EQ(cell(model, 0, ResultsModel::ArchitecturesRole).toString(), "x86_64");
    // Views bind to a role by this name, so renaming it would break them without a compile error.
    EXPECT_EQ(model.roleNames().value(ResultsModel::VendorToneRole), "vendorTone");
}

// Filters made tighter or looser announce removed and inserted rows; the model always lists what the workspace
// filtered, and a change it cannot express that way (none here) would reset it.
TEST_F(WorkspaceViewsTest, TheTableFollowsFilterChanges)
{
    Workspace& w = workspace();
    ResultsModel& model = *w.resultsModel();
    // Attached before the first step because it checks the model's row signals as they arrive; in
    // Fatal mode the first inconsistency ends the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // Reads the names through the model's own rows and data, as a view would, to be compared with
    // the workspace's filtered list.
    const auto listed = [&] {
        std::vector<std::string> out;
        for (int row = 0; row < model.rowCount(); ++row) {
            out.push_back(cell(model, row, ResultsModel::NameRole).toString().toStdString());
        }
        return out;
    };
    // The steps build on each other: the search for "n" is still set while the entry filter goes
    // from 2 to 1 and the warnings switch comes on. Reordering them changes which rows each step
    // removes or inserts.
    const std::function<void()> steps[] = {
        [&] { w.setSearch("n"); },        [&] { w.setEntryFilter(2); }, [&] { w.setEntryFilter(1); },
        [&] { w.setWarningsOnly(true); }, [&] { w.selectPage(0); },     [&] { w.setSearch("zzz"); },
        [&] { w.setSearch(""); },
    };
    for (const auto& step : steps) {
        step();
        // Compared after each step, so a wrong row range shows at the step that caused it and not
        // just in the final list.
        EXPECT_EQ(listed(), names(w.filtered()));
    }
    // A reset would also give the right list, but views lose their current item with it; only this
    // count tells the two apart.
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(WorkspaceViewsTest, VendorToneFollowsTheStatusAlone)
{
    using Tone = ResultsModel::VendorTone;
    // Only `incompatible` raises the alarm. `unsupported` is a caution like `review` and `failed`,
    // and `supported` gets no tone of its own but shares the quiet one with the statuses that say
    // nothing.
    const std::pair<VendorStatus, Tone> tones[] = {
        {VendorStatus::notChecked, Tone::Secondary},  {VendorStatus::noSource, Tone::Secondary},
        {VendorStatus::noStatement, Tone::Secondary}, {VendorStatus::review, Tone::Caution},
        {VendorStatus::incompatible, Tone::Alarm},    {VendorStatus::unsupported, Tone::Caution},
        {VendorStatus::supported, Tone::Secondary},   {VendorStatus::failed, Tone::Caution},
    };
    for (const auto& [status, tone] : tones) {
        SCOPED_TRACE(std::string(rawValue(status)));
        EXPECT_EQ(ResultsModel::vendorTone(status), tone);
    }
}

TEST_F(WorkspaceViewsTest, NavigationPagesAndCounts)
{
    Workspace& w = workspace();
    const NavigationModel& nav = *w.navigationModel();
    // Collects one role over all pages as texts. Boolean roles turn into "true" and "false" this
    // way, so one helper serves the counts and the flags.
    const auto column = [&](int role) {
        QStringList values;
        for (int row = 0; row < nav.rowCount(); ++row) {
            values << cell(nav, row, role).toString();
        }
        return values;
    };
    EXPECT_EQ(column(NavigationModel::TitleRole),
              (QStringList{"Alle Einträge", "Programme", "Erweiterungen", "Warnungen"}));
    // All three entries; Legacy and Modern as applications; Synth as the extension; Legacy again
    // as the only warning. An entry can count on more than one page.
    EXPECT_EQ(column(NavigationModel::CountTextRole), (QStringList{"3", "2", "1", "1"}));
    EXPECT_EQ(column(NavigationModel::SelectedRole), (QStringList{"true", "false", "false", "false"}));
    EXPECT_EQ(column(NavigationModel::WarningRole), (QStringList{"false", "false", "false", "true"}));
    EXPECT_EQ(column(NavigationModel::RaisedRole), (QStringList{"false", "false", "false", "true"}));
    EXPECT_TRUE(w.warningsRaised());

    // Sets one filter that the page click must clear and one that it must leave alone.
    w.setSearch("Syn");
    w.setAttentionOnly(true);
    // Created after the two setters, so what it counts comes from the click.
    QSignalSpy changed(w.navigationModel(), &QAbstractItemModel::dataChanged);
    w.navigationModel()->activate(3);
    EXPECT_GT(changed.count(), 0);
    EXPECT_TRUE(w.warningsOnly());
    EXPECT_EQ(w.entryFilter(), 0);
    EXPECT_TRUE(w.search().isEmpty());
    EXPECT_TRUE(w.attentionOnly()) << "no page touches the attention toggle";
    EXPECT_EQ(w.tableTitle(), "Warnungen");
    // The selection mark moves from the first row to the fourth; exactly one page is marked before
    // and after.
    EXPECT_EQ(column(NavigationModel::SelectedRole), (QStringList{"false", "false", "false", "true"}));
    EXPECT_EQ(names(w.filtered()), std::vector<std::string>{"Legacy"});

    // The search thins the table but never the sidebar; the attention toggle keeps the search text.
    w.navigationModel()->activate(1);
    // Lower case on purpose: the search finds "Legacy" regardless of case.
    w.setSearch("legacy");
    w.setAttentionOnly(false);
    EXPECT_EQ(w.search(), "legacy");
    EXPECT_EQ(names(w.filtered()), std::vector<std::string>{"Legacy"});
    EXPECT_EQ(w.filteredCountText(), "1");
    // The counts match those before any filter was set, although the table is now down to one row.
    EXPECT_EQ(column(NavigationModel::CountTextRole), (QStringList{"3", "2", "1", "1"}));
    EXPECT_EQ(w.entriesCountText(), "3");
    EXPECT_EQ(w.warningCountText(), "1");
    EXPECT_EQ(w.evaluatedCountText(), "0");
}

// A page click and the report's jump each change several filter fields, and each field is announced once, but
// the list is filtered, and the table told, only once per action.
// Before any list or filter change the sidebar already stands on all entries, with nothing counted.
using NewWindowTest = WorkspaceTest;

// Uses the base fixture directly, so none of the three bundles is written and no scan is started
// by the test.
TEST_F(NewWindowTest, TheSidebarStandsOnAllEntries)
{
    const NavigationModel& nav = *workspace().navigationModel();
    // The four pages exist without a list; the loop then expects the mark on row 0 alone.
    ASSERT_EQ(nav.rowCount(), 4);
    for (int row = 0; row < nav.rowCount(); ++row) {
        const QModelIndex at = nav.index(row);
        EXPECT_EQ(nav.data(at, NavigationModel::SelectedRole).toBool(), row == 0) << row;
        EXPECT_EQ(nav.data(at, NavigationModel::CountTextRole).toString(), "0") << row;
        EXPECT_FALSE(nav.data(at, NavigationModel::RaisedRole).toBool()) << row;
    }
}

TEST_F(WorkspaceViewsTest, OneActionFiltersOnce)
{
    Workspace& w = workspace();
    // Gives the page click several fields to change at once: it clears the search and moves the
    // category back to all, while attention stays on.
    w.setSearch("y");
    w.setEntryFilter(1);
    w.setAttentionOnly(true);
    // An action with the whole filter it must leave behind; the expected signals follow from
    // comparing that filter with the one before.
    struct Case {
        const char* name;
        std::function<void()> action;
        ResultFilter after;
    };
    // The order matters, as the second case starts from the filter the first one left, plus the
    // search set at the end of the loop. The jump to Modern has to drop the warnings page, which
    // would hide it.
    const Case cases[] = {
        {"page click", [&] { w.navigationModel()->activate(3); }, {EntryCategory::all, true, true, ""}},
        {"In Liste zeigen", [&] { w.inspect(QString::fromStdString(m_modern)); }, ResultFilter{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy taken before the action, so the comparisons below still see the old values.
        const ResultFilter before = w.filter();
        // The spies live for one pass, so each case counts from zero and the search set at the end
        // of a pass is not counted in the next.
        QSignalSpy filtered(&w, &Workspace::filteredRowsChanged);
        QSignalSpy search(&w, &Workspace::searchChanged);
        QSignalSpy attention(&w, &Workspace::attentionOnlyChanged);
        QSignalSpy warnings(&w, &Workspace::warningsOnlyChanged);
        QSignalSpy category(&w, &Workspace::entryFilterChanged);
        QSignalSpy page(&w, &Workspace::pageChanged);
        c.action();
        EXPECT_EQ(w.filter(), c.after);
        EXPECT_EQ(filtered.count(), 1);
        // One signal if the field differs, none if it kept its value. For the page click the
        // search goes from "y" to empty and counts 1, while attention is on before and after and
        // counts 0.
        EXPECT_EQ(search.count(), before.search != c.after.search ? 1 : 0);
        EXPECT_EQ(attention.count(), before.attentionOnly != c.after.attentionOnly ? 1 : 0);
        EXPECT_EQ(warnings.count(), before.warningsOnly != c.after.warningsOnly ? 1 : 0);
        EXPECT_EQ(category.count(), before.entryFilter != c.after.entryFilter ? 1 : 0);
        EXPECT_EQ(page.count(), 1);
        w.setSearch("y"); // something for the next action to clear
    }
}

TEST_F(WorkspaceViewsTest, ASelectionHiddenByTheFilterStaysSelected)
{
    Workspace& w = workspace();
    ResultsModel& model = *w.resultsModel();
    // Row 1 is Modern in the unfiltered table.
    model.select(1);
    EXPECT_EQ(w.selection().toStdString(), m_modern);
    EXPECT_EQ(model.selectedRow(), 1);

    QSignalSpy rowChanged(&model, &ResultsModel::selectedRowChanged);
    // Each of the three filters is set on top of the last, and none of them may drop the
    // selection.
    w.setSearch("Legacy");
    w.setEntryFilter(2);
    w.setWarningsOnly(true);
    EXPECT_EQ(w.selection().toStdString(), m_modern);
    // The row is a position in the filtered table and becomes -1, while the selection names the
    // entry itself and outlasts the filter.
    EXPECT_EQ(model.selectedRow(), -1);
    EXPECT_GE(rowChanged.count(), 1);
    ASSERT_NE(w.selectedEntry(), nullptr);
    EXPECT_EQ(w.selectedEntry()->name, "Modern");

    // Jumping to the entry clears the filters that hid it, which brings back its old row.
    w.inspect(QString::fromStdString(m_modern));
    EXPECT_EQ(w.filter(), ResultFilter());
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.selectedRow(), 1);
}

// A new list moves the selected entry to another row, reorders the list or takes the entry away: the table lists
// the new list, its selected row follows and is announced, and the details find the entry in the new list.
TEST_F(WorkspaceViewsTest, TheSelectedRowFollowsANewList)
{
    Workspace& w = workspace();
    ResultsModel& model = *w.resultsModel();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.select(1);
    // A copy, because `showScanList` below replaces the workspace's list from which the steps are
    // built.
    const std::vector<AppResult> first = w.results();
    QSignalSpy rowChanged(&model, &ResultsModel::selectedRowChanged);
    // Each list comes with Modern's expected row: moved to the front, to the end, taken away, and
    // back in its first place. The last step shows that the selection survives a list without its
    // entry.
    const std::pair<std::vector<AppResult>, int> steps[] = {
        {{first[1], first[0], first[2]}, 0},
        {{first[0], first[2], first[1]}, 2},
        {{first[0], first[2]}, -1},
        {first, 1},
    };
    for (const auto& [list, row] : steps) {
        SCOPED_TRACE(names(list).size());
        // The spy keeps counting across the steps, so each step is measured against the count
        // before it. The row differs every time (1, 0, 2, -1, 1), so every step has to announce
        // it.
        const auto heard = rowChanged.count();
        w.showScanList(list);
        std::vector<std::string> listed;
        for (int at = 0; at < model.rowCount(); ++at) {
            listed.push_back(cell(model, at, ResultsModel::NameRole).toString().toStdString());
        }
        EXPECT_EQ(listed, names(list));
        EXPECT_EQ(model.selectedRow(), row);
        EXPECT_GT(rowChanged.count(), heard);
        // Unlike an entry that is merely filtered out, one that is gone from the list has no
        // details to show.
        EXPECT_EQ(w.selectedEntry() != nullptr, row >= 0);
        if (row >= 0) {
            EXPECT_EQ(w.selectedEntry()->name, "Modern");
        }
    }
}

TEST_F(WorkspaceViewsTest, PlatformRequestsGoToThePlatform)
{
    Workspace& w = workspace();
    w.reveal(QString::fromStdString(m_modern));
    w.openLink(QUrl("https://vendor.example/status"));
    w.showAbout();
    // Comparing whole lists also proves that each request arrived exactly once.
    EXPECT_EQ(m_platform.revealed, std::vector<QString>{QString::fromStdString(m_modern)});
    EXPECT_EQ(m_platform.opened, std::vector<QUrl>{QUrl("https://vendor.example/status")});
    EXPECT_EQ(m_platform.about, std::vector<AboutOptions>{AppVersion::aboutOptions()});
}

// The dot as separator depends on the default locale being German; 999 has too few digits for a
// group.
TEST(DisplayText, StandaloneCountsAreGroupedByTheLocale)
{
    EXPECT_EQ(groupedCount(12345), "12.345");
    EXPECT_EQ(groupedCount(999), "999");
    EXPECT_EQ(groupedCount(0), "0");
}

} // namespace
