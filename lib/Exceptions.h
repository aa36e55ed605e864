#pragma once
// Errors the program raises. Each carries a message for the user, held as UTF-8 so that it
// travels through std::exception and comes back as the same text.

#include <QString>
#include <QStringList>
#include <stdexcept>

class EZQError : public std::runtime_error {
public:
    explicit EZQError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromUtf8(what()); }
};

// A string that is not a number of the expected form.
class EConvertError : public EZQError {
public:
    using EZQError::EZQError;
};

// A position outside a list.
class EListError : public EZQError {
public:
    using EZQError::EZQError;
};

// What went wrong with a file. The program words each kind in the user's language; Message()
// holds the English wording.
enum class TFileErrorKind {
    Open,       // the system refused to open it (Reason)
    Read,       // reading it failed (Reason)
    Write,      // creating, writing or replacing it failed (Reason)
    NotRegular, // a folder, pipe, device or socket: never opened, never written over
    TooLarge,   // larger than the bound (Size, Limit): refused before reading
    Move,       // could not be moved aside (Reason)
};

// A file that cannot be opened, read, created or written. The file's name and the system's
// reason travel with it.
class EFileError : public EZQError {
public:
    EFileError(TFileErrorKind kind, const QString& fileName, const QString& reason = QString(),
               qint64 size = -1, qint64 limit = -1);

    TFileErrorKind Kind() const { return FKind; }
    QString FileName() const { return FFileName; }
    QString Reason() const { return FReason; }
    qint64 Size() const { return FSize; }
    qint64 Limit() const { return FLimit; }

    // The English wording of a kind, with a "%s" for each of Arguments() in turn.
    static QString EnglishText(TFileErrorKind kind);
    // The file, then the reason, or the size and the bound of a file too large.
    QStringList Arguments() const;

private:
    TFileErrorKind FKind;
    QString FFileName;
    QString FReason;
    qint64 FSize;
    qint64 FLimit;
};

// Digits grouped in threes with a blank ("52 428 800"), as every number shown to the user.
QString GroupedNumber(qint64 value);
