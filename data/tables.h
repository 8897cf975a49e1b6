#pragma once

#include <QString>
#include <QStringList>

namespace ks::tables {

// Column lists in the order the INSERT statements name them.
QStringList firmaTanim();
QStringList kullanici();
QStringList borclu();
QStringList senetBorclu();
QStringList senetTutar();
QStringList senetTahsilat();
QStringList senetAyar();
QStringList tanimlar();

struct EditStatements
{
    QString insert, update, remove, refresh;
};

// insert / update / delete / refresh for a table. `refreshSelect` is the select the refresh
// restricts ("select * from X"); `masterCondition`, when given, is kept in the refresh
// ("senet_borclu_id=:id").
EditStatements editStatements(const QString &table, const QStringList &columns,
                              const QString &refreshSelect, const QString &masterCondition = {});

} // namespace ks::tables
