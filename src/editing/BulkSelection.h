#pragma once

#include <QString>

namespace zv {

class Album;

// The selection dialog's switching of the print and delivery flags of many
// photos at once ("選択ダイアログ"), in one transaction.
class BulkSelection {
public:
    enum class Target {
        Album,          // "全写真を対象"
        Folder,         // "指定したフォルダのみ対象"
        FolderAndBelow, // "指定したフォルダ以下全ての写真が対象"
    };
    enum class Action {
        DeliveryOn,        // 電子納品 "全選択"
        DeliveryOff,       // 電子納品 "全解除"
        PrintOn,           // 印刷 "全選択"
        PrintOff,          // 印刷 "全解除"
        PrintFromDelivery, // 印刷 "電子納品対象のみ選択": 印刷対象 := 電子納品対象
        DeliveryFromPrint, // 電子納品 "印刷対象のみ選択": 電子納品対象 := 印刷対象
    };
    enum class Outcome { Declined, NoPhotos, Done, Failed };

    explicit BulkSelection(Album& album);

    static QString actionText(Action action);
    // "アルバム内の全写真", "「folder」フォルダ内の写真", "「folder」フォルダ以下の全写真"
    static QString targetText(Target target, const QString& folder);
    // The confirmation with its action and target lines.
    static QString question(Action action, Target target, const QString& folder);
    static QString questionTitle() { return QStringLiteral("設定変更確認"); }

    // True when the photo's folder is in the target ("A" holds "A\B", not "AB").
    static bool inTarget(const QString& photoFolder, Target target, const QString& folder);

    // Asks, then sets the flag of every photo in the target and stores the
    // changed photos in one transaction. "対象写真がありませんでした" when
    // no photo is in the target; a failure is shown (title "cmdSel_Click")
    // and leaves every photo as it was. `changed` receives the number of
    // photos whose value changed.
    Outcome run(Action action, Target target, const QString& folder, int* changed = nullptr);

private:
    Album& m_album;
};

} // namespace zv
