/*
 * Opens albums for the command-line verbs and prints check results as TAB-separated lines.
 * openAlbumFile() configures the album and its store before opening, since the opening works with
 * those settings, and returns them with the persister in one OpenedAlbum that closes them when
 * destroyed. lineValue() escapes values so that each stays within its cell.
 */
#include "cli/AlbumVerbSupport.h"

#include "app/Environment.h"
#include "app/Version.h"
#include "cli/Cli.h"
#include "delivery/CheckResults.h"
#include "imaging/Stamp.h"
#include "model/AlbumFiles.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QFileInfo>

namespace zv::cli {

OpenedAlbum::~OpenedAlbum()
{
    close();
}

// Runs again from the destructor after a verb has called it, so both steps must bear repetition.
// The album goes first, while the store it was given is still open.
void OpenedAlbum::close()
{
    if (album.Enabled())
        album.CloseAlbum();
    if (store)
        store->CloseDB();
}

QString templateFolderFor(bool generalAlbum)
{
    const QString programDir = paths::programDir();
    const QString envFile = generalAlbum ? QStringLiteral("ZorvaneI.env") : QStringLiteral("Zorvane2.env");
    const EnvironmentList env = readEnvironmentFile(files::resolve(files::join(programDir, QStringLiteral("Env/") + envFile)));
    QString folder = env.value(EnvironmentList::templateFolder());
    // Without an entry in the environment file the folder is "TemplatesI" for general albums and
    // "Templates" for construction albums.
    if (folder.isEmpty())
        folder = generalAlbum ? QStringLiteral("TemplatesI") : QStringLiteral("Templates");
    return files::resolve(files::join(programDir, folder)) + QLatin1Char('/');
}

std::unique_ptr<OpenedAlbum> openAlbumFile(const QString& path, AlbumAccess access)
{
    auto opened = std::make_unique<OpenedAlbum>();
    // Made absolute because the store, its key provider and the persister all keep using this
    // path.
    const QString albumPath = QFileInfo(path).absoluteFilePath();
    const bool general = albumfiles::isGeneralAlbumPath(albumPath);
    const QString templateFolder = templateFolderFor(general);

    AlbumContext context;
    context.generalAlbum = general;
    context.programVersion = QStringLiteral("%1.%2.%3").arg(version::kMajor).arg(version::kMinor).arg(version::kRevision);
    opened->album.setContext(context);
    opened->album.setTemplateFolder(templateFolder);
    opened->store->setAlbumPath(albumPath);
    opened->store->setReadOnly(access == AlbumAccess::ReadOnly);
    // Captures by value: the store keeps this callback after the function has returned and its
    // locals are gone.
    opened->store->setPhotoItemKeysProvider([albumPath, templateFolder, general](QStringList* keys, QString* error) {
        return AlbumPersisterCsa::photoItemKeys(albumPath, templateFolder, general, keys, error);
    });
    opened->album.setStore(opened->store);

    AlbumPersisterCsa::Options options;
    options.standard.programDir = paths::programDir();
    options.makeStamp = imaging::stampWriter();
    // Held in the OpenedAlbum rather than in a local, so the persister given to openAlbum() lives
    // on beside the album.
    opened->persister = AlbumPersisterCsa(albumPath, options);
    // Returning here destroys `opened`, and its destructor closes whatever had been opened so far.
    if (!opened->album.openAlbum(opened->persister))
        return nullptr;
    return opened;
}

void printCheckRows(const CheckResultModel& results)
{
    // Cells are escaped before joining, so a TAB or line break inside a value cannot shift columns
    // or split a row. The count line follows even when there are no rows.
    for (const CheckRow& row : results.rows()) {
        QStringList cells;
        for (const QString& cell : row.cells)
            cells << lineValue(cell);
        out(cells.join(QLatin1Char('\t')));
    }
    out(QStringLiteral("エラー件数\t%1").arg(results.count()));
}

QString lineValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        // The backslash itself is escaped to keep the output unambiguous: a typed "\t" of two
        // characters becomes "\\t", while a real TAB becomes "\t". Other control characters are
        // padded to two digits, so code 7 gives "\x07"; two are enough, as this category ends at
        // 9f.
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c.category() == QChar::Other_Control)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace zv::cli
