#include "app/app_info.h"

#include "workspace/app_version.h"

QString AppInfo::version()
{
    return AppVersion::version();
}

QString AppInfo::build()
{
    return AppVersion::build();
}

QString AppInfo::copyrightNotice()
{
    // The About panel's credits are the same notice; one source for both.
    return AppVersion::aboutOptions().credits;
}

QUrl AppInfo::makerSite()
{
    return QUrl(QStringLiteral(KELVARA_MAKER_SITE));
}

QUrl AppInfo::rosettaArticle()
{
    return QUrl(QStringLiteral(KELVARA_ROSETTA_ARTICLE));
}
