// Generation copies of an album, made each time it is opened.

#include "backup/AlbumBackup.h"

#include "backup/BackupSource.h"
#include "backup/Generations.h"
#include "backup/StagedFolder.h"
#include "platform/Files.h"
#include "store/DatabaseCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace zv::backup {
namespace {

// For 20240131_093000_2 the groups are 20240131_093000 and 2; without a suffix the second group is
// empty. The digits are not checked for being a real date.
const QRegularExpression& generationPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{8}_\\d{6})(?:_(\\d+))?$"));
    return pattern;
}

// "yyyymmdd_hhmmss", then "_2", "_3", ... while that folder exists.
QString freeGenerationName(const QDir& folder, const QDateTime& now)
{
    const QString base = now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString name = base;
    // Starts at 2 because the name without a suffix counts as the first copy of its second, as
    // generationsIn() numbers it.
    for (int n = 2; QFileInfo::exists(folder.filePath(name)); ++n)
        name = base + QStringLiteral("_%1").arg(n);
    return name;
}

bool touch(const QString& path, const QDateTime& now)
{
    // This mode leaves the content as it is and gives the open file that setFileTime() needs.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return file.setFileTime(now, QFileDevice::FileModificationTime)
        && file.setFileTime(now, QFileDevice::FileAccessTime);
}

} // namespace

QString generationFolderOf(const AlbumLayout& album)
{
    return QDir(album.filesFolder()).filePath(QStringLiteral("BackUp"));
}

bool isGenerationName(const QString& name)
{
    return generationPattern().match(name).hasMatch();
}

QStringList generationsIn(const QString& backupFolder)
{
    struct Entry {
        QString name;
        QString base;
        int number;
    };
    QList<Entry> entries;
    for (const QString& name : QDir(backupFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = generationPattern().match(name);
        if (m.hasMatch())
            entries.append({name, m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt()});
    }
    // The base has a fixed width, so text order is time order. The suffix is compared as a number,
    // since as text _10 would come before _2.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.base != b.base ? a.base < b.base : a.number < b.number;
    });
    QStringList names;
    for (const Entry& e : entries)
        names << e.name;
    return names;
}

QString generationAlbumFile(const QString& generationFolder, const AlbumLayout& album)
{
    return QDir(generationFolder).filePath(album.name + QStringLiteral(".b00"));
}

QString generationDatabase(const QString& generationFolder, const AlbumLayout& album)
{
    return QDir(generationFolder).filePath(album.name + QStringLiteral(".m00"));
}

// The new generation is built in a staged folder and then committed; older ones are removed after
// that, so a failure on the way costs none of them. False is returned without a message, and the
// caller gets no reason.
bool MakeGenerationBackup(const QString& albumFile, int kept, const BackupContext& context, const QDateTime& now)
{
    BackupSource source;
    if (!source.open(albumFile, context.openAlbum, context.torima))
        return false;
    const AlbumLayout& album = source.layout();
    const QDir folder(generationFolderOf(album));
    if (!QDir().mkpath(folder.path()))
        return false;
    QFile::remove(folder.filePath(QStringLiteral("BackUpCount.txt")));

    const QString name = freeGenerationName(folder, now);
    StagedFolder staged(folder.filePath(name));
    QString error;
    if (!staged.create(&error))
        return false;
    const QString albumCopy = generationAlbumFile(staged.path(), album);
    const QString databaseCopy = generationDatabase(staged.path(), album);
    if (!files::copyAtomic(album.albumFile(), albumCopy, files::Flush::Later).ok)
        return false;
    if (!store::copyDatabase(source.connection(), databaseCopy).ok())
        return false;
    // Both copies carry the generation's time rather than that of the copying. This is done in the
    // staged folder, so the committed one has the right times at once.
    if (!touch(albumCopy, now) || !touch(databaseCopy, now))
        return false;
    if (!staged.commit(&error))
        return false;
    if (context.written)
        context.written->append(staged.finalPath());

    // The oldest beyond the kept number go only now that the new one is complete.
    const QStringList generations = generationsIn(folder.path());
    // With 5 generations and kept 3 the two oldest go. A kept of 0 or less counts as 1, so a
    // generation remains; with fewer than kept the bound is not positive and nothing is removed.
    for (int i = 0; i < generations.size() - std::max(kept, 1); ++i)
        removeTree(folder.filePath(generations.at(i)));
    return true;
}

} // namespace zv::backup
