/*
 * Imports photos into the open album, singly or as a run. ImportFiles holds the busy flag and
 * shows progress while it calls ImportFile for the paths in turn; createFromFile then checks the
 * header, copies the file, fills the items and writes the stamp. Two other entries start from an
 * image in memory or from a callback that writes the files. These routes share newPhoto for key
 * and names, commit for the database row and list entry, and fail, which removes the files made so
 * far and keeps the error text in m_lastError.
 */
#include "import/PhotoListManager.h"

#include "app/AppState.h"
#include "app/ZorvaneIni.h"
#include "board/BlackboardRetrieval.h"
#include "import/ImportBusy.h"
#include "import/PhotoImportRules.h"
#include "imaging/ImageConversion.h"
#include "imaging/ImageFormat.h"
#include "imaging/ImageInfo.h"
#include "imaging/ImageLoader.h"
#include "imaging/ShootingDate.h"
#include "imaging/Stamp.h"
#include "model/Album.h"
#include "model/AlbumFiles.h"
#include "model/FolderList.h"
#include "model/FolderPath.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "store/DatabaseAlbumStore.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace zv {

namespace {

namespace keys {
inline const QString ShootingDate = QStringLiteral("撮影年月日");
inline const QString JapaneseFileName = QStringLiteral("写真ファイル日本語名");
inline const QString MediaNumber = QStringLiteral("メディア番号");
inline const QString MajorClass = QStringLiteral("写真-大分類");
inline const QString Representative = QStringLiteral("代表写真");
inline const QString Frequency = QStringLiteral("提出頻度写真");
inline const QString Remark = QStringLiteral("請負者説明文");
inline const QString WorkClass = QStringLiteral("工種区分予備001");
inline const QString ControlValues = QStringLiteral("施工管理値");
} // namespace keys

QString stampName(const QString& key)
{
    return key + QStringLiteral(".BMP");
}

// A date-and-time comment of an image in memory: Exif form, ISO form or
// "yyyy/MM/dd" with or without a time.
QDate dateOfComment(const QString& comment)
{
    // The forms are tried in turn and the first valid one wins. A blank or unreadable comment
    // gives an invalid date, which the caller must test before storing it.
    const QString text = comment.trimmed();
    if (text.isEmpty())
        return {};
    const QDateTime exif = imaging::parseExifDateTime(text);
    if (exif.isValid())
        return exif.date();
    const QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
    if (iso.isValid())
        return iso.date();
    // Cuts at the first blank so that a time after the date cannot make the strict date formats
    // fail.
    const QString datePart = text.section(QLatin1Char(' '), 0, 0);
    for (const char* format : {"yyyy/MM/dd", "yyyy/M/d", "yyyy-MM-dd", "yyyy-M-d"}) {
        const QDate d = QDate::fromString(datePart, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace

// ---------------------------------------------------------------- targets

ImportTarget ImportTarget::unsortedBox()
{
    ImportTarget t;
    t.folderKey = folderkeys::Unsorted;
    t.folderNo = 1;
    t.assignFolder = false;
    return t;
}

ImportTarget ImportTarget::folder(const FolderList& folder)
{
    // Only a direct child of the root with the temporary type is the unsorted box: it has a parent
    // but no grandparent. A deeper folder of that type is treated as an ordinary folder.
    if (folder.Parent() && !folder.Parent()->Parent()
        && folder.FolderType().compare(folderkeys::TypeTemp, Qt::CaseInsensitive) == 0)
        return unsortedBox();
    ImportTarget t;
    t.folderKey = folder.FullPath();
    t.folderNo = folder.FolNumber();
    t.assignFolder = true;
    return t;
}

// ---------------------------------------------------------------- manager

PhotoListManager::PhotoListManager() = default;
PhotoListManager::~PhotoListManager() = default;

PhotoList* PhotoListManager::photoList() const
{
    // A disabled album counts as no album. Public import entries test this for null first;
    // newPhoto and commit dereference it without a test.
    return m_album && m_album->Enabled() ? &m_album->PhotoList() : nullptr;
}

void PhotoListManager::loadSettings(const ZorvaneIni& ini)
{
    m_readPath = ini.readPath;
    m_getDate = ini.getDate;
    m_getBoard = ini.getBoard;
    m_twainSource = ini.device;
}

void PhotoListManager::saveSettings(ZorvaneIni& ini) const
{
    ini.readPath = m_readPath;
    ini.getDate = m_getDate;
    ini.getBoard = m_getBoard;
    ini.device = m_twainSource;
}

bool PhotoListManager::isGeneralAlbum() const
{
    if (!m_album)
        return false;
    // Either sign is enough, the context flag or the album's path. Without an album the answer is
    // false, so the narrower construction rules apply.
    return m_album->context().generalAlbum || albumfiles::isGeneralAlbumPath(m_album->albumPath());
}

bool PhotoListManager::torimaMode() const
{
    return m_album && m_album->context().torimaMode;
}

TreeLevelCtl::Context PhotoListManager::assignmentContext() const
{
    TreeLevelCtl::Context c;
    c.torimaMode = torimaMode();
    // A table set on this manager takes precedence over the application's. Only a pointer is
    // handed on, so the table must outlive the assignment call.
    c.torimaCombinations = m_torimaTable ? m_torimaTable : &appState().torimaCombinations;
    return c;
}

bool PhotoListManager::IsSupportedExtention(const QString& extension)
{
    return photoimport::IsSupportedExtention(extension);
}

bool PhotoListManager::IsSupportedExtentionJPG(const QString& extension)
{
    return photoimport::IsSupportedExtentionJPG(extension);
}

std::unique_ptr<Photo> PhotoListManager::newPhoto(const QString& extension)
{
    PhotoList& list = *photoList();
    auto photo = std::make_unique<Photo>();
    // The photo gets its own copy of the album's item list, so values set on it do not alter the
    // template used for the next photo.
    photo->setPropertyList(list.PhotoPropertyList().Clone());
    photo->setPhotoFolder(list.PhotoFolder());
    photo->setStampFolder(list.StampFolder());
    if (torimaMode()) {
        // fillTorima writes only into blank items, so any value carried over from the template is
        // emptied here first.
        photo->propertyList().setValue(torimakeys::WorkType, QString());
        photo->propertyList().setValue(torimakeys::WorkContent, QString());
    }
    // Set last: the names are also items of the photo's property list.
    const QString key = list.GetNewKey();
    photo->setKey(key);
    // Photo and stamp take their names from the same key: key K with extension "jpg" gives "K.jpg"
    // and "K.BMP". Without an extension the photo file is named by the bare key.
    photo->setPhotoFileName(extension.isEmpty() ? key : key + QLatin1Char('.') + extension);
    photo->setStampFileName(stampName(key));
    return photo;
}

Photo* PhotoListManager::fail(const QString& text, const QStringList& madeFiles, bool show)
{
    // The list may name files that were never written; removing a missing file just returns false.
    // Callers can therefore list a path before they try to create it.
    for (const QString& f : madeFiles)
        QFile::remove(f);
    // The text is kept even when no message is shown, because ImportFile passes it on as the
    // reason for the refusal.
    m_lastError = text;
    if (show)
        interaction().message(photoimport::Title, text, MessageIcon::Error);
    return nullptr;
}

Photo* PhotoListManager::commit(std::unique_ptr<Photo> photo, const ImportTarget& target,
                                const QStringList& madeFiles)
{
    PhotoList& list = *photoList();
    // The cast gives null for a missing store as well as for a store of another type, so both are
    // reported as a database that is not open.
    auto* store = dynamic_cast<DatabaseAlbumStore*>(m_album->store());
    if (!store || !store->IsConnected())
        return fail(QStringLiteral("アルバムデータベースが開かれていません"), madeFiles);
    // The row is the step that makes the photo part of the album; the store
    // shows its own failure.
    if (!store->InsertPhotoData(*photo, list.PhotoPropertyList(), target.folderNo, !isGeneralAlbum()))
        return fail(QStringLiteral("写真データを登録できませんでした：") + photo->PhotoFileName(), madeFiles,
                    false);
    // The list takes ownership here, after the row exists. When the insert fails, the photo is
    // destroyed with its unique_ptr and the list is untouched. The returned pointer belongs to the
    // list.
    Photo* added = list.Add(std::move(photo));
    added->setFolderKey(target.folderKey);
    return added;
}

void PhotoListManager::applyShootingDate(Photo& photo, const QString& copy, const QString& source,
                                         const std::optional<BoardRecordValues>& record)
{
    // This switch also governs the board record's values below: with it off, or without a shooting
    // date item, none of them are applied here.
    if (!m_getDate)
        return;
    PropertyList& items = photo.propertyList();
    Property* date = items.Item(keys::ShootingDate);
    if (!date)
        return;
    const imaging::ShootingDate shot = imaging::readShootingDate(copy, source);
    // An unreadable date gives an empty text, and the item then keeps the value it got from the
    // template.
    const QString text = shot.isValid() ? photoimport::albumShootingDate(*m_album, shot.dateTime.date()) : QString();
    if (!text.isEmpty())
        date->setValue(text);
    if (!record)
        return;
    const QList<QPair<QString, QString>> values = {
        {keys::MajorClass, record->majorClass},
        {photokeys::ShootingPlace, record->place},
        {keys::Representative, record->representative},
        {keys::Frequency, record->frequency},
        {keys::Remark, record->remark},
        {keys::WorkClass, record->workClasses.join(QLatin1Char(' '))},
        {keys::ControlValues, record->controlValues.join(QLatin1Char(' '))},
    };
    for (const auto& [key, value] : values) {
        // Empty record fields are skipped so that they do not wipe out values the photo already
        // has.
        if (!value.isEmpty())
            setImportedValue(items, key, value, source);
    }
}

void PhotoListManager::setImportedValue(PropertyList& items, const QString& key, const QString& value,
                                        const QString& source)
{
    const Property* item = items.Item(key);
    // A non-empty text means the value is not accepted. The user is told which item it was, by
    // caption where there is one and otherwise by key; the item keeps its value and the import
    // goes on.
    const QString refusal = refusedItemText(item && !item->Caption().isEmpty() ? item->Caption() : key, value);
    if (!refusal.isEmpty()) {
        interaction().message(photoimport::Title, source + QStringLiteral("\r\n") + refusal, MessageIcon::Warning);
        return;
    }
    items.setValue(key, value);
}

void PhotoListManager::applyDefaults(Photo& photo, const QString& path,
                                     const std::optional<BoardRecordValues>& record)
{
    PropertyList& items = photo.propertyList();
    const QString base = photoimport::baseNameOf(path);
    // The title has three sources in order: the Torima name, a non-empty title from the board
    // record, and finally the file name without its extension. The last two pass through the
    // acceptance check and may be refused.
    if (torimaMode())
        items.setValue(photokeys::PhotoTitle, photo.PhotoTitleNameTorima());
    else if (record && !record->title.isEmpty())
        setImportedValue(items, photokeys::PhotoTitle, record->title, path);
    else
        setImportedValue(items, photokeys::PhotoTitle, base, path);
    setImportedValue(items, keys::JapaneseFileName, base, path);
    items.setValue(keys::MediaNumber, QStringLiteral("1"));
}

Photo* PhotoListManager::createFromFile(const QString& path, const ImportTarget& target, bool importDefaults)
{
    // Cleared first so that a later reader of m_lastError sees the reason for this file and not
    // that of an earlier one.
    m_lastError.clear();
    if (!photoList())
        return fail(QStringLiteral("アルバムが開かれていません"), {});
    const QString name = QFileInfo(path).fileName();
    // The user chose this file: a symbolic link is read as the file it names
    // (files of the album itself are never read through a link).
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty when the file does not exist; the given path is then kept so that
    // the read below fails and reports it. Pixels and date come from source, but names, titles and
    // the board lookup still use the path the user chose.
    const QString source = canonical.isEmpty() ? path : canonical;

    // The header says what the file holds; the pixels are decoded only at
    // stamp size, below.
    const imaging::ImageInfo info = imaging::readImageInfo(source);
    if (!info.ok)
        return fail(info.error.isEmpty() ? name + QStringLiteral(" を読み込めません") : info.error, {});
    // Set before the checks below, so a file refused for its format or bit depth still leaves its
    // size here.
    m_lastSize = QSize(info.width, info.height);
    // The content decides, not the name: a construction album takes JPEG and
    // TIFF content only, and the copy is named after what it holds.
    if (!isGeneralAlbum() && info.format != imaging::ImageFileFormat::Jpeg
        && info.format != imaging::ImageFileFormat::Tiff) {
        const QString text = photoimport::unsupportedMessage(name, false);
        m_lastError = text;
        interaction().message(photoimport::Title, text, MessageIcon::Warning);
        return nullptr;
    }
    if (info.bitsPerPixel == 32)
        return fail(photoimport::bits32Message(name), {});

    // Comes after the header checks, so a file refused by them neither asks for a new key nor
    // leaves anything to remove.
    std::unique_ptr<Photo> photo = newPhoto(imaging::extensionForContent(name, info.format));
    const QString copyPath = photo->PhotoFullPath();
    const QString stampPath = photo->StampFullPath();

    QStringList made;
    // Listed before the copy starts, so that fail also removes whatever an unsuccessful copy left
    // under this name.
    made << copyPath;
    const files::WriteResult copied = files::copyAtomic(source, copyPath);
    if (!copied.ok)
        return fail(copied.error, made);

    // Read once and used twice, for the items filled along with the date and for the title.
    // Without a reader there is simply no record.
    const std::optional<BoardRecordValues> record = m_boardReader ? m_boardReader(path) : std::nullopt;
    applyShootingDate(*photo, copyPath, source, record);

    made << stampPath;
    QString stampError;
    // The stamp is made from the album's copy, not from the source, so a copy that cannot be
    // decoded ends the import before any row is inserted.
    const QImage stamp = imaging::makeStampFromFile(copyPath, imaging::kStampCanvas, &stampError);
    if (stamp.isNull())
        return fail(stampError.isEmpty() ? name + QStringLiteral(" を読み込めません") : stampError, made);
    const files::WriteResult stamped = imaging::writeStamp(stamp, stampPath);
    if (!stamped.ok)
        return fail(stamped.error, made);

    if (importDefaults)
        applyDefaults(*photo, path, record);
    // Only the items are filled here. The folder key is set in commit, once the row has been
    // inserted; the unsorted box skips this step because its target has assignFolder off.
    if (target.assignFolder)
        TreeLevelCtl::fillItems(*photo, target.folderKey, m_album->SetFolder(), assignmentContext());
    // Both files exist by now, so the row never refers to a photo whose copy or stamp failed.
    return commit(std::move(photo), target, made);
}

Photo* PhotoListManager::AddPhotoFromFile(const QString& path)
{
    return createFromFile(path, ImportTarget::unsortedBox(), false);
}

Photo* PhotoListManager::AddPhotoFromLead(const QImage& image, const QString& dateComment)
{
    m_lastError.clear();
    if (!photoList())
        return fail(QStringLiteral("アルバムが開かれていません"), {});
    if (image.isNull())
        return fail(QStringLiteral("画像がありません"), {});
    m_lastSize = image.size();

    std::unique_ptr<Photo> photo = newPhoto(QStringLiteral("JPG"));
    QStringList made{photo->PhotoFullPath()};
    // The image has no source file to copy, so it is encoded as a new JPEG; that is why the
    // extension is fixed before the key is drawn.
    const files::WriteResult saved = imaging::saveAsJpeg(image, photo->PhotoFullPath(), imaging::kBestJpegQuality);
    if (!saved.ok)
        return fail(saved.error, made);

    const QDate date = dateOfComment(dateComment);
    // The date from the comment is stored whatever the date setting says, provided the item exists
    // and the comment could be read.
    if (Property* item = photo->propertyList().Item(keys::ShootingDate); item && date.isValid())
        item->setValue(photoimport::albumShootingDate(*m_album, date));

    made << photo->StampFullPath();
    const files::WriteResult stamped = imaging::writeStamp(imaging::makeStamp(image), photo->StampFullPath());
    if (!stamped.ok)
        return fail(stamped.error, made);
    return commit(std::move(photo), ImportTarget::unsortedBox(), made);
}

Photo* PhotoListManager::AddPhotoFromImageKit(
    const std::function<bool(const QString& photoPath, const QString& stampPath)>& writeFiles)
{
    m_lastError.clear();
    if (!photoList())
        return fail(QStringLiteral("アルバムが開かれていません"), {});
    std::unique_ptr<Photo> photo = newPhoto(QStringLiteral("JPG"));
    const QStringList made{photo->PhotoFullPath(), photo->StampFullPath()};
    // The callback's success alone is not enough: both files must really be there. An empty
    // callback fails the same way, and fail removes whichever of the two was written.
    if (!writeFiles || !writeFiles(made.at(0), made.at(1)) || !QFileInfo(made.at(0)).isFile()
        || !QFileInfo(made.at(1)).isFile())
        return fail(QStringLiteral("写真ファイルを作成できませんでした：") + photo->PhotoFileName(), made);
    return commit(std::move(photo), ImportTarget::unsortedBox(), made);
}

bool PhotoListManager::MakeStampFile(const QString& photoPath, const QString& stampPath)
{
    // Uses the smaller canvas for edited photos, 85 instead of 128, and touches only the stamp
    // file, not the photo's items or its row.
    const files::WriteResult r = imaging::writeStampFile(photoPath, stampPath, imaging::kEditedStampCanvas);
    if (!r.ok)
        showError(r.error + QStringLiteral(" (MakeStampFile)"));
    return r.ok;
}

// ---------------------------------------------------------------- runs

Photo* PhotoListManager::ImportFile(const QString& path, const ImportTarget& target, QString* refusal)
{
    const bool general = isGeneralAlbum();
    // First of two checks: the name's extension is tested before the file is opened.
    // createFromFile then judges the content, so a PNG renamed to ".jpg" passes here but is still
    // refused for a construction album.
    if (!photoimport::isSupportedFile(path, general)) {
        const QString text = photoimport::unsupportedMessage(path, general);
        interaction().message(photoimport::Title, text, MessageIcon::Warning);
        if (refusal)
            *refusal = text;
        return nullptr;
    }
    Photo* photo = createFromFile(path, target, true);
    if (!photo) {
        // createFromFile sets m_lastError on each of its failures, including those whose message
        // was shown elsewhere.
        if (refusal)
            *refusal = m_lastError;
        return nullptr;
    }
    if (m_getBoard) {
        BlackboardSearch& board = m_board ? *m_board : blackboardSearch();
        // Runs after the photo is committed, and its outcome does not change the result: the photo
        // stays imported whatever the board search finds.
        board.fetchForPhoto(photo->key(), path, photoList()->PhotoFolder());
    }
    return photo;
}

ImportRunResult PhotoListManager::ImportFiles(const QStringList& paths, const ImportTarget& target,
                                              const ImportRunOptions& options)
{
    ImportRunResult result;
    // Taken before anything else. The two early returns below need no clean-up of their own, as
    // events and progress are still untouched and the scope lowers the flag if it got it.
    ImportBusyScope busy;
    if (!busy.acquired()) {
        result.end = ImportRunResult::End::Busy;
        return result;
    }
    PhotoList* list = photoList();
    if (!list) {
        result.end = ImportRunResult::End::NoAlbum;
        return result;
    }

    Interaction& ui = interaction();
    // List events stay off for the whole run and are turned on again after the loop. Leaving the
    // function between the two would keep them off, so the loop ends early only with break.
    list->setEnableEvent(false);
    ui.progressBegin(photoimport::Title, QString(), 100);
    const int n = int(paths.size());
    for (int i = 1; i <= n; ++i) {
        // Checked before a file is begun, never in the middle of one. After a Yes the photos
        // imported so far stay in the album and in the result.
        if (ui.progressCancelled()) {
            if (ui.question(QStringLiteral("確認"), QStringLiteral("中止してもよろしいですか？"), Buttons::YesNo,
                            Answer::No)
                == Answer::Yes) {
                result.end = ImportRunResult::End::Cancelled;
                break;
            }
            // Going on: a fresh progress window lowers the cancel flag.
            ui.progressEnd();
            ui.progressBegin(photoimport::Title, QString(), 100);
        }
        const QString path = QFileInfo(paths.at(i - 1)).absoluteFilePath();
        const QString name = QFileInfo(path).fileName();
        // With three files the second starts at 1/3, shown as 33, and ends at 2/3, shown as 67. n
        // cannot be zero inside the loop.
        ui.progressUpdate(int(std::lround(double(i - 1) / n * 100)),
                          QStringLiteral("写真ファイル取得中   %1/%2\n%3を取り込み中").arg(i).arg(n).arg(name));
        // A path that is too long ends the whole run, and the files after it are not tried. A file
        // refused by ImportFile is only recorded, and the run goes on.
        if (options.checkPathLength && photoimport::isPathTooLong(path)) {
            ui.message(photoimport::PathTooLongTitle, photoimport::pathTooLongMessage(path), MessageIcon::Error);
            result.refused.append({path, photoimport::pathTooLongMessage(path)});
            result.end = ImportRunResult::End::PathTooLong;
            break;
        }
        QString refusal;
        if (Photo* photo = ImportFile(path, target, &refusal)) {
            result.photos.append(photo);
            result.photoSources.append(path);
        } else
            result.refused.append({path, refusal});
        ui.progressUpdate(int(std::lround(double(i) / n * 100)));
        // Lets the window repaint and a click on cancel arrive. Another ImportFiles call started
        // from such an event finds the busy flag set and returns at once.
        ui.processEvents();
    }

    // The same clean-up however the run ended.
    ui.progressEnd();
    // Events must be back on before the folder change below if that change is to be announced.
    list->setEnableEvent(true);
    list->changeFolderKey(target.folderKey);
    if (m_refresh)
        m_refresh(target.folderKey);
    // Lowered only after the refresh callback, so a run requested from inside it is still turned
    // down.
    busy.release();
    // The first path's folder is remembered even when the run was cancelled or its files were
    // refused. An empty list leaves the old folder, and saveSettings later carries the value to
    // the settings.
    if (!paths.isEmpty())
        m_readPath = QFileInfo(QFileInfo(paths.first()).absoluteFilePath()).absolutePath();
    return result;
}

// ---------------------------------------------------------------- folders

FolderList* Import_FolderNew(FolderList& root, const QString& path, QString* error)
{
    return folderForPath(
        root, path, ForbiddenNames::Refuse,
        [&root](FolderList* parent, const QString& name) {
            // Called with the parent and name of a folder to create; a null parent stands for the
            // root. The new folder object lives only until the lambda returns, so the pointer
            // handed back is the one Copy gives, not this object.
            const auto made = FolderList::newFolder(name, folderkeys::TypeUser);
            return root.Copy(parent ? parent : &root, made.get(), folderkeys::TypeUser);
        },
        error);
}

} // namespace zv
