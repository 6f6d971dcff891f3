#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include <QSettings>
#include <QVariantMap>

#include "manufacturer/manufacturer_preferences.h"
#include "tests/support/temp_tree.h"
#include "workspace/settings_store.h"

namespace {

// Points the user-scope preferences at a temporary folder for one test; QSettings reads the location once per
// process, so the path is set again for every test.
class SettingsStoreTest : public ::testing::Test {
protected:
    SettingsStoreTest()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(m_tree.path()));
    }

    [[nodiscard]] std::string settingsFile() const { return m_tree.path("Kelvara/Kelvara.conf"); }

    static QSettings settings()
    {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Kelvara", "Kelvara");
    }

    TempTree m_tree;
};

TEST_F(SettingsStoreTest, AssignmentsSurviveARestart)
{
    const SourceOverrides overrides = {{"com.example.a", "https://a.example/status"},
                                       {"/Library/Audio/Plug-Ins/VST3/Ä b.vst3", " https://b.example/ü?x=1 "}};
    {
        SettingsStore store;
        ASSERT_TRUE(ManufacturerPreferences::saveSources(store, overrides));
    }
    // A separate process stands for the next launch: nothing can come from a cache in this one.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore store;
        _exit(ManufacturerPreferences::loadSources(store) == overrides ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(SettingsStoreTest, AStoreOfTheWrongShapeLoadsAsEmptyAndTheNextSaveOverwritesIt)
{
    const std::string key(ManufacturerPreferences::kSourceOverridesKey);
    const std::pair<const char*, QVariant> wrongShapes[] = {
        {"a text instead of a dictionary", QVariant(QStringLiteral("https://a.example"))},
        {"one value is a number", QVariant(QVariantMap{{"a", QStringLiteral("https://a.example")}, {"b", 7}})},
        {"one value is a list", QVariant(QVariantMap{{"a", QStringList{QStringLiteral("https://a.example")}}})},
    };
    for (const auto& [name, value] : wrongShapes) {
        SCOPED_TRACE(name);
        settings().setValue(QString::fromStdString(key), value);
        SettingsStore store;
        EXPECT_TRUE(ManufacturerPreferences::loadSources(store).empty());
        ASSERT_TRUE(ManufacturerPreferences::saveSources(store, {{"c", "https://c.example"}}));
        EXPECT_EQ(ManufacturerPreferences::loadSources(store), (SourceOverrides{{"c", "https://c.example"}}));
    }
}

TEST_F(SettingsStoreTest, ACorruptedFileLoadsAsEmpty)
{
    std::filesystem::create_directories(m_tree.path("Kelvara"));
    std::ofstream(settingsFile())
        << "[General]\nmanufacturerSourceOverrides.v1=@Variant(\\0\\0\\0\\b\\0\\0\\0\\x1\\0\\0\\0\n"
        << std::string("\0\xff\xfe garbage", 11);
    SettingsStore store;
    EXPECT_TRUE(ManufacturerPreferences::loadSources(store).empty());
    ASSERT_TRUE(ManufacturerPreferences::saveSources(store, {{"k", "https://k.example"}}));
    EXPECT_EQ(ManufacturerPreferences::loadSources(store), (SourceOverrides{{"k", "https://k.example"}}));
}

// A process killed at any moment of a save leaves the old assignments or the new ones, never a mixture or
// nothing: QSettings completes a new file beside the old one and renames it over it.
TEST_F(SettingsStoreTest, AProcessKilledDuringASaveLeavesTheOldOrTheNewAssignments)
{
    auto assignments = [](char tag) {
        SourceOverrides overrides;
        for (int i = 0; i < 3000; ++i) {
            overrides["com.example.app" + std::to_string(i)] =
                "https://" + std::string(40, tag) + ".example/" + std::to_string(i);
        }
        return overrides;
    };
    const SourceOverrides older = assignments('a');
    const SourceOverrides newer = assignments('b');
    SettingsStore store;
    ASSERT_TRUE(ManufacturerPreferences::saveSources(store, older));

    int seenNewer = 0;
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsStore writer;
            for (bool flip = true;; flip = !flip) {
                ManufacturerPreferences::saveSources(writer, flip ? newer : older);
            }
        }
        usleep(useconds_t(3000 + round * 7000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        const SourceOverrides loaded = ManufacturerPreferences::loadSources(store);
        ASSERT_TRUE(loaded == older || loaded == newer) << "round " << round << ": " << loaded.size() << " entries";
        seenNewer += loaded == newer ? 1 : 0;
        // A writer killed between creating its lock file and writing its process id into it leaves a lock that
        // QSettings treats as stale only after 30 seconds; the next save would wait that long.
        std::filesystem::remove(settingsFile() + ".lock");
        ASSERT_TRUE(ManufacturerPreferences::saveSources(store, older));
    }
    RecordProperty("roundsEndingWithTheNewerAssignments", seenNewer);
}

} // namespace
