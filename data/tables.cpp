/*
 * Supplies the column lists of the program's tables, each built from one space-separated literal,
 * and builds the four SQL texts an editable table needs from a table name, its columns and a
 * select. Every column becomes a parameter of the same name after a colon. The row being changed,
 * removed or re-read is always found by :OLD_ID.
 */
#include "data/tables.h"

namespace ks::tables {

namespace {
// Empty pieces are dropped, so an empty or all-space list gives an empty QStringList rather than
// one empty name.
QStringList words(const char *list)
{
    return QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts);
}
} // namespace

QStringList firmaTanim()
{
    return words("ID FIRMA_KODU UNVANI ADRES_1 ADRES_2 POSTA_KODU ILCE IL TELEFON_1 TELEFON_2 "
                 "FAKS GSM VERGI_DAIRESI VERGI_NO WEB_ADRESI EMAIL_ADRESI OZEL_ALAN_1 "
                 "OZEL_ALAN_2 OZEL_ALAN_3 OZEL_ALAN_4 DATA_YOL NOTLAR");
}
QStringList kullanici()
{
    return words("ID KULLANICI_ADI SIFRE EKLE SIL DEGISTIR INCELE YONETICI");
}
QStringList borclu()
{
    return words("ID BORCLU OZEL_KOD ADRES_1 ADRES_2 VERGI_DAIRESI VERGI_NO TC_NO TELEFON_1 "
                 "TELEFON_3 TELEFON_2 NOTLAR");
}
QStringList senetBorclu()
{
    return words("ID BORCLU_ID BORCLU ADRES_1 ADRES_2 VERGI_DAIRESI VERGI_NO TC_NO TELEFON_1 "
                 "TELEFON_3 TELEFON_2 KEFIL KEFIL_ADRES_1 KEFIL_ADRES_2 KEFIL_TELEFON_1 "
                 "KEFIL_TELEFON_2 KEFIL_TC_NO KEFIL_VD KEFIL_VN EK_BILGI_1 EK_BILGI_2 EK_BILGI_3 "
                 "EK_BILGI_4 OZEL_KOD NOTLAR KEFIL2 KEFIL2_ADRES_1 KEFIL2_ADRES_2 "
                 "KEFIL2_TELEFON_1 KEFIL2_TELEFON_2 KEFIL2_TC_NO KEFIL2_VD KEFIL2_VN");
}
QStringList senetTutar()
{
    return words("ID SENET_BORCLU_ID VADE_TARIHI KAYIT_TARIHI TUTAR SENET_NO PARA_BIRIMI NOTLAR "
                 "ODENDI TAKIP_NO YAZDIR");
}
QStringList senetTahsilat()
{
    return words("ID SENET_BORCLU_ID TARIH TUTAR PARA_BIRIMI NOTLAR TAHSILAT_NO");
}
QStringList senetAyar()
{
    return words("ID SENEDIM FIRMA EMRUHAVALE ODEYECEGIM BEDEL MAHKEME KABUL LOGO");
}
QStringList tanimlar()
{
    return words("ID TAKIP_NO DIP_NOT_1 DIP_NOT_2 GENEL_NOT TAHSILAT_NO");
}

// Example: table T with columns {ID, A} gives "INSERT INTO T (ID, A) VALUES (:ID, :A)", "UPDATE T
// SET A = :A WHERE ID = :OLD_ID" and "DELETE FROM T WHERE ID = :OLD_ID".
EditStatements editStatements(const QString &table, const QStringList &columns,
                              const QString &refreshSelect, const QString &masterCondition)
{
    EditStatements s;
    QStringList params, sets;
    for (const QString &c : columns) {
        params << u':' + c;
        // ID is kept out of SET so an update never rewrites the key it is found by; the insert
        // still names ID.
        if (c != QLatin1String("ID"))
            sets << c + QStringLiteral(" = :") + c;
    }
    s.insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
    s.update = QStringLiteral("UPDATE %1 SET %2 WHERE ID = :OLD_ID")
                   .arg(table, sets.join(QStringLiteral(", ")));
    s.remove = QStringLiteral("DELETE FROM %1 WHERE ID = :OLD_ID").arg(table);
    // refreshSelect must not have its own where clause, since one is appended. ID is qualified by
    // the table name so it names that table's ID even in a join. With a master condition, both
    // parts are parenthesised so an OR inside it cannot widen the ID match: "select * from X" with
    // "senet_borclu_id=:id" gives "select * from X where(  senet_borclu_id=:id  ) and (  X.ID =
    // :OLD_ID  )".
    if (masterCondition.isEmpty())
        s.refresh = QStringLiteral("%1 where %2.ID = :OLD_ID").arg(refreshSelect, table);
    else
        s.refresh = QStringLiteral("%1 where(  %2  ) and (  %3.ID = :OLD_ID  )")
                        .arg(refreshSelect, masterCondition, table);
    return s;
}

} // namespace ks::tables
