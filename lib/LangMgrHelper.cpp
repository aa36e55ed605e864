#include "LangMgrHelper.h"

namespace {
// Fills the first "%s" at or after from; returns where the search for the next one goes on, so
// that a "%s" inside an argument is never filled itself.
qsizetype FillPlaceholder(QString& text, qsizetype from, const QString& with) {
    const qsizetype i = text.indexOf(u"%s", from);
    if (i < 0)
        return from;
    text.replace(i, 2, with);
    return i + with.size();
}
} // namespace

QString FillPlaceholders(const QString& text, const QStringList& arguments) {
    QString result = text;
    qsizetype from = 0;
    for (const QString& argument : arguments)
        from = FillPlaceholder(result, from, argument);
    return result;
}

QString ConvertEscapes(const QString& text, const QString& a, const QString& b) {
    QString result = text;
    result.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
    result.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    qsizetype from = 0;
    if (!a.isEmpty())
        from = FillPlaceholder(result, from, a);
    if (!b.isEmpty())
        FillPlaceholder(result, from, b);
    return result;
}

QString ComponentPropertyKey(const QString& componentName, const QString& separator,
                             const QString& propertyPath) {
    return componentName + separator + propertyPath;
}

bool SplitPropertyPath(const QString& path, QString& objectProperty, QString& rest) {
    const qsizetype dot = path.indexOf(u'.');
    if (dot < 0)
        return false;
    objectProperty = path.left(dot);
    rest = path.mid(dot + 1);
    return true;
}
