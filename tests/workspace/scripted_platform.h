// Platform services for tests: the panels answer what the test scripted, and every request is written down.
// Main thread.
#pragma once

#include <vector>

#include "workspace/platform_services.h"

class ScriptedPlatform final : public PlatformServices {
public:
    std::optional<QString> saveLocation(const QString& proposedName) override
    {
        proposedNames.push_back(proposedName);
        return saveAnswer;
    }
    std::optional<QList<QUrl>> chooseFolders() override { return folderAnswer; }
    void reveal(const QString& path) override { revealed.push_back(path); }
    void openLink(const QUrl& url) override { opened.push_back(url); }
    void showAbout(const AboutOptions& options) override { about.push_back(options); }
    [[nodiscard]] QString homeFolder() const override { return home; }

    QString home;
    std::optional<QString> saveAnswer;
    std::optional<QList<QUrl>> folderAnswer;
    std::vector<QString> proposedNames;
    std::vector<QString> revealed;
    std::vector<QUrl> opened;
    std::vector<AboutOptions> about;
};
