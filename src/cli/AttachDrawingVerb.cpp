// zorvane-cli attach-drawing: registers a reference drawing for one photo the
// way the photo information window's "登録" does (its first file filter,
// JPEG and TIFF), on the photo's own items.

#include "cli/AlbumVerbSupport.h"
#include "cli/Cli.h"
#include "editing/DrawingRegister.h"
#include "model/Photo.h"

#include <QFileInfo>

namespace zv::cli {

int verbAttachDrawing(const QStringList& args)
{
    const QString verb = QStringLiteral("attach-drawing");
    QStringList positional;
    QString title;
    bool hasTitle = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--title")) {
            if (hasTitle || i + 1 >= args.size())
                return usage(verb, QStringLiteral("--title には参考図タイトルを一つ指定してください"));
            hasTitle = true;
            title = args.at(++i);
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(verb, QStringLiteral("不明なオプションです：%1").arg(a));
        } else {
            positional << a;
        }
    }
    if (positional.size() != 3)
        return usage(verb, QStringLiteral("アルバムファイル、写真キー、参考図ファイルを指定してください"));
    const QString albumPath = positional.at(0);
    const QString photoKey = positional.at(1);
    const QString source = QFileInfo(positional.at(2)).absoluteFilePath();

    std::unique_ptr<OpenedAlbum> opened = openAlbumFile(albumPath);
    if (!opened)
        return fail(QStringLiteral("アルバムを開けませんでした：%1").arg(albumPath));
    Album& album = opened->album;
    Photo* photo = album.PhotoList().Item(photoKey);
    if (!photo)
        return fail(QStringLiteral("写真がありません：%1").arg(photoKey));
    PropertyList& items = photo->propertyList();
    if (!DrawingRegister::hasDrawingItems(items, DrawingRegister::isFirstFormat(album)))
        return fail(QStringLiteral("この写真には参考図の項目がありません：%1").arg(photoKey));

    DrawingRegister drawings(album);
    if (!drawings.accept(source, DrawingRegister::FormatMode::JpegTiff, items))
        return fail(QStringLiteral("参考図を登録できませんでした：%1").arg(positional.at(2)));
    const std::optional<DrawingRow> row = drawings.add(*photo, items, source, hasTitle ? title : QString());
    if (!row)
        return fail(QStringLiteral("参考図を登録できませんでした：%1").arg(positional.at(2)));
    out(QStringLiteral("%1\t%2").arg(row->fileName.section(QLatin1Char('.'), 0, 0), lineValue(row->fileName)));
    opened->close();
    return Success;
}

} // namespace zv::cli
