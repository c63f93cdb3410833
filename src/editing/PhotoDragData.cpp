/*
 * Turns dragged items into marked texts and back, and carries them through MIME data together with
 * the identity of their album. Writing puts the album and texts into a private format and adds
 * file items as URLs; reading takes both forms and merges them into one item list. The receiver
 * then compares the carried identity with its own through belongsTo(), so both ends have to build
 * it with albumIdentity().
 */
#include "editing/PhotoDragData.h"

#include "model/Album.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFileInfo>
#include <QIODevice>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace zv {

namespace dragitems {

QString itemText(DragItemKind kind, const QString& value)
{
    switch (kind) {
    case DragItemKind::File: return value;
    case DragItemKind::Photo: return QStringLiteral("@,") + value;
    case DragItemKind::Folder: return QStringLiteral("@a,") + value;
    case DragItemKind::MasterBranch: return QStringLiteral("@@,") + value;
    case DragItemKind::MasterEditBranch: return QStringLiteral("@2,") + value;
    case DragItemKind::MailPhoto: return QStringLiteral("@3,") + value;
    case DragItemKind::CsvFolder: return QStringLiteral("@4,") + value;
    }
    return value;
}

DragItem parse(const QString& text)
{
    DragItem item;
    item.text = text;
    if (!text.startsWith(QLatin1Char('@'))) {
        item.kind = DragItemKind::File;
        item.value = text;
        return item;
    }
    // Two characters settle the kind. "@a,X" is a folder and mid(3) yields "X"; "@,K1" has the
    // head "@,", which matches no marker, so it falls through to the photo branch, where mid(2)
    // yields "K1".
    const QString head = text.left(2);
    // Marked items are "@x," + value: the value starts at the fourth character.
    if (head == QLatin1String("@@"))
        item.kind = DragItemKind::MasterBranch;
    else if (head == QLatin1String("@2"))
        item.kind = DragItemKind::MasterEditBranch;
    else if (head == QLatin1String("@a"))
        item.kind = DragItemKind::Folder;
    else if (head == QLatin1String("@3"))
        item.kind = DragItemKind::MailPhoto;
    else if (head == QLatin1String("@4"))
        item.kind = DragItemKind::CsvFolder;
    else {
        item.kind = DragItemKind::Photo;
        item.value = text.mid(2);
        return item;
    }
    item.value = text.mid(3);
    return item;
}

QList<DragItem> parseAll(const QStringList& texts)
{
    QList<DragItem> items;
    items.reserve(texts.size());
    for (const QString& t : texts)
        items << parse(t);
    return items;
}

QString fileNamePart(const QString& text)
{
    // A missing separator gives -1, so the maximum is the later of the two and is negative only
    // when neither occurs. "@a,Root\Sub" gives "Sub", while "@,K1" is returned whole, marker
    // included.
    const qsizetype cut = std::max(text.lastIndexOf(QLatin1Char('\\')), text.lastIndexOf(QLatin1Char('/')));
    return cut < 0 ? text : text.mid(cut + 1);
}

QStringList sortedByFileName(const QStringList& texts)
{
    QStringList sorted = texts;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return fileNamePart(a).compare(fileNamePart(b), Qt::CaseInsensitive) < 0;
    });
    return sorted;
}

} // namespace dragitems

QString PhotoDragData::mimeType()
{
    return QStringLiteral("application/x-zorvane-drag-items");
}

void PhotoDragData::writeTo(QMimeData& mime) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version and the field order, album then items, must match readFrom(), or the
    // other end misreads the bytes.
    out.setVersion(QDataStream::Qt_6_0);
    out << m_album << m_items;
    mime.setData(mimeType(), bytes);

    QList<QUrl> urls;
    for (const DragItem& item : parsedItems())
        if (item.isFile())
            urls << QUrl::fromLocalFile(item.value);
    if (!urls.isEmpty())
        mime.setUrls(urls);
}

QMimeData* PhotoDragData::toMimeData() const
{
    auto* mime = new QMimeData;
    writeTo(*mime);
    return mime;
}

bool PhotoDragData::readFrom(const QMimeData* mime, PhotoDragData* data)
{
    if (!mime)
        return false;
    // Reading goes into a local object, so the caller's data stays as it was when nothing is
    // found.
    PhotoDragData read;
    bool found = false;
    if (mime->hasFormat(mimeType())) {
        QDataStream in(mime->data(mimeType()));
        in.setVersion(QDataStream::Qt_6_0);
        QString album;
        QStringList items;
        in >> album >> items;
        // A damaged or truncated item list is ignored as a whole; the URLs below may still supply
        // files.
        if (in.status() == QDataStream::Ok) {
            read.m_album = album;
            read.m_items = items;
            found = true;
        }
    }
    if (mime->hasUrls()) {
        for (const QUrl& url : mime->urls()) {
            if (!url.isLocalFile())
                continue;
            const QString path = url.toLocalFile();
            // writeTo() sends a file both as an item and as a URL, so a path already listed is not
            // added twice.
            if (!read.m_items.contains(path))
                read.m_items << path;
            found = true;
        }
    }
    if (found && data)
        *data = read;
    return found;
}

bool PhotoDragData::hasFileList(const QMimeData* mime)
{
    return readFrom(mime, nullptr);
}

bool PhotoDragData::belongsTo(const QString& albumIdentity) const
{
    return m_album.isEmpty() || m_album == albumIdentity;
}

QString albumIdentity(const Album& album)
{
    if (!album.albumPath().isEmpty())
        return QFileInfo(album.albumPath()).absoluteFilePath();
    // The process id keeps running instances apart and the object address keeps albums within one
    // process apart: id 4120 and address 0x1f3a0 give "process:4120:1f3a0".
    return QStringLiteral("process:%1:%2")
        .arg(QCoreApplication::applicationPid())
        .arg(quintptr(&album), 0, 16);
}

} // namespace zv
