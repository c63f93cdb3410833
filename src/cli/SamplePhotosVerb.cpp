// zorvane-cli make-sample-photos: writes JPEG photos with Exif shooting dates
// and, on request, reference drawings (bilevel Group 4 TIFF) for trying the
// program out (the demo album) on a machine without a camera or an image tool.

#include "cli/Cli.h"
#include "imaging/BilevelTiff.h"
#include "imaging/Metadata.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>

namespace zv::cli {
namespace {

// Sky over ground with a few coloured blocks, different for every number.
QImage samplePicture(int number, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, height / 2);
    // The modulo keeps the hue in the range fromHsv accepts: number 13 gives 200 + 169 = 369,
    // which becomes 9.
    sky.setColorAt(0, QColor::fromHsv((200 + number * 13) % 360, 120, 230));
    sky.setColorAt(1, QColor(235, 240, 245));
    painter.fillRect(0, 0, width, height / 2, sky);
    QLinearGradient ground(0, height / 2, 0, height);
    ground.setColorAt(0, QColor::fromHsv((30 + number * 7) % 360, 110, 150));
    ground.setColorAt(1, QColor::fromHsv((30 + number * 7) % 360, 140, 90));
    // The ground takes the rest of the height, so an odd height leaves no unpainted row at the
    // bottom.
    painter.fillRect(0, height / 2, width, height - height / 2, ground);
    for (int i = 0; i < 5; ++i) {
        // For number 1 and the first block of a 1024 x 768 picture, w is 1024 / 7 = 146 and h is
        // 768 / 8 = 96.
        const int w = width / (6 + (number + i) % 4);
        const int h = height / (5 + (number * 3 + i) % 5);
        // The blocks start at 1, 3, 5, 7 and 9 elevenths of the width, all shifted by the same 0
        // to 22 pixels; number 1 puts the first at 93 + 17 = 110.
        const int x = (width * (i * 2 + 1)) / 11 + (number * 17) % 23;
        // Even blocks stand on the horizon; odd ones are lowered by half their height and reach
        // into the ground.
        const int y = height / 2 - h + (i % 2) * h / 2;
        painter.fillRect(x, y, w, h, QColor::fromHsv((number * 29 + i * 61) % 360, 160, 200));
    }
    painter.end();
    return image;
}

// A plan drawing in black on white, different for every number: a sheet
// frame with its title block, a road with its centre line and cross-section
// lines at every station, and a structure outline.
QImage sampleDrawing(int number, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Antialiasing is left off, so the lines give only black and white pixels and nothing is lost
    // in the bilevel file.
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 3));
    // The measures derive from the size passed in: a width of 1600 gives a margin of 40 and a
    // sheet 1520 wide.
    const int margin = width / 40;
    const QRect sheet(margin, margin, width - 2 * margin, height - 2 * margin);
    painter.drawRect(sheet);
    const QRect block(sheet.right() - width / 3, sheet.bottom() - height / 6, width / 3, height / 6);
    painter.drawRect(block);
    // Two lines divide the title block into three rows of about equal height.
    for (int i = 1; i < 3; ++i)
        painter.drawLine(block.left(), block.top() + block.height() * i / 3, block.right(),
                         block.top() + block.height() * i / 3);
    painter.drawLine(block.left() + block.width() / 3, block.top(), block.left() + block.width() / 3, block.bottom());

    // The road: two edges and a dashed centre line, turning a little more on
    // every drawing.
    const int top = sheet.top() + height / 6;
    const int roadWidth = height / 6;
    // Steps through five values and then repeats: at height 1131, number 1 gives 2 * 1131 / 40 =
    // 56, and number 5 gives the smallest, 28.
    const int bend = (number % 5 + 1) * height / 40;
    // A parabola over the sheet: t runs from 0 at the left edge to 1 at the right, and 4t(1 - t)
    // is 0 at both ends and 1 in the middle. The road therefore sags by the full bend at
    // mid-sheet, as y grows downwards.
    auto roadY = [&](int x) {
        const double t = double(x - sheet.left()) / sheet.width();
        return top + int(bend * 4 * t * (1 - t));
    };
    // Each piece ends where the next one starts, so the 4-pixel steps join into an unbroken curve.
    for (int x = sheet.left() + margin; x < sheet.right() - margin; x += 4) {
        painter.drawLine(x, roadY(x), x + 4, roadY(x + 4));
        painter.drawLine(x, roadY(x) + roadWidth, x + 4, roadY(x + 4) + roadWidth);
    }
    painter.setPen(QPen(Qt::black, 2, Qt::DashDotLine));
    for (int x = sheet.left() + margin; x < sheet.right() - margin; x += 4)
        painter.drawLine(x, roadY(x) + roadWidth / 2, x + 4, roadY(x + 4) + roadWidth / 2);
    painter.setPen(QPen(Qt::black, 2));
    const int stations = 10;
    // Both ends are included, which makes 11 lines. At width 1600 they run from x = 80 in steps of
    // 144 to 1520; multiplying before dividing keeps the rounding from adding up.
    for (int s = 0; s <= stations; ++s) {
        const int x = sheet.left() + margin + (sheet.width() - 2 * margin) * s / stations;
        painter.drawLine(x, roadY(x) - roadWidth / 4, x, roadY(x) + roadWidth + roadWidth / 4);
    }
    // A box culvert under the road and its wing walls.
    const int cx = sheet.left() + sheet.width() * (3 + number % 4) / 10;
    // Reaches a third of the road width beyond each road edge; its left side moves between three
    // and six tenths of the sheet, depending on the number.
    const QRect culvert(cx, roadY(cx) - roadWidth / 3, width / 30, roadWidth + 2 * roadWidth / 3);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRect(culvert);
    // The four walls splay outwards from the corners, the upper pair up and the lower pair down.
    painter.drawLine(culvert.topLeft(), culvert.topLeft() + QPoint(-width / 50, -height / 40));
    painter.drawLine(culvert.topRight(), culvert.topRight() + QPoint(width / 50, -height / 40));
    painter.drawLine(culvert.bottomLeft(), culvert.bottomLeft() + QPoint(-width / 50, height / 40));
    painter.drawLine(culvert.bottomRight(), culvert.bottomRight() + QPoint(width / 50, height / 40));
    painter.end();
    return image;
}

} // namespace

int verbMakeSamplePhotos(const QStringList& args)
{
    const QString verb = QStringLiteral("make-sample-photos");
    QStringList positional;
    int drawings = 0;
    bool hasDrawings = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--drawings")) {
            bool ok = false;
            // A missing value leaves ok false, so the check below refuses it together with text
            // that is not a number.
            drawings = i + 1 < args.size() ? args.at(i + 1).toInt(&ok) : 0;
            // The upper limit keeps the number within the four digits of the file names.
            if (hasDrawings || !ok || drawings < 1 || drawings > 9999)
                return usage(verb, QStringLiteral("--drawings には参考図の枚数（1 から 9999 まで）を指定してください"));
            hasDrawings = true;
            ++i;
        } else if (args.at(i).startsWith(QLatin1String("--"))) {
            return usage(verb, QStringLiteral("不明なオプションです：%1").arg(args.at(i)));
        } else {
            positional << args.at(i);
        }
    }
    // The options are already taken out, so what remains must be the folder and the photo count,
    // in that order.
    if (positional.size() != 2)
        return usage(verb, QStringLiteral("出力先フォルダと枚数を指定してください"));
    bool ok = false;
    const int count = positional.at(1).toInt(&ok);
    if (!ok || count < 1 || count > 9999)
        return usage(verb, QStringLiteral("枚数は 1 から 9999 までです：%1").arg(positional.at(1)));
    const QString folder = QDir(positional.at(0)).absolutePath();
    // Missing parent folders are created too, and a folder that already exists counts as success.
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("フォルダを作成できません：%1").arg(folder));

    for (int n = 1; n <= count; ++n) {
        const QString path = QDir(folder).filePath(QStringLiteral("IMG_%1.JPG").arg(n, 4, 10, QLatin1Char('0')));
        QImageWriter writer(path, "jpeg");
        writer.setQuality(85);
        if (!writer.write(samplePicture(n, 1024, 768)))
            return fail(QStringLiteral("写真を書き込めません：%1（%2）").arg(path, writer.errorString()));
        // One photo every 20 minutes from 9:00, a new day after every 24.
        const int minutes = (n - 1) % 24 * 20;
        // Photo 1 is dated 2023:05:01 09:00:00, photo 24 is 460 minutes later at 16:40, and photo
        // 25 opens day 02. Days wrap after 28, so photo 673 is back on day 01 and the date stays
        // valid for any count.
        const QString date = QStringLiteral("2023:05:%1 %2:%3:00")
                                 .arg(1 + (n - 1) / 24 % 28, 2, 10, QLatin1Char('0'))
                                 .arg(9 + minutes / 60, 2, 10, QLatin1Char('0'))
                                 .arg(minutes % 60, 2, 10, QLatin1Char('0'));
        QString error;
        // The Exif texts are added to the file just written, so the picture has to be on disk
        // first.
        if (!imaging::writeExifTexts(path,
                                     {{QStringLiteral("Exif.Image.Make"), QStringLiteral("Zorvane")},
                                      {QStringLiteral("Exif.Image.Model"), QStringLiteral("Sample")},
                                      {QStringLiteral("Exif.Image.DateTime"), date},
                                      {QStringLiteral("Exif.Photo.DateTimeOriginal"), date}},
                                     &error))
            return fail(QStringLiteral("Exif を書き込めません：%1（%2）").arg(path, error));
        // Printed only once picture and Exif are both written, so after a failure the paths
        // already listed are complete photos.
        out(path);
    }
    // Runs zero times without --drawings, as the number then stays 0.
    for (int n = 1; n <= drawings; ++n) {
        const QString path = QDir(folder).filePath(QStringLiteral("DRAWING_%1.TIF").arg(n, 4, 10, QLatin1Char('0')));
        const files::WriteResult written = imaging::writeG4Tiff(sampleDrawing(n, 1600, 1131), path);
        if (!written.ok)
            return fail(written.error);
        out(path);
    }
    return Success;
}

} // namespace zv::cli
