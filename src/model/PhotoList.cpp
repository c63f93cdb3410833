/*
 * Owns the photos in one vector, whose order is the album order, and tells observers about folder
 * changes and removals. Lookups by key go through a hash built on demand from that vector; taking
 * photos out or reordering them marks it stale, because it holds raw pointers and, for a repeated
 * key, the first photo in the list. Removal begins with the rows in the store, if one is set, and
 * goes on to files, list and observers only when they are gone. A changed folder arrives in
 * photoFolderChanged, which turns it into several notifications in a fixed order.
 */
#include "model/PhotoList.h"

#include "model/AlbumStore.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zv {

PhotoList::PhotoList()
    : m_definitions(std::make_unique<PropertyList>()),
      m_drafts(std::make_unique<zv::DraftList>())
{
}

PhotoList::~PhotoList()
{
    Clear();
}

void PhotoList::setPhotoPropertyList(std::unique_ptr<PropertyList> definitions)
{
    // A null argument becomes an empty list, which keeps the dereference in PhotoPropertyList()
    // valid. Photos already in the list keep their items until RefrectPhotoPropertyList is called.
    m_definitions = definitions ? std::move(definitions) : std::make_unique<PropertyList>();
}

void PhotoList::Clear()
{
    for (auto& p : m_items)
        p->m_parent = nullptr;
    m_items.clear();
    invalidateIndex();
}

Photo* PhotoList::Add(std::unique_ptr<Photo> photo)
{
    if (!photo) {
        photo = std::make_unique<Photo>();
        photo->setPropertyList(m_definitions->Clone());
        photo->m_photoFolder = m_photoFolder;
        photo->m_stampFolder = m_stampFolder;
    }
    photo->m_parent = this;
    Photo* raw = photo.get();
    m_items.push_back(std::move(photo));
    // A valid index is extended rather than rebuilt. If the key is already there the older entry
    // stays, so Item gives the same first photo that a rebuild would give.
    if (m_indexValid && !m_index.contains(raw->key()))
        m_index.insert(raw->key(), raw);
    return raw;
}

QString PhotoList::GetNewKey()
{
    // The serial counter gets the header and a function that feeds it the key of each photo now in
    // the list. The new key is only returned; no photo is created or changed here.
    return m_serial.next(m_keyHeader, [this](auto visit) {
        for (const auto& p : m_items)
            visit(p->key());
    });
}

int PhotoList::positionOf(const Photo* photo) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == photo)
            return int(i);
    return -1;
}

std::unique_ptr<Photo> PhotoList::Take(Photo* photo)
{
    const int pos = positionOf(photo);
    if (pos < 0)
        return nullptr;
    std::unique_ptr<Photo> taken = std::move(m_items[pos]);
    m_items.erase(m_items.begin() + pos);
    taken->m_parent = nullptr;
    // The index may still map the key to this photo, which now belongs to the caller and can be
    // destroyed at any time.
    invalidateIndex();
    return taken;
}

bool PhotoList::removeImpl(Photo* photo, bool withFiles)
{
    if (!photo || positionOf(photo) < 0)
        return false;

    // The rows first (one transaction in the store); a photo whose rows
    // cannot be deleted stays, with its files, in the list.
    int photoNo = 0;
    if (m_store) {
        bool found = false;
        // A store that reports success but found no row counts as a failure too, so the photo and
        // its files stay. photoNo is filled here because the drawing rows are deleted by that
        // number further down.
        if (!m_store->DeletePhotoData(photo->PhotoFileName(), &photoNo, &found) || !found)
            return false;
    }
    if (withFiles) {
        // Names stored in the album are used as file names only when plain.
        if (files::isPlainName(photo->PhotoFileName()))
            QFile::remove(photo->PhotoFullPath());
        if (files::isPlainName(photo->StampFileName()))
            QFile::remove(photo->StampFullPath());
        // The blackboard image: "Board" beside the photo folder, key + ".bmp".
        if (files::isPlainName(photo->key()) && !photo->PhotoFolder().isEmpty()) {
            // cleanPath drops a trailing slash, without which dir() would give the photo folder
            // itself. For "album/PIC/" and key "P001" the steps give "album/PIC", then "album",
            // then "album/Board/P001.bmp".
            const QString board = QFileInfo(QDir::cleanPath(photo->PhotoFolder())).dir().filePath(
                QStringLiteral("Board/") + photo->key() + QStringLiteral(".bmp"));
            if (files::exists(board))
                QFile::remove(files::resolve(board));
        }
        if (m_store)
            m_store->DeleteDraftFromPhoto(photoNo);
    }
    // Both texts are copied first: the pointer returned by Take is discarded, which destroys the
    // photo, and the observers are told only after it has left the list.
    const QString key = photo->key();
    const QString folderKey = photo->FolderKey();
    Take(photo);
    raiseRemove(key, folderKey);
    return true;
}

bool PhotoList::Remove(Photo* photo)
{
    return removeImpl(photo, true);
}

bool PhotoList::TorimaRemove(Photo* photo)
{
    // The photo's rows in the store are still deleted; false spares the picture, stamp and
    // blackboard files and the drawing rows.
    return removeImpl(photo, false);
}

Photo* PhotoList::Item(const QString& key) const
{
    // Although const, a lookup may rebuild the mutable index here. The contains test lets the
    // first photo in list order win when keys repeat.
    if (!m_indexValid) {
        m_index.clear();
        m_index.reserve(qsizetype(m_items.size()));
        for (const auto& p : m_items)
            if (!m_index.contains(p->key()))
                m_index.insert(p->key(), p.get());
        m_indexValid = true;
    }
    return m_index.value(key, nullptr);
}

Photo* PhotoList::IndexItem(int position) const
{
    if (position < 1 || position > int(m_items.size()))
        return nullptr;
    return m_items[position - 1].get();
}

int PhotoList::GetIndex(const Photo* photo) const
{
    return positionOf(photo) + 1;
}

bool PhotoList::isInFolder(const QString& folderKey, const QString& folder)
{
    // With folder "A", the key "A\B" has the backslash at index 1 and matches, while "AB" has "B"
    // there and does not. The size test keeps at() within the text.
    if (folderKey == folder)
        return true;
    return folderKey.size() > folder.size() && folderKey.startsWith(folder)
        && folderKey.at(folder.size()) == QLatin1Char('\\');
}

int PhotoList::count(const QString& folderKey, bool searchChildren) const
{
    if (folderKey.isEmpty())
        return int(m_items.size());
    int n = 0;
    for (const auto& p : m_items) {
        if (searchChildren ? isInFolder(p->FolderKey(), folderKey) : p->FolderKey() == folderKey)
            ++n;
    }
    return n;
}

void PhotoList::CheckSelectPhoto(const QString& folderKey)
{
    // Overwrites the selection of each photo, so earlier selections outside the folder are lost.
    // An empty key does not mean all photos here, unlike in count.
    for (auto& p : m_items)
        p->m_selected = isInFolder(p->FolderKey(), folderKey);
}

void PhotoList::Move(const QString& photoKey, int position)
{
    Photo* photo = Item(photoKey);
    if (!photo)
        return;
    const int from = positionOf(photo);
    std::unique_ptr<Photo> taken = std::move(m_items[from]);
    m_items.erase(m_items.begin() + from);
    // The position is 1-based and counts in the list without the moved photo. Of three photos two
    // remain, so position 9 is clamped to 3 and becomes index 2, the end; position 0 becomes index
    // 0.
    const int to = std::clamp(position, 1, int(m_items.size()) + 1) - 1;
    m_items.insert(m_items.begin() + to, std::move(taken));
    invalidateIndex();
}

void PhotoList::MoveBefore(Photo* source, Photo* destination)
{
    if (source == destination || positionOf(source) < 0 || positionOf(destination) < 0)
        return;
    const int from = positionOf(source);
    std::unique_ptr<Photo> taken = std::move(m_items[from]);
    m_items.erase(m_items.begin() + from);
    // The destination is looked up again because erasing an earlier source shifts it. Moving A
    // before C in A, B, C leaves B, C with C at index 1, giving B, A, C.
    m_items.insert(m_items.begin() + positionOf(destination), std::move(taken));
    invalidateIndex();
}

void PhotoList::MoveAfter(Photo* source, Photo* destination)
{
    if (source == destination || positionOf(source) < 0 || positionOf(destination) < 0)
        return;
    const int from = positionOf(source);
    std::unique_ptr<Photo> taken = std::move(m_items[from]);
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + positionOf(destination) + 1, std::move(taken));
    invalidateIndex();
}

void PhotoList::arrange(const QList<Photo*>& photos)
{
    // Maps each photo to its rank in the request; a repetition keeps its first rank.
    QHash<const Photo*, int> wanted;
    for (Photo* p : photos)
        if (!wanted.contains(p))
            wanted.insert(p, int(wanted.size()));
    std::vector<size_t> places;
    std::vector<std::unique_ptr<Photo>> taken(wanted.size());
    for (size_t i = 0; i < m_items.size(); ++i) {
        auto it = wanted.constFind(m_items[i].get());
        if (it == wanted.constEnd())
            continue;
        // Places are gathered in ascending order while the photos go to their rank. For A, B, C, D
        // and the request D, A the places are 0 and 3, and the result is D, B, C, A.
        places.push_back(i);
        taken[size_t(it.value())] = std::move(m_items[i]);
    }
    // Photos asked for but not in the list leave no place; fill in order.
    size_t next = 0;
    for (auto& photo : taken) {
        if (!photo)
            continue;
        // Each photo moved out left exactly one place, so next cannot run past the end and no slot
        // of the list stays null.
        m_items[places[next++]] = std::move(photo);
    }
    invalidateIndex();
}

void PhotoList::RefrectPhotoPropertyList()
{
    for (auto& p : m_items)
        p->RefrectPropertyList(*m_definitions);
}

void PhotoList::addObserver(PhotoListObserver* observer)
{
    // Null and repeated observers are ignored, so each is called once per event. They are not
    // owned and must be removed before they are destroyed.
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void PhotoList::removeObserver(PhotoListObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

void PhotoList::Update()
{
    // The loop runs over a copy so that an observer may add or remove observers while being
    // called. Such a change counts from the next notification; one removed during this round can
    // still be called.
    const auto observers = m_observers;
    for (auto* o : observers)
        o->photoListUpdate();
}

void PhotoList::changeFolderKey(const QString& folderKey)
{
    if (!m_enableEvent)
        return;
    const auto observers = m_observers;
    for (auto* o : observers)
        o->folderKeyChanged(folderKey);
}

void PhotoList::raiseAppend(const QString& photoKey, const QString& folderKey)
{
    const auto observers = m_observers;
    for (auto* o : observers)
        o->appendPhoto(photoKey, folderKey);
}

void PhotoList::raiseRemove(const QString& photoKey, const QString& folderKey)
{
    const auto observers = m_observers;
    for (auto* o : observers)
        o->removePhoto(photoKey, folderKey);
}

void PhotoList::photoFolderChanged(Photo& photo, const QString& oldKey, const QString& newKey)
{
    // Update is raised even for a photo whose IsRemake() is true; the folder notifications after
    // it are not.
    Update();
    if (photo.IsRemake())
        return;
    changeFolderKey(oldKey);
    changeFolderKey(newKey);
    // An empty old key means the photo was in no folder, so there is nothing to leave. While drop
    // targets are recorded, only the removal is replaced; the append below is still raised.
    if (!oldKey.isEmpty()) {
        if (m_recordDrop)
            m_dropTarget = newKey;
        else
            raiseRemove(photo.key(), oldKey);
    }
    raiseAppend(photo.key(), newKey);
}

} // namespace zv
