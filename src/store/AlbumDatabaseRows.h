#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zv::store {

// Rows of the album database tables, one plain struct per table. Flags are
// stored as -1 (true) / 0 (false); any non-zero stored value reads as true.

// FOLDERT: one classification folder.
struct FolderRow {
    int folderNo = 0;      // FolderNo
    QString folderMei;     // FolderMei, the folder's name
    QString folderType;    // FolderType: "Temp", "INDEX_C", "INDEX_D", "User", "Master"
    int parentNo = -1;     // ParentNo, -1 for a top-level folder
    int pOrder = 0;        // POrder, order among siblings

    bool operator==(const FolderRow&) const = default;
};

// PHOTOT: one photo with its stored item values.
struct PhotoRow {
    int photoNo = 0;         // PhotoNo, the 7 digits of the photo key
    int folderNo = 1;        // FolderNo (1 = the unsorted box)
    bool printFlg = true;    // PrintFlg
    bool nohinFlg = true;    // NohinFlg
    int pListNo = 0;         // PListNo, order within the folder
    QString photoFileName;   // PhotoFileName
    bool digestFlg = false;  // DigestFlg
    QStringList pcols;       // PCol1, PCol2, ... (index 0 holds PCol1)
    bool daihyoFlg = false;  // DaihyoFlg, representative photo
    bool newPageFlg = false; // NewPageFlg, used by printing

    // Value of PCol<n> (1-based); empty when the row has no such value.
    QString pcol(int n) const { return n >= 1 && n <= pcols.size() ? pcols.at(n - 1) : QString(); }
    bool operator==(const PhotoRow&) const = default;
};

// DRAFTT: one reference drawing of a photo.
struct DraftRow {
    int draftNo = 0;         // DraftNo, the 7 digits of the drawing key
    int photoNo = 0;         // PhotoNo
    QString draftFileName;   // DraftFileName
    QString dcol[5];         // DCol1 ... DCol5

    bool operator==(const DraftRow& o) const
    {
        if (draftNo != o.draftNo || photoNo != o.photoNo || draftFileName != o.draftFileName)
            return false;
        for (int i = 0; i < 5; ++i)
            if (dcol[i] != o.dcol[i])
                return false;
        return true;
    }
};

// DIGESTT: one photo of the digest edition.
struct DigestRow {
    int photoNo = 0;         // PhotoNo
    int pOrder = 0;          // POrder
    bool newPageFlg = false; // NewPageFlg
    QString mokuji;          // Mokuji, table-of-contents text

    bool operator==(const DigestRow&) const = default;
};

using FolderRows = QList<FolderRow>;
using PhotoRows = QList<PhotoRow>;
using DraftRows = QList<DraftRow>;
using DigestRows = QList<DigestRow>;

} // namespace zv::store
