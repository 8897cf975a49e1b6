/*
 * Parses a report template's XML into a generic element tree, then walks that tree to fill a
 * ReportTemplate with pages, bands and printable objects. parseXml runs first and rejects input
 * that is not well-formed or whose root is not TfrxReport. Builder then makes two passes over the
 * root's children: dataset aliases first, then pages and variables. Each page's bands and objects
 * inherit fonts from their parent. Unparseable attribute values fall back to defaults with a
 * warning, and unknown element classes are warned about once per name. The parsed tree is kept as
 * the template's source.
 */
#include "reports/fr3reader.h"

#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace ks {

// Linear scan that returns the first attribute with this exact qualified name, or null if there is
// none; the pointer aims into the element's attribute list.
const QString *XmlElement::find(QStringView attribute) const
{
    for (const auto &a : attributes) {
        if (a.first == attribute)
            return &a.second;
    }
    return nullptr;
}

double FontSpec::pointSize() const
{
    // Negative heights are treated as positive, and the result is scaled by 72/96; for example, a
    // height of -13 gives 13 * 0.75 = 9.75 points.
    return std::abs(height) * 72.0 / 96.0;
}

namespace {

// Builds the tree with a stack of borrowed pointers. The first start element becomes the owned
// root; each later one is moved into the children of the element on top of the stack. An end
// element pops the stack, so the top is always the innermost open element.
std::unique_ptr<XmlElement> parseXml(const QByteArray &xml, const QString &fileName)
{
    QXmlStreamReader reader(xml);
    std::unique_ptr<XmlElement> root;
    std::vector<XmlElement *> stack;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            auto element = std::make_unique<XmlElement>();
            element->name = reader.name().toString();
            element->line = int(reader.lineNumber());
            for (const auto &a : reader.attributes())
                element->attributes.append({a.qualifiedName().toString(), a.value().toString()});
            // The raw pointer is taken before the move. Moving a unique_ptr leaves the object
            // where it is, so the stack entry stays valid after ownership passes to the root or a
            // parent.
            XmlElement *raw = element.get();
            if (stack.empty()) {
                root = std::move(element);
            } else {
                stack.back()->children.push_back(std::move(element));
            }
            stack.push_back(raw);
        } else if (token == QXmlStreamReader::EndElement) {
            stack.pop_back();
        }
    }
    if (reader.hasError()) {
        throw Error(
            u"Rapor şablonu okunamadı (%1, satır %2): dosya geçerli bir XML belgesi değil (%3)."_s
                .arg(fileName)
                .arg(reader.lineNumber())
                .arg(reader.errorString()));
    }
    // A well-formed document that is empty or has another root element is still rejected, so the
    // caller always gets a TfrxReport root.
    if (!root || root->name != u"TfrxReport"_s) {
        throw Error(
            u"Rapor şablonu okunamadı (%1): dosya bir rapor şablonu değil."_s.arg(fileName));
    }
    return root;
}

// Turns the element tree into the ReportTemplate it references. It collects per-element warnings
// in the template and remembers which unknown element names were already reported. It also records
// whether any script or event handler was seen.
class Builder
{
public:
    Builder(ReportTemplate &t) : m_t(t) {}

    void build(const XmlElement &root);

private:
    void warn(const XmlElement &e, const QString &text)
    {
        m_t.warnings.append(u"%1, satır %2: %3"_s.arg(m_t.fileName).arg(e.line).arg(text));
    }
    // Only the first occurrence of each element name is reported, so the warning carries the line
    // of that first occurrence.
    void unknown(const XmlElement &e)
    {
        if (m_unknown.contains(e.name))
            return;
        m_unknown.insert(e.name);
        warn(e, u"desteklenmeyen öğe %1 atlandı."_s.arg(e.name));
    }

    QString str(const XmlElement &e, QStringView name, const QString &def = {})
    {
        const QString *v = e.find(name);
        return v ? *v : def;
    }
    // Accepts a comma as the decimal separator, so "12,5" reads as 12.5. A missing attribute
    // returns the default silently. An unparseable value warns and returns the default.
    double num(const XmlElement &e, QStringView name, double def)
    {
        const QString *v = e.find(name);
        if (!v)
            return def;
        QString s = v->trimmed();
        s.replace(u',', u'.');
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok) {
            warn(e, u"%1 değeri okunamadı: \"%2\"."_s.arg(name.toString(), *v));
            return def;
        }
        return d;
    }
    // Rounds half away from zero through std::lround, so "2.5" gives 3; the default goes through
    // the same conversion unchanged.
    int integer(const XmlElement &e, QStringView name, int def)
    {
        return int(std::lround(num(e, name, def)));
    }
    // Comparison is case-insensitive after trimming: true/1 and false/0 are accepted, anything
    // else warns and keeps the default.
    bool boolean(const XmlElement &e, QStringView name, bool def)
    {
        const QString *v = e.find(name);
        if (!v)
            return def;
        const QString s = v->trimmed().toLower();
        if (s == u"true"_s || s == u"1"_s)
            return true;
        if (s == u"false"_s || s == u"0"_s)
            return false;
        warn(e, u"%1 değeri okunamadı: \"%2\"."_s.arg(name.toString(), *v));
        return def;
    }
    QColor color(const XmlElement &e, QStringView name, const QColor &def);
    void font(const XmlElement &e, FontSpec &f);
    void frame(const XmlElement &e, FrameSpec &f);
    // An explicit DataSetName wins. Otherwise the DataSet component is mapped through
    // datasetNames, falling back to the component name itself. This only resolves aliases after
    // build's first pass has filled that map.
    QString dataSetOf(const XmlElement &e)
    {
        QString name = str(e, u"DataSetName");
        if (name.isEmpty()) {
            const QString component = str(e, u"DataSet");
            name = m_t.datasetNames.value(component, component);
        }
        return name;
    }

    void page(const XmlElement &e);
    void band(const XmlElement &e, BandKind kind, TemplatePage &page);
    bool object(const XmlElement &e, const FontSpec &parentFont, std::vector<TemplateObject> &out);

    ReportTemplate &m_t;
    QSet<QString> m_unknown;
    bool m_script = false;
};

// Tries the named colours case-insensitively first, then a number, hex when prefixed with '$' or
// decimal otherwise. An unreadable value warns and returns the default.
QColor Builder::color(const XmlElement &e, QStringView name, const QColor &def)
{
    const QString *v = e.find(name);
    if (!v)
        return def;
    static const QHash<QString, QColor> named = {{u"clnone"_s, QColor()},
                                                 {u"clblack"_s, QColor(Qt::black)},
                                                 {u"clwhite"_s, QColor(Qt::white)},
                                                 {u"clred"_s, QColor(255, 0, 0)},
                                                 {u"clgreen"_s, QColor(0, 128, 0)},
                                                 {u"clblue"_s, QColor(0, 0, 255)},
                                                 {u"clgray"_s, QColor(128, 128, 128)},
                                                 {u"clsilver"_s, QColor(192, 192, 192)},
                                                 {u"clnavy"_s, QColor(0, 0, 128)},
                                                 {u"clmaroon"_s, QColor(128, 0, 0)},
                                                 {u"clyellow"_s, QColor(255, 255, 0)},
                                                 {u"clwindowtext"_s, QColor(Qt::black)},
                                                 {u"clwindow"_s, QColor(Qt::white)},
                                                 {u"clbtnface"_s, QColor(240, 240, 240)}};
    const QString s = v->trimmed();
    if (named.contains(s.toLower()))
        return named.value(s.toLower());
    bool ok = false;
    const qint64 n = s.startsWith(u'$') ? s.mid(1).toLongLong(&ok, 16) : s.toLongLong(&ok);
    if (!ok) {
        warn(e, u"%1 rengi okunamadı: \"%2\"."_s.arg(name.toString(), s));
        return def;
    }
    // Only the low 32 bits are examined. This exact value gives an invalid QColor, the same result
    // as clNone.
    const quint32 bits = quint32(n);
    if (bits == 0x1FFFFFFFu)
        return QColor();
    if (bits & 0x80000000u) {
        // System colours: the few that templates use; text colours are black.
        switch (bits & 0xFFu) {
        case 5:  // window
        case 14: // highlight text
            return QColor(Qt::white);
        case 15: // button face
            return QColor(240, 240, 240);
        case 13: // highlight
            return QColor(0, 120, 215);
        default:
            return QColor(Qt::black);
        }
    }
    // The low byte is red, then green, then blue; for example, "$0000FF" gives 255 → red, and
    // 32768 (0x8000) gives green 128.
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

// Absent attributes leave the incoming values, which is how band and object fonts inherit from
// their parent.
void Builder::font(const XmlElement &e, FontSpec &f)
{
    f.family = str(e, u"Font.Name", f.family);
    f.height = num(e, u"Font.Height", f.height);
    f.color = color(e, u"Font.Color", f.color);
    const QString *style = e.find(u"Font.Style");
    if (style) {
        bool ok = false;
        const int bits = style->toInt(&ok);
        if (ok) {
            f.style = bits;
        } else {
            // Also accept the set written as names: "fsBold, fsItalic".
            const QString s = style->toLower();
            // A name list such as "fsBold, fsItalic" gives 1|2 = 3; matching is by substring, so
            // order and separators do not matter.
            f.style = (s.contains(u"fsbold"_s) ? 1 : 0) | (s.contains(u"fsitalic"_s) ? 2 : 0) |
                      (s.contains(u"fsunderline"_s) ? 4 : 0) |
                      (s.contains(u"fsstrikeout"_s) ? 8 : 0);
        }
    }
}

// Frame sides come as a number or names; for example, "ftLeft, ftBottom" gives 1|8 = 9. An empty
// or unrecognised Frame.Style leaves the pen style as it was. fsDouble sets only isDouble.
void Builder::frame(const XmlElement &e, FrameSpec &f)
{
    if (const QString *typ = e.find(u"Frame.Typ")) {
        bool ok = false;
        const int bits = typ->toInt(&ok);
        if (ok) {
            f.sides = bits;
        } else {
            const QString s = typ->toLower();
            f.sides = (s.contains(u"ftleft"_s) ? 1 : 0) | (s.contains(u"ftright"_s) ? 2 : 0) |
                      (s.contains(u"fttop"_s) ? 4 : 0) | (s.contains(u"ftbottom"_s) ? 8 : 0);
        }
    }
    f.color = color(e, u"Frame.Color", f.color);
    f.width = num(e, u"Frame.Width", f.width);
    const QString style = str(e, u"Frame.Style").toLower();
    if (style == u"fsdash"_s)
        f.style = Qt::DashLine;
    else if (style == u"fsdot"_s || style == u"fsaltdot"_s || style == u"fssquare"_s)
        f.style = Qt::DotLine;
    else if (style == u"fsdashdot"_s)
        f.style = Qt::DashDotLine;
    else if (style == u"fsdashdotdot"_s)
        f.style = Qt::DashDotDotLine;
    else if (style == u"fsdouble"_s)
        f.isDouble = true;
}

// Picture.PropData: a Delphi stream, class name as a short string, then the
// graphic; some graphic classes put a 32-bit size in front of the bytes.
QByteArray embeddedPicture(const QString &hex)
{
    // The first byte is the length of the class name, so a length of 8 puts the graphic at byte 9.
    // If no known image signature appears there or 4 bytes further on, the bytes after the name
    // are returned unchanged.
    const QByteArray data = QByteArray::fromHex(hex.toLatin1());
    if (data.isEmpty())
        return {};
    const int nameLength = quint8(data.at(0));
    const QByteArray rest = data.mid(1 + nameLength);
    auto looksLikeImage = [](const QByteArray &b) {
        return b.startsWith("\x89PNG") || b.startsWith("\xFF\xD8") || b.startsWith("BM") ||
               b.startsWith("GIF");
    };
    if (looksLikeImage(rest))
        return rest;
    if (looksLikeImage(rest.mid(4)))
        return rest.mid(4);
    return rest;
}

// A script compacted to "beginend." in any letter case, or left empty, counts as no script; "begin
// end." therefore raises no warning.
void Builder::build(const XmlElement &root)
{
    const QString script = str(root, u"ScriptText.Text");
    QString compact = script;
    compact.remove(QRegularExpression(u"\\s+"_s));
    if (!compact.isEmpty() && compact.compare(u"beginend."_s, Qt::CaseInsensitive) != 0)
        m_script = true;

    // Dataset aliases first: bands may refer to the component name.
    for (const auto &child : root.children) {
        if (child->name == u"Datasets"_s) {
            for (const auto &item : child->children) {
                const QString component = str(*item, u"DataSet");
                const QString name = str(*item, u"DataSetName", component);
                if (!component.isEmpty())
                    m_t.datasetNames.insert(component, name);
            }
        }
    }
    // This second pass runs after every alias is known, so dataSetOf resolves component names on
    // every page regardless of element order.
    for (const auto &child : root.children) {
        const QString &n = child->name;
        if (n == u"TfrxReportPage"_s) {
            page(*child);
        } else if (n == u"Variables"_s) {
            for (const auto &item : child->children) {
                const QString name = str(*item, u"Name");
                if (name.isEmpty() || name.startsWith(u' '))
                    continue; // a category heading
                m_t.variables.push_back({name, str(*item, u"Value")});
            }
        } else if (n == u"Datasets"_s || n == u"TfrxDataPage"_s || n == u"TfrxDialogPage"_s ||
                   n == u"Styles"_s) {
            // These sections are skipped without a warning; any other top-level element is
            // reported as unknown.
            continue;
        } else {
            unknown(*child);
        }
    }
    if (m_script)
        m_t.warnings.append(
            u"%1: şablondaki betik çalıştırılmaz; betikle yapılan işler rapora yansımaz."_s.arg(
                m_t.fileName));
}

// Missing paper sizes default to 210 × 297, and non-positive ones are reset to the same values
// with a warning. Only the exact value poLandscape sets landscape.
void Builder::page(const XmlElement &e)
{
    TemplatePage p;
    p.name = str(e, u"Name");
    p.line = e.line;
    p.paperWidth = num(e, u"PaperWidth", 210);
    p.paperHeight = num(e, u"PaperHeight", 297);
    p.leftMargin = num(e, u"LeftMargin", 0);
    p.rightMargin = num(e, u"RightMargin", 0);
    p.topMargin = num(e, u"TopMargin", 0);
    p.bottomMargin = num(e, u"BottomMargin", 0);
    p.landscape = str(e, u"Orientation") == u"poLandscape"_s;
    p.printIfEmpty = boolean(e, u"PrintIfEmpty", true);
    p.titleBeforeHeader = boolean(e, u"TitleBeforeHeader", true);
    font(e, p.font);
    if (p.paperWidth <= 0 || p.paperHeight <= 0) {
        warn(e, u"sayfa boyutu geçersiz; A4 kullanıldı."_s);
        p.paperWidth = 210;
        p.paperHeight = 297;
    }

    static const QHash<QString, BandKind> bands = {
        {u"TfrxReportTitle"_s, BandKind::ReportTitle},
        {u"TfrxReportSummary"_s, BandKind::ReportSummary},
        {u"TfrxPageHeader"_s, BandKind::PageHeader},
        {u"TfrxPageFooter"_s, BandKind::PageFooter},
        {u"TfrxHeader"_s, BandKind::Header},
        {u"TfrxFooter"_s, BandKind::Footer},
        {u"TfrxMasterData"_s, BandKind::MasterData},
        {u"TfrxDetailData"_s, BandKind::DetailData},
        {u"TfrxSubdetailData"_s, BandKind::SubdetailData},
        {u"TfrxGroupHeader"_s, BandKind::GroupHeader},
        {u"TfrxGroupFooter"_s, BandKind::GroupFooter},
        {u"TfrxChild"_s, BandKind::Child}};
    // Band classes go to band(); anything else is tried as an object placed directly on the page,
    // and is warned about only if object() rejects it.
    for (const auto &child : e.children) {
        const auto it = bands.constFind(child->name);
        if (it != bands.constEnd()) {
            band(*child, it.value(), p);
        } else if (!object(*child, p.font, p.objects)) {
            unknown(*child);
        }
    }
    m_t.pages.push_back(std::move(p));
}

// The band's font starts as a copy of the page font, then its own Font.* attributes override it;
// its objects in turn inherit from that font.
void Builder::band(const XmlElement &e, BandKind kind, TemplatePage &page)
{
    TemplateBand b;
    b.kind = kind;
    b.className = e.name;
    b.name = str(e, u"Name");
    b.line = e.line;
    b.rect =
        QRectF(num(e, u"Left", 0), num(e, u"Top", 0), num(e, u"Width", 0), num(e, u"Height", 0));
    b.visible = boolean(e, u"Visible", true);
    b.stretched = boolean(e, u"Stretched", false);
    b.startNewPage = boolean(e, u"StartNewPage", false);
    b.printOnFirstPage = boolean(e, u"PrintOnFirstPage", true);
    b.printOnLastPage = boolean(e, u"PrintOnLastPage", true);
    b.reprintOnNewPage = boolean(e, u"ReprintOnNewPage", false);
    b.dataSetName = dataSetOf(e);
    b.rowCount = integer(e, u"RowCount", 0);
    b.condition = str(e, u"Condition");
    b.childName = str(e, u"Child");
    b.font = page.font;
    font(e, b.font);
    // Any non-empty attribute whose name starts with "On" counts as script, which triggers the
    // closing warning in build.
    for (const auto &attr : e.attributes) {
        if (attr.first.startsWith(u"On"_s) && !attr.second.isEmpty())
            m_script = true;
    }
    for (const auto &child : e.children) {
        if (!object(*child, b.font, b.objects))
            unknown(*child);
    }
    page.bands.push_back(std::move(b));
}

// Always appends to out. It returns false for unrecognised classes, which are stored but not
// printed, so the caller can warn about them.
bool Builder::object(const XmlElement &e, const FontSpec &parentFont,
                     std::vector<TemplateObject> &out)
{
    TemplateObject o;
    o.className = e.name;
    if (e.name == u"TfrxMemoView"_s || e.name == u"TfrxSysMemoView"_s)
        o.kind = ObjectKind::Memo;
    else if (e.name == u"TfrxPictureView"_s)
        o.kind = ObjectKind::Picture;
    else if (e.name == u"TfrxLineView"_s)
        o.kind = ObjectKind::Line;
    else if (e.name == u"TfrxShapeView"_s)
        o.kind = ObjectKind::Shape;
    o.name = str(e, u"Name");
    o.line = e.line;
    o.rect =
        QRectF(num(e, u"Left", 0), num(e, u"Top", 0), num(e, u"Width", 0), num(e, u"Height", 0));
    o.visible = boolean(e, u"Visible", true);
    for (const auto &attr : e.attributes) {
        if (attr.first.startsWith(u"On"_s) && !attr.second.isEmpty())
            m_script = true;
    }
    if (o.kind == ObjectKind::Unknown) {
        out.push_back(std::move(o)); // kept for a later save; never printed
        return false;
    }

    // With ParentFont false, the object keeps its own default font, and its Font.* attributes are
    // applied on top of that instead.
    if (boolean(e, u"ParentFont", true))
        o.font = parentFont;
    font(e, o.font);
    frame(e, o.frame);
    // The fill comes from Color, then a brush back colour overrides it and bsClear empties it. For
    // a gradient fill, only the start colour is kept.
    o.fill = color(e, u"Color", QColor());
    if (str(e, u"FillType") == u"ftBrush"_s || e.find(u"Fill.BackColor")) {
        o.fill = color(e, u"Fill.BackColor", o.fill);
        if (str(e, u"Fill.Style") == u"bsClear"_s)
            o.fill = QColor();
    } else if (str(e, u"FillType") == u"ftGradient"_s) {
        o.fill = color(e, u"Fill.StartColor", o.fill);
    }
    o.dataSet = dataSetOf(e);
    o.dataField = str(e, u"DataField");

    if (o.kind == ObjectKind::Memo) {
        o.text = str(e, u"Text");
        // An explicit Text attribute wins, even if empty. Otherwise Memo.UTF8 is re-decoded by
        // treating each character as one byte, then Memo.UTF8W or Memo.Text is used.
        if (!e.find(u"Text")) {
            if (const QString *utf8 = e.find(u"Memo.UTF8")) {
                o.text = QString::fromUtf8(utf8->toLatin1());
            } else if (const QString *w = e.find(u"Memo.UTF8W")) {
                o.text = *w;
            } else if (const QString *plain = e.find(u"Memo.Text")) {
                o.text = *plain;
            }
        }
        const QString h = str(e, u"HAlign");
        o.hAlign = h == u"haRight"_s    ? HAlign::Right
                   : h == u"haCenter"_s ? HAlign::Center
                   : h == u"haBlock"_s  ? HAlign::Block
                                        : HAlign::Left;
        const QString v = str(e, u"VAlign");
        o.vAlign = v == u"vaBottom"_s   ? VAlign::Bottom
                   : v == u"vaCenter"_s ? VAlign::Center
                                        : VAlign::Top;
        o.wordWrap = boolean(e, u"WordWrap", true);
        o.autoWidth = boolean(e, u"AutoWidth", false);
        o.clipped = boolean(e, u"Clipped", true);
        o.allowExpressions = boolean(e, u"AllowExpressions", true);
        o.hideZeros = boolean(e, u"HideZeros", false);
        o.gapX = num(e, u"GapX", 2);
        o.gapY = num(e, u"GapY", 1);
        o.lineSpacing = num(e, u"LineSpacing", 2);
        // Normalises into 0–359 even for negative input: -90 gives 270 and 450 gives 90.
        o.rotation = ((integer(e, u"Rotation", 0) % 360) + 360) % 360;
        const QString kind = str(e, u"DisplayFormat.Kind");
        o.displayFormat.kind = kind == u"fkNumeric"_s    ? DisplayKind::Numeric
                               : kind == u"fkDateTime"_s ? DisplayKind::DateTime
                               : kind == u"fkBoolean"_s  ? DisplayKind::Boolean
                                                         : DisplayKind::Text;
        o.displayFormat.format = str(e, u"DisplayFormat.FormatStr");
        const QString stretch = str(e, u"StretchMode");
        o.stretchMode = stretch == u"smActualHeight"_s ? StretchMode::ActualHeight
                        : stretch == u"smMaxHeight"_s  ? StretchMode::MaxHeight
                                                       : StretchMode::DontStretch;
        // The value is split at the first comma, and both sides must be non-empty. "[,]" gives "["
        // and "]", while ",]" leaves the delimiters unchanged.
        const QString delimiters = str(e, u"ExpressionDelimiters");
        const qsizetype comma = delimiters.indexOf(u',');
        if (comma > 0 && comma < delimiters.size() - 1) {
            o.exprOpen = delimiters.left(comma);
            o.exprClose = delimiters.mid(comma + 1);
        }
    } else if (o.kind == ObjectKind::Picture) {
        o.stretched = boolean(e, u"Stretched", true);
        o.keepAspectRatio = boolean(e, u"KeepAspectRatio", true);
        o.center = boolean(e, u"Center", false);
        if (const QString *data = e.find(u"Picture.PropData"))
            o.picture = embeddedPicture(*data);
    } else if (o.kind == ObjectKind::Line) {
        o.diagonal = boolean(e, u"Diagonal", false);
    } else if (o.kind == ObjectKind::Shape) {
        const QString s = str(e, u"Shape");
        o.shape = s == u"skRoundRectangle"_s ? ShapeKind::RoundRectangle
                  : s == u"skEllipse"_s      ? ShapeKind::Ellipse
                  : s == u"skTriangle"_s     ? ShapeKind::Triangle
                  : s == u"skDiamond"_s      ? ShapeKind::Diamond
                  : s == u"skDiagonal1"_s    ? ShapeKind::Diagonal1
                  : s == u"skDiagonal2"_s    ? ShapeKind::Diagonal2
                                             : ShapeKind::Rectangle;
        o.curve = num(e, u"Curve", 0);
    }
    out.push_back(std::move(o));
    return true;
}

} // namespace

// Error messages use only the file name, not the full path.
ReportTemplate Fr3Reader::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(u"Rapor şablonu açılamadı (%1): %2"_s.arg(QFileInfo(path).fileName(),
                                                              file.errorString()));
    }
    return read(file.readAll(), QFileInfo(path).fileName());
}

ReportTemplate Fr3Reader::read(const QByteArray &xml, const QString &fileName)
{
    ReportTemplate t;
    t.fileName = fileName;
    // The tree is moved into a shared_ptr so that the template can keep it as source after Builder
    // has read it.
    std::shared_ptr<XmlElement> root = parseXml(xml, fileName);
    Builder(t).build(*root);
    t.source = std::move(root);
    return t;
}

} // namespace ks
