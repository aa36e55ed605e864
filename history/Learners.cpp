/*
 * Maps learner names to history files beside the default one, and back again. A typed name is
 * checked and put into composed form, then its UTF-8 bytes are percent-encoded into
 * "history-<encoded>.sqlite". KnownLearners decodes the folder's files of that shape again and
 * keeps only a name that re-encodes exactly to its file's middle part, so each learner has one
 * file name.
 */
#include "Learners.h"

#include "History.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

const QString kPrefix = QStringLiteral("history-");
const QString kSuffix = QStringLiteral(".sqlite");
// A file name may have 255 bytes; the history adds its own endings to it (".pending",
// "-journal", ".bad").
constexpr qsizetype kFileNameBytes = 255 - 16;

// Only ASCII letters, digits, "_" and "-" stay as they are; a byte of 0x80 or more is negative as
// a char and so falls outside every range.
bool Unreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

bool HasControl(const QString& text) {
    for (const char32_t c : text.toUcs4())
        if (QChar::category(c) == QChar::Other_Control)
            return true;
    return false;
}

} // namespace

// Each other byte becomes "%" and two upper-case hex digits, so a space gives "%20".
QString EncodedLearner(const QString& learner) {
    static const char* const hex = "0123456789ABCDEF";
    QString out;
    for (const char c : learner.toUtf8()) {
        if (Unreserved(c)) {
            out += QLatin1Char(c);
        } else {
            // The cast to unsigned char keeps b >> 4 and b & 0xF within 0..15 for bytes of 0x80
            // and more.
            const auto b = static_cast<unsigned char>(c);
            out += u'%';
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 0xF]);
        }
    }
    return out;
}

std::optional<QString> LearnerName(const QString& typed) {
    if (!typed.isValidUtf16())
        return std::nullopt;
    // The composed form makes a name typed with combining marks map to the same file as its
    // precomposed spelling.
    const QString name = typed.trimmed().normalized(QString::NormalizationForm_C);
    // The length limit counts code points, while the file limit counts encoded characters, which
    // are all ASCII. With an 8-character prefix and a 7-character suffix, the encoded part may
    // have 224 characters: 24 three-byte characters (9 encoded each, 216) pass, but 25 (225) are
    // refused.
    if (name.isEmpty() || name.toUcs4().size() > kLearnerNameMax || HasControl(name) ||
        kPrefix.size() + EncodedLearner(name).size() + kSuffix.size() > kFileNameBytes)
        return std::nullopt;
    return name;
}

QString LearnerHistoryFile(const QString& defaultFile, const QString& learner) {
    const std::optional<QString> name = LearnerName(learner);
    // A name that cannot be a learner's falls back to the default file rather than failing.
    if (!name || *name == DefaultLearner())
        return defaultFile;
    return QFileInfo(defaultFile).dir().filePath(kPrefix + EncodedLearner(*name) + kSuffix);
}

QStringList KnownLearners(const QString& defaultFile) {
    const QString defaultLearner = DefaultLearner();
    QStringList others;
    const QDir folder = QFileInfo(defaultFile).dir();
    for (const QString& file :
         folder.entryList({kPrefix + u'*' + kSuffix}, QDir::Files | QDir::Hidden)) {
        // The part between "history-" and ".sqlite".
        const QString encoded =
            file.mid(kPrefix.size(), file.size() - kPrefix.size() - kSuffix.size());
        const QString decoded =
            QString::fromUtf8(QByteArray::fromPercentEncoding(encoded.toLatin1()));
        // "history-%41.sqlite" decodes to "A" as "history-A.sqlite" does: only the program's
        // own spelling counts, and only for a name it would take.
        if (EncodedLearner(decoded) != encoded || LearnerName(decoded) != decoded ||
            decoded == defaultLearner)
            continue;
        others.append(decoded);
    }
    // Case is ignored first, and names that differ only in case are ordered by plain comparison,
    // so "Anna" comes before "anna" every time.
    std::sort(others.begin(), others.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return QStringList{defaultLearner} + others;
}
