/*
 * Copies folder names from a classification path into a photo's items. The path is split at
 * backslashes; then either the album's settings say which level goes to which item, or, in Torima
 * mode, a three-part path fills two fixed items and may bring in an inspection value. Items the
 * photo does not have are skipped, never added by the level-based filling.
 */
#include "import/FolderAssignment.h"

#include "app/AppState.h"
#include "model/FolderList.h"
#include "model/Photo.h"
#include "model/PropertyList.h"

namespace zv {

namespace {

// Blank after removing leading and trailing half-width blanks.
bool isBlank(const QString& value)
{
    // An empty value counts as blank; a full-width blank or a tab does not.
    for (QChar c : value)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

bool hasActiveEntry(PropertyList& entries)
{
    for (const Property& e : entries)
        if (e.Value() != QLatin1String("0"))
            return true;
    return false;
}

void fillFromLevels(Photo& photo, const QStringList& parts, SetFolder& settings)
{
    PropertyList& entries = settings.PhotoPropertyList();
    if (!hasActiveEntry(entries))
        return;
    const int level = int(parts.size()) - 1;
    PropertyList& items = photo.propertyList();
    for (const Property& e : entries) {
        bool ok = false;
        const int b = e.Value().trimmed().toInt(&ok);
        // An entry's value is a 1-based level: for "A\B\C" level is 2, so 1 to 3 are accepted and
        // 2 picks "B". "0", text and levels deeper than the path are passed over.
        if (!ok || b < 1 || b > level + 1)
            continue;
        Property* item = items.Item(e.Key());
        if (!item)
            continue;
        // With the move setting on, a refile replaces earlier values; otherwise only blank items
        // are filled and typed text survives.
        if (settings.SetFolderMoveEnabled() || isBlank(item->Value()))
            item->setValue(parts.at(b - 1));
    }
}

// Writes `value` into the item when the photo has it and it is blank.
bool fillBlank(PropertyList& items, const QString& key, const QString& value)
{
    Property* item = items.Item(key);
    if (!item || !isBlank(item->Value()))
        return false;
    item->setValue(value);
    return true;
}

void fillTorima(Photo& photo, const QStringList& parts, const TreeLevelCtl::Context& context)
{
    if (parts.size() != 3)
        return;
    PropertyList& items = photo.propertyList();
    const QString& content = parts.at(2);
    const QString& workType = parts.at(1);
    // Both items are tried before either result is tested, so a filled content item does not stop
    // the work type from being written.
    const bool wroteContent = fillBlank(items, torimakeys::WorkContent, content);
    const bool wroteType = fillBlank(items, torimakeys::WorkType, workType);
    // The inspection value belongs to the pair, so it is looked up only when both names were
    // written just now.
    if (!wroteContent || !wroteType || !context.torimaCombinations)
        return;
    for (const TorimaGroup& group : *context.torimaCombinations) {
        if (group.name != workType)
            continue;
        for (const auto& [name, check] : group.items) {
            if (name == content) {
                items.setValue(torimakeys::Inspection, check);
                return;
            }
        }
    }
}

} // namespace

void TreeLevelCtl::fillItems(Photo& photo, const QString& folderKey, SetFolder& settings, const Context& context)
{
    const QStringList parts = folderKey.split(QLatin1Char('\\'));
    if (context.torimaMode)
        fillTorima(photo, parts, context);
    else
        fillFromLevels(photo, parts, settings);
}

void TreeLevelCtl::assign(Photo& photo, const QString& folderKey, SetFolder& settings, const Context& context)
{
    fillItems(photo, folderKey, settings, context);
    photo.setFolderKey(folderKey);
}

} // namespace zv
