#pragma once
// Learners who share one login: each keeps a practice history of their own beside the default
// learner's, so that one child's long history never slows another's, and every read of a
// history shows one learner's tests without asking for them.

#include <QString>
#include <QStringList>
#include <optional>

// The longest name a learner may have, in characters.
inline constexpr int kLearnerNameMax = 40;

// The name as typed, trimmed and in its composed form; nothing when it cannot be a learner's:
// empty, longer than kLearnerNameMax, with a control character, or too long for a file name.
std::optional<QString> LearnerName(const QString& typed);

// The learner as a file name part: the UTF-8 bytes percent-encoded, only A-Z, a-z, 0-9, "_"
// and "-" left as they are, so that no name can reach outside the folder or hide a file.
QString EncodedLearner(const QString& learner);

// The history file of the learner: defaultFile itself for the default learner (DefaultLearner(),
// or a name that is none), else "history-<encoded>.sqlite" in the same folder.
QString LearnerHistoryFile(const QString& defaultFile, const QString& learner);

// The learners whose history files lie beside defaultFile, the default learner first, the others
// in alphabetical order. A file whose name is not the encoding of a learner's name is no
// learner's.
QStringList KnownLearners(const QString& defaultFile);
