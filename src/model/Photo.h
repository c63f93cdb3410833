#pragma once

#include "model/PropertyList.h"

#include <QString>

#include <functional>
#include <memory>

namespace zv {

class PhotoList;

// Item keys of the photo items the model itself reads.
namespace photokeys {
inline const QString PhotoFileName = QStringLiteral("写真ファイル名");
inline const QString PhotoTitle = QStringLiteral("写真タイトル");
inline const QString TowerFrom = QStringLiteral("鉄塔№（自）");
inline const QString ShootingPlace = QStringLiteral("撮影箇所");
}

// Bases of the multi-value items that describe a photo's reference drawings,
// in the order of their DRAFTT columns (the MIME item has no column).
const QStringList& drawingItemBases();

// Sets instance `serial` of a multi-value item of a list. A missing instance n
// is made as a clone of instance n-1 inserted right after it, keyed base + n
// in three digits and captioned base + n; returns nullptr when instance 001
// does not exist.
Property* setMultiValueItem(PropertyList& items, const QString& base, int serial, const QString& value);

// One photo of an album.
class Photo {
public:
    Photo();
    ~Photo();
    Photo(const Photo&) = delete;
    Photo& operator=(const Photo&) = delete;

    const QString& key() const { return m_key; }
    void setKey(const QString& key);

    // The value of the item "写真ファイル名" (empty when there is none).
    QString PhotoFileName() const;
    void setPhotoFileName(const QString& name);

    const QString& StampFileName() const { return m_stampFileName; }
    void setStampFileName(const QString& v) { m_stampFileName = v; }
    const QString& PhotoFolder() const { return m_photoFolder; }
    void setPhotoFolder(const QString& v) { m_photoFolder = v; }
    const QString& StampFolder() const { return m_stampFolder; }
    void setStampFolder(const QString& v) { m_stampFolder = v; }

    QString PhotoFullPath() const { return m_photoFolder + PhotoFileName(); }
    QString StampFullPath() const { return m_stampFolder + m_stampFileName; }
    // 1-based position in the holding list, 0 when in none.
    int index() const;
    QString PhotoTitleNameTorima() const;

    const QString& FolderKey() const { return m_folderKey; }
    // Stores the key, raises this photo's change notification and, inside a
    // list, the list's Update and (unless IsRemake) the folder notifications.
    void setFolderKey(const QString& folderKey);

    PropertyList& propertyList() const { return *m_items; }
    // Replaces the items; the photo relays their Update.
    void setPropertyList(std::unique_ptr<PropertyList> list);
    // Rebuilds the items from a definition list, keeping the values.
    void RefrectPropertyList(const PropertyList& definitions);

    bool IsSelected() const { return m_selected; }
    void setIsSelected(bool v) { m_selected = v; }
    bool IsRemake() const { return m_remake; }
    void setIsRemake(bool v) { m_remake = v; }

    PhotoList* Parent() const { return m_parent; }

    // The change notification of this photo (items or folder changed).
    void setChangedHandler(std::function<void(Photo&)> handler) { m_onChanged = std::move(handler); }

    // Sets instance `serial` of a multi-value item of the photo's items (the
    // free function of the same name).
    Property* setMultiValueItem(const QString& base, int serial, const QString& value);
    // Number of reference drawings: the serials of "参考図ファイル名" whose
    // "記録形式" instance is not blank.
    int drawingCount() const;

private:
    friend class PhotoList;
    void raiseChanged();
    void itemsUpdated();

    QString m_key;
    QString m_stampFileName;
    QString m_photoFolder;
    QString m_stampFolder;
    QString m_folderKey;
    std::unique_ptr<PropertyList> m_items;
    PhotoList* m_parent = nullptr;
    std::function<void(Photo&)> m_onChanged;
    bool m_selected = false;
    bool m_remake = false;
};

} // namespace zv
