#pragma once

#include <QList>
#include <QString>

namespace zv {

class Photo;
class SetFolder;
struct TorimaGroup;

// The folder assignment of the classification tree: every time a photo is
// placed into a classification folder (import, drop, paste, rename, move) the
// items that the album's folder-assignment settings name receive the names
// of the folder path, and the photo's folder key becomes the path.
class TreeLevelCtl {
public:
    struct Context {
        bool torimaMode = false;
        // The Torima combination table: per "工種" name (the group's name)
        // the "作業内容" names with their inspection value. Not owned; none
        // means no inspection value is filled.
        const QList<TorimaGroup>* torimaCombinations = nullptr;
    };

    // Fills the items from `folderKey` (a full path, "\"-separated) and then
    // sets the photo's folder key to it.
    static void assign(Photo& photo, const QString& folderKey, SetFolder& settings, const Context& context);

    // Only the item filling, without touching the folder key.
    static void fillItems(Photo& photo, const QString& folderKey, SetFolder& settings, const Context& context);
};

// Item keys the Torima assignment writes.
namespace torimakeys {
inline const QString WorkType = QStringLiteral("工種");
inline const QString WorkContent = QStringLiteral("作業内容");
inline const QString Inspection = QStringLiteral("中間検査");
}

} // namespace zv
