#pragma once

// The template model: what a .fr3 file describes, with every property that
// the file leaves out already set to its default. Lengths are pixels at
// 96 dpi except the page's paper size and margins, which are millimetres.

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace ks {

inline constexpr double kPixelsPerMm = 96.0 / 25.4;

// The file's elements as read, kept so that a later save loses nothing.
struct XmlElement
{
    QString name;
    QList<std::pair<QString, QString>> attributes;
    int line = 0;
    std::vector<std::unique_ptr<XmlElement>> children;

    const QString *find(QStringView attribute) const;
};

struct FontSpec
{
    QString family = QStringLiteral("Arial");
    double height = -13; // pixels; negative = character height
    int style = 0;       // bold 1, italic 2, underline 4, strikeout 8
    QColor color = Qt::black;

    double pointSize() const;
};

struct FrameSpec
{
    int sides = 0; // left 1, right 2, top 4, bottom 8
    QColor color = Qt::black;
    double width = 1;
    Qt::PenStyle style = Qt::SolidLine;
    bool isDouble = false;
};

enum class HAlign { Left, Right, Center, Block };
enum class VAlign { Top, Bottom, Center };
enum class DisplayKind { Text, Numeric, DateTime, Boolean };
enum class StretchMode { DontStretch, ActualHeight, MaxHeight };
enum class ObjectKind { Memo, Picture, Line, Shape, Unknown };
enum class ShapeKind {
    Rectangle,
    RoundRectangle,
    Ellipse,
    Triangle,
    Diamond,
    Diagonal1,
    Diagonal2
};

struct DisplayFormat
{
    DisplayKind kind = DisplayKind::Text;
    QString format;
};

struct TemplateObject
{
    ObjectKind kind = ObjectKind::Unknown;
    QString className;
    QString name;
    int line = 0;
    QRectF rect; // relative to the band, or to the printable area without a band
    bool visible = true;

    // memo
    QString text;
    QString dataSet; // report dataset name
    QString dataField;
    FontSpec font;
    FrameSpec frame;
    QColor fill; // invalid = transparent
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool autoWidth = false;
    bool clipped = true;
    bool allowExpressions = true;
    bool hideZeros = false;
    double gapX = 2;
    double gapY = 1;
    double lineSpacing = 2;
    int rotation = 0;
    DisplayFormat displayFormat;
    StretchMode stretchMode = StretchMode::DontStretch;
    QString exprOpen = QStringLiteral("[");
    QString exprClose = QStringLiteral("]");

    // picture
    QByteArray picture; // embedded image file bytes (PNG/JPEG/BMP), may be empty
    bool stretched = true;
    bool keepAspectRatio = true;
    bool center = false;

    // line
    bool diagonal = false;

    // shape
    ShapeKind shape = ShapeKind::Rectangle;
    double curve = 0;
};

enum class BandKind {
    ReportTitle,
    ReportSummary,
    PageHeader,
    PageFooter,
    Header,
    Footer,
    MasterData,
    DetailData,
    SubdetailData,
    GroupHeader,
    GroupFooter,
    Child
};

struct TemplateBand
{
    BandKind kind = BandKind::MasterData;
    QString className;
    QString name;
    int line = 0;
    QRectF rect;
    bool visible = true;
    bool stretched = false;
    bool startNewPage = false;
    bool printOnFirstPage = true;
    bool printOnLastPage = true;
    bool reprintOnNewPage = false;
    QString dataSetName; // report dataset the band walks
    int rowCount = 0;
    QString condition; // group header
    QString childName; // child band printed right after this one
    FontSpec font;
    std::vector<TemplateObject> objects;

    bool isData() const
    {
        return kind == BandKind::MasterData || kind == BandKind::DetailData ||
               kind == BandKind::SubdetailData;
    }
    int dataLevel() const
    {
        return kind == BandKind::MasterData ? 1 : kind == BandKind::DetailData ? 2 : 3;
    }
};

struct TemplatePage
{
    QString name;
    int line = 0;
    double paperWidth = 210; // mm, already swapped for landscape
    double paperHeight = 297;
    double leftMargin = 0;
    double rightMargin = 0;
    double topMargin = 0;
    double bottomMargin = 0;
    bool landscape = false;
    bool printIfEmpty = true;
    bool titleBeforeHeader = true;
    FontSpec font;
    std::vector<TemplateBand> bands;
    std::vector<TemplateObject> objects; // placed on the page without a band
};

struct TemplateVariable
{
    QString name;
    QString expression;
};

struct ReportTemplate
{
    QString fileName; // for messages
    std::vector<TemplatePage> pages;
    std::vector<TemplateVariable> variables;
    QHash<QString, QString> datasetNames; // component name -> report dataset name
    QStringList warnings;
    std::shared_ptr<const XmlElement> source;

    bool isEmpty() const { return pages.empty(); }
};

} // namespace ks
