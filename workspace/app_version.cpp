/*
 * Reads the property list embedded as a Qt resource and derives the version, the build and the
 * About panel's options from it. The overloads that take a list hold the fallback rules; those
 * without one load it first.
 */
#include "workspace/app_version.h"

#include <QFile>

namespace {

constexpr const char* kInformationList = ":/kelvara/Info.plist";
constexpr const char* kCopyrightNotice = "© 2026 Kelvara";

// Opens and parses the resource on every call; a failed open gives no value, which leads to the
// fallback texts.
std::optional<BundleInfo> compiledInformation()
{
    QFile file(QString::fromLatin1(kInformationList));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return PropertyList::bundleInfo(file.readAll().toStdString());
}

} // namespace

namespace AppVersion {

QString version(const std::optional<BundleInfo>& info)
{
    return info && info->shortVersion ? QString::fromStdString(*info->shortVersion) : QStringLiteral("Entwicklung");
}

QString build(const std::optional<BundleInfo>& info)
{
    return info && info->version ? QString::fromStdString(*info->version) : QStringLiteral("\u2013");
}

QString version()
{
    return version(compiledInformation());
}

QString build()
{
    return build(compiledInformation());
}

AboutOptions aboutOptions()
{
    // Loaded once, so both texts below come from the same list without parsing it twice.
    const auto information = compiledInformation();
    return {.applicationName = QStringLiteral("Kelvara"),
            .applicationVersion = version(information),
            .version = build(information),
            .credits = QString::fromUtf8(kCopyrightNotice)};
}

} // namespace AppVersion
