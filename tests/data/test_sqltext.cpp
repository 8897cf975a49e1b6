// Named parameters and script splitting: the text handling under every statement.
#include "data/sqlparams.h"
#include "data/sqlscript.h"

#include <QtTest>

class TestSqlText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row holds the named SQL, the positional text expected, and the parameter names in order
    // of appearance.
    void namedParameters_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("positional");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("simple") << "select * from t where id=:id"
                                << "select * from t where id=?" << QStringList{"ID"};
        // Names are upper-cased (":a" gives "A") and listed once per occurrence, each with its own
        // "?"; OLD_ stays part of the name.
        QTest::newRow("old and repeated")
            << "UPDATE X SET A = :A WHERE ID = :OLD_ID and B=:a"
            << "UPDATE X SET A = ? WHERE ID = ? and B=?" << QStringList{"A", "OLD_ID", "A"};
        // Colons inside single-quoted literals are left as they are.
        QTest::newRow("colon in string") << "select ':x' || :y from t"
                                         << "select ':x' || ? from t" << QStringList{"Y"};
        // The doubled quote is an escaped quote inside the literal, so the literal ends only at
        // the final quote and ":no" stays text.
        QTest::newRow("escaped quote") << "select 'it''s :no' from t where a=:b"
                                       << "select 'it''s :no' from t where a=?" << QStringList{"B"};
        // Colons inside double-quoted identifiers are left alone too.
        QTest::newRow("quoted identifier") << "select \":Q\" from t"
                                           << "select \":Q\" from t" << QStringList{};
        // Colons in line and block comments are not parameters, and the comment text stays in the
        // output.
        QTest::newRow("comments") << "select 1 -- :c\n/* :d */ from t where x=:e"
                                  << "select 1 -- :c\n/* :d */ from t where x=?"
                                  << QStringList{"E"};
        // A parameter right after "(" with no space is still found, and its name stops at ")".
        QTest::newRow("no space before") << "where(yazdir='True')and(id=:id)"
                                         << "where(yazdir='True')and(id=?)" << QStringList{"ID"};
    }
    void namedParameters()
    {
        QFETCH(QString, sql);
        QFETCH(QString, positional);
        QFETCH(QStringList, names);
        const fb::ParsedSql p = fb::parseNamedParameters(sql);
        QCOMPARE(p.sql, positional);
        QCOMPARE(p.names, names);
    }

    void scriptSplitting()
    {
        const QString script =
            QStringLiteral("SET SQL DIALECT 3;\n"
                           "-- a comment; with a semicolon\n"
                           "CREATE TABLE T (A VARCHAR(5));\n"
                           "INSERT INTO T VALUES ('a;b');\n"
                           "SET TERM ^ ;\n"
                           "CREATE TRIGGER X FOR T BEFORE INSERT AS BEGIN NEW.A = 'x'; END^\n"
                           "SET TERM ; ^\n"
                           "COMMIT;\n"
                           "/* block; */ SELECT 1 FROM RDB$DATABASE;");
        // Four statements are expected: SET SQL DIALECT, both SET TERM lines and COMMIT are
        // dropped, comments and terminators are stripped, and the trigger is cut at ^ while that
        // terminator is in force.
        const QStringList s = fb::splitSqlScript(script);
        QCOMPARE(s.size(), 4);
        QCOMPARE(s[0], QStringLiteral("CREATE TABLE T (A VARCHAR(5))"));
        QCOMPARE(s[1], QStringLiteral("INSERT INTO T VALUES ('a;b')"));
        // Only the end is pinned: the inner ';' of the trigger body survives and the '^' is gone.
        QVERIFY(s[2].endsWith(QStringLiteral("NEW.A = 'x'; END")));
        QCOMPARE(s[3], QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    }
};

QTEST_GUILESS_MAIN(TestSqlText)
#include "test_sqltext.moc"
