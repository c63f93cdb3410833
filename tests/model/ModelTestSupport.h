/*
 * Keeps an album database in memory so that model code can run against it without a real one.
 * Folder rows live in a vector and photo rows in a map; the overridden store methods work on these
 * public fields, which a test may also fill or inspect directly. Some methods append a line to a
 * shared call log, so a test can check what was asked of the store. The fail switches are tested
 * before rows change, so a refused operation leaves the data as it was.
 */
#pragma once

#include "model/AlbumStore.h"
#include "support/RecordingInteraction.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace zvtest {

// The album database in memory, with switches to make operations fail.
class FakeStore : public zv::AlbumStore {
public:
    bool ConnectDB(const QString& path) override
    {
        calls << QStringLiteral("ConnectDB");
        // The call is logged even when it fails, and connected and connectedPath keep their
        // earlier values.
        if (failConnect)
            return false;
        connected = true;
        connectedPath = path;
        return true;
    }
    void CloseDB() override
    {
        calls << QStringLiteral("CloseDB");
        connected = false;
    }
    bool IsConnected() const override { return connected; }

    bool MiseiriFolAddDB(const QString& managementKey, const QString& managementType) override
    {
        calls << QStringLiteral("MiseiriFolAddDB");
        auto has = [&](int no) {
            return std::any_of(folders.begin(), folders.end(),
                               [&](const zv::FolderRow& r) { return r.FolderNo == no; });
        };
        // Folder 0 is made only when a management key is given. Both existence checks make a
        // repeated call harmless: no second row 0 or 1 appears.
        if (!managementKey.isEmpty() && !has(0))
            folders.push_back({0, managementKey, managementType, -1, 0});
        if (!has(1))
            folders.push_back({1, QStringLiteral("未整理箱"), QStringLiteral("Temp"), -1, 1});
        return true;
    }
    std::optional<int> FolderRowCount() override { return int(folders.size()); }
    std::optional<QList<zv::FolderRow>> FolderRowsOf(int parentNo) override
    {
        QList<zv::FolderRow> rows;
        for (const auto& r : folders)
            if (r.ParentNo == parentNo)
                rows << r;
        // The sort is stable, so siblings with equal POrder stay in insertion order.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.POrder < b.POrder; });
        return rows;
    }
    std::optional<int> MaxFolderNo() override
    {
        // The search starts at 0, so an empty table gives 0 and not an empty optional.
        int m = 0;
        for (const auto& r : folders)
            m = std::max(m, r.FolderNo);
        return m;
    }
    std::optional<int> MaxFolderOrder(int parentNo) override
    {
        // A parent without children gives 0, the same answer as a parent whose one child has order
        // 0.
        int m = 0;
        for (const auto& r : folders)
            if (r.ParentNo == parentNo)
                m = std::max(m, r.POrder);
        return m;
    }
    bool InsertFolderRow(const zv::FolderRow& row) override
    {
        if (failInsert)
            return false;
        folders.push_back(row);
        return true;
    }
    bool FolHenkanDB(int folderNo, const QString& name) override
    {
        calls << QStringLiteral("FolHenkanDB %1 %2").arg(folderNo).arg(name);
        if (zv::FolderRow* r = row(folderNo))
            r->FolderMei = name;
        return true;
    }
    bool MoveFolderRow(int folderNo, int newParentNo, int newOrder,
                       const QList<QPair<int, int>>& siblingOrders) override
    {
        if (failMove)
            return false;
        if (zv::FolderRow* r = row(folderNo)) {
            r->ParentNo = newParentNo;
            r->POrder = newOrder;
        }
        // Sibling orders are applied last, so a pair naming the moved folder overrides newOrder.
        // Unknown folder numbers are skipped.
        for (const auto& [no, order] : siblingOrders)
            if (zv::FolderRow* r = row(no))
                r->POrder = order;
        return true;
    }
    bool DeleteFolderRow(int folderNo) override
    {
        if (failDeleteFolder)
            return false;
        deletedFolders << folderNo;
        // Removes the row itself; rows below it stay and keep their ParentNo.
        folders.erase(std::remove_if(folders.begin(), folders.end(),
                                     [&](const auto& r) { return r.FolderNo == folderNo; }),
                      folders.end());
        return true;
    }
    bool DeletePhotoData(const QString& photoFileName, int* photoNo, bool* found) override
    {
        calls << QStringLiteral("DeletePhotoData ") + photoFileName;
        if (failDeletePhoto)
            return false;
        *found = photos.contains(photoFileName);
        // A name without a row is still a successful call: found becomes false and photoNo is not
        // written. take() also erases the row, so a second delete of the same name reports not
        // found.
        if (*found)
            *photoNo = photos.take(photoFileName);
        return true;
    }
    bool DeleteDraftFromPhoto(int photoNo) override
    {
        calls << QStringLiteral("DeleteDraftFromPhoto %1").arg(photoNo);
        return true;
    }

    // The pointer goes into the vector, so it must not be used after folders gains or loses rows.
    zv::FolderRow* row(int folderNo)
    {
        for (auto& r : folders)
            if (r.FolderNo == folderNo)
                return &r;
        return nullptr;
    }

    std::vector<zv::FolderRow> folders;
    QMap<QString, int> photos; // PhotoFileName -> PhotoNo
    QList<int> deletedFolders;
    QStringList calls;
    QString connectedPath;
    bool connected = false;
    bool failConnect = false;
    bool failInsert = false;
    bool failMove = false;
    bool failDeleteFolder = false;
    bool failDeletePhoto = false;
};

} // namespace zvtest
