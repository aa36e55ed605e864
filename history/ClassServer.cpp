#include "ClassServer.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The schema as resources/classserver/schema.sql has it, written in by the build.
const char* const kSchemaText =
#include "ClassServerSchema.inc"
    ;

// libpq's keys, for "key = value" pairs with blanks round '=' and values in single quotes.
QList<std::pair<QString, QString>> Pairs(const QString& text, bool* ok) {
    QList<std::pair<QString, QString>> pairs;
    static const QRegularExpression pair(
        QStringLiteral(R"(\G\s*([A-Za-z_]+)\s*=\s*('(?:[^'\\]|\\.)*'|[^\s']*)\s*)"));
    qsizetype at = 0;
    *ok = true;
    while (at < text.size()) {
        const QRegularExpressionMatch m = pair.match(text, at);
        if (!m.hasMatch() || m.capturedLength() == 0) {
            *ok = text.mid(at).trimmed().isEmpty();
            break;
        }
        pairs.append({m.captured(1), m.captured(2)});
        at = m.capturedEnd();
    }
    return pairs;
}

QString StepWords(const QString& statement) {
    for (const QString& line : statement.split(u'\n')) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(QStringLiteral("--")))
            return t.endsWith(u'(') ? t.chopped(1).trimmed() : t;
    }
    return statement.trimmed();
}

bool Exec(QSqlQuery& q, QString* error) {
    if (q.exec())
        return true;
    *error = q.lastError().text();
    return false;
}

} // namespace

TClassServerSetting CheckClassServerSetting(const QString& connInfo) {
    bool ok = false;
    const auto pairs = Pairs(connInfo, &ok);
    if (connInfo.contains(u';') || !ok || pairs.isEmpty())
        return TClassServerSetting::Malformed;
    for (const auto& [key, value] : pairs) {
        Q_UNUSED(value);
        if (key.compare(QStringLiteral("password"), Qt::CaseInsensitive) == 0 ||
            key.compare(QStringLiteral("user"), Qt::CaseInsensitive) == 0)
            return TClassServerSetting::Credentials;
    }
    return TClassServerSetting::Usable;
}

bool OpenClassServer(QSqlDatabase& db, const QString& connectionName, const QString& connInfo,
                     QString* error) {
    const QString driver = QStringLiteral("QPSQL");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        *error = QStringLiteral("Qt's PostgreSQL driver is not installed");
        return false;
    }
    db = QSqlDatabase::addDatabase(driver, connectionName);
    QString options = connInfo;
    // A lost server is told, not waited for without end.
    if (!connInfo.contains(QStringLiteral("connect_timeout")))
        options += QStringLiteral(" connect_timeout=10");
    db.setConnectOptions(options);
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}

bool ReadClassLists(const QByteArray& csv, QList<TClassList>& classes, int* badLine,
                    QString* badText) {
    classes.clear();
    const QStringList lines = QString::fromUtf8(csv).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u',');
        const QString role = parts.value(1).trimmed().toLower();
        if (parts.size() != 3 || parts.at(0).trimmed().isEmpty() ||
            parts.at(2).trimmed().isEmpty() ||
            (role != QStringLiteral("teacher") && role != QStringLiteral("pupil"))) {
            *badLine = int(i + 1);
            *badText = line;
            return false;
        }
        const QString name = parts.at(0).trimmed();
        auto it = std::find_if(classes.begin(), classes.end(),
                               [&](const TClassList& c) { return c.Name == name; });
        if (it == classes.end()) {
            classes.append({name, {}, {}});
            it = classes.end() - 1;
        }
        (role == QStringLiteral("teacher") ? it->Teachers : it->Pupils)
            .append(parts.at(2).trimmed());
    }
    return true;
}

QStringList ClassServerSchema() {
    QStringList statements;
    QString current;
    for (const QString& line : QString::fromUtf8(kSchemaText).split(u'\n')) {
        if (line.trimmed() == QStringLiteral(";")) {
            if (!current.trimmed().isEmpty())
                statements.append(current.trimmed());
            current.clear();
        } else if (!line.trimmed().startsWith(QStringLiteral("--"))) {
            current += line + u'\n';
        }
    }
    return statements;
}

bool SetupClassServer(QSqlDatabase& db, const QList<TClassList>& classes,
                      const std::function<void(const QString&)>& says, QString* error) {
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    const auto fail = [&] {
        db.rollback();
        return false;
    };
    // Each step is told here; the server's notices of steps already done would repeat them.
    QSqlQuery quiet(db);
    quiet.exec(QStringLiteral("SET LOCAL client_min_messages = warning"));
    for (const QString& statement : ClassServerSchema()) {
        QSqlQuery q(db);
        if (!q.exec(statement)) {
            *error = q.lastError().text();
            return fail();
        }
        says(StepWords(statement));
    }
    for (const TClassList& c : classes) {
        QSqlQuery add(db);
        add.prepare(QStringLiteral(
            "INSERT INTO numora.classes (name) VALUES (?) ON CONFLICT (name) DO NOTHING"));
        add.addBindValue(c.Name);
        QSqlQuery id(db);
        id.prepare(QStringLiteral("SELECT id FROM numora.classes WHERE name = ?"));
        id.addBindValue(c.Name);
        if (!Exec(add, error) || !Exec(id, error) || !id.next()) {
            if (error->isEmpty())
                *error = QStringLiteral("the class %1 was not stored").arg(c.Name);
            return fail();
        }
        const qint64 classId = id.value(0).toLongLong();
        for (const auto& [users, table, group] :
             {std::tuple{&c.Teachers, "class_teachers", "numora_teacher"},
              std::tuple{&c.Pupils, "class_pupils", "numora_pupil"}}) {
            for (const QString& user : *users) {
                QSqlQuery member(db);
                member.prepare(QStringLiteral("INSERT INTO numora.%1 VALUES (?, ?)"
                                              " ON CONFLICT DO NOTHING")
                                   .arg(QLatin1StringView(table)));
                member.addBindValue(classId);
                member.addBindValue(user);
                if (!Exec(member, error))
                    return fail();
                // The group role is given by the server's own quoting of the name.
                QSqlQuery grant(db);
                grant.prepare(
                    QStringLiteral("SELECT format('GRANT %I TO %I', ?::text, rolname) FROM pg_roles"
                                   " WHERE rolname = ?"));
                grant.addBindValue(QLatin1StringView(group));
                grant.addBindValue(user);
                if (!Exec(grant, error))
                    return fail();
                if (grant.next()) {
                    QSqlQuery run(db);
                    if (!run.exec(grant.value(0).toString())) {
                        *error = run.lastError().text();
                        return fail();
                    }
                    says(
                        QStringLiteral("%1: %2 of %3, in %4")
                            .arg(user, QLatin1StringView(group), c.Name, QLatin1StringView(table)));
                } else {
                    says(
                        QStringLiteral("%1: in %2 of %3; no such role yet, so no %4")
                            .arg(user, QLatin1StringView(table), c.Name, QLatin1StringView(group)));
                }
            }
        }
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        return fail();
    }
    return true;
}
