// `EntryDetails`: what the details pane shows of one entry — its title and location, which advice texts apply,
// its components, its vendor finding and the page that speaks for it — derived from the record and its resolved
// source, so the views only lay it out. Main thread (dates use the default locale and the local time zone).
#pragma once

#include <optional>

#include <QObject>
#include <QString>

#include "inventory/app_result.h"
#include "manufacturer/vendor_source.h"

class EntryDetails : public QObject {
    Q_OBJECT
    // No entry shown: every text below is empty and every flag off.
    Q_PROPERTY(bool present READ present NOTIFY changed FINAL)
    Q_PROPERTY(QString id READ id NOTIFY changed FINAL)
    Q_PROPERTY(QString name READ name NOTIFY changed FINAL)
    Q_PROPERTY(bool warned READ warned NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)       // name · version
    Q_PROPERTY(QString location READ location NOTIFY changed FINAL) // kind · path
    Q_PROPERTY(bool browserAdvice READ browserAdvice NOTIFY changed FINAL)
    Q_PROPERTY(bool driverAdvice READ driverAdvice NOTIFY changed FINAL)
    Q_PROPERTY(bool extensionAdvice READ extensionAdvice NOTIFY changed FINAL)
    Q_PROPERTY(bool rosettaAdvice READ rosettaAdvice NOTIFY changed FINAL)
    Q_PROPERTY(QString componentsLabel READ componentsLabel NOTIFY changed FINAL) // empty without components
    Q_PROPERTY(QString components READ components NOTIFY changed FINAL)           // one per line

    Q_PROPERTY(bool hasFinding READ hasFinding NOTIFY changed FINAL)
    // Without a finding: why there is none yet.
    Q_PROPERTY(QString findingMissingText READ findingMissingText NOTIFY changed FINAL)
    Q_PROPERTY(QString findingStatus READ findingStatus NOTIFY changed FINAL)
    Q_PROPERTY(bool findingIncompatible READ findingIncompatible NOTIFY changed FINAL)
    Q_PROPERTY(QString checkedAtText READ checkedAtText NOTIFY changed FINAL) // "Abgerufen: " and the local time
    Q_PROPERTY(QString note READ note NOTIFY changed FINAL)
    Q_PROPERTY(QString evidence READ evidence NOTIFY changed FINAL)

    Q_PROPERTY(bool hasSource READ hasSource NOTIFY changed FINAL)
    Q_PROPERTY(QString sourceLabel READ sourceLabel NOTIFY changed FINAL)
    Q_PROPERTY(QString sourceLinkText READ sourceLinkText NOTIFY changed FINAL) // the host, or "Quelle öffnen"
    Q_PROPERTY(QString sourceUrl READ sourceUrl NOTIFY changed FINAL)
    // The address as the pane shows it: a long one shortened in the middle.
    Q_PROPERTY(QString sourceUrlText READ sourceUrlText NOTIFY changed FINAL)

public:
    explicit EntryDetails(QObject* parent = nullptr);

    // Shows `app` (none: nothing) with the page that speaks for it; announces only a real change.
    void show(const AppResult* app, std::optional<VendorSource> source);

    [[nodiscard]] bool present() const { return m_app.has_value(); }
    [[nodiscard]] QString id() const;
    [[nodiscard]] QString name() const;
    [[nodiscard]] bool warned() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString location() const;
    [[nodiscard]] bool browserAdvice() const;
    [[nodiscard]] bool driverAdvice() const;
    [[nodiscard]] bool extensionAdvice() const;
    [[nodiscard]] bool rosettaAdvice() const;
    [[nodiscard]] QString componentsLabel() const;
    [[nodiscard]] QString components() const;

    [[nodiscard]] bool hasFinding() const;
    [[nodiscard]] QString findingMissingText() const;
    [[nodiscard]] QString findingStatus() const;
    [[nodiscard]] bool findingIncompatible() const;
    [[nodiscard]] QString checkedAtText() const;
    [[nodiscard]] QString note() const;
    [[nodiscard]] QString evidence() const;

    [[nodiscard]] bool hasSource() const { return m_source.has_value(); }
    [[nodiscard]] QString sourceLabel() const;
    [[nodiscard]] QString sourceLinkText() const;
    [[nodiscard]] QString sourceUrl() const;
    [[nodiscard]] QString sourceUrlText() const;

signals:
    void changed();

private:
    std::optional<AppResult> m_app;
    std::optional<VendorSource> m_source;
};
