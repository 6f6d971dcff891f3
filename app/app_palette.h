// `AppPalette`: the window's colours of its own. `emerald`, `sidebar` and the colours drawn on them are the same in
// every appearance; `canvas`, `inset` and the rest follow the light or dark appearance, which Qt announces as a
// change of the application palette, so they switch while the window is open. Main thread.
#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QtQml/qqmlregistration.h>

class AppPalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor emerald READ emerald CONSTANT FINAL)
    Q_PROPERTY(QColor sidebar READ sidebar CONSTANT FINAL)
    // Text and symbols on the sidebar, which is dark in every appearance; its quieter texts, the selected row and
    // the separators take this colour with less opacity.
    Q_PROPERTY(QColor sidebarText READ sidebarText CONSTANT FINAL)
    // A raised symbol on the sidebar: a light red that stays readable on the dark ground.
    Q_PROPERTY(QColor sidebarAlarm READ sidebarAlarm CONSTANT FINAL)
    // Text and symbols on an emerald fill (the primary button).
    Q_PROPERTY(QColor onEmerald READ onEmerald CONSTANT FINAL)
    // The primary button's fill while it cannot be pressed: the platform's neutral grey.
    Q_PROPERTY(QColor inactiveFill READ inactiveFill CONSTANT FINAL)
    // The platform's red at full strength, for a large figure that raises the alarm; small text takes `red`.
    Q_PROPERTY(QColor alarm READ alarm CONSTANT FINAL)
    Q_PROPERTY(bool dark READ dark NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QColor canvas READ canvas NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QColor inset READ inset NOTIFY appearanceChanged FINAL)
    // The platform's red and orange for warning texts, in their higher-contrast forms: they colour small text.
    Q_PROPERTY(QColor red READ red NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(QColor orange READ orange NOTIFY appearanceChanged FINAL)
    // Links: the brand green, lightened in the dark appearance where the green itself is too dark to read.
    Q_PROPERTY(QColor link READ link NOTIFY appearanceChanged FINAL)
    // The colour a check box's or switch's frame is darkened from (as the window colour in Qt's Fusion style):
    // the application's window colour in the light appearance, a middle grey in the dark one, where a frame
    // darkened from the dark window colour would vanish on the canvas.
    Q_PROPERTY(QColor indicatorBase READ indicatorBase NOTIFY appearanceChanged FINAL)
public:
    explicit AppPalette(QObject* parent = nullptr);

    [[nodiscard]] static QColor emerald();
    [[nodiscard]] static QColor sidebar();
    [[nodiscard]] static QColor sidebarText();
    [[nodiscard]] static QColor sidebarAlarm();
    [[nodiscard]] static QColor onEmerald();
    [[nodiscard]] static QColor inactiveFill();
    [[nodiscard]] static QColor alarm();
    [[nodiscard]] bool dark() const { return m_dark; }
    [[nodiscard]] QColor canvas() const;
    [[nodiscard]] QColor inset() const;
    [[nodiscard]] QColor red() const;
    [[nodiscard]] QColor orange() const;
    [[nodiscard]] QColor link() const;
    [[nodiscard]] QColor indicatorBase() const;

    // Dark when the palette's window colour is darker than its text; anything else, undecided included, is light.
    [[nodiscard]] static bool isDark(const QPalette& palette);

signals:
    void appearanceChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_dark = false;
};
