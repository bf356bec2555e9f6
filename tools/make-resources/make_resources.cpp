// Draws the program's own icons, logo and banner and writes them as PNG and
// JPEG files under Graphics/, and the application's icon for the desktop
// (the logo at the icon theme's sizes, and as SVG) under icons/. Run it once
// after changing a drawing and commit the files:
//
//   QT_QPA_PLATFORM=offscreen build/tools/make-resources/make_resources resources
//
// Every image is drawn here from simple shapes and the "Arial" font
// (Liberation Sans through fontconfig); nothing is copied from elsewhere.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QString>
#include <QTextStream>
#include <QtMath>

#include <cmath>
#include <functional>

namespace {

constexpr int kIconSize = 32;

QImage Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QFont Arial(int pixel_size, bool bold, bool italic = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A pocket calculator: dark body, green display, four rows of three keys.
void DrawCalculator(QPainter& p)
{
    p.setPen(QPen(QColor(30, 38, 60), 1.2));
    QLinearGradient body(0, 0, 32, 32);
    body.setColorAt(0, QColor(88, 104, 140));
    body.setColorAt(1, QColor(46, 56, 84));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(5.5, 1.5, 21, 29), 3, 3);

    p.setPen(QPen(QColor(40, 70, 40), 0.8));
    p.setBrush(QColor(190, 226, 170));
    p.drawRoundedRect(QRectF(8, 4, 16, 6), 1, 1);
    p.setPen(QPen(QColor(40, 70, 40), 1.2));
    p.drawLine(QPointF(17, 8), QPointF(22, 8)); // digits on the display

    p.setPen(Qt::NoPen);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            const bool operator_key = col == 2;
            p.setBrush(operator_key ? QColor(244, 160, 60) : QColor(236, 238, 244));
            p.drawRoundedRect(QRectF(8 + col * 5.6, 12.5 + row * 4.4, 4.2, 3.2), 0.8, 0.8);
        }
    }
}

// A blue disc with a white question mark.
void DrawHelp(QPainter& p)
{
    QRadialGradient disc(12, 10, 20);
    disc.setColorAt(0, QColor(96, 160, 240));
    disc.setColorAt(1, QColor(24, 82, 180));
    p.setPen(QPen(QColor(16, 60, 140), 1));
    p.setBrush(disc);
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    p.setPen(Qt::white);
    p.setFont(Arial(24, true));
    p.drawText(QRectF(0, 1, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
}

// An eraser lying at an angle, rubbing out a line.
void DrawEraser(QPainter& p)
{
    p.setPen(QPen(QColor(150, 150, 150), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 28.5), QPointF(29, 28.5));

    p.save();
    p.translate(16, 15);
    p.rotate(-35);
    p.setPen(QPen(QColor(120, 40, 50), 1));
    p.setBrush(QColor(236, 96, 110));
    p.drawRoundedRect(QRectF(-2, -6, 14, 12), 2, 2);
    p.setBrush(QColor(236, 236, 244));
    p.drawRoundedRect(QRectF(-13, -6, 11, 12), 2, 2);
    p.restore();
}

// A door, open, with a green arrow leaving through it.
void DrawExit(QPainter& p)
{
    p.setPen(QPen(QColor(70, 44, 20), 1));
    p.setBrush(QColor(236, 228, 210));
    p.drawRect(QRectF(4.5, 2.5, 16, 27)); // door frame opening
    QPainterPath leaf;                     // the open door leaf, in perspective
    leaf.moveTo(4.5, 2.5);
    leaf.lineTo(12.5, 6.5);
    leaf.lineTo(12.5, 31);
    leaf.lineTo(4.5, 29.5);
    leaf.closeSubpath();
    p.setBrush(QColor(160, 100, 50));
    p.drawPath(leaf);
    p.setBrush(QColor(240, 200, 80));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(10, 17, 2, 2)); // knob

    QPainterPath arrow;
    arrow.moveTo(15, 14);
    arrow.lineTo(23, 14);
    arrow.lineTo(23, 9.5);
    arrow.lineTo(30.5, 16.5);
    arrow.lineTo(23, 23.5);
    arrow.lineTo(23, 19);
    arrow.lineTo(15, 19);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(20, 100, 30), 1));
    p.setBrush(QColor(60, 180, 70));
    p.drawPath(arrow);
}

// A desk printer with a sheet in the feeder and one coming out.
void DrawPrinter(QPainter& p)
{
    p.setPen(QPen(QColor(110, 110, 110), 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9.5, 2.5, 13, 11)); // sheet in the feeder

    p.setPen(QPen(QColor(50, 54, 64), 1));
    QLinearGradient body(0, 11, 0, 25);
    body.setColorAt(0, QColor(170, 176, 190));
    body.setColorAt(1, QColor(96, 102, 118));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(2.5, 11.5, 27, 13), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 200, 90));
    p.drawEllipse(QRectF(24, 14, 2.6, 2.6)); // power light

    p.setPen(QPen(QColor(110, 110, 110), 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 19.5, 15, 10)); // printed sheet
    p.setPen(QPen(QColor(90, 110, 170), 1));
    p.drawLine(QPointF(11, 23), QPointF(21, 23));
    p.drawLine(QPointF(11, 26), QPointF(18, 26));
}

// A bold green tick.
void DrawCheck(QPainter& p)
{
    QPainterPath tick;
    tick.moveTo(5, 17);
    tick.lineTo(13, 25);
    tick.lineTo(27, 7);
    p.setPen(QPen(QColor(20, 110, 30), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(QColor(60, 190, 70), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
}

// A bold red cross.
void DrawCross(QPainter& p)
{
    auto cross = [&p] {
        p.drawLine(QPointF(7, 7), QPointF(25, 25));
        p.drawLine(QPointF(25, 7), QPointF(7, 25));
    };
    p.setPen(QPen(QColor(130, 20, 20), 7.5, Qt::SolidLine, Qt::RoundCap));
    cross();
    p.setPen(QPen(QColor(220, 50, 50), 5, Qt::SolidLine, Qt::RoundCap));
    cross();
}

// The maker's emblem: a blue ring around a large white "D" on a deep blue
// disc, with a light arc for depth. Its parts, in proportion to its size,
// serve both the drawing and the scalable icon (LogoSvg).
struct Logo {
    double s;

    QPointF light() const { return {s * 0.38, s * 0.32}; } // the gradient's centre
    double light_radius() const { return s * 0.7; }
    double ring_width() const { return s * 0.05; }
    QRectF disc() const { return {ring_width(), ring_width(), s - 2 * ring_width(), s - 2 * ring_width()}; }
    double arc_width() const { return s * 0.03; }
    QRectF arc() const { return {s * 0.16, s * 0.16, s * 0.68, s * 0.68}; }
    QFont letter_font() const { return Arial(static_cast<int>(s * 0.56), true); }
    QRectF letter_box() const { return {0, s * 0.02, s, s}; }

    static constexpr int kArcStart = 100; // degrees, anticlockwise from three o'clock
    static constexpr int kArcSpan = 70;
    static QColor inner() { return {70, 110, 200}; }
    static QColor outer() { return {16, 36, 100}; }
    static QColor ring() { return {150, 175, 230}; }
    static QColor arc_colour() { return {255, 255, 255, 70}; }
};
inline constexpr char kLogoLetter[] = "D";

void DrawLogo(QPainter& p, int size)
{
    const Logo logo{static_cast<double>(size)};
    QRadialGradient disc(logo.light(), logo.light_radius());
    disc.setColorAt(0, Logo::inner());
    disc.setColorAt(1, Logo::outer());
    p.setPen(QPen(Logo::ring(), logo.ring_width()));
    p.setBrush(disc);
    p.drawEllipse(logo.disc());

    p.setPen(QPen(Logo::arc_colour(), logo.arc_width(), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(logo.arc(), Logo::kArcStart * 16, Logo::kArcSpan * 16);

    p.setPen(Qt::white);
    p.setFont(logo.letter_font());
    p.drawText(logo.letter_box(), Qt::AlignCenter, QString::fromLatin1(kLogoLetter));
}

QString Number(double value)
{
    return QString::number(value, 'f', 3).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

QString SvgColour(const QColor& colour)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// The emblem as SVG, with the shapes of DrawLogo; the letter is its outline
// in the font DrawLogo uses, placed where drawText puts it, so that showing
// the icon needs no font.
QString LogoSvg(int size)
{
    const Logo logo{static_cast<double>(size)};
    const QRectF disc = logo.disc();

    const QRectF arc = logo.arc();
    const double rx = arc.width() / 2;
    const double ry = arc.height() / 2;
    auto arc_point = [&](int degrees) {
        const double radians = qDegreesToRadians(static_cast<double>(degrees));
        return QPointF(arc.center().x() + rx * std::cos(radians), arc.center().y() - ry * std::sin(radians));
    };
    const QPointF arc_from = arc_point(Logo::kArcStart);
    const QPointF arc_to = arc_point(Logo::kArcStart + Logo::kArcSpan);

    const QFont font = logo.letter_font();
    const QFontMetricsF metrics(font);
    const QString letter = QString::fromLatin1(kLogoLetter);
    const QRectF placed = metrics.boundingRect(logo.letter_box(), Qt::AlignCenter, letter);
    QPainterPath outline;
    outline.addText(placed.left(), placed.top() + metrics.ascent(), font, letter);
    QString path;
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element e = outline.elementAt(i);
        if (e.isMoveTo()) {
            if (i) path += QStringLiteral("Z");
            path += QStringLiteral("M%1 %2").arg(Number(e.x), Number(e.y));
        } else if (e.isLineTo()) {
            path += QStringLiteral("L%1 %2").arg(Number(e.x), Number(e.y));
        } else if (e.isCurveTo()) {
            const QPainterPath::Element c2 = outline.elementAt(i + 1);
            const QPainterPath::Element end = outline.elementAt(i + 2);
            path += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                        .arg(Number(e.x), Number(e.y), Number(c2.x), Number(c2.y), Number(end.x), Number(end.y));
            i += 2;
        }
    }
    if (!path.isEmpty()) path += QStringLiteral("Z");

    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size
        << "\" viewBox=\"0 0 " << size << ' ' << size << "\">\n"
        << "  <defs>\n"
        << "    <radialGradient id=\"disc\" gradientUnits=\"userSpaceOnUse\" cx=\"" << Number(logo.light().x())
        << "\" cy=\"" << Number(logo.light().y()) << "\" r=\"" << Number(logo.light_radius()) << "\">\n"
        << "      <stop offset=\"0\" stop-color=\"" << SvgColour(Logo::inner()) << "\"/>\n"
        << "      <stop offset=\"1\" stop-color=\"" << SvgColour(Logo::outer()) << "\"/>\n"
        << "    </radialGradient>\n"
        << "  </defs>\n"
        << "  <circle cx=\"" << Number(disc.center().x()) << "\" cy=\"" << Number(disc.center().y()) << "\" r=\""
        << Number(disc.width() / 2) << "\" fill=\"url(#disc)\" stroke=\"" << SvgColour(Logo::ring())
        << "\" stroke-width=\"" << Number(logo.ring_width()) << "\"/>\n"
        << "  <path d=\"M" << Number(arc_from.x()) << ' ' << Number(arc_from.y()) << "A" << Number(rx) << ' '
        << Number(ry) << " 0 0 0 " << Number(arc_to.x()) << ' ' << Number(arc_to.y())
        << "\" fill=\"none\" stroke=\"" << SvgColour(Logo::arc_colour()) << "\" stroke-opacity=\""
        << Number(Logo::arc_colour().alphaF()) << "\" stroke-width=\"" << Number(logo.arc_width())
        << "\" stroke-linecap=\"round\"/>\n"
        << "  <path d=\"" << path << "\" fill=\"#ffffff\" fill-rule=\""
        << (outline.fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero") << "\"/>\n"
        << "</svg>\n";
    return svg;
}

// The maker's name as lettering: dark blue on the window's light blue.
void DrawBanner(QPainter& p, int width, int height)
{
    p.fillRect(QRect(0, 0, width, height), QColor(225, 232, 249));
    p.setPen(QColor(20, 40, 110));
    QFont font = Arial(static_cast<int>(height * 0.72), true, true);
    font.setLetterSpacing(QFont::PercentageSpacing, 108);
    p.setFont(font);
    p.drawText(QRectF(0, 0, width, height), Qt::AlignCenter, QStringLiteral("Dorvanel"));
    p.setPen(QPen(QColor(20, 40, 110), 1));
    p.drawLine(QPointF(width * 0.12, height - 3.5), QPointF(width * 0.88, height - 3.5));
}

bool Write(const QDir& dir, const QString& file, int width, int height,
           const std::function<void(QPainter&)>& draw, const char* format = "PNG", int quality = -1)
{
    QImage image = Canvas(width, height);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        draw(painter);
    }
    if (QString(format) == QLatin1String("JPEG")) image = image.convertToFormat(QImage::Format_RGB32);
    const QString path = dir.filePath(file);
    if (!image.save(path, format, quality)) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return false;
    }
    QTextStream(stdout) << path << "\n";
    return true;
}

// Writes a text file (the scalable icon).
bool WriteText(const QDir& dir, const QString& file, const QString& text)
{
    const QString path = dir.filePath(file);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text.toUtf8()) < 0) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return false;
    }
    QTextStream(stdout) << path << "\n";
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: make_resources RESOURCES_FOLDER\n";
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    QDir dir(root.filePath(QStringLiteral("Graphics")));
    QDir icons(root.filePath(QStringLiteral("icons")));
    if (!dir.mkpath(QStringLiteral(".")) || !icons.mkpath(QStringLiteral("."))) return 1;

    bool ok = true;
    ok &= Write(dir, "calculator_1.png", kIconSize, kIconSize, DrawCalculator);
    ok &= Write(dir, "help3.png", kIconSize, kIconSize, DrawHelp);
    ok &= Write(dir, "clear.png", kIconSize, kIconSize, DrawEraser);
    ok &= Write(dir, "exit2.png", kIconSize, kIconSize, DrawExit);
    ok &= Write(dir, "print6.png", kIconSize, kIconSize, DrawPrinter);
    ok &= Write(dir, "ok.png", kIconSize, kIconSize, DrawCheck);
    ok &= Write(dir, "cancel.png", kIconSize, kIconSize, DrawCross);
    ok &= Write(dir, "logo.png", 100, 100, [](QPainter& p) { DrawLogo(p, 100); });
    ok &= Write(dir, "banner.jpg", 210, 40, [](QPainter& p) { DrawBanner(p, 210, 40); }, "JPEG", 92);

    // The application's icon for the desktop's menus and docks: the emblem
    // at the sizes of the icon theme, and scalable.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        ok &= Write(icons, QStringLiteral("%1x%1.png").arg(size), size, size, [size](QPainter& p) { DrawLogo(p, size); });
    ok &= WriteText(icons, QStringLiteral("scalable.svg"), LogoSvg(256));
    return ok ? 0 : 1;
}
