/*
 * Holds the Japanese wording shown by backups, with constants for fixed texts and small functions
 * for texts that carry a number or a name. Longer texts are joined from literals and the line
 * breaks defined at the top. BackupRun takes its failure and cancel messages from here, and
 * BackupWindowCore the messages of its input checks.
 */
#pragma once

#include <QString>

// The texts of backups, copies and merges, byte for byte (CR where the
// program breaks a line with CR, full-width brackets and half-width kana as
// they are shown).
namespace zv::backuptexts {

// Texts further down are built from CR at start-up, and these variables are initialised in the
// order they are defined, so CR and CRLF must stay above them.
inline const QString CR = QStringLiteral("\r");
// Used for the progress window: BackupRun::show puts it between caption and step text, and
// splitStep uses it within its text. The message texts break with CR.
inline const QString CRLF = QStringLiteral("\r\n");

// ---- progress window ----
inline const QString ProgressTitle = QStringLiteral("アルバム　バックアップ");
// The gap is a full-width space, as in ProgressTitle; replacing it with an ASCII space would
// change the shown text.
inline const QString ProgressCaption = QStringLiteral("アルバム　バックアップ中･･･");
// The step texts are single lines without a break, because BackupRun::show puts the caption and
// CRLF in front of what it is given.
inline const QString StepPhotos = QStringLiteral("写真ファイルをコピー中･･･");
inline const QString StepStamps = QStringLiteral("サムネイルファイルをコピー中･･･");
inline const QString StepDrafts = QStringLiteral("参考図ファイルをコピー中･･･");
inline const QString StepBoards = QStringLiteral("黒板ファイルをコピー中･･･");
inline const QString StepDatabase = QStringLiteral("データベースファイルをコピー中･･･");
inline const QString StepAlbumFile = QStringLiteral("アルバムファイルをコピー中･･･");
inline const QString StepTemplateFiles = QStringLiteral("テンプレートファイルをコピー中･･･");
inline const QString StepStructure = QStringLiteral("構成を作成中･･･");
inline const QString TemplateTitle = QStringLiteral("テンプレート作成");
inline const QString TemplateCaption = QStringLiteral("テンプレート作成中･･･");

// ---- questions and stops ----
inline const QString ContinueTitle = QStringLiteral("バックアップ処理の継続");
inline const QString AlbumExists = QStringLiteral("指定したフォルダにアルバムが既に存在します。") + CR
                                   + QStringLiteral("バックアップを継続しますか?");
inline const QString StopTitle = QStringLiteral("バックアップ処理の中断");
// Also closes photoLargerThanMedium, so a change here alters that message. TooLarge, NoAlbumChosen
// and DestinationInsideAlbum spell the sentence out themselves and would not follow.
inline const QString Stopped = QStringLiteral("処理を中断します。");
inline const QString TooLarge = QStringLiteral("アルバムサイズがコピー先の容量を超えています。") + CR
                                + QStringLiteral("処理を中断します。");
inline const QString NoAlbumChosen = QStringLiteral("バックアップするアルバムが指定されていません。") + CR
                                     + QStringLiteral("処理を中断します。");
// The minimum of 5 is also tested in BackupWindowCore::start, so text and check must change
// together.
inline const QString BadSplitSize = QStringLiteral("分割容量の設定が不正です。") + CR
                                    + QStringLiteral("5以上の整数値を入力してください。");
// BackupWindowCore::start shows this for an index outside the media list and for a medium without
// a positive capacity.
inline const QString NoMediumChosen = QStringLiteral("分割するメディアを選択してください。");
inline const QString NoDestination = QStringLiteral("バックアップ先のフォルダを指定してください。");
inline const QString NoFilesFolder = QStringLiteral("アルバムの写真ファイルを格納したフォルダが") + CR
                                     + QStringLiteral("所定の場所にありません。");
inline const QString ErrorTitle = QStringLiteral("エラー");
// A destination that is the album's own folder or lies in its files folder.
inline const QString DestinationInsideAlbum =
    QStringLiteral("アルバム自身のフォルダ、またはアルバムのファイルフォルダの中にはバックアップできません。") + CR
    + QStringLiteral("処理を中断します。");

// ---- failures ----
inline const QString ConfirmTitle = QStringLiteral("確認");
// "バックアップに失敗しました。([Photo]フォルダのコピーができませんでした。)"
inline QString folderCopyFailed(const QString& folder)
{
    return QStringLiteral("バックアップに失敗しました。([%1]フォルダのコピーができませんでした。)").arg(folder);
}
inline const QString DatabaseCopyFailed =
    QStringLiteral("バックアップに失敗しました。([DBファイル]のコピーができませんでした。)");
inline const QString FailedTitle = QStringLiteral("バックアップ失敗");
// An unexpected failure: "アルバムのバックアップに失敗しました。" + description + CR + "エラー箇所: " + step.
inline QString unexpectedFailure(const QString& description, int step)
{
    // Joined with + instead of arg, so a description that contains "%1" is shown as it is.
    // BackupRun::unexpected passes the last step number, which is 0 when no step was set.
    return QStringLiteral("アルバムのバックアップに失敗しました。") + description + CR
        + QStringLiteral("エラー箇所: ") + QString::number(step);
}
inline const QString GenerationFailed = QStringLiteral("バックアップファイルの生成に失敗しました。");

// ---- ends ----
inline const QString DoneTitle = QStringLiteral("バックアップ完了");
inline const QString Done = QStringLiteral("アルバムのバックアップが終了しました。");
inline const QString InterruptedTitle = QStringLiteral("バックアップの中断");
inline const QString Interrupted = QStringLiteral("バックアップ処理を中断しました。");
inline const QString SavedTitle = QStringLiteral("保存完了");
inline const QString Saved = QStringLiteral("保存しました。");
inline const QString TemplateSaved = QStringLiteral("テンプレート保存しました。");

// ---- split backups ----
// "アルバムを分割コピー中･･･ " + k + "/" + count + CR LF + n + "枚目を処理中"
inline QString splitStep(int k, int count, int medium)
{
    // splitStep(3, 120, 2) gives "3/120" at the end of the first line and "2枚目を処理中" on the second.
    // The first arg fills %1 and the next %2, so the order of the calls matters.
    return QStringLiteral("アルバムを分割コピー中･･･ %1/%2").arg(k).arg(count) + CRLF
        + QStringLiteral("%1枚目を処理中").arg(medium);
}
inline const QString SplitStartTitle = QStringLiteral("分割バックアップ開始");
inline const QString SplitStart = QStringLiteral("分割バックアップを開始します。") + CR
                                  + QStringLiteral("指定したドライブにメディアをセットしてください。");
inline const QString BudgetOverFreeSpace = QStringLiteral("指定した分割サイズがコピー先の容量を超えています。") + CR
                                           + QStringLiteral("メディアを再設定してください。");
inline const QString MediumUsedTitle = QStringLiteral("バックアップエラー");
inline const QString MediumUsed = QStringLiteral("指定したメディアにはすでにバックアップデータが存在します。") + CR
                                  + QStringLiteral("バックアップデータの作成されていないメディアを入れてください。");
inline const QString NextMedium = QStringLiteral("次のメディアを入れてください。");
inline QString mediumDoneTitle(int medium)
{
    // The number is put in as given, so the first medium must be passed as 1 to read "1枚目".
    return QStringLiteral("%1枚目のバックアップ完了").arg(medium);
}
// A photo that alone needs more than a medium holds.
inline QString photoLargerThanMedium(const QString& photoFileName)
{
    // arg works on this literal alone; the line break and Stopped are added afterwards.
    return QStringLiteral("写真[%1]のファイルが分割容量より大きいため、分割バックアップできません。").arg(photoFileName)
        + CR + Stopped;
}

// ---- copies ----
// "指定したフォルダにアルバム" + file name + "が既に存在します。" CR "バックアップを継続しますか?"
inline QString copyTargetExists(const QString& fileName)
{
    // The name is added with +, so percent signs in a file name are not taken for place markers.
    return QStringLiteral("指定したフォルダにアルバム") + fileName + QStringLiteral("が既に存在します。") + CR
        + QStringLiteral("バックアップを継続しますか?");
}
inline const QString CopyOntoItself = QStringLiteral("開いているアルバムと同じ名前では保存できません。") + CR
                                      + QStringLiteral("ファイル名を変更してください。");
inline const QString TemplateStopTitle = QStringLiteral("テンプレート作成中止");
// "指定したフォルダに同じ名称のアルバム[" + name + "] が既に存在します。" CR "別のテンプレート名に変更してください。"
inline QString templateExists(const QString& name)
{
    // The space after the closing bracket belongs to the text and must stay.
    return QStringLiteral("指定したフォルダに同じ名称のアルバム[") + name + QStringLiteral("] が既に存在します。") + CR
        + QStringLiteral("別のテンプレート名に変更してください。");
}
inline const QString BadTemplateName = QStringLiteral("テンプレート名に使用できない文字が含まれています。") + CR
                                       + QStringLiteral("別のテンプレート名に変更してください。");

} // namespace zv::backuptexts
