#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zv {

class Album;

// The folder-name auto entry settings of an album ("フォルダ名自動入力設定"):
// which photo item takes the name of which level of the folder path when a
// photo is put into a classification folder (the filling itself is the
// folder assignment's, TreeLevelCtl).
class AutoEntrySettings {
public:
    static constexpr int kMaxLevel = 10;

    struct Row {
        QString key;
        QString caption;
        int level = 0; // 1..10, 0 for none
        bool operator==(const Row&) const = default;
    };

    explicit AutoEntrySettings(Album& album);

    // The album's settings; an empty list is first filled with the defaults
    // (the visible photo items but "印刷対象", "電子納品対象", "写真ファイル名"
    // and "写真ファイル日本語名"; "写真区分" 1, "工種" 2, "種別" 3, "細別" 4,
    // "写真タイトル" 5, the others 0; overwriting off).
    QList<Row> rows();
    bool overwrite() const;

    // "第" + n + "階層"; empty for 0.
    static QString levelText(int level);
    // The level of such a text; 0 for an empty or unknown text.
    static int levelOf(const QString& text);
    // The choices of the level list: an empty entry, then 第1階層 .. 第10階層.
    static QStringList levelChoices();

    // "設定": stores the rows' levels (rows of unknown keys are ignored) and
    // the overwrite flag in the album and saves them with `save` (the album's
    // partial save). Shows "設定しました" (title "設定完了"), or
    // "フォルダ名自動設定を保存できませんでした。" with the settings as they
    // were before.
    bool apply(const QList<Row>& rows, bool overwrite, const std::function<bool()>& save);

private:
    Album& m_album;
};

} // namespace zv
