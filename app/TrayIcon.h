#pragma once
// The tray icon a window is minimized to, made when first needed: making one asks the session
// bus whether the desktop has a tray, which the first frame need not wait for.

#include <QObject>
#include <optional>

class QSystemTrayIcon;
class QWidget;

class TTrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TTrayIcon(QWidget* window);

    // Whether the desktop can show the icon; tests may say.
    static bool Available();
    static void SetAvailableOverride(std::optional<bool> available);
    // The window goes to the tray, or is minimized where the desktop has none: without a tray
    // the icon could never bring it back.
    void Minimize();
    // The window is closing.
    void Hide();

private:
    QSystemTrayIcon* Icon();
    void Restore();

    QWidget* FWindow;
    QSystemTrayIcon* ti = nullptr;
};
