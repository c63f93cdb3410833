#pragma once

#include <QString>

namespace zv {

class Album;

// Reads and writes an album through one kind of file: the album files
// (album document and database) or delivery data.
class AlbumPersister {
public:
    virtual ~AlbumPersister() = default;

    // Reads the album document into the album.
    virtual bool openAlbum(Album& album) = 0;
    // Full save: the whole document with folders, photos and drawings, and the
    // files folder brought into place (save as).
    virtual bool saveAlbum(Album& album) = 0;
    // The path the persister works on (the album file path).
    virtual QString getConnectionString() const = 0;
    virtual void setConnectionString(const QString& path) = 0;
    // Options of the delivery-data reader; other persisters ignore them.
    virtual void setIsAllAlbum(bool value) = 0;
    virtual void setIsCheckXML(bool value) = 0;
    // First save of a newly created album.
    virtual bool InitSave(Album& album) = 0;
    // Ordinary save of the album document (folders, photos and drawings live
    // in the album database and are not written again).
    virtual bool SavePro(Album& album, bool saveType) = 0;
};

// The reader of albums published as HTML; it has only this operation.
class AlbumPersisterHtmlReader {
public:
    virtual ~AlbumPersisterHtmlReader() = default;
    virtual bool HTMLOpen(Album& album) = 0;
};

} // namespace zv
