#pragma once

#include <QString>

namespace zv {

class BlackboardSearch;

// What the search window "黒板検索" does for one photo, without the window:
// it knows the photo's blackboard file, asks the library for it and deletes it.
class BoardSearchSession {
public:
    BoardSearchSession(BlackboardSearch& search, const QString& photoPath, const QString& photoFolder,
                       const QString& photoKey);

    // The photo's blackboard file when it exists (shown when the window
    // opens); empty otherwise.
    QString imagePath() const;

    // "黒板検索": asks the library for the blackboard of the photo. On failure
    // the code is logged and false returned; when the file was written,
    // "黒板画像の検索が完了しました" is reported and true returned.
    bool search();

    // "黒板削除": "黒板画像はありません" when there is no file; otherwise asks
    // "黒板画像を削除しますか？" and on Yes deletes the file. True when the
    // file was deleted.
    bool remove();

private:
    BlackboardSearch& m_search;
    QString m_photoPath;
    QString m_photoFolder;
    QString m_photoKey;
};

} // namespace zv
