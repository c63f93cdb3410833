/*
 * Checks an album's folders and files around opening, repairs what it can and reports the rest.
 * checkAlbumFolders() needs only the album path and hands back the folder paths;
 * checkOpenedAlbum() needs the album and its database, settles files the database does not list,
 * then looks for missing photos and thumbnails. Opened read-only, that second check moves, deletes
 * and rebuilds nothing. Counts and message texts are returned as well as shown, so a caller can
 * switch the messages off and use the results.
 */
#include "store/AlbumOpenCheck.h"

#include "model/Album.h"
#include "model/AlbumFiles.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "model/PropertyList.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/WriteTemporaries.h"
#include "store/AlbumDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace zv::opencheck {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Long lists in a message show their first ten entries and this note.
constexpr int kListed = 10;
const QString kOmitted = QStringLiteral("　　.....（11件以上は表示を省略しています）");

QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Always false, so a check can show the message and fail in one return statement.
bool reportMissing(const QString& what, const QString& path)
{
    showMessage(QString(), missingText(what, path), MessageIcon::Warning);
    return false;
}

void makeWritable(const QString& folder)
{
    // setPermissions() replaces the whole set, so the present bits are read first and only the
    // write bits are added.
    QFile::Permissions p = QFile::permissions(folder);
    if (!(p & QFile::WriteOwner))
        QFile::setPermissions(folder, p | QFile::WriteOwner | QFile::WriteUser);
}

QString torimaLine(const Photo& photo)
{
    const PropertyList& items = photo.propertyList();
    return QStringLiteral("　写真タイトル：") + items.value(QStringLiteral("写真タイトル"))
           + QStringLiteral("，") + QStringLiteral("　工種：") + items.value(QStringLiteral("工種"))
           + QStringLiteral("　作業内容：") + items.value(QStringLiteral("作業内容"));
}


// The first entries of a list, one a line, with the note when some are left out.
QString listing(const QStringList& entries)
{
    // Ten entries are shown in full without the note; with eleven, the first ten are followed by
    // it.
    QString text = entries.mid(0, kListed).join(kCrLf);
    if (entries.size() > kListed)
        text += kCrLf + kOmitted;
    return text;
}

// A name in `folder` that no file has yet: `name`, else "stem (2).ext", ...
QString freeName(const QDir& folder, const QString& name)
{
    if (!folder.exists(name))
        return name;
    const QFileInfo info(name);
    // Only the last extension counts as the suffix: "a.b.jpg" is tried as "a.b (2).jpg", then "a.b
    // (3).jpg", until a name is free.
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix);
        if (!folder.exists(candidate))
            return candidate;
    }
}

// Moves one file of the files folder into the folder of unlisted files, under
// its own sub-folder. False with `error` set when it stays where it was.
bool moveAside(const QDir& base, const QString& relative, QString* error)
{
    const QFileInfo source(base.filePath(relative));
    // Only the name of the last folder is kept: "Photo/a.jpg" goes to the sub-folder "Photo" of
    // the unlisted folder.
    const QString targetFolder = base.filePath(UnlistedFolderName + QLatin1Char('/') + source.dir().dirName());
    if (!QDir().mkpath(targetFolder)) {
        *error = QStringLiteral("フォルダを作成出来ませんでした：") + targetFolder;
        return false;
    }
    const QDir target(targetFolder);
    // QFile::rename never replaces an existing file.
    QFile file(source.filePath());
    if (!file.rename(target.filePath(freeName(target, source.fileName())))) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

QString missingText(const QString& what, const QString& path)
{
    return what + path + QStringLiteral("が存在しません");
}

// Stops at the first missing part, so one message is shown. `folders` may be null and is filled
// only after every check has passed; on failure it keeps its old content.
bool checkAlbumFolders(const QString& albumPath, AlbumFolders* folders)
{
    const QString filesFolder = albumfiles::filesFolder(albumPath);
    if (!QFileInfo(filesFolder).isDir())
        return reportMissing(QStringLiteral("アルバムフォルダ"), filesFolder);
    makeWritable(filesFolder);
    const QString database = albumfiles::databasePath(albumPath);
    if (!QFileInfo(database).isFile())
        return reportMissing(QStringLiteral("データベースファイル"), database);

    const QString base = withSlash(filesFolder);
    // The order matters: the paths are read back by position below as photo, thumbnail and drawing
    // folder.
    const struct {
        const char* what;
        const char* name;
    } parts[] = {{"写真フォルダ", "Photo"}, {"サムネイルフォルダ", "Stamp"}, {"参考図フォルダ", "Draft"}};
    QStringList paths;
    for (const auto& part : parts) {
        const QString path = base + QString::fromUtf8(part.name);
        if (!QFileInfo(path).isDir())
            return reportMissing(QString::fromUtf8(part.what), path);
        paths << withSlash(path);
    }
    if (folders) {
        folders->filesFolder = base;
        folders->databaseFile = database;
        folders->photoFolder = paths[0];
        folders->stampFolder = paths[1];
        folders->draftFolder = paths[2];
    }
    return true;
}

// Only missing photos lead to a warning; thumbnails are just counted as rebuilt or failed.
FileCheckResult checkPhotoFiles(const PhotoList& photos, bool torima, const StampMaker& makeStamp,
                                bool show)
{
    FileCheckResult result;
    QStringList listed;
    for (const Photo& photo : photos) {
        if (QFileInfo(photo.PhotoFullPath()).isFile()) {
            if (!QFileInfo(photo.StampFullPath()).isFile()) {
                // An empty StampMaker counts each missing thumbnail as failed and writes nothing,
                // which is how a read-only open is handled.
                if (makeStamp && makeStamp(photo.PhotoFullPath(), photo.StampFullPath()))
                    ++result.stampsRebuilt;
                else
                    ++result.stampsFailed;
            }
            continue;
        }
        // The count goes on after the list is full: with 12 missing photos the message says 12,
        // lists ten and adds the note. The thumbnail of a missing photo is not looked at.
        ++result.missingPhotos;
        if (torima && listed.size() < kListed)
            listed << torimaLine(photo);
    }
    if (result.missingPhotos == 0)
        return result;

    if (torima) {
        result.warning = QStringLiteral("写真ファイルが存在しないデータがあります（データ数：")
                         + QString::number(result.missingPhotos) + QStringLiteral("）") + kCrLf
                         + QStringLiteral("写真ファイルを再登録してください") + kCrLf + kCrLf
                         + listed.join(kCrLf);
        if (result.missingPhotos > kListed)
            result.warning += kCrLf + kOmitted;
    } else {
        result.warning = QStringLiteral("写真ファイルが存在しないデータがあります。") + kCrLf
                         + QStringLiteral("納品データチェックを行ってください。");
    }
    if (show)
        showMessage(QString(), result.warning, MessageIcon::Warning);
    return result;
}

// Changes nothing and stops at the first missing photo or thumbnail. An empty list gives true.
bool allPhotoFilesPresent(const PhotoList& photos)
{
    for (const Photo& photo : photos) {
        if (!QFileInfo(photo.PhotoFullPath()).isFile() || !QFileInfo(photo.StampFullPath()).isFile())
            return false;
    }
    return true;
}

UnlistedFilesResult settleUnlistedFiles(store::AlbumDatabase& db, const QString& filesFolder, bool readOnly,
                                        bool show)
{
    UnlistedFilesResult result;
    result.found = db.orphanFiles(filesFolder);
    // Without a reliable list nothing may be moved, so a database error ends the step before any
    // file is touched.
    if (db.lastError().isError()) {
        if (show)
            store::reportDbError(db.lastError(), QString());
        return result;
    }
    if (result.found.isEmpty())
        return result;

    const QDir base(filesFolder);
    if (readOnly) {
        result.report = QStringLiteral("アルバムに登録されていないファイルがあります（ファイル数：")
                        + QString::number(result.found.size()) + QStringLiteral("）") + kCrLf
                        + QStringLiteral("読み取り専用で開いているため、ファイルはそのままです") + kCrLf + kCrLf
                        + listing(result.found);
        if (show)
            showMessage(QString(), result.report, MessageIcon::Warning);
        return result;
    }

    QStringList moved;
    // A move changes the entries of two folders, the one left and the one entered, so both are
    // noted. The set makes each folder sync once, however many files it had.
    QSet<QString> touched; // folders whose entries changed
    for (const QString& relative : result.found) {
        const QString path = base.filePath(relative);
        QString error;
        // Leftovers of unfinished writes, recognised by their file name alone, are deleted instead
        // of being set aside.
        if (files::isWriteTemporary(QFileInfo(relative).fileName())) {
            QFile file(path);
            if (file.remove()) {
                ++result.removed;
                touched.insert(QFileInfo(path).absolutePath());
            } else {
                result.failed << path + QStringLiteral("：") + file.errorString();
            }
            continue;
        }
        // A file that cannot be moved is noted and the loop goes on, so one locked file does not
        // hold back the others.
        if (moveAside(base, relative, &error)) {
            ++result.moved;
            moved << relative;
            touched.insert(QFileInfo(path).absolutePath());
            touched.insert(base.filePath(UnlistedFolderName + QLatin1Char('/') + QFileInfo(relative).dir().dirName()));
        } else {
            result.failed << path + QStringLiteral("：") + error;
        }
    }
    // The moves and removals reach the disk before the album is worked on.
    for (const QString& folder : touched) {
        // A failed sync is listed under its folder; the files already moved still count as moved.
        const files::WriteResult synced = files::syncFolder(folder);
        if (!synced.ok)
            result.failed << folder + QStringLiteral("：") + synced.error;
    }

    // The report covers moved files only; deleted temporaries appear just in the `removed` count.
    if (!moved.isEmpty()) {
        result.report = QStringLiteral("アルバムに登録されていないファイルがあったため、次のフォルダに移動しました（ファイル数：")
                        + QString::number(moved.size()) + QStringLiteral("）") + kCrLf
                        + QDir::toNativeSeparators(base.filePath(UnlistedFolderName)) + kCrLf + kCrLf + listing(moved);
        if (show)
            showMessage(QString(), result.report, MessageIcon::Warning);
    }
    // Separate from the report above: when some files moved and others did not, both messages
    // appear.
    if (!result.failed.isEmpty() && show) {
        showError(QStringLiteral("アルバムに登録されていないファイルを移動できませんでした") + kCrLf + kCrLf
                  + listing(result.failed));
    }
    return result;
}

OpenCheckResult checkOpenedAlbum(const Album& album, store::AlbumDatabase& db, const QString& albumPath,
                                 bool readOnly, const StampMaker& makeStamp)
{
    OpenCheckResult result;
    // Runs before the photo check, so thumbnails created by that check cannot turn up among the
    // files examined here.
    result.unlisted = settleUnlistedFiles(db, albumfiles::filesFolder(albumPath), readOnly);
    result.photos = checkPhotoFiles(album.PhotoList(), album.context().torimaMode,
                                    readOnly ? StampMaker() : makeStamp);
    return result;
}

} // namespace zv::opencheck
