#pragma once
// Small text helpers of the language manager.

#include <QString>
#include <QStringList>

// Backslash-n becomes CR LF and backslash-t a tab (both case-sensitive); then the first "%s" is
// filled with a when a is not empty, and the next "%s" left with b when b is not empty. The
// arguments go in after the escapes and are not searched themselves, so a path such as C:\new
// or a text holding "%s" stays as it is.
QString ConvertEscapes(const QString& text, const QString& a = QString(),
                       const QString& b = QString());

// Fills the "%s" placeholders of a text in order with the arguments (a placeholder without an
// argument stays); inserted text is never searched for further placeholders.
QString FillPlaceholders(const QString& text, const QStringList& arguments);

// The language-file key of a component property: name, separator, property path.
QString ComponentPropertyKey(const QString& componentName, const QString& separator,
                             const QString& propertyPath);

// Splits a property path at its first "."; false when there is none.
bool SplitPropertyPath(const QString& path, QString& objectProperty, QString& rest);
