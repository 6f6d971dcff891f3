// The vendor report's cards and counts over run results built here, and over a live run that grows them.
#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "tests/workspace/workspace_fixture.h"
#include "tests/workspace/vendor_records.h"
#include "workspace/vendor_report_model.h"

namespace {

QVariant cell(const QAbstractItemModel& model, int row, int role)
{
    return model.data(model.index(row, 0), role);
}

using VendorReportModelTest = WorkspaceTest;

TEST_F(VendorReportModelTest, CardsShowWhatTheirFindingAllows)
{
    struct Card {
        const char* name;
        std::optional<VendorFinding> finding;
        QString status;
        bool incompatible;
        QString link;
        QString note;
    };
    const QString advice = QStringLiteral("Für diese App ist keine Herstellerquelle hinterlegt.");
    const Card cards[] = {
        {"Unchecked", std::nullopt, "Nicht geprüft", false, "", ""},
        {"No source", finding(VendorStatus::noSource, "", advice.toStdString()), "Keine Quelle hinterlegt", false, "",
         ""},
        {"Failed", finding(VendorStatus::failed, "https://vendor.test/page", "Seite größer als 2 MB."),
         "Abruf fehlgeschlagen", false, "https://vendor.test/page", "Seite größer als 2 MB."},
        {"Runs not", finding(VendorStatus::incompatible, "HTTPS://vendor.test/x", "Textfund."),
         "Textfund: läuft nicht", true, "HTTPS://vendor.test/x", "Textfund."},
        {"Plain web", finding(VendorStatus::supported, "http://vendor.test/x", "ok"), "Textfund: kompatibel", false,
         "", "ok"},
        {"With login", finding(VendorStatus::review, "https://user:pw@vendor.test/", "prüfen"),
         "Aussage manuell prüfen", false, "", "prüfen"},
        {"Empty source", finding(VendorStatus::noStatement, "", "nichts"), "Keine macOS-28-Aussage", false, "",
         "nichts"},
    };
    std::vector<AppResult> items;
    for (const Card& card : cards) {
        items.push_back(checkedEntry(card.name, "", card.finding));
    }
    // The model reads the run results it is given: here a list of the test's own, so it can show findings no
    // run produces (addresses that are not secure, with credentials, or none).
    std::vector<AppResult> runResults;
    VendorReportModel model(runResults, nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    runResults = items;
    model.reset();

    ASSERT_EQ(model.rowCount(), int(std::size(cards)));
    for (int row = 0; row < model.rowCount(); ++row) {
        const Card& card = cards[row];
        SCOPED_TRACE(card.name);
        EXPECT_EQ(cell(model, row, VendorReportModel::IdRole).toString(),
                  QString::fromStdString(items[std::size_t(row)].path));
        EXPECT_EQ(cell(model, row, VendorReportModel::TitleRole).toString(), QString::fromUtf8(card.name) + " · 2.1");
        EXPECT_EQ(cell(model, row, VendorReportModel::StatusTextRole).toString(), card.status);
        EXPECT_EQ(cell(model, row, VendorReportModel::IncompatibleRole).toBool(), card.incompatible);
        EXPECT_EQ(cell(model, row, VendorReportModel::LinkRole).toString(), card.link);
        EXPECT_EQ(cell(model, row, VendorReportModel::NoteRole).toString(), card.note);
    }
    // Review, incompatible, supported and no statement were read and analysed; the unchecked entry counts nowhere.
    EXPECT_EQ(model.count(), 7);
    EXPECT_EQ(model.evaluated(), 4);
    EXPECT_EQ(model.failed(), 1);
    EXPECT_EQ(model.missing(), 1);

    QSignalSpy counts(&model, &VendorReportModel::countsChanged);
    runResults = {checkedEntry("Failed", "", cards[2].finding)};
    model.reset();
    EXPECT_EQ(counts.count(), 1);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(cell(model, 0, VendorReportModel::TitleRole).toString(), QStringLiteral("Failed · 2.1"));
    EXPECT_EQ(model.evaluated() + model.missing(), 0);
    EXPECT_EQ(model.failed(), 1);
}

// A run announces each checked entry as a new card and counts it on arrival; what the model counted along the
// way equals a count over the finished list, and the next run starts from no cards.
TEST_F(VendorReportModelTest, LiveRunAddsCardsWithoutResettingThem)
{
    Workspace& w = workspace();
    ASSERT_TRUE(scannedRecords(w, {checkedEntry("Alpha"), checkedEntry("Beta"), checkedEntry("Gamma")}));
    const VendorReportModel& model = *w.vendorCheck()->vendorReportModel();
    QAbstractItemModelTester tester(w.vendorCheck()->vendorReportModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    w.vendorCheck()->checkAllManufacturers();
    QSignalSpy ended(w.vendorCheck(), &VendorCheck::checkingVendorsChanged);
    ASSERT_TRUE(!w.vendorCheck()->checkingVendors() || ended.wait(30'000));

    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(inserted.count(), 3);
    EXPECT_EQ(model.count(), 3);
    EXPECT_EQ(model.missing(), 3);
    EXPECT_EQ(cell(model, 2, VendorReportModel::TitleRole).toString(), QStringLiteral("Gamma · 2.1"));
    EXPECT_EQ(cell(model, 2, VendorReportModel::StatusTextRole).toString(), QStringLiteral("Keine Quelle hinterlegt"));

    w.vendorCheck()->checkManufacturer(QStringLiteral("/Applications/Beta.app"));
    EXPECT_EQ(model.count(), 0); // emptied when the run starts
    ASSERT_TRUE(!w.vendorCheck()->checkingVendors() || ended.wait(30'000));
    EXPECT_EQ(model.count(), 1);
    EXPECT_EQ(model.missing(), 1);
    EXPECT_EQ(cell(model, 0, VendorReportModel::TitleRole).toString(), QStringLiteral("Beta · 2.1"));
}

} // namespace
