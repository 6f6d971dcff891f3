/*
 * Turns one entry and its vendor source into the texts and flags of the details pane. `show`
 * stores both and sends a single signal that covers all properties; the getters keep no results
 * but work them out from the stored pair at each call. Getters about the entry, its finding and
 * its source each check that their part is there and otherwise return an empty text or false, so
 * they can be called in any order and before the first `show`.
 */
#include "workspace/entry_details.h"

#include <chrono>

#include <QDateTime>
#include <QLocale>

#include "core/numeric_date.h"

#include "manufacturer/url_host.h"
#include "workspace/display_text.h"

EntryDetails::EntryDetails(QObject* parent) : QObject(parent) {}

void EntryDetails::show(const AppResult* app, std::optional<VendorSource> source)
{
    // Copies the record, so the pane does not depend on the caller's list after this call.
    std::optional<AppResult> shown = app ? std::optional(*app) : std::nullopt;
    if (!shown) {
        // A source without an entry would leave `hasSource` true while nothing is shown.
        source.reset();
    }
    // Compares the full content, not just the identity: the same entry with a new finding is
    // announced, while showing nothing twice in a row is not.
    if (shown == m_app && source == m_source) {
        return;
    }
    m_app = std::move(shown);
    m_source = std::move(source);
    emit changed();
}

QString EntryDetails::id() const
{
    return m_app ? QString::fromStdString(m_app->id()) : QString();
}

QString EntryDetails::name() const
{
    return m_app ? QString::fromStdString(m_app->name) : QString();
}

bool EntryDetails::warned() const
{
    return m_app && m_app->hasWarning();
}

QString EntryDetails::title() const
{
    return m_app ? QString::fromStdString(m_app->name + " · " + m_app->version) : QString();
}

QString EntryDetails::location() const
{
    return m_app ? qText(rawValue(m_app->kind)) + QStringLiteral(" · ") + QString::fromStdString(m_app->path)
                 : QString();
}

bool EntryDetails::browserAdvice() const
{
    return m_app && m_app->kind == EntryKind::browser;
}

bool EntryDetails::driverAdvice() const
{
    return m_app && isDriver(m_app->kind);
}

// Covers every kind except applications, browsers and drivers included, so this advice can appear
// together with theirs.
bool EntryDetails::extensionAdvice() const
{
    return m_app && m_app->kind != EntryKind::application && !m_app->components.empty();
}

// A driver's risk is its compatibility with the system, which the driver text names instead.
bool EntryDetails::rosettaAdvice() const
{
    return m_app && m_app->status == ArchitectureStatus::intelOnly && !isDriver(m_app->kind);
}

QString EntryDetails::componentsLabel() const
{
    if (!m_app || m_app->components.empty()) {
        return {};
    }
    return QString::number(m_app->components.size()) +
           QStringLiteral(" Intel-Komponenten – können optional oder unbenutzt sein");
}

QString EntryDetails::components() const
{
    QStringList lines;
    if (m_app) {
        for (const std::string& component : m_app->components) {
            lines.append(QString::fromStdString(component));
        }
    }
    // Joining puts breaks only between the lines, and no components give an empty text.
    return lines.join(QLatin1Char('\n'));
}

bool EntryDetails::hasFinding() const
{
    return m_app && m_app->vendorFinding;
}

QString EntryDetails::findingMissingText() const
{
    // Does not use `hasFinding` alone, because that is also false when no entry is shown, and then
    // this text has to stay empty.
    if (!m_app || m_app->vendorFinding) {
        return {};
    }
    return m_source ? QStringLiteral("Noch nicht online geprüft. Der Abruf erfolgt erst per Klick.")
                    : QStringLiteral("Keine Herstellerquelle hinterlegt. Über „Quelle ändern“ eine offizielle "
                                     "Support-Seite ergänzen.");
}

QString EntryDetails::findingStatus() const
{
    // `hasFinding` also covers the missing entry, so both dereferences are valid behind it.
    return hasFinding() ? qText(rawValue(m_app->vendorFinding->status)) : QString();
}

bool EntryDetails::findingIncompatible() const
{
    return hasFinding() && m_app->vendorFinding->status == VendorStatus::incompatible;
}

QString EntryDetails::checkedAtText() const
{
    if (!hasFinding()) {
        return {};
    }
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
        m_app->vendorFinding->checkedAt.time_since_epoch());
    // The milliseconds count from the UTC epoch; the conversion to local time has to come before
    // date and time are taken apart, or an entry checked near midnight could show the wrong day.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(milliseconds.count()).toLocalTime();
    // The platform's numeric date (day, month, four-digit year in the locale's order) and its short time.
    const QLocale locale;
    const QString date = QString::fromStdString(NumericDate::pattern(locale.name().toStdString()));
    return QStringLiteral("Abgerufen: ") + locale.toString(local.date(), date) + QStringLiteral(", ") +
           locale.toString(local.time(), QLocale::ShortFormat);
}

QString EntryDetails::note() const
{
    return hasFinding() ? QString::fromStdString(m_app->vendorFinding->note) : QString();
}

QString EntryDetails::evidence() const
{
    return hasFinding() ? QString::fromStdString(m_app->vendorFinding->evidence) : QString();
}

QString EntryDetails::sourceLabel() const
{
    if (!m_source) {
        return {};
    }
    return m_source->custom ? QStringLiteral("Eigene Quellenzuordnung:") : QStringLiteral("Hinterlegte Herstellerquelle:");
}

QString EntryDetails::sourceLinkText() const
{
    if (!m_source) {
        return {};
    }
    // An address without a recognisable host still needs a visible link text.
    const std::string host = urlHost(m_source->url);
    return host.empty() ? QStringLiteral("Quelle öffnen") : QString::fromStdString(host);
}

QString EntryDetails::sourceUrl() const
{
    return m_source ? QString::fromStdString(m_source->url) : QString();
}

QString EntryDetails::sourceUrlText() const
{
    // A wrapped text is laid out line by line at every change of the pane; the host and the page's last part
    // say which page it is, the link opens the whole address.
    constexpr qsizetype kHead = 160;
    constexpr qsizetype kTail = 60;
    const QString url = sourceUrl();
    // The limit is the length of the shortened text, 160 + 1 + 60 = 221, so cutting never makes it
    // longer: 221 characters stay whole, 222 become 221.
    if (url.size() <= kHead + kTail + 1) {
        return url;
    }
    // Qt counts UTF-16 units, so a cut can fall inside a surrogate pair. If unit 159, the last of
    // the head, opens a pair, the head ends one unit earlier.
    const qsizetype head = url.at(kHead - 1).isHighSurrogate() ? kHead - 1 : kHead;
    // The same at the other end: if the tail would begin with the second half of a pair, it starts
    // one unit later and has 59 units.
    const qsizetype tail = url.at(url.size() - kTail).isLowSurrogate() ? kTail - 1 : kTail;
    return url.left(head) + QStringLiteral("…") + url.right(tail);
}
