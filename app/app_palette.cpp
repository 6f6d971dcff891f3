/*
 * Supplies the window's colours, some fixed and some chosen by one cached dark flag. The
 * constructor computes the flag from the application palette, and an event filter refreshes it
 * when that palette changes. The getters that depend on it read it on each call, so the flag is
 * stored before `appearanceChanged` makes bindings fetch their colours again.
 */
#include "app/app_palette.h"

#include <QEvent>
#include <QGuiApplication>

AppPalette::AppPalette(QObject* parent)
    : QObject(parent), m_dark(isDark(QGuiApplication::palette()))
{
    // Needs an existing application object. A filter placed there sees events bound for other
    // objects too, hence the check of `watched` in `eventFilter`.
    QGuiApplication::instance()->installEventFilter(this);
}

QColor AppPalette::emerald()
{
    return QColor::fromRgbF(0.12f, 0.45f, 0.34f);
}

QColor AppPalette::sidebar()
{
    return QColor::fromRgbF(0.105f, 0.135f, 0.13f);
}

QColor AppPalette::sidebarText()
{
    return QColor(Qt::white);
}

QColor AppPalette::sidebarAlarm()
{
    return QColor::fromRgbF(1.0f, 0.55f, 0.5f);
}

QColor AppPalette::onEmerald()
{
    return QColor(Qt::white);
}

QColor AppPalette::inactiveFill()
{
    return QColor(0x8e, 0x8e, 0x93);
}

QColor AppPalette::alarm()
{
    return QColor(0xff, 0x3b, 0x30);
}

QColor AppPalette::canvas() const
{
    return m_dark ? QColor::fromRgbF(0.115f, 0.115f, 0.115f) : QColor::fromRgbF(0.995f, 0.995f, 0.995f);
}

QColor AppPalette::inset() const
{
    return m_dark ? QColor::fromRgbF(0.16f, 0.16f, 0.16f) : QColor::fromRgbF(0.955f, 0.965f, 0.96f);
}

QColor AppPalette::indicatorBase() const
{
    return m_dark ? QColor(0xae, 0xae, 0xb2) : QGuiApplication::palette().color(QPalette::Window);
}

QColor AppPalette::red() const
{
    return m_dark ? QColor(0xff, 0x69, 0x61) : QColor(0xd7, 0x00, 0x15);
}

QColor AppPalette::orange() const
{
    return m_dark ? QColor(0xff, 0xb3, 0x40) : QColor(0xc9, 0x34, 0x00);
}

QColor AppPalette::link() const
{
    return m_dark ? QColor(0x5f, 0xd4, 0xa0) : emerald();
}

bool AppPalette::isDark(const QPalette& palette)
{
    // Window lightness 0.2 under text at 0.9 gives true; 1.0 under 0.0 gives false.
    return palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF();
}

bool AppPalette::eventFilter(QObject* watched, QEvent* event)
{
    // The application object is told first; every window hears the same change afterwards.
    if (watched == QGuiApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) {
        const bool dark = isDark(QGuiApplication::palette());
        // A palette change that stays light or stays dark emits nothing.
        if (dark != m_dark) {
            m_dark = dark;
            emit appearanceChanged();
        }
    }
    // The base returns false, so the application still handles the event itself.
    return QObject::eventFilter(watched, event);
}
