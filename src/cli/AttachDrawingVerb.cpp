// zorvane-cli attach-drawing: registers a reference drawing for one photo the
// way the photo information window's "登録" does: a new drawing of the album
// under the next drawing key, the photo's drawing items of a new serial, the
// file copied into the album's drawing folder and the drawing row stored.

#include "cli/AlbumVerbSupport.h"
#include "cli/Cli.h"
#include "model/Photo.h"
#include "model/PropertyList.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zv::cli {
namespace {

// Formats a drawing may have here: the ones the delivery image takes as they
// are (JPEG, TIFF).
bool isDrawingExtension(const QString& upperExt)
{
    return upperExt == QLatin1String("JPG") || upperExt == QLatin1String("JPEG")
        || upperExt == QLatin1String("TIF") || upperExt == QLatin1String("TIFF");
}

// The serial the new drawing's items take: 1 while "参考図ファイル名001" is
// empty, else the first serial without a drawing file name.
int nextDrawingSerial(const Photo& photo)
{
    const QString& fileBase = drawingItemBases().at(1);
    for (int serial = 1;; ++serial) {
        const Property* item = photo.propertyList().Item(serialKey(fileBase, serial));
        if (!item || item->Value().trimmed().isEmpty())
            return serial;
    }
}

} // namespace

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
    const QFileInfo source(positional.at(2));

    if (!source.isFile())
        return fail(QStringLiteral("該当ファイルが存在しません。%1").arg(source.filePath()));
    const QString extension = source.suffix().toUpper();
    if (!isDrawingExtension(extension))
        return fail(source.fileName() + QStringLiteral(" はファイル形式が対応していないため取り込めません"));

    std::unique_ptr<OpenedAlbum> opened = openAlbumFile(albumPath);
    if (!opened)
        return fail(QStringLiteral("アルバムを開けませんでした：%1").arg(albumPath));
    Album& album = opened->album;
    Photo* photo = album.PhotoList().Item(photoKey);
    if (!photo)
        return fail(QStringLiteral("写真がありません：%1").arg(photoKey));
    const QStringList& bases = drawingItemBases();
    if (!photo->propertyList().IsExists(serialKey(bases.at(1), 1)))
        return fail(QStringLiteral("この写真には参考図の項目がありません：%1").arg(photoKey));

    // The values of the new serial, in the order of the drawing item groups:
    // 記録形式, 参考図ファイル名, 参考図ファイル日本語名, 参考図タイトル, 参考図-MIME, 付加情報予備.
    DraftList& drafts = album.PhotoList().DraftList();
    const QString draftFolder = drafts.DraftFolder();
    if (!QDir().mkpath(draftFolder))
        return fail(QStringLiteral("フォルダを作成できません：%1").arg(draftFolder));
    QString key = drafts.GetNewKey();
    // A file left in the drawing folder without a drawing row is never overwritten.
    while (files::exists(files::join(draftFolder, key + QLatin1Char('.') + extension)))
        key = drafts.GetNewKey();
    const QString fileName = key + QLatin1Char('.') + extension;
    const QString format = extension == QLatin1String("JPEG") ? QStringLiteral("JPG") : extension;
    if (!hasTitle)
        title = source.completeBaseName();
    const QStringList values = {format, fileName, source.fileName(), title, QString(), QString()};

    const int serial = nextDrawingSerial(*photo);
    for (int b = 0; b < bases.size(); ++b) {
        // Instance 001 of every group carries the length of all instances.
        const Property* first = photo->propertyList().Item(serialKey(bases.at(b), 1));
        if (first && !first->fitsLength(values.at(b)))
            return fail(QStringLiteral("値が長すぎます（%1 バイトまで）：%2").arg(first->Length()).arg(bases.at(b)));
        const QString refusal = refusedItemText(bases.at(b), values.at(b));
        if (!refusal.isEmpty())
            return fail(refusal);
    }

    // The file first, the row after it: a row never names a missing file.
    const QString target = files::join(draftFolder, fileName);
    // The file the user named; a symbolic link is read as the file it names.
    const files::WriteResult copied = files::copyAtomic(source.canonicalFilePath(), target);
    if (!copied.ok)
        return fail(copied.error);
    for (int b = 0; b < bases.size(); ++b) {
        if (!photo->setMultiValueItem(bases.at(b), serial, values.at(b))) {
            QFile::remove(target);
            return fail(QStringLiteral("参考図の項目を作成できません：%1").arg(serialKey(bases.at(b), serial)));
        }
    }
    if (!opened->store->ReplaceDraftRows(*photo)) {
        QFile::remove(target);
        return fail(QStringLiteral("参考図の情報を保存できませんでした：%1").arg(photo->key()));
    }
    Draft* draft = drafts.Add();
    draft->setKey(key);
    draft->setDraftFileName(fileName);
    out(QStringLiteral("%1\t%2").arg(key, lineValue(fileName)));
    opened->close();
    return Success;
}

} // namespace zv::cli
