#pragma once
// String and object properties by name through Qt's meta-object system. A name matches a
// property that the object's meta-object lists (inherited ones included) when the two are equal
// after folding the ASCII letters; dynamic properties are not looked at. Only QString
// properties are read or written.

#include <QString>

class QObject;

// The value of the readable string property of that name; false when there is none.
bool TryGetPropertyText(const QObject* object, const QString& propertyName, QString& text);
// The value of the readable string property of that name, else the default.
QString GetPropertyText(const QObject* object, const QString& propertyName,
                        const QString& defaultValue);
// Sets the writable string property of that name; returns whether it did.
bool SetPropertyText(QObject* object, const QString& propertyName, const QString& text);
// The object held by the readable object-typed property of that name (a pointer to QObject or
// to a subclass), or nullptr.
QObject* GetObjectProperty(const QObject* object, const QString& propertyName);
