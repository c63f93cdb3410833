/*
 * Holds the Japanese wording for two kinds of import, another album and delivery data in XML, as
 * constants for fixed texts and as small functions where a name, count or reason is worked in. No
 * condition is tested here, so the caller decides which text applies. The line-break constants
 * come first because later constants are joined from them when the program starts.
 */
#pragma once

#include <QString>

// The texts of merging another album or delivery data into the open album.
namespace zv::mergetexts {

// Must stay above the texts that use it: namespace-scope strings are built in order of definition,
// and OldVersion and OldStandardXml read CR while they are being built.
inline const QString CR = QStringLiteral("\r");
inline const QString CRLF = QStringLiteral("\r\n");

// ---- another album ("FileInportAlbum") ----
inline const QString AlbumDialogTitle = QStringLiteral("アルバムのインポート");
inline const QString ConstructionFilter = QStringLiteral("Zorvaneｱﾙﾊﾞﾑ(*.csa)");
inline const QString GeneralFilter = QStringLiteral("Zorvane一般ｱﾙﾊﾞﾑ(*.csb)");
// For an open album of the torima kind when the chosen file is a general one;
// TorimaTemplateRefused covers the opposite pairing.
inline const QString TorimaTemplateOnly =
    QStringLiteral("鳥間電力用要領を利用しているため一般写真用要領のファイルは取込むことができません。");
inline const QString TorimaTemplateRefused =
    QStringLiteral("一般写真用要領を利用しているため鳥間電力用要領のファイルは取込むことができません。");
inline const QString AlbumProgressTitle = QStringLiteral("アルバムデータのインポート");
inline const QString AlbumProgressCaption = QStringLiteral("アルバムデータをインポート中･･･");
inline const QString StepFolders = QStringLiteral("仕分け箱の情報をインポート中･･･");
// C + "枚中 " + a + "枚目の写真をインポート中･･･"
inline QString photoStep(int count, int a)
{
    // Each arg() fills the lowest placeholder left, so the total has to come first: photoStep(12,
    // 3) reads "12枚中 3枚目...".
    return QStringLiteral("%1枚中 %2枚目の写真をインポート中･･･").arg(count).arg(a);
}
inline const QString ImportErrorTitle = QStringLiteral("アルバムインポートエラー");
inline const QString OldVersion = QStringLiteral("旧バージョンデータはインポートできません。") + CR
                                  + QStringLiteral("データ変換後に再度インポートしてください。");
inline const QString OtherTemplate = QStringLiteral("異なるテンプレートのインポートできません。");
inline const QString OtherStandard = QStringLiteral("異なる要領のインポートできません。");
inline const QString SameAlbum = QStringLiteral("開いているアルバム自身はインポートできません。");
// "アルバムIMPORTエラー（" + description + ")"
inline QString importError(const QString& description = QString())
{
    return QStringLiteral("アルバムIMPORTエラー（") + description + QStringLiteral(")");
}
inline const QString DoneTitle = QStringLiteral("Import完了");
// "アルバム [" + name + "] のデータをインポートしました。"
inline QString albumDone(const QString& albumName)
{
    return QStringLiteral("アルバム [") + albumName + QStringLiteral("] のデータをインポートしました。");
}
// A file name of a row or entry that is not one plain component.
inline QString unsafeName(const QString& what, const QString& name)
{
    return QStringLiteral("ファイル名が不正なため取り込めません。") + CR + what + QStringLiteral("：") + name;
}
// The STDOLOG.LOG line of an item the open album does not have.
inline QString missingItemLog(const QString& key, const QString& otherAlbum)
{
    // Both values go into one arg() call, which replaces them in a single pass, so a "%2" inside
    // the key is not taken for a placeholder.
    return QStringLiteral("アルバムのインポート：項目[%1]はこのアルバムにないため取り込みませんでした。（%2）")
        .arg(key, otherAlbum);
}

// ---- delivery data ("FileInportXml") ----
inline const QString XmlDialogTitle = QStringLiteral("電子納品データのインポート");
inline const QString XmlProposedName = QStringLiteral("PHOTO.XML");
inline const QString XmlFilter = QStringLiteral("電子納品データ(PHOTO.XML)");
// path + "の読み込みに失敗しました。" ...
inline QString xmlParseFailed(const QString& path, const QString& source, const QString& reason)
{
    // Joined with + and not with arg(), since the XML source and the parser's reason can contain
    // percent signs.
    return path + QStringLiteral("の読み込みに失敗しました。") + CRLF
        + QStringLiteral("正しいXMLファイルかどうか確認してください。") + CRLF + CRLF + QStringLiteral("ソーステキスト：")
        + source + CRLF + CRLF + QStringLiteral("エラー内容：") + reason;
}
inline const QString OldStandardXml = QStringLiteral("指定されたPHOTO.XMLは旧要領形式で作成されています。") + CR
                                      + QStringLiteral("旧要領形式のXMLは本システムでは取り込めません。");
inline const QString XmlProgressCaption = QStringLiteral("アルバム情報をインポート中･･･");
// "指定された" + path + "の形式が不正なため取り込めません。"
inline QString xmlInvalid(const QString& path)
{
    return QStringLiteral("指定された") + path + QStringLiteral("の形式が不正なため取り込めません。");
}
inline const QString PhotoInfoError = QStringLiteral("写真情報インポートエラー");
inline const QString NoPhotoEntries = QStringLiteral("XML内に写真情報がありません。");
inline const QString HoldingFolder = QStringLiteral("未自動振分XMLフォルダ");
// u + "件の写真が自動振り分けできませんでした。" + name + "にあります。"
inline QString unsortedCount(int count, const QString& folder)
{
    return QStringLiteral("%1件の写真が自動振り分けできませんでした。").arg(count) + folder
        + QStringLiteral("にあります。");
}

} // namespace zv::mergetexts
