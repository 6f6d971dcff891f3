#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include <QSettings>
#include <QVariantMap>

#include "manufacturer/manufacturer_preferences.h"
#include "manufacturer/source_override.h"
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
        ASSERT_TRUE(ManufacturerPreferences::saveSources(store, older));
    }
    RecordProperty("roundsEndingWithTheNewerAssignments", seenNewer);
}

// Runs `body` in a child process and waits for it: its exit status, or -1 when it did not end within
// `seconds` (it is then killed).
int inChild(const std::function<int()>& body, unsigned seconds = 60)
{
    const pid_t child = fork();
    if (child == 0) {
        alarm(seconds);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Several processes changing their own keys at the same time: each change is made on the store's current
// content under one lock, so every key of every writer is there at the end.
TEST_F(SettingsStoreTest, ConcurrentWritersInSeveralProcessesLoseNothing)
{
    constexpr int kWriters = 4;
    constexpr int kKeysEach = 15;
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(60);
            SettingsStore store;
            for (int key = 0; key < kKeysEach; ++key) {
                const std::string name = "w" + std::to_string(writer) + ".k" + std::to_string(key);
                if (!ManufacturerPreferences::updateSources(
                        store, [&](SourceOverrides& stored) { stored[name] = "https://" + name + ".example"; })) {
                    _exit(1);
                }
            }
            _exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SettingsStore store;
    const SourceOverrides stored = ManufacturerPreferences::loadSources(store);
    EXPECT_EQ(stored.size(), std::size_t(kWriters * kKeysEach));
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int key = 0; key < kKeysEach; ++key) {
            const std::string name = "w" + std::to_string(writer) + ".k" + std::to_string(key);
            EXPECT_EQ(stored.count(name), 1u) << name;
        }
    }
}

// A window that read the assignments at its start saves one of its own after kelvara-cli stored another: both
// stay, and the window's assignments now include the other one.
TEST_F(SettingsStoreTest, AWindowSavingItsAssignmentKeepsOneStoredMeanwhileByAnotherProcess)
{
    SettingsStore store;
    ASSERT_TRUE(ManufacturerPreferences::saveSources(store, {{"com.example.a", "https://a.example"}}));
    SourceOverrides window = ManufacturerPreferences::loadSources(store);
    ASSERT_EQ(inChild([] {
                  SettingsStore cli;
                  return ManufacturerPreferences::updateSources(
                             cli, [](SourceOverrides& stored) { stored["com.example.b"] = "https://b.example"; })
                             ? 0
                             : 1;
              }),
              0);

    AppResult app;
    app.name = "C";
    app.bundleIdentifier = "com.example.c";
    std::vector<AppResult> results{app};
    EXPECT_TRUE(setSourceOverride(app, "https://c.example", window, results, store).stored);

    const SourceOverrides all = {
        {"com.example.a", "https://a.example"}, {"com.example.b", "https://b.example"}, {"com.example.c", "https://c.example"}};
    EXPECT_EQ(ManufacturerPreferences::loadSources(store), all);
    EXPECT_EQ(window, all);
}

// A writer killed between creating QSettings' lock file and writing its process id into it leaves an empty lock
// that QSettings takes as stale only after half a minute; the next change must not wait for it.
TEST_F(SettingsStoreTest, ALockFileLeftByAKilledWriterDoesNotBlockTheNextChange)
{
    SettingsStore store;
    ASSERT_TRUE(ManufacturerPreferences::saveSources(store, {{"a", "https://a.example"}}));
    std::ofstream(settingsFile() + ".lock").flush();
    EXPECT_EQ(inChild(
                  [] {
                      SettingsStore writer;
                      return ManufacturerPreferences::updateSources(
                                 writer, [](SourceOverrides& stored) { stored["b"] = "https://b.example"; })
                                 ? 0
                                 : 1;
                  },
                  10),
              0);
    EXPECT_EQ(ManufacturerPreferences::loadSources(store),
              (SourceOverrides{{"a", "https://a.example"}, {"b", "https://b.example"}}));
}

// A value nested forty thousand levels deep, as Qt writes a map inside a map: Qt's own loader would recurse
// off the stack. The store reads as empty and the next change starts the file anew.
TEST_F(SettingsStoreTest, ADeeplyNestedValueReadsAsEmptyInsteadOfCrashing)
{
    std::string nested;
    for (int level = 0; level < 40'000; ++level) {
        nested += "\\0\\0\\0\\b\\0\\0\\0\\x1\\0\\0\\0\\x2\\0\\x61";
    }
    nested += "\\0\\0\\0\\n\\0\\0\\0\\x2\\0\\x62";
    std::filesystem::create_directories(m_tree.path("Kelvara"));
    std::ofstream(settingsFile()) << "[General]\nmanufacturerSourceOverrides.v1=@Variant(" << nested << ")\n";

    const int status = inChild([] {
        SettingsStore store;
        if (store.readable() || !ManufacturerPreferences::loadSources(store).empty()) {
            return 1;
        }
        const auto stored = ManufacturerPreferences::updateSources(
            store, [](SourceOverrides& overrides) { overrides["c"] = "https://c.example"; });
        return stored == SourceOverrides{{"c", "https://c.example"}} ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << "-1: the reader crashed";
    SettingsStore store;
    EXPECT_TRUE(store.readable());
    EXPECT_EQ(ManufacturerPreferences::loadSources(store), (SourceOverrides{{"c", "https://c.example"}}));
}

} // namespace
