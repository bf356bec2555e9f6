// Draws the program's own icons, logo and banner and writes them as PNG and
// JPEG files. Run it once after changing a drawing and commit the files:
//
//   QT_QPA_PLATFORM=offscreen build/tools/make-resources/make_resources resources/Graphics
//
// Every image is drawn here from simple shapes and the "Arial" font
// (Liberation Sans through fontconfig); nothing is copied from elsewhere.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QString>
#include <QTextStream>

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
// disc, with a light arc for depth.
void DrawLogo(QPainter& p, int size)
{
    const double s = size;
    QRadialGradient disc(s * 0.38, s * 0.32, s * 0.7);
    disc.setColorAt(0, QColor(70, 110, 200));
    disc.setColorAt(1, QColor(16, 36, 100));
    p.setPen(QPen(QColor(150, 175, 230), s * 0.05));
    p.setBrush(disc);
    const double ring = s * 0.05;
    p.drawEllipse(QRectF(ring, ring, s - 2 * ring, s - 2 * ring));

    p.setPen(QPen(QColor(255, 255, 255, 70), s * 0.03, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(s * 0.16, s * 0.16, s * 0.68, s * 0.68), 100 * 16, 70 * 16);

    p.setPen(Qt::white);
    p.setFont(Arial(static_cast<int>(s * 0.56), true));
    p.drawText(QRectF(0, s * 0.02, s, s), Qt::AlignCenter, QStringLiteral("D"));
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

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: make_resources OUTPUT_FOLDER\n";
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) return 1;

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
    return ok ? 0 : 1;
}
