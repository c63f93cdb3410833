/*
 * Asks where a new album goes and puts the answer into the application state. prompt() gathers
 * title, start folder and filter for the dialog and passes a chosen path to accept(), which can
 * also be called directly. The album kind in the shared state decides both the filter and the
 * extension.
 */
#include "app/NewAlbumLocation.h"

#include "app/AppState.h"
#include "app/StartupLog.h"
#include "platform/Files.h"
#include "platform/Interaction.h"

#include <QDir>
#include <QFileInfo>

namespace zv {

QString NewAlbumLocation::initialFolder()
{
    const QString saved = appState().settings.value(UserSettings::SavePath);
    // The remembered folder may have been deleted or moved since, so it counts only while it is
    // still a folder.
    if (!saved.isEmpty() && QFileInfo(saved).isDir())
        return saved;
    const QString docs = UserSettings::documentsFolder();
    if (QFileInfo(docs).isDir())
        return docs;
    // Without a documents folder the dialog opens at home, not at the root.
    return QDir::homePath();
}

QString NewAlbumLocation::dialogTitle(const QString& marker)
{
    if (!marker.isEmpty())
        return QStringLiteral("アルバムを選択してください。新しいアルバムを作成する場合は、ファイル名（「工事件名＋請負者名」）を入力して下さい");
    return QStringLiteral("【新規アルバム作成】アルバム名を入力してください。");
}

QString NewAlbumLocation::filter()
{
    return appState().isGeneralAlbum() ? QStringLiteral("アルバム(csb)|*.csb|") : QStringLiteral("アルバム(csa)|*.csa|");
}

bool NewAlbumLocation::prompt(AlbumLocationChooser& chooser, const QString& marker)
{
    // Set before the dialog opens, so the marker stays in the state after a cancel too.
    appState().locationMarker = marker;
    const QString chosen = chooser.chooseSaveFile(dialogTitle(marker), initialFolder(), filter());
    if (chosen.isEmpty())
        return false;
    return accept(chosen, marker);
}

bool NewAlbumLocation::accept(const QString& chosenPath, const QString& marker)
{
    AppState& s = appState();
    s.locationMarker = marker;
    const QFileInfo fi(chosenPath);
    // A failed store only warns; the album can still be created.
    if (!s.settings.store(UserSettings::SavePath, fi.absolutePath()))
        showMessage(QStringLiteral("確認"), QStringLiteral(" ﾚｼﾞｽﾄﾘの異常です。(system)"), MessageIcon::Warning);
    s.albumDisplayName = fi.completeBaseName();

    const QString ext = s.isGeneralAlbum() ? QStringLiteral("csb") : QStringLiteral("csa");
    QString path = chosenPath;
    if (!files::hasExtension(path, ext))
        path += QLatin1Char('.') + ext;
    StartupLog::write(QStringLiteral(", アルバム作成場所：") + path);

    // Tests the path with its extension: for "site" in a general album that is "site.csb", the
    // file that would really be used. With a marker, an existing file passes.
    if (marker.isEmpty() && QFileInfo::exists(path)) {
        showMessage(QStringLiteral("アルバム新規作成エラー"),
                    QStringLiteral("指定されたアルバムは既に作成されています。") + QLatin1Char('\r') +
                        QStringLiteral("別フォルダを指定するか別のアルバム名を設定してください。"),
                    MessageIcon::Error);
        return false;
    }
    // Set last, so a refused path leaves the previous current album in place.
    s.currentAlbumPath = path;
    return true;
}

} // namespace zv
