/*
 * Sorts the text given for a store into a file path or a PostgreSQL address, and turns the result
 * back into text for messages. `parse` fills the fields from the address proper first and from its
 * query after that, so a query setting overrides the part it names. `shown` goes the other way and
 * builds a fresh address from the fields.
 */
#include "fleet/fleet_target.h"

#include <algorithm>

#include <QUrl>
#include <QUrlQuery>

#include "core/path_text.h"

namespace {

constexpr std::string_view kSchemes[] = {"postgresql://", "postgres://"};

std::string decoded(const QString& text)
{
    return QUrl::fromPercentEncoding(text.toUtf8()).toStdString();
}

} // namespace

std::string FleetTarget::shown() const
{
    if (engine == Engine::sqlite) {
        return file;
    }
    QUrl url;
    url.setScheme("postgresql");
    url.setUserName(QString::fromStdString(user));
    if (!password.empty()) {
        url.setPassword("***");
    }
    // A URL's host part cannot hold a slash: for the socket folder /run/pg it stays empty, and the
    // query below carries the folder as `host`, where `parse` finds it again.
    url.setHost(QString::fromStdString(host).contains('/') ? QString() : QString::fromStdString(host));
    if (port) {
        url.setPort(*port);
    }
    url.setPath("/" + QString::fromStdString(database));
    QUrlQuery query;
    if (host.find('/') != std::string::npos) {
        query.addQueryItem("host", QString::fromStdString(host));
    }
    for (const auto& [key, value] : parameters) {
        query.addQueryItem(QString::fromStdString(key), QString::fromStdString(value));
    }
    url.setQuery(query);
    return url.toString().toStdString();
}

std::variant<FleetTarget, std::string> FleetTarget::parse(std::string_view text)
{
    FleetTarget target;
    const bool address = std::any_of(std::begin(kSchemes), std::end(kSchemes),
                                     [&](std::string_view scheme) { return text.starts_with(scheme); });
    if (!address) {
        if (text.empty()) {
            return std::string("the store needs a file path or a postgresql:// address");
        }
        target.file = PathText::absolute(text);
        return target;
    }
    target.engine = Engine::postgresql;
    const QUrl url(QString::fromUtf8(text.data(), qsizetype(text.size())), QUrl::StrictMode);
    // Never the text itself: it may hold a password.
    if (!url.isValid()) {
        return std::string("the PostgreSQL address is malformed");
    }
    target.host = url.host().toStdString();
    if (url.port() != -1) {
        target.port = url.port();
    }
    // Taken in encoded form and decoded in one go, so that p%40ss gives p@ss.
    target.user = decoded(url.userName(QUrl::FullyEncoded));
    target.password = decoded(url.password(QUrl::FullyEncoded));
    // mid(1) drops the slash: /fleet names the database fleet, and an address without a path
    // leaves it empty.
    target.database = decoded(url.path(QUrl::FullyEncoded).mid(1));
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        std::string name = key.toStdString();
        std::string setting = value.toStdString();
        // The client library takes the settings as one text separated by blanks, which the driver builds from
        // ';' separated parts: a ';' or a line break in a value could add a setting of its own.
        if (setting.find_first_of(";\n\r") != std::string::npos || name.empty() ||
            name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") != std::string::npos) {
            return "the PostgreSQL address has an unusable setting '" + name + "'";
        }
        // With ?host=b&dbname=y, b and y replace what the address said before. Of these five
        // settings the last one given wins; the remaining keywords are all kept, in their order.
        if (name == "host") {
            target.host = std::move(setting);
        } else if (name == "port") {
            bool ok = false;
            target.port = QString::fromStdString(setting).toInt(&ok);
            if (!ok) {
                return std::string("the PostgreSQL address has a port that is no number");
            }
        } else if (name == "dbname") {
            target.database = std::move(setting);
        } else if (name == "user") {
            target.user = std::move(setting);
        } else if (name == "password") {
            target.password = std::move(setting);
        } else {
            target.parameters.emplace_back(std::move(name), std::move(setting));
        }
    }
    return target;
}
