/*
 * Builds the main window's caption from a set of facts, and the album name from a path.
 */
#include "ui/WindowCaption.h"

#include <QFileInfo>

namespace zv::ui {

QString windowCaption(const CaptionFacts& f)
{
    QString text = f.product + QLatin1Char(' ');
    // Mode "11" without an open album takes the other branch, yet still gets its side suffix
    // below.
    if (f.modeCode.startsWith(QLatin1Char('1')) && f.albumOpen) {
        text += f.torimaWorks + QStringLiteral(" - ");
    } else {
        text += f.templateEditing ? QStringLiteral("【テンプレート名】") : QStringLiteral("【アルバム名】");
        text += f.albumName + QStringLiteral(" - ");
    }
    text += QLatin1Char(' ') + f.templateName;
    if (f.modeCode == QLatin1String("11"))
        text += QStringLiteral("（発注者側）");
    else if (f.modeCode == QLatin1String("12"))
        text += QStringLiteral("（請負者側）");
    return text;
}

QString captionAlbumName(const QString& albumPath)
{
    QString name = QFileInfo(albumPath).fileName();
    for (const char* ext : {".csa", ".csb", ".cst"}) {
        const QString e = QLatin1String(ext);
        if (name.endsWith(e, Qt::CaseInsensitive)) {
            name.chop(e.size());
            // One extension at most is removed: "a.cst.csa" becomes "a.cst", where going on would
            // also strip ".cst".
            break;
        }
    }
    return name;
}

} // namespace zv::ui
