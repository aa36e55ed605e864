#pragma once
// Accessibility for the widget tests: switched on as a screen reader would switch it on (on the
// offscreen platform nothing does, and Qt then drops every event), and the events recorded.

#include <QAccessible>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

struct TAccessibleEvent {
    QAccessible::Event Type;
    QObject* Object;
    QAccessibleInterface* Iface;
    QVariant Value;             // of a value change
    QAccessible::State Changed; // of a state change
    QString Name;               // the name of the interface as the event went out
    QString Inserted;           // the text a text update brought in
};

inline QList<TAccessibleEvent> gAccessibleEvents;

inline void RecordAccessibleEvent(QAccessibleEvent* event) {
    TAccessibleEvent e{
        event->type(), event->object(), event->accessibleInterface(), {}, {}, {}, {}};
    if (e.Iface)
        e.Name = e.Iface->text(QAccessible::Name);
    if (event->type() == QAccessible::ValueChanged)
        e.Value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    if (event->type() == QAccessible::TextUpdated)
        e.Inserted = static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
    if (event->type() == QAccessible::StateChanged)
        e.Changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    gAccessibleEvents.append(e);
}

// False where the platform has no accessibility at all.
inline bool StartRecordingAccessibleEvents() {
    QPlatformAccessibility* a = QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!a)
        return false;
    a->setActive(true);
    QAccessible::installUpdateHandler(RecordAccessibleEvent);
    return QAccessible::isActive();
}

// The events of one kind for one interface, in order.
inline QList<TAccessibleEvent> AccessibleEvents(QAccessible::Event type,
                                                const QAccessibleInterface* iface) {
    QList<TAccessibleEvent> list;
    for (const TAccessibleEvent& e : std::as_const(gAccessibleEvents))
        if (e.Type == type && e.Iface == iface)
            list.append(e);
    return list;
}

// What text updates of one interface brought in, in order; updates that only took text away
// are left out.
inline QStringList InsertedTexts(const QAccessibleInterface* iface) {
    QStringList list;
    for (const TAccessibleEvent& e : AccessibleEvents(QAccessible::TextUpdated, iface))
        if (!e.Inserted.isEmpty())
            list.append(e.Inserted);
    return list;
}
