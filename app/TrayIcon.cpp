/*
 * Moves a window to the system tray and back: Minimize shows the icon, made on first use, and
 * hides the window, or just minimizes it where Available says there is no tray; a click or double
 * click on the icon calls Restore, which shows, raises and activates the window and hides the
 * icon.
 */
#include "TrayIcon.h"

#include "AppParams.h"
#include "SvgIcon.h"

#include <QSystemTrayIcon>
#include <QWidget>

namespace {
// While set, this answers Available for every TTrayIcon in place of asking the system.
std::optional<bool> gTrayOverride;
} // namespace

TTrayIcon::TTrayIcon(QWidget* window) : QObject(window), FWindow(window) {}

bool TTrayIcon::Available() {
    if (gTrayOverride)
        return *gTrayOverride;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TTrayIcon::SetAvailableOverride(std::optional<bool> available) {
    gTrayOverride = available;
}

QSystemTrayIcon* TTrayIcon::Icon() {
    if (!ti) {
        // Parented to this object, so it is deleted with it.
        ti = new QSystemTrayIcon(this);
        ti->setObjectName(QStringLiteral("ti"));
        ti->setIcon(SvgIcon(QStringLiteral(":/icons/numora.svg")));
        ti->setToolTip(AppParams.AppFullName);
        connect(ti, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick)
                Restore();
        });
    }
    return ti;
}

void TTrayIcon::Minimize() {
    if (!Available()) {
        FWindow->showMinimized();
        return;
    }
    Icon()->show();
    FWindow->hide();
}

void TTrayIcon::Hide() {
    // Only an icon already made is hidden; a window never minimized makes none here.
    if (ti)
        ti->hide();
}

void TTrayIcon::Restore() {
    FWindow->show();
    Icon()->hide();
    FWindow->raise();
    FWindow->activateWindow();
}
