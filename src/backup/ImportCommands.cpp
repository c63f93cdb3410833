/*
 * Takes an import from the chosen file to its outcome. Both commands refuse unsuitable files
 * first, then do the work under a BackupRun that shows progress and carries a cancel, and end that
 * run before reporting. The merging itself is done by mergeAlbum() and importDeliveryData(), which
 * return false for failure and cancellation alike; the cancelled flag in the result tells the two
 * apart.
 */
#include "backup/ImportCommands.h"

#include "app/AlbumFileCheck.h"
#include "backup/BackupRun.h"
#include "backup/MergeTexts.h"
#include "model/Album.h"
#include "model/PhotoList.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "xml/XmlHelpers.h"

#include <QFileInfo>

namespace zv::backup {

namespace texts = mergetexts;

bool importOtherAlbum(Album& album, const QString& otherFile, MergeResult* result)
{
    // A Torima album and a general album do not mix.
    const bool torimaFile = albumcheck::templateNameOf(otherFile) == albumcheck::torimaTemplateName();
    if (album.context().torimaMode && !torimaFile) {
        showMessage(QString(), texts::TorimaTemplateOnly, MessageIcon::Warning);
        return false;
    }
    if (!album.context().torimaMode && torimaFile) {
        showMessage(QString(), texts::TorimaTemplateRefused, MessageIcon::Warning);
        return false;
    }
    const AlbumInfo info = AlbumInfo::read(otherFile);

    BackupRun run(texts::AlbumProgressTitle, texts::AlbumProgressCaption);
    run.begin();
    MergeResult local;
    // The flag is read below, so a local result is used when the caller passes none.
    MergeResult& r = result ? *result : local;
    const bool merged = mergeAlbum(album, otherFile, run, {}, &r);
    run.end();
    if (!merged) {
        // A cancelled import ends without an error message.
        if (!r.cancelled)
            showMessage(QString(), texts::importError(), MessageIcon::Warning);
        return false;
    }
    album.PhotoList().setEnableEvent(true);
    showMessage(texts::DoneTitle, texts::albumDone(info.albumName), MessageIcon::Information);
    return true;
}

bool importPhotoXml(Album& album, const QString& photoXml, MergeResult* result)
{
    bool read = false;
    XmlParseError parseError;
    const XmlDocument doc = loadXmlQuietly(photoXml, &parseError, &read);
    if (!doc || !doc.root()) {
        // A file that was read but gave no document gets two messages, the first with the parser's
        // reason; one that was not read gets the general one alone.
        if (read)
            showMessage(QString(), texts::xmlParseFailed(photoXml, parseError.sourceText, parseError.reason),
                        MessageIcon::Warning);
        showMessage(QString(), texts::xmlInvalid(photoXml), MessageIcon::Error);
        return false;
    }
    // Null without a DOCTYPE, in which case the import goes on; a system identifier other than
    // PHOTO.DTD passes as well.
    const xmlDtd* dtd = doc.get()->intSubset;
    if (dtd && dtd->SystemID && fromXmlChar(dtd->SystemID) == QLatin1String("PHOTO.DTD")) {
        showMessage(QString(), texts::OldStandardXml, MessageIcon::Error);
        return false;
    }

    BackupRun run(texts::XmlDialogTitle, texts::XmlProgressCaption);
    run.begin();
    MergeResult local;
    MergeResult& r = result ? *result : local;
    const QString base = QFileInfo(photoXml).absolutePath() + QLatin1Char('/');
    const bool imported = importDeliveryData(album, doc.root(), base, run, &r);
    run.end();
    if (!imported) {
        if (!r.cancelled)
            showMessage(QString(), texts::importError(texts::PhotoInfoError), MessageIcon::Warning);
        return false;
    }
    album.PhotoList().setEnableEvent(true);
    return true;
}

} // namespace zv::backup
