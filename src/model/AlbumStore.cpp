#include "model/AlbumStore.h"

#include <functional>

namespace zv {

// Stores without transactions of their own build the compound folder
// operations from the single-row ones; the album database overrides them
// with one transaction each.

std::optional<int> AlbumStore::AddFolderRow(int parentNo, const QString& name, const QString& folderType)
{
    const auto maxNo = MaxFolderNo();
    const auto maxOrder = maxNo ? MaxFolderOrder(parentNo) : std::nullopt;
    if (!maxNo || !maxOrder)
        return std::nullopt;
    FolderRow row;
    row.FolderNo = *maxNo + 1;
    row.FolderMei = name;
    row.FolderType = folderType;
    row.ParentNo = parentNo;
    row.POrder = *maxOrder + 1;
    if (!InsertFolderRow(row))
        return std::nullopt;
    return row.FolderNo;
}

bool AlbumStore::RemoveFolderTree(int folderNo)
{
    std::function<bool(int)> remove = [&](int number) {
        const auto children = FolderRowsOf(number);
        if (!children)
            return false;
        for (const FolderRow& child : *children)
            if (!remove(child.FolderNo))
                return false;
        return DeleteFolderRow(number);
    };
    return remove(folderNo);
}

} // namespace zv
