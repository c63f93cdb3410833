#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

namespace zv {

class Album;

// The kinds of items a drag between the panes and windows carries. Real
// files are full paths; everything else is a text "@" + marker + "," + value.
enum class DragItemKind {
    File,             // a file from the file manager (full path)
    Photo,            // "@,"  + photo key
    Folder,           // "@a," + classification folder full path
    MasterBranch,     // "@@," + master folder branch full path
    MasterEditBranch, // "@2," + master folder branch being edited
    MailPhoto,        // "@3," + key of a received mail photo
    CsvFolder,        // "@4," + folder of a read CSV tree
};

struct DragItem {
    DragItemKind kind = DragItemKind::File;
    QString value; // the path or key the item names
    QString text;  // the item text as carried

    bool isPhoto() const { return kind == DragItemKind::Photo; }
    bool isFile() const { return kind == DragItemKind::File; }
    // The items every photo receiver passes over: "@@", "@2", "@a" and "@3".
    bool isSkippedByPhotoReceivers() const
    {
        return kind == DragItemKind::MasterBranch || kind == DragItemKind::MasterEditBranch
            || kind == DragItemKind::Folder || kind == DragItemKind::MailPhoto;
    }
};

namespace dragitems {

// The item text of a key or path ("@," + key, "@a," + path, ...; a file is its path).
QString itemText(DragItemKind kind, const QString& value);
inline QString photoItem(const QString& key) { return itemText(DragItemKind::Photo, key); }
inline QString folderItem(const QString& fullPath) { return itemText(DragItemKind::Folder, fullPath); }

// Reads an item text. The kind comes from the first two characters ("@@",
// "@2", "@a", "@3", "@4"); any other text that starts with "@" is a photo
// whose key is the text from the third character on (after "@,": the key).
DragItem parse(const QString& text);
QList<DragItem> parseAll(const QStringList& texts);

// The file name part of an item text: the text after the last "\" or "/".
QString fileNamePart(const QString& text);
// The texts in the order of a sorted list box (by file name part, without
// regard to case; equal names keep their order).
QStringList sortedByFileName(const QStringList& texts);

} // namespace dragitems

// What a drag carries: the item texts and the identity of the album the
// album-bound items (photos, folders) belong to. The items travel in a format
// of their own; real files also travel as the system's URL list, so drops from
// the file manager arrive as plain files.
class PhotoDragData {
public:
    PhotoDragData() = default;
    PhotoDragData(const QString& albumIdentity, const QStringList& items)
        : m_album(albumIdentity), m_items(items)
    {
    }

    // The MIME type of the item list.
    static QString mimeType();

    const QString& albumIdentity() const { return m_album; }
    const QStringList& items() const { return m_items; }
    QList<DragItem> parsedItems() const { return dragitems::parseAll(m_items); }
    bool isEmpty() const { return m_items.isEmpty(); }

    // Puts the data into `mime` (item list, and URLs of the file items).
    void writeTo(QMimeData& mime) const;
    QMimeData* toMimeData() const;
    // Reads the item list (and the local files of a URL list that are not in
    // it). False when the data holds neither.
    static bool readFrom(const QMimeData* mime, PhotoDragData* data);
    // The drag carries a file list (items or local files).
    static bool hasFileList(const QMimeData* mime);

    // Whether the data may be dropped into that album: data without album
    // identity (files, master branches) always; otherwise only into the
    // album it came from. A drag out of another running instance with
    // another album names that album.
    bool belongsTo(const QString& albumIdentity) const;

private:
    QString m_album;
    QStringList m_items;
};

// The identity of an open album in drags: the absolute path of its album
// document; an album without a path is identified by this process and object.
QString albumIdentity(const Album& album);

} // namespace zv
