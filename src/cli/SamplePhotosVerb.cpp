// zorvane-cli make-sample-photos: writes JPEG photos with Exif shooting dates
// for trying the program out (the demo album) on a machine without a camera
// or an image tool.

#include "cli/Cli.h"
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
    sky.setColorAt(0, QColor::fromHsv((200 + number * 13) % 360, 120, 230));
    sky.setColorAt(1, QColor(235, 240, 245));
    painter.fillRect(0, 0, width, height / 2, sky);
    QLinearGradient ground(0, height / 2, 0, height);
    ground.setColorAt(0, QColor::fromHsv((30 + number * 7) % 360, 110, 150));
    ground.setColorAt(1, QColor::fromHsv((30 + number * 7) % 360, 140, 90));
    painter.fillRect(0, height / 2, width, height - height / 2, ground);
    for (int i = 0; i < 5; ++i) {
        const int w = width / (6 + (number + i) % 4);
        const int h = height / (5 + (number * 3 + i) % 5);
        const int x = (width * (i * 2 + 1)) / 11 + (number * 17) % 23;
        const int y = height / 2 - h + (i % 2) * h / 2;
        painter.fillRect(x, y, w, h, QColor::fromHsv((number * 29 + i * 61) % 360, 160, 200));
    }
    painter.end();
    return image;
}

} // namespace

int verbMakeSamplePhotos(const QStringList& args)
{
    const QString verb = QStringLiteral("make-sample-photos");
    if (args.size() != 2)
        return usage(verb, QStringLiteral("出力先フォルダと枚数を指定してください"));
    bool ok = false;
    const int count = args.at(1).toInt(&ok);
    if (!ok || count < 1 || count > 9999)
        return usage(verb, QStringLiteral("枚数は 1 から 9999 までです：%1").arg(args.at(1)));
    const QString folder = QDir(args.at(0)).absolutePath();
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
        const QString date = QStringLiteral("2023:05:%1 %2:%3:00")
                                 .arg(1 + (n - 1) / 24 % 28, 2, 10, QLatin1Char('0'))
                                 .arg(9 + minutes / 60, 2, 10, QLatin1Char('0'))
                                 .arg(minutes % 60, 2, 10, QLatin1Char('0'));
        QString error;
        if (!imaging::writeExifTexts(path,
                                     {{QStringLiteral("Exif.Image.Make"), QStringLiteral("Zorvane")},
                                      {QStringLiteral("Exif.Image.Model"), QStringLiteral("Sample")},
                                      {QStringLiteral("Exif.Image.DateTime"), date},
                                      {QStringLiteral("Exif.Photo.DateTimeOriginal"), date}},
                                     &error))
            return fail(QStringLiteral("Exif を書き込めません：%1（%2）").arg(path, error));
        out(path);
    }
    return Success;
}

} // namespace zv::cli
