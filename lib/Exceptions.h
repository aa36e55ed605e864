#pragma once
// Errors the program raises. Each carries a message for the user, held as UTF-8 so that it
// travels through std::exception and comes back as the same text.

#include <QString>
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

// A file that cannot be opened, read, created or written.
class EFileError : public EZQError {
public:
    using EZQError::EZQError;
};
