/*
 * Carries out the work behind the delivery export dialog: it keeps the user's choices, tests them
 * and writes the delivery image. The album has to be set first, because that loads the media list
 * and decides whether an export may start; the whole-album switch then copies the album's export
 * settings into the choices. The export itself settles the limit, the data check, the style sheet
 * and the target folder in that order, and only then hands the album to a persister. Its result
 * separates input to be corrected, a cancelled run, a failed write and success. Optional callbacks
 * let the host replace the check, save the database, show progress or open the folder.
 */
#include "delivery/AlbumExportXmlCore.h"

#include "delivery/AlbumPersisterXml.h"
#include "delivery/DataCheck.h"
#include "delivery/MediaList.h"
#include "delivery/StandardCatalogue.h"
#include "model/Album.h"
#include "model/AlbumFiles.h"
#include "model/AlbumTemplate.h"
#include "platform/DiskSpace.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace zv {

namespace {

const QString kConfirm = QStringLiteral("確認");
const QString kLastFolderKey = QStringLiteral("nohinpath");

// Strips one separator per turn, so "/out//" becomes "/out/" and then "/out". The size test keeps
// a lone "/" from becoming an empty path.
QString withoutTrailingSeparator(QString path)
{
    path = path.trimmed();
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

// A folder that holds any file, or any entry whose name begins with "disk".
bool isOccupied(const QString& folder)
{
    // Hidden and system entries are requested explicitly; without them a folder holding just
    // hidden files would pass as empty.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& e : entries) {
        // Other subfolders do not count: a folder with only "work" in it is free, one with "DISK1"
        // is occupied. The name test ignores case.
        if (!e.isDir() || e.fileName().startsWith(QLatin1String("disk"), Qt::CaseInsensitive))
            return true;
    }
    // A folder that does not exist lists no entries and also ends here, which lets
    // prepareBaseFolder accept a name still to be created.
    return false;
}

} // namespace

AlbumExportXmlCore::AlbumExportXmlCore()
{
    chosenFolder = initialFolder();
}

AlbumExportXmlCore::~AlbumExportXmlCore() = default;

// The remembered folder is used only while it is an absolute path to an existing folder;
// otherwise, as on a first run or after the folder was removed, the home folder is offered.
QString AlbumExportXmlCore::initialFolder()
{
    const QString last = SettingsStore::get(kLastFolderKey);
    if (!last.isEmpty() && QDir::isAbsolutePath(last) && QFileInfo(last).isDir())
        return last;
    return QDir::homePath();
}

// Without a media list the user is warned and m_okEnabled stays false, which makes ok() return
// Stay at once.
void AlbumExportXmlCore::setAlbum(Album* album)
{
    m_album = album;
    const auto media = Fn_SetMediaList();
    if (media) {
        m_media = *media;
        m_okEnabled = true;
    } else {
        m_media.clear();
        m_okEnabled = false;
        showMessage(QString(), missingMediaListMessage(), MessageIcon::Warning);
    }
    // The index refers to the list just loaded, so a choice made for an earlier album must not
    // carry over.
    mediaIndex = 0;
    split = Split::None;
    if (m_album)
        AlbumTemplate::showTemplateMessage(m_album->templatePath(), QStringLiteral("Make"));
}

// Needs setAlbum first: with no album it records the flag and leaves the other choices untouched.
void AlbumExportXmlCore::setIsAllAlbum(bool isAllAlbum)
{
    m_isAllAlbum = isAllAlbum;
    if (!m_album)
        return;
    dataCheck = m_album->ExportXML().DataCheckEnabled;
    m_styleSheetName = StyleSheetFor(m_album->TemplateName());
    // The sheet is preselected only if the template has one; a stored setting alone is not enough.
    styleSheet = !m_styleSheetName.isEmpty() && m_album->ExportXML().StyleSheetEnabled;
}

// The whole-album flag wins over a target folder. Selection is what remains when neither is set.
AlbumExportXmlCore::Mode AlbumExportXmlCore::mode() const
{
    if (m_isAllAlbum)
        return Mode::WholeAlbum;
    return m_targetFolder.isEmpty() ? Mode::Selection : Mode::Folder;
}

// Option 0 is the choice limited to photos marked for delivery, and any other value means all
// photos. Whole-album mode shares the folder wording.
QString AlbumExportXmlCore::optionText(int option) const
{
    if (mode() == Mode::Selection)
        return option == 0 ? QStringLiteral("電子納品対象分のみ") : QStringLiteral("選択した全ての写真");
    return option == 0 ? QStringLiteral("選択したフォルダ以下の電子納品対象分")
                       : QStringLiteral("選択したフォルダ以下の全ての写真");
}

QString AlbumExportXmlCore::optionToolTip(int option) const
{
    if (mode() == Mode::Selection)
        return option == 0 ? QStringLiteral("選択した写真で電子納品対象にチェックがついているもののみを対象とする")
                           : QStringLiteral("選択した全て写真を対象とする");
    return option == 0 ? QStringLiteral("選択したフォルダ以下の写真で電子納品対象にチェックがついているもののみを対象とする")
                       : QStringLiteral("選択したフォルダ以下の全ての写真を対象とする");
}

// Compares the size of the album's files folder with the free space at the target. With no album
// or no path there is nothing to measure and the answer is true.
bool AlbumExportXmlCore::fitsOnDrive(const QString& folder) const
{
    if (!m_album || m_album->albumPath().isEmpty())
        return true;
    // A folder still to be made lies on the drive of its nearest existing parent.
    const qint64 free = files::freeSpace(folder);
    // Negative free space counts as not fitting, so an unusable reading is never compared with the
    // size below.
    if (free < 0)
        return false;
    return files::folderSize(albumfiles::filesFolder(m_album->albumPath())) < free;
}

// Sets m_limit for the persister from the split choice. It returns false only for a bad typed
// size, after showing the message, and m_limit then keeps its former value.
bool AlbumExportXmlCore::computeLimit()
{
    switch (split) {
    case Split::None:
        m_limit = 1;
        return true;
    case Split::Size: {
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        const QString text = sizeText.trimmed();
        bool ok = false;
        const qlonglong mb = text.toLongLong(&ok);
        // The pattern refuses a sign, which toLongLong would accept as in "+10", and ok catches
        // numbers too large for 64 bits. The smallest accepted size is 5.
        if (!digits.match(text).hasMatch() || !ok || mb <= 4) {
            showMessage(kConfirm, QStringLiteral("分割容量の設定が不正です。\r正しい整数値を入力してください。"),
                        MessageIcon::Warning);
            return false;
        }
        // Megabytes become bytes, so 5 gives 5242880. Multiplying as double avoids integer
        // overflow for very large entries.
        m_limit = double(mb) * 1024.0 * 1024.0;
        return true;
    }
    case Split::Media:
        m_limit = mediaCapacity(mediaIndex);
        // A capacity of zero or less falls back to the value used without splitting.
        if (m_limit <= 0)
            m_limit = 1;
        return true;
    }
    return true;
}

// Works out m_baseFolder and creates it. ok() calls this after its check and style sheet
// questions, so cancelling there leaves no new folder behind. With "/out/" chosen and "job" typed,
// the result is "/out/job".
bool AlbumExportXmlCore::prepareBaseFolder()
{
    const QString chosen = withoutTrailingSeparator(chosenFolder);
    // A typed name counts even when createFolder is off; an empty name is an error only when it is
    // on.
    if (createFolder || !newFolderName.trimmed().isEmpty()) {
        const QString name = newFolderName.trimmed();
        if (name.isEmpty()) {
            showMessage(kConfirm,
                        QStringLiteral("フォルダ名が入力されていないので納品作成を中止します。\rフォルダ名を指定して作成してください。"),
                        MessageIcon::Error);
            return false;
        }
        // Tested before the name is joined to the chosen path, as the result must be one folder
        // directly below it.
        if (!files::isPlainName(name)) {
            showMessage(kConfirm,
                        QStringLiteral("フォルダ名に使用できない文字が含まれています。\rフォルダ名を1つだけ指定してください。"),
                        MessageIcon::Error);
            return false;
        }
        m_baseFolder = chosen + QLatin1Char('/') + name;
        // Must come before mkpath, which also succeeds on a folder that already exists and so
        // would not reveal old contents.
        if (isOccupied(m_baseFolder)) {
            showMessage(kConfirm,
                        QStringLiteral("指定したフォルダは既に作成されています。\r別の空のフォルダを指定してください。"),
                        MessageIcon::Error);
            return false;
        }
    } else {
        m_baseFolder = chosen;
        if (isOccupied(m_baseFolder)) {
            showMessage(kConfirm, QStringLiteral("空のフォルダを指定してください。"), MessageIcon::Error);
            return false;
        }
    }
    if (!QDir().mkpath(m_baseFolder)) {
        showMessage(QStringLiteral("CreateFullPathFolder"), QStringLiteral("フォルダ作成に失敗しました。"),
                    MessageIcon::Warning);
        return false;
    }
    return true;
}

// Keeps the check in a member so that its rows outlive this call; the next ok() discards them. If
// the check does not accept the album, the result is marked incomplete and ok() closes without
// asking.
CheckRunResult AlbumExportXmlCore::runBuiltInCheck()
{
    m_check = std::make_unique<DataCheck>();
    if (!m_check->setAlbum(m_album))
        return {0, false};
    m_check->setIsAllAlbum(m_isAllAlbum);
    m_check->setIsCheckXML(onlyMarked);
    m_check->reportEnd = false;
    m_check->prettyPrint = prettyPrint;
    m_check->softTagBlank = softTagBlank;
    const DataCheck::Outcome outcome = m_check->run();
    return {m_check->rowCount(), outcome == DataCheck::Outcome::Completed};
}

// Stay is returned for input the user can correct, Closed for a check that did not complete or a
// declined question, Failed when a save goes wrong.
AlbumExportXmlCore::OkResult AlbumExportXmlCore::ok()
{
    // Cleared before the first early return, so a refused run does not show the disk count or
    // check rows of the previous one.
    m_disks = 0;
    m_check.reset();
    if (!m_album || !m_okEnabled)
        return OkResult::Stay;

    // 1. the last used export folder
    if (!SettingsStore::set(kLastFolderKey, withoutTrailingSeparator(chosenFolder)))
        showMessage(kConfirm, QStringLiteral(" ﾚｼﾞｽﾄﾘの異常です。(system)"), MessageIcon::Warning);

    // 2. capacity
    if (!computeLimit())
        return OkResult::Stay;

    // 3. delivery data check: the image is written only after a check that
    // ended normally without rows, or after OK on the question.
    if (dataCheck) {
        const CheckRunResult check = runDataCheck ? runDataCheck(*m_album, m_isAllAlbum, onlyMarked) : runBuiltInCheck();
        // An unfinished check ends the run even with zero rows, since that zero does not mean the
        // album passed.
        if (!check.completed)
            return OkResult::Closed;
        const int errors = check.rows;
        if (errors > 0) {
            const Answer a = interaction().question(
                kConfirm,
                QStringLiteral("データチェックで") + QString::number(errors)
                    + QStringLiteral("件のエラーを発見しました。\r\nイメージ作成処理を続行しますか？"),
                Buttons::OkCancel, Answer::Ok);
            if (a != Answer::Ok) {
                if (showCheckResults)
                    showCheckResults();
                return OkResult::Closed;
            }
        }
    }

    // 4. the style sheet file
    bool sheetOn = styleSheet && styleSheetOptionVisible();
    // sheetOn is a local copy: agreeing to go on without the file affects this image only, while
    // the user's styleSheet choice is still recorded in the album below.
    if (sheetOn) {
        const QString path = files::resolve(files::join(paths::programDir(), QStringLiteral("DTDFiles/") + m_styleSheetName));
        if (!QFileInfo(path).isFile()) {
            const Answer a = interaction().question(
                kConfirm,
                QStringLiteral("スタイルシートファイルが存在しません。\r\nスタイルシートの無い状態でイメージ作成処理を続行しますか？"),
                Buttons::OkCancel, Answer::Ok);
            if (a != Answer::Ok)
                return OkResult::Closed;
            sheetOn = false;
        }
    }

    // 6., 7. the base folder
    if (!prepareBaseFolder())
        return OkResult::Stay;

    // 8. the persister
    AlbumPersisterXml persister;
    persister.setConnectionString(m_baseFolder + QLatin1Char('/'));
    persister.setIsAllAlbum(m_isAllAlbum);
    persister.setIsCheckXML(onlyMarked);
    persister.setCapacityLimit(m_limit);
    persister.options().styleSheet = sheetOn;
    persister.options().prettyPrint = prettyPrint;
    persister.options().softTagBlank = softTagBlank;
    persister.options().status = status;
    // Both flags are read before the settings change and the saves run, so restore can put the
    // album back to its earlier new and dirty state.
    const bool wasNew = m_album->IsNew();
    const bool wasDirty = m_album->IsDirty();
    // Set ahead of step 9, so that the database callback already sees the current choices.
    m_album->ExportXML().DataCheckEnabled = dataCheck;
    m_album->ExportXML().StyleSheetEnabled = styleSheet;

    const QString failure = QStringLiteral("電子納品ﾌｧｲﾙの作成時に異常が発生しました。");
    const QString failureTitle = QStringLiteral("電子納品ﾌｧｲﾙ作成エラー");
    // Must run on each way out from here on: a failed database save, a failed image and success.
    auto restore = [&] {
        m_album->SetNew(wasNew);
        m_album->setDirty(wasDirty);
    };

    // 9. the album's own database
    if (saveAlbumDatabase && !saveAlbumDatabase(*m_album)) {
        showMessage(failureTitle, failure, MessageIcon::Error);
        restore();
        return OkResult::Failed;
    }

    // 10. the image
    bool saved = false;
    // Turns a standard exception into the same result as a false return, so that the flags are
    // restored and the user gets the one failure message.
    try {
        saved = m_album->saveAlbum(persister);
    } catch (const std::exception&) {
        saved = false;
    }
    // Clears the progress text for success and failure alike, before a message or question
    // appears.
    if (status)
        status(QString());
    if (!saved) {
        showMessage(failureTitle, failure, MessageIcon::Error);
        restore();
        return OkResult::Failed;
    }
    // Read here because the persister is local and ends with this function. After a failure
    // m_disks stays 0.
    m_disks = persister.image().currentDisk();
    const Answer open = interaction().question(
        QStringLiteral("納品作成"), QStringLiteral("納品ｲﾒｰｼﾞを作成しました。作成したフォルダを開きますか？"),
        Buttons::YesNo, Answer::No, MessageIcon::Information);
    if (open == Answer::Yes && openFolder)
        openFolder(m_baseFolder);
    restore();
    return OkResult::Succeeded;
}

} // namespace zv
