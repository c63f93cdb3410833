#pragma once

#include "model/DraftList.h"
#include "model/OwnedItemIterator.h"
#include "model/Photo.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace zv {

class AlbumStore;

// Receives the notifications of a photo list. Every method has an empty default.
class PhotoListObserver {
public:
    virtual ~PhotoListObserver() = default;
    // A photo's items or folder changed.
    virtual void photoListUpdate() {}
    // A photo left or entered that folder (only while EnableEvent is true).
    virtual void folderKeyChanged(const QString& folderKey) { Q_UNUSED(folderKey); }
    virtual void appendPhoto(const QString& photoKey, const QString& folderKey)
    { Q_UNUSED(photoKey); Q_UNUSED(folderKey); }
    virtual void removePhoto(const QString& photoKey, const QString& folderKey)
    { Q_UNUSED(photoKey); Q_UNUSED(folderKey); }
};

// All photos of an album in album order, with the photo item definitions and
// the album's reference drawings.
class PhotoList {
    using Items = std::vector<std::unique_ptr<Photo>>;

public:
    PhotoList();
    ~PhotoList();
    PhotoList(const PhotoList&) = delete;
    PhotoList& operator=(const PhotoList&) = delete;

    // Definitions and default values of the photo items (never null).
    PropertyList& PhotoPropertyList() const { return *m_definitions; }
    void setPhotoPropertyList(std::unique_ptr<PropertyList> definitions);

    const QString& PhotoFolder() const { return m_photoFolder; }
    void setPhotoFolder(const QString& v) { m_photoFolder = v; }
    const QString& StampFolder() const { return m_stampFolder; }
    void setStampFolder(const QString& v) { m_stampFolder = v; }
    const QString& DraftFolder() const { return m_drafts->DraftFolder(); }
    void setDraftFolder(const QString& v) { m_drafts->setDraftFolder(v); }
    zv::DraftList& DraftList() const { return *m_drafts; }
    const QString& KeyHeader() const { return m_keyHeader; }
    void setKeyHeader(const QString& v) { m_keyHeader = v; m_serial.reset(); }
    bool EnableEvent() const { return m_enableEvent; }
    void setEnableEvent(bool v) { m_enableEvent = v; }

    // The album database the removal of photos goes through (not owned); with
    // none, photos are removed from memory only.
    void setStore(AlbumStore* store) { m_store = store; }
    AlbumStore* store() const { return m_store; }

    // Appends the photo; with none, a new photo with a clone of the photo item
    // definitions and this list's folders.
    Photo* Add(std::unique_ptr<Photo> photo = nullptr);
    QString GetNewKey();
    // Keys were given other than through GetNewKey: compute the next afresh.
    void resetKeyCache() { m_serial.reset(); }
    // Removes the photo with its database row, files, digest and drawing rows.
    // A photo whose row cannot be deleted stays in the list; returns whether it
    // was removed.
    bool Remove(Photo* photo);
    // Like Remove, but deletes neither files nor drawing rows.
    bool TorimaRemove(Photo* photo);
    // Takes a photo out of the list without touching the database or files.
    std::unique_ptr<Photo> Take(Photo* photo);
    void Clear();

    Photo* Item(const QString& key) const;
    Photo* IndexItem(int position) const;
    // 1-based position of that very object, 0 when absent.
    int GetIndex(const Photo* photo) const;
    // Empty key: all photos; else the photos of that folder, with
    // `searchChildren` also those of its subfolders (key + "\" ...).
    int count(const QString& folderKey = QString(), bool searchChildren = false) const;
    void CheckSelectPhoto(const QString& folderKey);
    void Move(const QString& photoKey, int position);
    void MoveBefore(Photo* source, Photo* destination);
    void MoveAfter(Photo* source, Photo* destination);
    // Puts the given photos of this list, in the given order, into the places
    // they hold together (the first place taken by any of them receives the
    // first photo, and so on); the other photos keep theirs. Photos not in
    // the list and repetitions are ignored.
    void arrange(const QList<Photo*>& photos);
    void RefrectPhotoPropertyList();

    // Raises FolderKeyChanged when EnableEvent is true.
    void changeFolderKey(const QString& folderKey);
    // Raises the list's Update.
    void Update();

    // While photos are dropped onto the classification tree, leaving a folder
    // records the new folder as the drop target instead of raising RemovePhoto.
    void setRecordDropTarget(bool on) { m_recordDrop = on; }
    const QString& dropTargetPath() const { return m_dropTarget; }
    void clearDropTargetPath() { m_dropTarget.clear(); }

    void addObserver(PhotoListObserver* observer);
    void removeObserver(PhotoListObserver* observer);

    using const_iterator = OwnedItemIterator<Photo>;
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

    // True when `folderKey` is `folder` or lies below it ("A" holds "A\B", not "AB").
    static bool isInFolder(const QString& folderKey, const QString& folder);

private:
    friend class Photo;
    void photoFolderChanged(Photo& photo, const QString& oldKey, const QString& newKey);
    void raiseAppend(const QString& photoKey, const QString& folderKey);
    void raiseRemove(const QString& photoKey, const QString& folderKey);
    void invalidateIndex() const { m_indexValid = false; }
    int positionOf(const Photo* photo) const;
    bool removeImpl(Photo* photo, bool withFiles);

    Items m_items;
    std::unique_ptr<PropertyList> m_definitions;
    std::unique_ptr<zv::DraftList> m_drafts;
    QString m_photoFolder;
    QString m_stampFolder;
    QString m_keyHeader = QStringLiteral("P");
    bool m_enableEvent = true;
    bool m_recordDrop = false;
    QString m_dropTarget;
    KeySerial m_serial;
    AlbumStore* m_store = nullptr;
    std::vector<PhotoListObserver*> m_observers;
    mutable QHash<QString, Photo*> m_index;
    mutable bool m_indexValid = false;
};

} // namespace zv
