/*
 * Tests that an album's folders and database exist before it is opened, then goes through its
 * photo and stamp files. checkAlbumFolders stops at the first gap, while checkPhotoFiles visits
 * the whole list, has absent stamps made and gathers one warning. allPhotoFilesPresent is a plain
 * test that repairs and reports nothing.
 */
#include "ui/AlbumOpenCheck.h"

#include "imaging/Stamp.h"
#include "model/AlbumFiles.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "model/PropertyList.h"
#include "platform/Interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zv::ui::opencheck {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Adds the slash only if it is absent, so "a" and "a/" both give "a/" and names can be appended
// directly.
QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Returns false so that a check can report and leave in one statement.
bool reportMissing(const QString& what, const QString& path)
{
    showMessage(QString(), missingText(what, path), MessageIcon::Warning);
    return false;
}

// Adds the write bits to the permissions already there; the others are kept.
void makeWritable(const QString& folder)
{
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

} // namespace

QString missingText(const QString& what, const QString& path)
{
    return what + path + QStringLiteral("が存在しません");
}

// The output is filled after the last check has passed, so on false the caller's struct is
// unchanged. A null pointer is accepted and gives the checks alone.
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
    const struct {
        const char* what;
        const char* name;
    } parts[] = {{"写真フォルダ", "Photo"}, {"サムネイルフォルダ", "Stamp"}, {"参考図フォルダ", "Draft"}};
    // Filled in the order of the parts table; the indexes 0 to 2 used for the output rely on that
    // order.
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

StampMaker defaultStampMaker()
{
    return [](const QString& photoPath, const QString& stampPath) {
        return imaging::writeStampFile(photoPath, stampPath).ok;
    };
}

// The walk does not stop at a missing photo, so the counts cover the whole list. A photo whose own
// file is missing is counted once and its stamp is not looked at.
FileCheckResult checkPhotoFiles(const PhotoList& photos, bool torima, const StampMaker& makeStamp,
                                bool show)
{
    FileCheckResult result;
    QStringList listed;
    for (const Photo& photo : photos) {
        if (QFileInfo(photo.PhotoFullPath()).isFile()) {
            if (!QFileInfo(photo.StampFullPath()).isFile()) {
                // An empty StampMaker counts as a failed stamp, just like one that returns false.
                if (makeStamp && makeStamp(photo.PhotoFullPath(), photo.StampFullPath()))
                    ++result.stampsRebuilt;
                else
                    ++result.stampsFailed;
            }
            continue;
        }
        ++result.missingPhotos;
        // The list stops at ten lines but the count goes on. With 12 missing photos the Torima
        // warning says 12, lists ten and ends with the line about omitted entries; with exactly
        // ten that line is absent.
        if (torima && listed.size() < 10)
            listed << torimaLine(photo);
    }
    if (result.missingPhotos == 0)
        return result;

    if (torima) {
        result.warning = QStringLiteral("写真ファイルが存在しないデータがあります（データ数：")
                         + QString::number(result.missingPhotos) + QStringLiteral("）") + kCrLf
                         + QStringLiteral("写真ファイルを再登録してください") + kCrLf + kCrLf
                         + listed.join(kCrLf);
        if (result.missingPhotos > 10)
            result.warning += kCrLf + QStringLiteral("　　.....（11件以上は表示を省略しています）");
    } else {
        result.warning = QStringLiteral("写真ファイルが存在しないデータがあります。") + kCrLf
                         + QStringLiteral("納品データチェックを行ってください。");
    }
    // Without `show` the text is still built, and the caller finds it in the result.
    if (show)
        showMessage(QString(), result.warning, MessageIcon::Warning);
    return result;
}

// Leaves at the first gap; an empty list counts as complete.
bool allPhotoFilesPresent(const PhotoList& photos)
{
    for (const Photo& photo : photos) {
        if (!QFileInfo(photo.PhotoFullPath()).isFile() || !QFileInfo(photo.StampFullPath()).isFile())
            return false;
    }
    return true;
}

} // namespace zv::ui::opencheck
