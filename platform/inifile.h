#pragma once

#include <QString>

namespace ks {

// A settings file in the Windows profile format, bytes in code page 1254 as the
// program writes them, or in UTF-8 as a modern editor saves them: a file that
// starts with the UTF-8 byte-order mark, or whose bytes beyond ASCII are valid
// UTF-8, is read as UTF-8; any other file as code page 1254. A write keeps the
// encoding (and the mark) the file came in; a new file is code page 1254.
//
// Section and key names match without regard to case (Turkish and English i
// alike); the value is the text after the first '=', blanks around it trimmed
// and one pair of enclosing quotes removed. The first of duplicate sections or
// keys counts. Lines starting with ';' are comments.
//
// Every access reads the file afresh; nothing is cached. The file name is
// matched case-insensitively inside its folder at each access, so "Acilis.ini"
// and "acilis.ini" are one file.
class IniFile
{
public:
    enum class Encoding { Cp1254, Utf8, Utf8WithBom };

    explicit IniFile(QString path);

    // The encoding the file is in now (code page 1254 while it does not exist).
    Encoding encoding() const;

    // The file as it is found now (or the path as given while it does not exist).
    QString path() const;

    // A missing file, section or key reads as def.
    QString read(const QString &section, const QString &key, const QString &def = {}) const;

    // Changes exactly one key and keeps every other line byte for byte: an
    // existing key keeps its spelling; a new key goes after the last entry of
    // its section; a new section goes at the end. Keeps the file's own line
    // ending (CRLF for a new file). Written atomically. Throws ks::Error when
    // the file cannot be written (folder missing, file read-only, ...).
    void write(const QString &section, const QString &key, const QString &value);

private:
    QString m_path;
};

} // namespace ks
