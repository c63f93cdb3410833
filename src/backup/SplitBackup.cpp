// Split backups: the album over several media, each medium a complete album
// whose photos and drawings are numbered from 1.

#include "backup/AlbumBackup.h"

#include "backup/BackupRun.h"
#include "backup/BackupSource.h"
#include "backup/BackupTexts.h"
#include "backup/Destination.h"
#include "backup/SplitPlan.h"
#include "backup/StagedFolder.h"
#include "model/PhotoColumns.h"
#include "platform/DiskSpace.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "store/DatabaseCopy.h"
#include "store/SqlConnection.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace zv::backup {
namespace {

namespace texts = backuptexts;
using store::SqlConnection;
using store::SqlQuery;

// The name the medium's database is attached under. build() attaches and detaches it once per
// medium, so just one medium's database is attached at a time.
const QString kMediumSchema = QStringLiteral("zvmedium");

// Pads with zeros to 7 digits, so numbered('P', 12) gives "P0000012"; a longer number is not cut.
QString numbered(QChar header, int number)
{
    return header + QStringLiteral("%1").arg(number, 7, 10, QLatin1Char('0'));
}

// "." + the extension of a file name, or nothing.
QString extensionOf(const QString& fileName)
{
    // The last dot counts: "a.b.JPG" gives ".JPG".
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot);
}

// The existing file `name` (one plain component) in a folder, looked up
// without regard to case; empty when there is none.
QString existingFile(const QString& folder, const QString& name)
{
    // The name comes from a database row, so one with path parts is turned down before it is
    // joined to the folder.
    if (!files::isPlainName(name))
        return {};
    const QString path = files::resolve(QDir(folder).filePath(name));
    return QFileInfo(path).isFile() ? path : QString();
}

qint64 sizeOf(const QString& path)
{
    // A missing file has an empty path and counts as 0 bytes in the plan.
    return path.isEmpty() ? 0 : QFileInfo(path).size();
}

// The row is copied by rowid even when path is empty, so a drawing whose file is missing keeps its
// row on the medium.
struct SplitDraft {
    qint64 rowid = 0;
    QString fileName;
    QString path; // the existing drawing file, or empty
};

struct SplitPhoto {
    qint64 rowid = 0;
    int photoNo = 0;
    QString fileName;
    QString photo, stamp, board; // existing files, or empty
    QList<SplitDraft> drafts;
    // Bytes of the photo, stamp, board and all drawing files together. assignMedia plans with this
    // sum, so a photo is never parted from its drawings.
    qint64 size = 0;
};

// The photos of the album in stored order with their files and drawings.
bool readPhotos(SqlConnection& db, const AlbumLayout& album, QList<SplitPhoto>* photos, QString* error)
{
    const QString photoFolder = album.subFolder(QStringLiteral("Photo"));
    const QString stampFolder = album.subFolder(QStringLiteral("Stamp"));
    const QString boardFolder = album.subFolder(QStringLiteral("Board"));
    const QString draftFolder = album.subFolder(QStringLiteral("Draft"));
    // Drawings are read first and grouped by PhotoNo, so the photo loop below can pick up its own
    // without a query per photo. Row order within a group later decides the D numbers.
    QHash<int, QList<SplitDraft>> drafts;
    {
        SqlQuery q = db.query(QStringLiteral("SELECT rowid, PhotoNo, DraftFileName FROM DRAFTT ORDER BY rowid"));
        while (q.next()) {
            const QString name = q.text(2);
            drafts[int(q.integer(1))].append({q.integer(0), name, existingFile(draftFolder, name)});
        }
        // The loop ends both at the last row and on a read error; without this check a broken read
        // would pass for an album with fewer drawings.
        if (!q.ok()) {
            *error = q.errorText();
            return false;
        }
    }
    SqlQuery q = db.query(QStringLiteral("SELECT rowid, PhotoNo, PhotoFileName FROM PHOTOT ORDER BY rowid"));
    while (q.next()) {
        SplitPhoto p;
        p.rowid = q.integer(0);
        p.photoNo = int(q.integer(1));
        p.fileName = q.text(2);
        // Stamps and boards share the photo's base name but have the extension BMP: "P0000012.JPG"
        // leads to "P0000012.BMP".
        const QString base = QFileInfo(p.fileName).completeBaseName() + QStringLiteral(".BMP");
        p.photo = existingFile(photoFolder, p.fileName);
        // The row's full name is tested here because completeBaseName() drops any folder part:
        // "sub/x.JPG" would otherwise become the plain name "x.BMP" and match another photo's
        // stamp.
        p.stamp = files::isPlainName(p.fileName) ? existingFile(stampFolder, base) : QString();
        p.board = files::isPlainName(p.fileName) ? existingFile(boardFolder, base) : QString();
        p.drafts = drafts.value(p.photoNo);
        p.size = sizeOf(p.photo) + sizeOf(p.stamp) + sizeOf(p.board);
        for (const SplitDraft& d : p.drafts)
            p.size += sizeOf(d.path);
        photos->append(p);
    }
    if (!q.ok()) {
        *error = q.errorText();
        return false;
    }
    return true;
}

// The photo and drawing rows one medium takes, with their new numbers and names.
struct MediumRow {
    qint64 rowid;
    // For a photo row this is its own old number. For a drawing row it is the old number of the
    // photo it belongs to, not the drawing's.
    int oldNo;
    int newNo;
    QString oldName;
    QString newName;
};

// "CASE WHEN col=?old THEN ?new ELSE col END": a value naming the old file
// takes the new name.
QString renamed(const QString& column, int oldParam, int newParam)
{
    // For column DCol1 with parameters 4 and 3 the result is CASE WHEN DCol1=?4 THEN ?3 ELSE DCol1
    // END, with the column name quoted. Values other than the old file name pass through
    // unchanged.
    const QString c = SqlConnection::quoteIdentifier(column);
    return QStringLiteral("CASE WHEN %1=?%2 THEN ?%3 ELSE %1 END").arg(c).arg(oldParam).arg(newParam);
}

// The expression `parameter` for the column `name`; for the item columns
// (`isItemColumn`) a file name renamed from ?oldParam to ?newParam; none for
// the others.
std::function<QString(const QString&)> bindColumns(const QList<QPair<QString, QString>>& columns,
                                                   const std::function<bool(const QString&)>& isItemColumn = {},
                                                   int oldParam = 0, int newParam = 0)
{
    // Captures by value because the returned function outlives the temporary lists and lambdas
    // passed in. The named columns are tried before the item test, so a fixed parameter wins over
    // a rename.
    return [=](const QString& c) {
        for (const auto& [name, parameter] : columns)
            if (c.compare(name, Qt::CaseInsensitive) == 0)
                return parameter;
        if (isItemColumn && isItemColumn(c))
            return renamed(c, oldParam, newParam);
        return QString();
    };
}

// Fills the medium's database (attached as one schema) in one transaction:
// all folder rows, the medium's photo rows, their drawing and digest rows
// with the new numbers and file names, and the version row.
bool fillMediumDatabase(SqlConnection& db, const QList<MediumRow>& photos, const QList<MediumRow>& drafts,
                        const QHash<int, int>& photoNumbers, QString* error)
{
    // The error text is fetched before ROLLBACK runs, since a further statement on the same
    // connection can replace it.
    auto failed = [&] {
        *error = db.errorText();
        db.execScript(QStringLiteral("ROLLBACK"));
        return false;
    };
    if (!db.execScript(QStringLiteral("BEGIN IMMEDIATE")))
        return failed();
    const QString main = QStringLiteral("main");
    // These tables are copied whole to each medium, because each must open as an album by itself.
    // A table absent from either database is skipped and does not count as a failure.
    for (const QString& table : {QStringLiteral("FOLDERT"), QStringLiteral("Data")}) {
        if (db.hasTable(table) && db.hasTable(table, kMediumSchema)
            && !db.execScript(store::copyRowsStatement(db, main, kMediumSchema, table, QStringLiteral("ORDER BY rowid"))))
            return failed();
    }
    // The values passed to exec() below must keep this order: ?1 new number, ?2 new name, ?3 old
    // name, ?4 rowid. Item columns that repeat the photo's file name are renamed along with
    // PhotoFileName, so they do not point at the old name.
    const QString photoSql = store::copyRowsStatement(
        db, main, kMediumSchema, QStringLiteral("PHOTOT"), QStringLiteral("WHERE rowid=?4"),
        bindColumns({{QStringLiteral("PhotoNo"), QStringLiteral("?1")}, {QStringLiteral("PhotoFileName"), QStringLiteral("?2")}},
                    [](const QString& c) { return photocolumns::columnNumber(c) > 0; }, 3, 2));
    for (const MediumRow& p : photos)
        if (!db.exec(photoSql, {p.newNo, p.newName, p.oldName, p.rowid}))
            return failed();
    // Order of values: ?1 new drawing number, ?2 new photo number, ?3 new name, ?4 old name, ?5
    // rowid. It differs from the photo statement by the extra PhotoNo.
    const QString draftSql = store::copyRowsStatement(
        db, main, kMediumSchema, QStringLiteral("DRAFTT"), QStringLiteral("WHERE rowid=?5"),
        bindColumns({{QStringLiteral("DraftNo"), QStringLiteral("?1")},
                     {QStringLiteral("PhotoNo"), QStringLiteral("?2")},
                     {QStringLiteral("DraftFileName"), QStringLiteral("?3")}},
                    [](const QString& c) { return c.startsWith(QLatin1String("DCol"), Qt::CaseInsensitive); }, 4, 3));
    // oldNo is the owning photo's old number here, so if photo 57 became 3 on this medium, its
    // drawings get PhotoNo 3. build() enters the photo in photoNumbers before it adds the
    // drawings, so the lookup finds it.
    for (const MediumRow& d : drafts)
        if (!db.exec(draftSql, {d.newNo, photoNumbers.value(d.oldNo), d.newName, d.oldName, d.rowid}))
            return failed();
    // Digest rows are selected by the photo's old number and not by rowid, so one run copies
    // however many the photo has, or none.
    const QString digestSql = store::copyRowsStatement(db, main, kMediumSchema, QStringLiteral("DIGESTT"),
                                                       QStringLiteral("WHERE PhotoNo=?2 ORDER BY rowid"),
                                                       bindColumns({{QStringLiteral("PhotoNo"), QStringLiteral("?1")}}));
    for (const MediumRow& p : photos)
        if (!db.exec(digestSql, {p.newNo, p.oldNo}))
            return failed();
    if (!db.execScript(QStringLiteral("COMMIT")))
        return failed();
    return true;
}

// Writes the media of a split backup.
class SplitWriter {
public:
    // Source, run, photos and media are kept as references and must outlive the writer. media
    // needs one entry per photo, as build() reads both lists with the same index.
    SplitWriter(BackupSource& source, BackupRun& run, const QList<SplitPhoto>& photos, const QList<int>& media)
        : m_source(source), m_run(run), m_photos(photos), m_media(media)
    {
    }

    // Builds medium n (from 1) as `root`/Media<n> under a hidden name; the
    // caller commits it.
    std::unique_ptr<StagedFolder> build(int n, const QString& root)
    {
        const AlbumLayout& album = m_source.layout();
        auto staged = std::make_unique<StagedFolder>(QDir(root).filePath(QStringLiteral("Media%1").arg(n)));
        QString error;
        if (!staged->create(&error))
            return fail(error);
        const QDir files(QDir(staged->path()).filePath(album.filesFolderName));
        for (const char* sub : kSubFolders)
            if (!QDir().mkpath(files.filePath(QString::fromLatin1(sub))))
                return fail(QStringLiteral("フォルダを作成できません：%1").arg(files.filePath(QString::fromLatin1(sub))));

        // The rows are gathered while files are copied and written to the database afterwards in
        // one transaction. Both counters start afresh in each call, which makes every medium
        // number its photos and drawings from 1.
        QList<MediumRow> photoRows, draftRows;
        QHash<int, int> photoNumbers;
        int k = 0, j = 0;
        for (int i = 0; i < m_photos.size(); ++i) {
            // media counts from 0 and n from 1, so Media2 takes the photos whose entry is 1.
            if (m_media.at(i) != n - 1)
                continue;
            const SplitPhoto& p = m_photos.at(i);
            ++k;
            m_run.step(3, texts::splitStep(k, int(m_photos.size()), n));
            // Returns null without setting m_failed; that is how the callers tell a stop by the
            // user from an error.
            if (!m_run.keepGoing())
                return nullptr;
            const QString key = numbered(QLatin1Char('P'), k);
            // The photo keeps its own extension while stamp and board are written as BMP. If
            // "P0000057.JPG" is third on this medium, it becomes "P0000003.JPG" with
            // "P0000003.BMP" beside it in Stamp and Board.
            const QString name = key + extensionOf(p.fileName);
            if (!copy(p.photo, files.filePath(QStringLiteral("Photo/") + name))
                || !copy(p.stamp, files.filePath(QStringLiteral("Stamp/") + key + QStringLiteral(".BMP")))
                || !copy(p.board, files.filePath(QStringLiteral("Board/") + key + QStringLiteral(".BMP"))))
                return nullptr;
            // Recorded even when copy() had no file to copy, so the row survives with its new
            // name.
            photoRows.append({p.rowid, p.photoNo, k, p.fileName, name});
            photoNumbers.insert(p.photoNo, k);
            for (const SplitDraft& d : p.drafts) {
                ++j;
                const QString draftName = numbered(QLatin1Char('D'), j) + extensionOf(d.fileName);
                if (!copy(d.path, files.filePath(QStringLiteral("Draft/") + draftName)))
                    return nullptr;
                // The second value is the photo's old number, which fillMediumDatabase()
                // translates through photoNumbers.
                draftRows.append({d.rowid, p.photoNo, j, d.fileName, draftName});
            }
        }

        // 4: the medium's database and album file.
        m_run.step(4);
        const QString database = files.filePath(album.databaseName);
        store::AlbumDatabase& db = m_source.database();
        // The empty database has to exist with the album's tables before it is attached, because
        // the row copies run inside the album's own connection.
        if (!store::createEmptyLike(db.connection(), database, &error))
            return fail(error);
        if (!db.attach(database, kMediumSchema))
            return fail(db.lastError().text);
        const bool filled = fillMediumDatabase(db.connection(), photoRows, draftRows, photoNumbers, &error);
        // Detached before the result is looked at, so on success and failure alike the schema name
        // is free again and the file is released before the folder is committed.
        db.detach(kMediumSchema);
        if (!filled)
            return fail(error);
        const files::WriteResult albumFile =
            files::copyAtomic(album.albumFile(), QDir(staged->path()).filePath(album.albumFileName()), files::Flush::Later);
        if (!albumFile.ok)
            return fail(albumFile.error);
        return staged;
    }

    bool failed() const { return m_failed; }

private:
    // Reports at once and returns null, so build() can end with "return fail(...)". Callers must
    // not report the same error again; failed() tells them it was done.
    std::unique_ptr<StagedFolder> fail(const QString& error)
    {
        m_failed = true;
        m_run.unexpected(error);
        return nullptr;
    }

    bool copy(const QString& from, const QString& to)
    {
        if (from.isEmpty())
            return true; // the backup mirrors the album: a missing file stays missing
        const files::WriteResult r = files::copyAtomic(from, to, files::Flush::Later);
        if (!r.ok)
            fail(r.error);
        return r.ok;
    }

    BackupSource& m_source;
    BackupRun& m_run;
    const QList<SplitPhoto>& m_photos;
    const QList<int>& m_media;
    bool m_failed = false;
};

// Reads and plans a split backup; reports a refusal. False when it cannot go on.
bool planSplit(BackupSource& source, double sizeMB, QList<SplitPhoto>* photos, QList<int>* media)
{
    QString error;
    if (!readPhotos(source.connection(), source.layout(), photos, &error)) {
        // Shown directly because planning takes place before a BackupRun exists to report through.
        showMessage(texts::FailedTitle, texts::unexpectedFailure(error, 2), MessageIcon::Error);
        return false;
    }
    // Built in the order of photos, so that media and tooLarge can be used as indexes into that
    // list.
    QList<qint64> sizes;
    for (const SplitPhoto& p : *photos)
        sizes << p.size;
    int tooLarge = -1;
    *media = assignMedia(sizes, splitBudget(sizeMB), &tooLarge);
    if (tooLarge >= 0)
        return stopBackup(texts::photoLargerThanMedium(photos->at(tooLarge).fileName));
    return true;
}

// An album without photos still gives one medium.
int mediumCountOf(const QList<int>& media)
{
    // Media numbers never go down along the list, so the last one is the greatest: 0, 0, 1, 2
    // gives 3 media.
    return media.isEmpty() ? 1 : media.constLast() + 1;
}

// Media<k> folders above the new count that hold an album: the rest of an
// older, larger backup, which must not be joined with the new one.
void removeStaleMedia(const QString& root, int count)
{
    // Stops at the first number that has no folder. With a count of 2 it looks at Media3, Media4
    // and so on, and a gap at Media5 ends the walk even if Media6 exists.
    for (int k = count + 1;; ++k) {
        const QDir medium(QDir(root).filePath(QStringLiteral("Media%1").arg(k)));
        if (!medium.exists())
            return;
        // A folder without an album file is left alone, but the walk goes on past it.
        if (!files::filesWithExtension(medium.path(), QStringLiteral("csa")).isEmpty()
            || !files::filesWithExtension(medium.path(), QStringLiteral("csb")).isEmpty())
            removeTree(medium.path());
    }
}

} // namespace

// Checks and plans first, then builds all media in the destination, and swaps them in only when
// the last one is complete. A stop or an error during building therefore leaves an older backup
// there in place.
bool SplitBackupToFolder(const QString& albumFile, const QString& destination, double sizeMB,
                         const BackupContext& context)
{
    const AlbumLayout album = AlbumLayout::of(albumFile, context.torima);
    if (refusesDestination(album, destination))
        return false;
    // 1: room on the destination's drive.
    if (refusesRoom(album, destination))
        return false;

    BackupSource source;
    if (!source.open(albumFile, context.openAlbum, context.torima))
        return false;
    // 2: every photo must fit on a medium before anything is written.
    QList<SplitPhoto> photos;
    QList<int> media;
    if (!planSplit(source, sizeMB, &photos, &media))
        return false;

    BackupRun run(texts::ProgressTitle, texts::ProgressCaption);
    run.begin();
    SplitWriter writer(source, run, photos, media);
    const int count = mediumCountOf(media);
    // Keeps the finished but uncommitted media; an early return drops the list with none of them
    // committed.
    std::vector<std::unique_ptr<StagedFolder>> built;
    for (int n = 1; n <= count; ++n) {
        std::unique_ptr<StagedFolder> medium = writer.build(n, destination);
        if (!medium) {
            // Errors were already shown by the writer, so a message is due here only when the user
            // stopped the run.
            if (!writer.failed())
                run.interrupted();
            return false;
        }
        built.push_back(std::move(medium));
    }
    // Every medium is complete: only now do they take the place of an older backup.
    run.step(5);
    // Committed in order from Media1. Should one fail, context.written names just those already in
    // place.
    for (auto& medium : built) {
        QString error;
        if (!medium->commit(&error)) {
            run.unexpected(error);
            return false;
        }
        if (context.written)
            context.written->append(medium->finalPath());
    }
    // Runs after the last commit, so surplus folders of the older backup go only once the new set
    // is in place.
    removeStaleMedia(destination, count);
    run.report(texts::DoneTitle, texts::Done, MessageIcon::Information);
    return true;
}

// Unlike the folder variant, this commits each medium right after building it, because the user
// changes the medium in the drive before the next one. It also asks for another medium when
// Media<n> exists and replaces nothing.
bool SplitBackupToMedia(const QString& albumFile, const QString& drive, double sizeMB, const BackupContext& context)
{
    const AlbumLayout album = AlbumLayout::of(albumFile, context.torima);
    if (refusesDestination(album, drive))
        return false;
    Interaction& ui = interaction();
    auto interrupted = [&] {
        ui.message(texts::InterruptedTitle, texts::Interrupted, MessageIcon::Information);
        return false;
    };
    // Steps 1 and 2: the medium is set and has room for a medium's share.
    auto mediumReady = [&](bool first) {
        // With first set, the start question comes before the space check. Otherwise the first
        // pass goes straight to the check, as the caller has just asked for the medium; after a
        // failed check, both cases show the start question again.
        for (;;) {
            if (first && ui.question(texts::SplitStartTitle, texts::SplitStart, Buttons::OkCancel, Answer::Ok,
                                     MessageIcon::Information)
                             != Answer::Ok)
                return false;
            first = true;
            const qint64 free = files::freeSpace(drive);
            // A negative figure counts as no room. The budget must be strictly below the free
            // space: for 100 MB it is 93,323,264 bytes, so a medium with exactly that much free is
            // turned down.
            if (free >= 0 && splitBudget(sizeMB) < free)
                return true;
            if (ui.question(texts::StopTitle, texts::BudgetOverFreeSpace, Buttons::OkCancel, Answer::Cancel,
                            MessageIcon::Warning)
                != Answer::Ok)
                return false;
        }
    };
    if (!mediumReady(true))
        return interrupted();

    BackupSource source;
    if (!source.open(albumFile, context.openAlbum, context.torima))
        return false;
    QList<SplitPhoto> photos;
    QList<int> media;
    if (!planSplit(source, sizeMB, &photos, &media))
        return false;

    BackupRun run(texts::ProgressTitle, texts::ProgressCaption);
    SplitWriter writer(source, run, photos, media);
    const int count = mediumCountOf(media);
    for (int n = 1; n <= count; ++n) {
        if (n > 1) {
            // Ends the progress display before asking for the next medium; begin() below starts it
            // again for each one.
            run.end();
            if (ui.question(texts::mediumDoneTitle(n - 1), texts::NextMedium, Buttons::OkCancel, Answer::Ok,
                            MessageIcon::Information)
                    != Answer::Ok
                || !mediumReady(false))
                return interrupted();
        }
        // 3: a medium that already holds a backup is not used.
        while (QFileInfo::exists(QDir(drive).filePath(QStringLiteral("Media%1").arg(n)))) {
            // The test repeats after each OK, so going on without changing the medium brings the
            // question back until Media<n> is absent or the user cancels.
            run.end();
            if (ui.question(texts::MediumUsedTitle, texts::MediumUsed, Buttons::OkCancel, Answer::Ok,
                            MessageIcon::Warning)
                != Answer::Ok)
                return interrupted();
        }
        run.begin();
        std::unique_ptr<StagedFolder> medium = writer.build(n, drive);
        if (!medium) {
            if (!writer.failed())
                run.interrupted();
            return false;
        }
        QString error;
        // Has to happen before the loop asks for the next medium, while this one is still in the
        // drive.
        if (!medium->commit(&error)) {
            run.unexpected(error);
            return false;
        }
        if (context.written)
            context.written->append(medium->finalPath());
    }
    run.report(texts::DoneTitle, texts::Done, MessageIcon::Information);
    return true;
}

} // namespace zv::backup
