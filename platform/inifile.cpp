/*
 * Reads and edits single keys of a profile-style settings file while leaving the other lines as
 * they were. Each call resolves the path, decodes the whole file, splits it into lines that keep
 * their own endings, and then finds the section with findSection and the key with keyEquals. write
 * edits that line list, encodes it in the encoding it was read in, and replaces the file through
 * QSaveFile.
 */
#include "platform/inifile.h"

#include "platform/cp1254.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// Joining text and eol of every line in order gives back the decoded content exactly.
struct Line
{
    QString text;
    QString eol; // "\r\n", "\n", or empty for a last line without one
};

QList<Line> splitLines(const QString &content)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        const qsizetype nl = content.indexOf(u'\n', start);
        // A last line without '\n' keeps an empty eol. Content that ends in '\n' gets no extra
        // empty line.
        if (nl < 0) {
            lines.append({content.mid(start), QString()});
            break;
        }
        // A '\r' counts as part of the ending only directly before '\n'; a lone '\r' stays in the
        // text.
        const bool crlf = nl > start && content.at(nl - 1) == u'\r';
        const qsizetype textEnd = crlf ? nl - 1 : nl;
        lines.append({content.mid(start, textEnd - start), crlf ? u"\r\n"_s : u"\n"_s});
        start = nl + 1;
    }
    return lines;
}

QString lineEnding(const QList<Line> &lines)
{
    for (const Line &line : lines)
        if (!line.eol.isEmpty())
            return line.eol;
    // A file without any line break, or a new file, uses CRLF.
    return u"\r\n"_s;
}

// The section name of a "[name]" line, or a null string.
QString sectionName(const QString &text)
{
    const QString t = text.trimmed();
    if (!t.startsWith(u'['))
        return {};
    const qsizetype close = t.indexOf(u']');
    // A header missing its ']' still names a section: the rest of the line.
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

// Position of the '=' of a "key=value" line whose key matches, or -1.
qsizetype keyEquals(const QString &text, const QString &foldedKey)
{
    const QString t = text.trimmed();
    if (t.startsWith(u';') || t.startsWith(u'['))
        return -1;
    // The '=' is found in the untrimmed text, so the returned position indexes the line as stored,
    // which write relies on when splicing in the value.
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0 || caseFoldKey(text.left(eq).trimmed()) != foldedKey)
        return -1;
    return eq;
}

QString unquote(const QString &value)
{
    const QString v = value.trimmed();
    // Only the same mark at both ends is removed; a value with mixed marks is kept as it is.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

// Index of the first line of the section and of the line after its end.
std::pair<qsizetype, qsizetype> findSection(const QList<Line> &lines, const QString &section)
{
    const QString folded = caseFoldKey(section.trimmed());
    qsizetype begin = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString name = sectionName(lines.at(i).text);
        if (name.isNull())
            continue;
        // The first header after the matched one ends the section, so later duplicates of the name
        // are never reached. Lines before any header belong to no section.
        if (begin >= 0)
            return {begin, i};
        if (caseFoldKey(name) == folded)
            begin = i;
    }
    return {begin, lines.size()};
}

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// How a settings file's bytes are to be read and written back.
struct Decoded
{
    bool bom = false;  // starts with the UTF-8 byte-order mark (kept on writing)
    bool utf8 = false; // the rest is UTF-8; otherwise code page 1254
    QString text;      // without the mark
};

bool hasNonAscii(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

Decoded decode(const QByteArray &bytes)
{
    Decoded d;
    QByteArrayView body(bytes);
    if (body.startsWith(QByteArrayView(kUtf8Bom))) {
        d.bom = true;
        body = body.sliced(kUtf8Bom.size());
    }
    if (hasNonAscii(body)) {
        // Valid UTF-8 beyond ASCII is hardly ever code page 1254 text; anything that is not
        // valid UTF-8 is read byte by byte in the code page, so every byte round-trips.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                      QStringDecoder::Flag::ConvertInitialBom);
        QString text = utf8.decode(body);
        if (!utf8.hasError()) {
            d.utf8 = true;
            d.text = std::move(text);
            return d;
        }
    } else {
        // Pure ASCII reads the same either way, so the byte-order mark alone decides whether a
        // write stays UTF-8.
        d.utf8 = d.bom;
    }
    // Reached for ASCII text and for invalid UTF-8; the whole body is decoded as code page 1254.
    d.text = fromCp1254(body.toByteArray());
    return d;
}

QByteArray encode(const QString &text, const Decoded &as)
{
    const QByteArray body = as.utf8 ? text.toUtf8() : toCp1254(text);
    return as.bom ? kUtf8Bom + body : body;
}

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool isReadOnly(const QFileInfo &info)
{
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // The file counts as read-only when either the access check or the absence of every write
    // permission bit says so.
    return !info.isWritable() || !(info.permissions() & anyWrite);
}

void checkNames(const QString &path, const QString &section, const QString &key,
                const QString &value)
{
    const auto hasBreak = [](const QString &s) { return s.contains(u'\n') || s.contains(u'\r'); };
    // Each refusal keeps the line structure intact. A ']' would end the header early, and an '='
    // in the key would move the split. A key starting with '[' or ';' would read as a header or a
    // comment, and a line break would start a new line.
    const bool badSection = section.trimmed().isEmpty() || section.contains(u']');
    const bool badKey = key.trimmed().isEmpty() || key.contains(u'=') ||
                        key.trimmed().startsWith(u'[') || key.trimmed().startsWith(u';');
    if (badSection || badKey || hasBreak(section) || hasBreak(key) || hasBreak(value))
        throw Error(u"\"%1\" ayar dosyasına yazılamadı: [%2] %3 için geçersiz bölüm, anahtar "
                    u"ya da değer."_s.arg(shownPath(path), section, key));
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

IniFile::Encoding IniFile::encoding() const
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return Encoding::Cp1254;
    const Decoded d = decode(file.readAll());
    if (d.utf8)
        return d.bom ? Encoding::Utf8WithBom : Encoding::Utf8;
    return Encoding::Cp1254;
}

QString IniFile::path() const
{
    const QFileInfo info(m_path);
    // The path is resolved at every call, so the object follows a file whose name case changes
    // between calls.
    return resolveCaseInsensitive(info.path(), info.fileName());
}

QString IniFile::read(const QString &section, const QString &key, const QString &def) const
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return def;
    const QList<Line> lines = splitLines(decode(file.readAll()).text);
    const auto [begin, end] = findSection(lines, section);
    if (begin < 0)
        return def;
    const QString foldedKey = caseFoldKey(key.trimmed());
    for (qsizetype i = begin + 1; i < end; ++i) {
        const QString &text = lines.at(i).text;
        const qsizetype eq = keyEquals(text, foldedKey);
        if (eq >= 0)
            return unquote(text.mid(eq + 1));
    }
    return def;
}

void IniFile::write(const QString &section, const QString &key, const QString &value)
{
    // The path is resolved once so that the checks, the read and the save all act on the same
    // file.
    const QString target = path();
    checkNames(target, section, key, value);
    const QFileInfo info(target);
    if (!info.dir().exists())
        throw Error(
            u"\"%1\" ayar dosyasına yazılamadı: klasör bulunamadı."_s.arg(shownPath(target)));

    QList<Line> lines;
    Decoded original; // a new file: code page 1254, no mark
    if (info.exists()) {
        if (isReadOnly(info))
            throw Error(u"\"%1\" ayar dosyası salt okunur olduğu için yazılamadı."_s.arg(
                shownPath(target)));
        QFile in(target);
        if (!in.open(QIODevice::ReadOnly))
            throw Error(u"\"%1\" ayar dosyası okunamadığı için yazılamadı: %2"_s.arg(
                shownPath(target), in.errorString()));
        original = decode(in.readAll());
        lines = splitLines(original.text);
    }
    const QString eol = lineEnding(lines);
    const auto [begin, end] = findSection(lines, section);
    if (begin < 0) {
        // A last line that lacks its ending gets one, so the new header starts on its own line.
        if (!lines.isEmpty() && lines.last().eol.isEmpty())
            lines.last().eol = eol;
        lines.append({u'[' + section.trimmed() + u']', eol});
        lines.append({key.trimmed() + u'=' + value, eol});
    } else {
        const QString foldedKey = caseFoldKey(key.trimmed());
        // Tracks the last non-blank line of the section, comments included, so a new key lands
        // before the blank lines that separate it from the next section.
        qsizetype lastEntry = begin;
        bool replaced = false;
        // The loop stops at the first match, the same line read() returns.
        for (qsizetype i = begin + 1; i < end && !replaced; ++i) {
            QString &text = lines[i].text;
            const qsizetype eq = keyEquals(text, foldedKey);
            if (eq >= 0) {
                qsizetype valueStart = eq + 1; // keep the blanks after '='
                while (valueStart < text.size() &&
                       (text.at(valueStart) == u' ' || text.at(valueStart) == u'\t'))
                    ++valueStart;
                // Only the value is replaced: in "Key = old" the text "Key = " is kept and the new
                // value follows raw, without quotes.
                text = text.left(valueStart) + value;
                replaced = true;
            } else if (!text.trimmed().isEmpty()) {
                lastEntry = i;
            }
        }
        if (!replaced) {
            // When the section's last entry is the file's final line and has no ending, it gets
            // one before the insert.
            if (lines[lastEntry].eol.isEmpty())
                lines[lastEntry].eol = eol;
            lines.insert(lastEntry + 1, {key.trimmed() + u'=' + value, eol});
        }
    }

    QString content;
    for (const Line &line : lines)
        content += line.text + line.eol;
    // QSaveFile writes a temporary file and replaces the target only on commit, so a failed write
    // leaves the old file as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(encode(content, original)) < 0 ||
        !out.commit())
        throw Error(
            u"\"%1\" ayar dosyasına yazılamadı: %2"_s.arg(shownPath(target), out.errorString()));
}

} // namespace ks
