#include "RTTI.h"

#include "AsciiCase.h"

#include <QMetaProperty>
#include <QObject>
#include <QVariant>

namespace {

// The exact spelling first, as Qt finds it (the most derived class first); then the first
// property, from the most derived class down, whose name matches without ASCII case.
QMetaProperty FindProperty(const QObject* object, const QString& propertyName) {
    if (!object)
        return {};
    const QMetaObject* meta = object->metaObject();
    const QByteArray name = propertyName.toUtf8();
    const int exact = meta->indexOfProperty(name.constData());
    if (exact >= 0)
        return meta->property(exact);
    for (int i = meta->propertyCount() - 1; i >= 0; --i) {
        const QMetaProperty property = meta->property(i);
        if (SameTextAscii(QString::fromLatin1(property.name()), propertyName))
            return property;
    }
    return {};
}

bool IsStringProperty(const QMetaProperty& property) {
    return property.isValid() && property.metaType().id() == QMetaType::QString;
}

} // namespace

bool TryGetPropertyText(const QObject* object, const QString& propertyName, QString& text) {
    const QMetaProperty property = FindProperty(object, propertyName);
    if (!IsStringProperty(property) || !property.isReadable())
        return false;
    text = property.read(object).toString();
    return true;
}

QString GetPropertyText(const QObject* object, const QString& propertyName,
                        const QString& defaultValue) {
    QString text;
    return TryGetPropertyText(object, propertyName, text) ? text : defaultValue;
}

bool SetPropertyText(QObject* object, const QString& propertyName, const QString& text) {
    const QMetaProperty property = FindProperty(object, propertyName);
    if (!IsStringProperty(property) || !property.isWritable())
        return false;
    return property.write(object, text);
}

QObject* GetObjectProperty(const QObject* object, const QString& propertyName) {
    const QMetaProperty property = FindProperty(object, propertyName);
    if (!property.isValid() || !property.isReadable() ||
        !(property.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    const QVariant value = property.read(object);
    // The variant holds the pointer under the property's own type; any such type is a QObject*.
    if (!(value.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    return *static_cast<QObject* const*>(value.constData());
}
