/*
 * Builds the user-facing texts of file errors and groups the digits of numbers shown to the user.
 * An EFileError keeps its kind, file name, reason, size and bound. At construction it fills its
 * English wording into the std::exception message. Arguments() rebuilds the same list from the
 * stored fields, so that the wording can be given in another language.
 */
#include "Exceptions.h"

#include "LangMgrHelper.h"

// A blank goes before each digit that has a multiple of three digits after it. For 52428800 the
// digits number 8, so blanks go before positions 2 and 5, giving "52 428 800". A negative value
// gets its "-" before the first group.
QString GroupedNumber(qint64 value) {
    const QString digits = QString::number(value < 0 ? -value : value);
    QString grouped = value < 0 ? QStringLiteral("-") : QString();
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += u' ';
        grouped += digits.at(i);
    }
    return grouped;
}

QString EFileError::EnglishText(TFileErrorKind kind) {
    switch (kind) {
    case TFileErrorKind::Open:
        return QStringLiteral("Cannot open file \"%s\": %s");
    case TFileErrorKind::Read:
        return QStringLiteral("Cannot read file \"%s\": %s");
    case TFileErrorKind::Write:
        return QStringLiteral("Cannot write file \"%s\": %s");
    case TFileErrorKind::NotRegular:
        return QStringLiteral("\"%s\" is not a regular file; it is left as it is.");
    case TFileErrorKind::TooLarge:
        return QStringLiteral("The file \"%s\" is too large to be read: %s bytes (at most %s).");
    case TFileErrorKind::Move:
        return QStringLiteral("Cannot move file \"%s\" aside: %s");
    }
    // Reached only for a value outside the listed kinds. It still takes the file name and the
    // reason.
    return QStringLiteral("\"%s\": %s");
}

namespace {
QString EnglishMessage(TFileErrorKind kind, const QStringList& args) {
    return FillPlaceholders(EFileError::EnglishText(kind), args);
}
// The length of the list matches the number of "%s" in the wording of the kind: one for
// NotRegular, three for TooLarge and two for the rest.
QStringList ArgumentsOf(TFileErrorKind kind, const QString& fileName, const QString& reason,
                        qint64 size, qint64 limit) {
    switch (kind) {
    case TFileErrorKind::NotRegular:
        return {fileName};
    case TFileErrorKind::TooLarge:
        return {fileName, GroupedNumber(size), GroupedNumber(limit)};
    default:
        return {fileName, reason};
    }
}
} // namespace

EFileError::EFileError(TFileErrorKind kind, const QString& fileName, const QString& reason,
                       qint64 size, qint64 limit)
    : EZQError(EnglishMessage(kind, ArgumentsOf(kind, fileName, reason, size, limit))), FKind(kind),
      FFileName(fileName), FReason(reason), FSize(size), FLimit(limit) {}

QStringList EFileError::Arguments() const {
    return ArgumentsOf(FKind, FFileName, FReason, FSize, FLimit);
}
