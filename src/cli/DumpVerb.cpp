// zorvane-cli dump: the classification tree and the photos of an album with
// their items, one TAB-separated line each (UTF-8).

#include "cli/AlbumVerbSupport.h"
#include "cli/Cli.h"

namespace zv::cli {
namespace {

// Prints each child before its own children, so a parent's line always precedes those of its
// sub-folders. The node passed in is not printed itself, which leaves the root out of the output.
void dumpFolders(const FolderList& node)
{
    for (const FolderList& child : node) {
        out(QStringLiteral("folder\t%1\t%2\t%3")
                .arg(child.FolNumber())
                .arg(lineValue(child.FolderType()), lineValue(child.FullPath())));
        dumpFolders(child);
    }
}

} // namespace

int verbDump(const QStringList& args)
{
    if (args.size() != 1 || args.at(0).startsWith(QLatin1Char('-')))
        return usage(QStringLiteral("dump"), QStringLiteral("アルバムファイルを一つ指定してください"));
    // Dumping changes nothing, so the album is opened for reading only.
    std::unique_ptr<OpenedAlbum> opened = openAlbumFile(args.at(0), AlbumAccess::ReadOnly);
    if (!opened)
        return fail(QStringLiteral("アルバムを開けませんでした：%1").arg(args.at(0)));
    dumpFolders(opened->album.FolderList());
    for (const Photo& photo : opened->album.PhotoList()) {
        // These three columns are present for each photo, even when empty. The key=value columns
        // after them vary, because empty items are left out, so a reader has to find those by key
        // and not by position.
        QStringList fields = {lineValue(photo.key()), lineValue(photo.FolderKey()), lineValue(photo.PhotoFileName())};
        for (const Property& p : photo.propertyList())
            if (!p.Value().isEmpty())
                fields << lineValue(p.Key()) + QLatin1Char('=') + lineValue(p.Value());
        out(fields.join(QLatin1Char('\t')));
    }
    opened->close();
    return Success;
}

} // namespace zv::cli
