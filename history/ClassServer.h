#pragma once
// The class server: a PostgreSQL database that keeps the tests of a school's pupils, reached
// through Qt SQL's PostgreSQL driver. Its connection is libpq's "key=value" text of the setting
// ClassServer; user names and passwords come only from libpq's own places (the service file,
// ~/.pgpass, the environment, Kerberos), never from the setting.

#include "ClassSender.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

class QSqlError;
class QSqlQuery;

// The layout of the server's tables this program writes (numora.schema_version).
inline constexpr int kClassServerSchemaVersion = 1;

// Why the connection text is not used. A user or password key is refused: the settings file is
// no place for them. The driver takes ';' for a blank, so none may stand in the text.
enum class TClassServerSetting { Usable, Malformed, Credentials };
TClassServerSetting CheckClassServerSetting(const QString& connInfo);

// Opens a connection of that name to the server; false with the server's or the driver's
// reason. Loads the driver, which nothing else does.
bool OpenClassServer(QSqlDatabase& db, const QString& connectionName, const QString& connInfo,
                     QString* error);

// One class, its teachers and pupils, as a CSV of "class,teacher|pupil,user name" lines
// lists them.
struct TClassList {
    QString Name;
    QStringList Teachers;
    QStringList Pupils;
};
// Reads the CSV; an empty line or one starting with '#' is skipped. false with the line at
// fault (1-based) and its text.
bool ReadClassLists(const QByteArray& csv, QList<TClassList>& classes, int* badLine,
                    QString* badText);

// Lays the server's schema out (again, which changes nothing), then adds the classes with
// their teachers and pupils and gives each user its group role. says() is told each step done,
// in the statement's own words. false with the server's reason.
bool SetupClassServer(QSqlDatabase& db, const QList<TClassList>& classes,
                      const std::function<void(const QString&)>& says, QString* error);

// The schema's statements, in order.
QStringList ClassServerSchema();

// Whether a connection the server or libpq refused stays refused when tried again (a password,
// a role, a database, a certificate), from libpq's words; otherwise the server is taken to be
// out of reach for now.
bool ConnectRefusalLasting(const QString& reason);
// The same for a failed statement, from its SQLSTATE: a lost connection, a server shutting
// down, a timeout or a conflict pass; missing rights, tables or a broken rule do not.
bool StatementFailureLasting(const QSqlError& error);

// The class server through Qt's PostgreSQL driver. Connects at the first send and again after
// the connection was lost; checks the layout of the server once per connection.
class TPostgresPort : public TClassServerPort {
public:
    explicit TPostgresPort(const QString& connInfo);
    ~TPostgresPort() override;
    TResult Send(const QList<THistory::TOutgoing>& tests) override;
    // Run inside the transaction after each test is written, before the commit.
    void SetAfterEachTest(std::function<void()> hook) { FAfterEachTest = std::move(hook); }

private:
    TResult Connect();
    TResult Failed(const QSqlError& error);
    QSqlQuery& AnswersQuery(int rows);

    QString FConnInfo;
    QString FName;
    QSqlDatabase FDb;
    std::unique_ptr<QSqlQuery> FTestQuery;
    QHash<int, QSqlQuery*> FAnswerQueries;
    std::function<void()> FAfterEachTest;
};
