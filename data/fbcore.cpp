/*
 * Provides the Firebird OO API entry points and converts its exceptions into fb::Error. master and
 * util are fetched once and cached in function statics. toError formats the status into text and
 * pulls out the gds code, SQL code and SQLSTATE. Error::kind classifies by gds code first and by
 * SQLSTATE second. userText puts a Turkish sentence before the server's text for the kinds a user
 * can act on.
 */
#include "data/fbcore.h"

#include <QStringList>

using namespace Firebird;

namespace fb {

IMaster *master()
{
    static IMaster *m = fb_get_master_interface();
    return m;
}

IUtil *util()
{
    static IUtil *u = master()->getUtilInterface();
    return u;
}

Status::Status() : m_status(master()->getStatus()), m_wrapper(m_status.get()) {}

Status::~Status() = default;

Error toError(const FbException &e)
{
    IStatus *st = e.getStatus();
    // The formatted server text is limited to this buffer.
    char buf[2048];
    util()->formatStatus(buf, sizeof buf, st);
    QString text = QString::fromUtf8(buf).trimmed();
    const ISC_STATUS *vec = st->getErrors();
    long gds = 0;
    // The gds code is taken only when the vector starts with isc_arg_gds; otherwise it stays 0,
    // which kind treats as unmatched.
    if (vec && vec[0] == isc_arg_gds)
        gds = vec[1];
    int sqlCode = vec ? isc_sqlcode(vec) : 0;
    // Zero-filled so that, without a status vector, the state is an empty string.
    char state[FB_SQLSTATE_SIZE] = {};
    if (vec)
        fb_sqlstate(state, vec);
    return Error(text, sqlCode, gds, QString::fromLatin1(state));
}

Error::Error(const QString &serverText, int sqlCode, long gdsCode, const QString &sqlState)
    : ks::Error(serverText), m_sqlCode(sqlCode), m_gdsCode(gdsCode), m_sqlState(sqlState)
{
}

Error::Error(const QString &text) : ks::Error(text) {}

Error::Kind Error::kind() const
{
    switch (m_gdsCode) {
    case isc_lock_conflict:
    case isc_deadlock:
    case isc_update_conflict:
        return Kind::LockConflict;
    case isc_unique_key_violation:
    case isc_no_dup:
        return Kind::UniqueViolation;
    case isc_foreign_key:
        return Kind::ForeignKey;
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_lost_db_connection:
    case isc_shutdown:
    case isc_att_shutdown:
        return Kind::ConnectionLost;
    case isc_string_truncation:
        return Kind::Truncation;
    default:
        break;
    }
    // Fallback by SQLSTATE when the gds code matched nothing: 22001 is string data right
    // truncation, and class 08 covers connection exceptions.
    if (m_sqlState == QLatin1String("22001"))
        return Kind::Truncation;
    if (m_sqlState.startsWith(QLatin1String("08")))
        return Kind::ConnectionLost;
    return Kind::Other;
}

QString Error::userText() const
{
    QString lead;
    switch (kind()) {
    case Kind::LockConflict:
        lead = QStringLiteral("Kayıt şu anda başka bir işlem tarafından değiştiriliyor.");
        break;
    case Kind::UniqueViolation:
        lead = QStringLiteral("Bu kayıt zaten var.");
        break;
    case Kind::ForeignKey:
        lead = QStringLiteral("Kayıt başka kayıtlarla ilişkili.");
        break;
    case Kind::ConnectionLost:
        lead = QStringLiteral("Veri tabanı bağlantısı koptu.");
        break;
    case Kind::Truncation:
        lead = QStringLiteral("Girilen değer alan için çok uzun.");
        break;
    case Kind::Other:
        // Other gets no lead sentence; the server's text alone is shown.
        return message();
    }
    return lead + u'\n' + message();
}

} // namespace fb
