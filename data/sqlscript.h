#pragma once

#include <QString>
#include <QStringList>

namespace fb {

class Connection;

// The statements of an isql-style script: "SET TERM" changes the terminator; quotes and
// comments are respected; "SET SQL DIALECT" and "COMMIT" lines are dropped (each statement
// is committed on its own).
QStringList splitSqlScript(const QString &script);

// Runs every statement of the script, each in its own committed transaction.
void runSqlScript(Connection &connection, const QString &script);

// A new database file built from a script file (the schemas in install/sql).
void createDatabaseFromScript(const QString &databasePath, const QString &scriptPath,
                              const QString &server, const QString &user, const QString &password);

} // namespace fb
