/*
 * Exercises the workspace's export over a temporary home folder in which two applications have
 * been scanned. Each test scripts the save panel's answer on the platform, calls exportResults,
 * then looks at the target on disk and at the error text the workspace holds. The expected bytes
 * and failure texts come from CsvExport and AtomicFile at run time, so none is spelled out here.
 */
#include <filesystem>

#include "core/atomic_file.h"
#include "inventory/csv_export.h"
#include "tests/support/unprivileged.h"
#include "tests/workspace/workspace_fixture.h"

namespace {

bool emptyFolder(const std::string& path)
{
    return std::filesystem::is_empty(path);
}

class ExportTest : public WorkspaceTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        // GTEST_SKIP in the base SetUp returns from that function alone, so the skip has to be
        // checked again before building bundles.
        if (IsSkipped()) {
            return;
        }
        // Both versions begin with a character that spreadsheets read as the start of a formula.
        application("Alpha", "com.example.alpha", "-1");
        application("Beta", "com.example.beta", "=2");
        ASSERT_TRUE(scanned(workspace()));
        ASSERT_EQ(workspace().results().size(), 2u);
    }
};

// Every entry is written, whatever the table shows, byte for byte as the core's export text.
TEST_F(ExportTest, WritesTheWholeInventory)
{
    Workspace& w = workspace();
    w.setSearch("Alpha");
    w.setAttentionOnly(true);
    w.setEntryFilter(1);
    ASSERT_EQ(w.filtered().size(), 1u);
    const std::string target = m_home.dir("Out") + "/Kelvara.csv";
    m_platform.saveAnswer = QString::fromStdString(target);
    w.exportResults();
    EXPECT_EQ(m_platform.proposedNames, std::vector<QString>{"Kelvara.csv"});
    EXPECT_EQ(fileBytes(target), CsvExport::text(w.results()));
    EXPECT_TRUE(w.exportError().isEmpty());
}

TEST_F(ExportTest, CancellingThePanelWritesNothing)
{
    const std::string folder = m_home.dir("Out");
    // No saveAnswer was scripted, which is how the panel reports a cancel.
    workspace().exportResults();
    EXPECT_EQ(m_platform.proposedNames.size(), 1u);
    EXPECT_TRUE(emptyFolder(folder));
    EXPECT_TRUE(workspace().exportError().isEmpty());
}

TEST_F(ExportTest, AFailedWriteKeepsTheSystemsDescriptionAndLeavesNoFile)
{
    Workspace& w = workspace();
    const std::string gone = m_home.path("Gone/Kelvara.csv");
    m_platform.saveAnswer = QString::fromStdString(gone);
    w.exportResults();
    // The same write made directly yields the system's text; a value here means failure.
    const auto expected = AtomicFile::write(gone, "x");
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(w.exportError().toStdString(), *expected);
    EXPECT_FALSE(std::filesystem::exists(m_home.path("Gone")));
    w.acknowledgeExportError();
    EXPECT_TRUE(w.exportError().isEmpty());

    // Root writes into any folder, so the read-only case runs without privileges.
    const std::string readOnly = m_home.dir("ReadOnly");
    // Read and search bits without a write bit, for the owner too.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                               std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
    openForOthers(readOnly);
    m_platform.saveAnswer = QString::fromStdString(readOnly + "/Kelvara.csv");
    std::string failure;
    const bool ok = runUnprivileged(
        [&] {
            w.exportResults();
            const auto systemText = AtomicFile::write(readOnly + "/Kelvara.csv", "x");
            return systemText && w.exportError().toStdString() == *systemText && emptyFolder(readOnly);
        },
        failure);
    EXPECT_TRUE(ok) << failure;
    EXPECT_TRUE(emptyFolder(readOnly));
}

} // namespace
