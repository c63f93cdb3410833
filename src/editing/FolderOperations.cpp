/*
 * Creates, renames, deletes, copies, moves and imports folders, keeping the database rows, the
 * tree nodes and the photos' folder keys in step. createFolder is where the other creating methods
 * end up: it writes the row, then adds the node, and the callers settle the name beforehand.
 * Rename and move change the folder first and then swap the path prefix in the keys of the photos
 * below it, while delete empties the folder into the unsorted box before removing it. These photo
 * loops run under EventsOff, which holds back the list's events and announces the affected folders
 * at the end. Without a connected database album the photo changes stay in memory. The photo maker
 * and file importer must be set beforehand, or paste and directory import make folders without
 * photos.
 */
#include "editing/FolderOperations.h"

#include "app/AppState.h"
#include "model/Album.h"
#include "model/AlbumFiles.h"
#include "model/AlbumStore.h"
#include "model/FolderList.h"
#include "model/FolderPath.h"
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "platform/Interaction.h"
#include "store/DatabaseAlbumStore.h"
#include "editing/PhotoTransfer.h"
#include "import/PhotoImportRules.h"
#include "xml/XmlDocument.h"
#include "xml/XmlHelpers.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <functional>
#include <vector>

namespace zv {

namespace {

// Upper bound of the search in uniqueChildName, which gives an empty name when it is passed.
constexpr int kMaxSuffix = 10000000;

// Keeps the photo list's events off for the life of the scope and announces
// the given folders afterwards.
class EventsOff {
public:
    // Remembers the earlier setting instead of assuming events were on, so a scope inside another
    // one does not switch them on too early.
    explicit EventsOff(PhotoList& list) : m_list(list), m_was(list.EnableEvent()) { list.setEnableEvent(false); }
    ~EventsOff()
    {
        // The setting comes back before the announcements, so they go out under the caller's own
        // event setting and not under the one forced here.
        m_list.setEnableEvent(m_was);
        for (const QString& key : m_announce)
            m_list.changeFolderKey(key);
    }
    // Queues a folder for the destructor. Empty keys and repeats are dropped and the order of
    // first mention is kept; nothing is sent until the scope ends.
    void announce(const QString& key)
    {
        if (!key.isEmpty() && !m_announce.contains(key))
            m_announce << key;
    }

private:
    PhotoList& m_list;
    bool m_was;
    QStringList m_announce;
};

} // namespace

// ---------------------------------------------------------------- clipboard

FolderClipboard& FolderClipboard::instance()
{
    // Built on the first call and kept until the program exits, so the reference stays valid for
    // connected receivers.
    static FolderClipboard clipboard;
    return clipboard;
}

void FolderClipboard::setPaths(const QStringList& paths)
{
    // The new list is stored before the signal, so receivers that read paths() see it. The signal
    // is sent even when the paths are the same as before; clear() comes through here too.
    m_paths = paths;
    emit changed();
}

// ---------------------------------------------------------------- names

FolderOperations::FolderOperations(Album& album) : m_album(album) {}

QString FolderOperations::folderNameFrom(const QString& outsideName)
{
    // Repair comes first, so that the number test sees the text that will really be used. The
    // added "@" keeps outside names within the rule of checkRename, which refuses names that read
    // as numbers: "2024" becomes "2024@".
    QString name = repairFolderName(outsideName);
    if (readsAsNumber(name))
        name += QLatin1Char('@');
    return name;
}

QString FolderOperations::uniqueChildName(const FolderList& holder, const QString& base)
{
    // With "A" and "A(1)" taken the result is "A(2)". The suffix goes after the whole base, so a
    // taken "A(1)" gives "A(1)(1)" and not "A(2)".
    if (!holder.IsExists(base))
        return base;
    for (int n = 1; n <= kMaxSuffix; ++n) {
        const QString name = base + QLatin1Char('(') + QString::number(n) + QLatin1Char(')');
        if (!holder.IsExists(name))
            return name;
    }
    // Callers must test for the empty name before they create anything.
    return QString();
}

QString FolderOperations::newFolderBaseName()
{
    return QStringLiteral("新しいフォルダ");
}

// ---------------------------------------------------------------- folders

FolderList& FolderOperations::root() const
{
    return m_album.FolderList();
}

FolderList* FolderOperations::folder(const QString& fullPath) const
{
    return root().SearchFolder(fullPath);
}

bool FolderOperations::construction() const
{
    // Either sign of a general album, the context flag or the path, is enough to make this false.
    // The result goes along with the photo row updates.
    return !(m_album.context().generalAlbum || albumfiles::isGeneralAlbumPath(m_album.albumPath()));
}

// Does not look for a sibling of the same name: callers must have chosen a free one. The returned
// node belongs to the tree.
FolderList* FolderOperations::createFolder(FolderList* parent, const QString& name, const QString& folderType)
{
    if (name.isEmpty())
        return nullptr;
    FolderList& tree = root();
    auto node = FolderList::newFolder(name, folderType);
    // Without a store, or while the tree's database work is suspended, only the node is made and
    // it gets no number here.
    if (tree.store() && !tree.suspendDatabase()) {
        // -1 stands for the top level. A parent whose number is 0 is passed the same way.
        const int parentNo = parent && parent->FolNumber() != 0 ? parent->FolNumber() : -1;
        const auto number = tree.insertFolderRow(parentNo, name, folderType);
        // Leaving before Add means a refused row never shows up as a node; the unattached node is
        // freed with its owner.
        if (!number)
            return nullptr;
        node->setFolNumber(*number);
    }
    return tree.Add(parent, std::move(node));
}

FolderList* FolderOperations::newFolder(FolderList* parent)
{
    if (parent && !isUserFolder(parent))
        return nullptr;
    // The name is made unique among the children of the place where the folder goes, so the same
    // base name may be used again in another folder.
    const QString name = uniqueChildName(parent ? *parent : root(), newFolderBaseName());
    return name.isEmpty() ? nullptr : createFolder(parent, name);
}

// ---------------------------------------------------------------- rename

FolderOperations::RenameRefusal FolderOperations::checkRename(const FolderList& folder, const QString& newName) const
{
    // Must come first: the folder's own name is among its holder's children, so an unchanged name
    // would otherwise be refused as existing.
    if (newName == folder.key())
        return RenameRefusal::None;
    if (readsAsNumber(newName))
        return RenameRefusal::Numeric;
    for (QChar c : forbiddenFolderCharacters())
        if (newName.contains(c))
            return RenameRefusal::ForbiddenCharacter;
    // A folder without a parent is compared with the children of the tree root.
    const FolderList* holder = folder.Parent() ? folder.Parent() : &root();
    if (holder->IsExists(newName))
        return RenameRefusal::Exists;
    // Checked after the sibling test, so a blank name that a sibling already carries is reported
    // as existing, not as empty.
    if (newName.trimmed().isEmpty())
        return RenameRefusal::Empty;
    return RenameRefusal::None;
}

QString FolderOperations::renameMessage(RenameRefusal refusal)
{
    switch (refusal) {
    case RenameRefusal::Numeric:
        return QStringLiteral("数字のみのフォルダ名は利用できません");
    case RenameRefusal::ForbiddenCharacter: {
        QStringList listed;
        // Built from the same character list that checkRename tests, so the message and the rule
        // cannot drift apart.
        for (QChar c : forbiddenFolderCharacters())
            listed << QString(c);
        return QStringLiteral("\\フォルダ名に次の文字は使えません。") + QLatin1Char('\r') + listed.join(QLatin1Char(' '));
    }
    case RenameRefusal::Exists:
        return QStringLiteral("新しいフォルダの名前を変更できません。指定されたフォルダ名は既に存在します。別の名前を指定してください。");
    case RenameRefusal::Empty:
        return QStringLiteral("新しいフォルダの名前を変更できません。指定されたフォルダ名が空白です。");
    case RenameRefusal::None:
        break;
    }
    return QString();
}

QString FolderOperations::renameTitle()
{
    return QStringLiteral("フォルダ名の変更のエラー");
}

TreeLevelCtl::Context FolderOperations::assignmentContext() const
{
    TreeLevelCtl::Context c;
    c.torimaMode = m_album.context().torimaMode;
    // The context holds only a pointer, so a table given through setTorimaCombinations must
    // outlive the operations that use it.
    c.torimaCombinations = m_torima ? m_torima : &appState().torimaCombinations;
    return c;
}

bool FolderOperations::writeItems(Photo& photo)
{
    auto* dbStore = dynamic_cast<DatabaseAlbumStore*>(m_album.store());
    // No connected database counts as success, so that the loops in rename and moveFolder go on
    // and change the photos in memory.
    if (!dbStore || !dbStore->IsConnected())
        return true;
    return dbStore->UpdatePhotoData(photo, m_album.PhotoList().PhotoPropertyList(), {}, construction());
}

bool FolderOperations::rename(FolderList& folder, const QString& newName)
{
    if (!isUserFolder(&folder))
        return false;
    if (newName == folder.key())
        return true;
    const RenameRefusal refusal = checkRename(folder, newName);
    if (refusal != RenameRefusal::None) {
        interaction().message(renameTitle(), renameMessage(refusal), MessageIcon::Error);
        return false;
    }
    // Taken before setKey, because the photos still carry the old path and are found by it.
    const QString oldPath = folder.FullPath();
    // The row is renamed before the node, so a database refusal leaves the tree and the photos
    // untouched. A folder numbered 0, or a tree without a store, skips this step.
    if (AlbumStore* db = root().store(); db && folder.FolNumber() != 0 && !db->FolHenkanDB(folder.FolNumber(), newName))
        return false;
    folder.setKey(newName);
    const QString newPath = folder.FullPath();

    PhotoList& list = m_album.PhotoList();
    EventsOff events(list);
    const TreeLevelCtl::Context context = assignmentContext();
    for (Photo& photo : list) {
        const QString key = photo.FolderKey();
        if (!PhotoList::isInFolder(key, oldPath))
            continue;
        // Swaps only the prefix and keeps what follows. With an old path of 5 characters and a key
        // of 8, the last 3 are put behind the new path; a photo directly in the folder has nothing
        // left over and gets the new path alone.
        TreeLevelCtl::assign(photo, newPath + key.mid(oldPath.size()), m_album.SetFolder(), context);
        if (!writeItems(photo))
            break;
    }
    // Only queued here; it is sent when the scope closes, after the photo loop is over.
    events.announce(newPath);
    return true;
}

// ---------------------------------------------------------------- delete

QString FolderOperations::deleteQuestion(const QString& name, bool withPhotos)
{
    QString text = QStringLiteral("フォルダ '") + name + QStringLiteral("' を削除してもよろしいですか？");
    if (withPhotos)
        text += QStringLiteral("\r\n(※フォルダ内の写真は未整理箱へ移動されます)");
    return text;
}

FolderOperations::DeleteOutcome FolderOperations::deleteFolder(FolderList& folder)
{
    if (!isUserFolder(&folder))
        return DeleteOutcome::Failed;
    const QString path = folder.FullPath();
    PhotoList& list = m_album.PhotoList();
    // Collected before the question because its text depends on whether photos would be moved. The
    // loop below then works from this fixed set, although the moves change the folder keys.
    QList<Photo*> inside;
    for (Photo& photo : list)
        if (PhotoList::isInFolder(photo.FolderKey(), path))
            inside << &photo;

    Interaction& ui = interaction();
    if (ui.question(QStringLiteral("フォルダの削除確認"), deleteQuestion(folder.key(), !inside.isEmpty()),
                    Buttons::YesNo, Answer::No, MessageIcon::Question)
        != Answer::Yes)
        return DeleteOutcome::Declined;

    auto* dbStore = dynamic_cast<DatabaseAlbumStore*>(m_album.store());
    // From here on a null dbStore means that only memory is changed, which covers both another
    // kind of store and a closed connection.
    if (dbStore && !dbStore->IsConnected())
        dbStore = nullptr;

    // What each moved photo was, so that a cancel can put it back.
    struct Moved {
        Photo* photo;
        QString folderKey;
        // The number in the photo's row before the move, needed to restore the row; the folder key
        // alone restores only the photo in memory.
        int folderNo;
    };
    QList<Moved> moved;
    bool cancelled = false;
    bool failed = false;
    {
        // The block ends before the folder is removed, so the announcements go out while it is
        // still in the tree. The early return for a cancel or failure announces nothing, since
        // nothing has been queued by then.
        EventsOff events(list);
        if (!inside.isEmpty()) {
            const QString title = QStringLiteral("フォルダの削除");
            ui.progressBegin(title, QString(), 100);
            const int n = int(inside.size());
            for (int i = 1; i <= n; ++i) {
                // A cancel has to be confirmed. On "No" the progress is closed and begun again,
                // and the loop goes on with the same photo.
                if (ui.progressCancelled()) {
                    if (ui.question(QStringLiteral("確認"), QStringLiteral("中止してもよろしいですか？"),
                                    Buttons::YesNo, Answer::No, MessageIcon::Question)
                        == Answer::Yes) {
                        cancelled = true;
                        break;
                    }
                    ui.progressEnd();
                    ui.progressBegin(title, QString(), 100);
                }
                // Counts the photos already finished, not the current one: at photo 3 of 8 it
                // shows 2/8, that is 25 percent.
                ui.progressUpdate(int(std::lround(double(i - 1) / n * 100)),
                                  QStringLiteral("写真ファイル削除中   %1/%2").arg(i).arg(n));
                Photo* photo = inside.at(i - 1);
                int oldNo = 1;
                if (dbStore) {
                    const auto row = dbStore->database().photo(photo->PhotoFileName());
                    // Read before the update overwrites it. A photo without a row stops the
                    // deletion as a failure.
                    oldNo = row ? row->folderNo : 1;
                    store::PhotoUpdate update;
                    // 1 is the folder number of the unsorted box, the counterpart in the row of
                    // the Unsorted key set below.
                    update.columns = {{QStringLiteral("FolderNo"), 1}};
                    update.construction = construction();
                    if (!row || !dbStore->database().updatePhoto(photo->PhotoFileName(), update)) {
                        dbStore->reportLastError();
                        failed = true;
                        break;
                    }
                }
                // Recorded only after the row was written, so the way back touches just the photos
                // that were really moved. The old key must be saved before the next line replaces
                // it.
                moved.append({photo, photo->FolderKey(), oldNo});
                photo->setFolderKey(folderkeys::Unsorted);
                ui.processEvents();
            }
            ui.progressEnd();
        }
        // Undoes the moves in both places, row and memory, using each photo's own former folder,
        // which may be a sub-folder of the one being deleted.
        if (cancelled || failed) {
            // The folder stays; so do its photos.
            for (const Moved& m : moved) {
                if (dbStore) {
                    store::PhotoUpdate update;
                    update.columns = {{QStringLiteral("FolderNo"), m.folderNo}};
                    update.construction = construction();
                    dbStore->database().updatePhoto(m.photo->PhotoFileName(), update);
                }
                m.photo->setFolderKey(m.folderKey);
            }
            return cancelled ? DeleteOutcome::Cancelled : DeleteOutcome::Failed;
        }
        events.announce(folderkeys::Unsorted);
        events.announce(path);
    }
    // Comes last, when the photos have already left the folder and those below it.
    if (!root().searchRemove(path))
        return DeleteOutcome::Failed; // the rows stay: so does the folder (its photos are in the box)
    return DeleteOutcome::Deleted;
}

// ---------------------------------------------------------------- copy and paste

FolderOperations::PasteResult FolderOperations::pasteFolders(const QStringList& paths, FolderList* target)
{
    PasteResult result;
    Interaction& ui = interaction();
    for (const QString& path : paths) {
        // The clipboard holds paths, not nodes, so each is looked up at paste time. One that no
        // longer leads to a folder is reported and the remaining paths are still pasted.
        const FolderList* source = folder(path);
        if (!source) {
            ui.message(QString(), path + QStringLiteral("は、既に削除されています。") + QLatin1Char('\r')
                           + QStringLiteral("フォルダをコピーできません。"),
                       MessageIcon::Warning);
            continue;
        }
        // A folder cannot be pasted into itself or below itself. Pasting it beside itself is
        // allowed and gets a numbered name from pasteInto.
        if (target && PhotoList::isInFolder(target->FullPath(), path)) {
            ui.message(QString(), source->key() + QStringLiteral("をコピーできません。") + QLatin1Char('\r')
                           + QStringLiteral("受け側のフォルダは、送り側フォルダのサプフォルダです。"),
                       MessageIcon::Warning);
            continue;
        }
        pasteInto(*source, target, result);
    }
    return result;
}

bool FolderOperations::pasteInto(const FolderList& source, FolderList* target, PasteResult& result)
{
    // The shape is taken first: pasting a folder beside itself must not
    // copy what the paste itself makes.
    const FolderShape shape = FolderShape::of(&source);
    const QString name = uniqueChildName(target ? *target : root(), source.key());
    FolderList* made = name.isEmpty() ? nullptr : createFolder(target, name);
    if (!made)
        return false;
    result.made << made;
    // Copies a folder's photos, then goes down into its children. A child that cannot be created
    // is left out with everything below it, while its siblings are still copied. Child names need
    // no suffix because they go into a folder just made.
    std::function<void(const FolderShape&, FolderList&)> copyDown = [&](const FolderShape& s, FolderList& into) {
        copyPhotos(*s.node, into, result);
        for (const FolderShape& child : s.children) {
            if (FolderList* sub = createFolder(&into, child.node->key()))
                copyDown(child, *sub);
        }
    };
    copyDown(shape, *made);
    return true;
}

void FolderOperations::copyPhotos(const FolderList& source, FolderList& made, PasteResult& result)
{
    auto* dbStore = dynamic_cast<DatabaseAlbumStore*>(m_album.store());
    if (!m_maker || !dbStore || !dbStore->IsConnected())
        return;
    QStringList keys;
    // The photos come from the database rows by folder number, so those of sub-folders are not
    // included; copyDown calls this again for each of them.
    for (const store::PhotoRow& row : dbStore->database().photosInFolder(source.FolNumber()))
        keys << QFileInfo(row.photoFileName).completeBaseName();
    if (keys.isEmpty())
        return;
    PhotoTransfer transfer(m_album);
    transfer.setPhotoMaker(m_maker);
    transfer.setActionMode(m_mode);
    result.photos += transfer.paste(keys, &made).photos;
}

// ---------------------------------------------------------------- move

QString FolderOperations::moveMessage(MoveOutcome outcome)
{
    switch (outcome) {
    case MoveOutcome::OntoUnsortedBox:
        return QStringLiteral("未整理箱にはコピーできません");
    case MoveOutcome::NameTaken:
        return QStringLiteral("同名のフォルダが存在します。");
    case MoveOutcome::IntoItself:
        return QStringLiteral("フォルダを移動できません。\r\n受け側のフォルダは、送り側のフォルダのサブフォルダです。");
    default:
        return QString();
    }
}

// All checks come before MoveTree, so a refusal leaves tree, rows and photos as they were.
// Refusals by rule show a message; a path that leads to no user folder fails silently.
FolderOperations::MoveOutcome FolderOperations::moveFolder(const QString& path, FolderList* target, FolderList** moved)
{
    auto refuse = [](MoveOutcome outcome) {
        interaction().message(QString(), moveMessage(outcome), MessageIcon::Warning);
        return outcome;
    };
    if (target && hasFolderType(target, folderkeys::TypeTemp))
        return refuse(MoveOutcome::OntoUnsortedBox);
    FolderList* node = folder(path);
    if (!node || !isUserFolder(node))
        return MoveOutcome::Failed;
    FolderList& holder = target ? *target : root();
    // Also catches a drop onto the folder's present parent, since the folder itself is found there
    // under its name.
    if (holder.IsExists(node->key()))
        return refuse(MoveOutcome::NameTaken);
    if (target && PhotoList::isInFolder(target->FullPath(), path))
        return refuse(MoveOutcome::IntoItself);

    // Work goes on with the returned node, not with the one passed in.
    FolderList* result = holder.MoveTree(node);
    if (!result)
        return MoveOutcome::Failed;
    if (moved)
        *moved = result;
    const QString newPath = result->FullPath();

    // The photos keep their folder numbers and their order in each folder;
    // only the path and the items that follow it change.
    PhotoList& list = m_album.PhotoList();
    EventsOff events(list);
    const TreeLevelCtl::Context context = assignmentContext();
    for (Photo& photo : list) {
        const QString key = photo.FolderKey();
        if (!PhotoList::isInFolder(key, path))
            continue;
        // The argument still holds the old path, so its length marks where the kept rest of the
        // key begins, as in rename.
        TreeLevelCtl::assign(photo, newPath + key.mid(path.size()), m_album.SetFolder(), context);
        if (!writeItems(photo))
            break;
    }
    // Both places have changed: the photos have left the old path and appear under the new one.
    events.announce(path);
    events.announce(newPath);
    return MoveOutcome::Moved;
}

// ---------------------------------------------------------------- photos

// ---------------------------------------------------------------- directory import

QList<FolderOperations::DirectoryEntry> FolderOperations::listDirectory(const QString& directory)
{
    QList<DirectoryEntry> entries;
    const QFileInfo top(directory);
    // Goes down depth first, adding each directory's name to the relative path. A directory that
    // holds only sub-directories gets no entry of its own; its name appears in the paths of those
    // below it.
    std::function<void(const QDir&, const QString&)> walk = [&](const QDir& dir, const QString& relative) {
        const QFileInfoList fileInfos = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
        // Leaving out "." and ".." is essential, as the walk would otherwise enter the same
        // directories again without end.
        const QFileInfoList dirInfos = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        if (fileInfos.isEmpty() && dirInfos.isEmpty())
            entries.append({relative, QString(), dir.absolutePath()});
        for (const QFileInfo& f : fileInfos) {
            if (photoimport::isImageFilterExtension(f.suffix()))
                entries.append({relative, f.fileName(), f.absoluteFilePath()});
            else
                entries.append({relative, QString(), dir.absolutePath()});
        }
        for (const QFileInfo& d : dirInfos)
            walk(QDir(d.absoluteFilePath()), relative + QLatin1Char('\\') + d.fileName());
    };
    walk(QDir(top.absoluteFilePath()), top.fileName());
    return entries;
}

QString FolderOperations::directoryImportQuestion(const QString& directory)
{
    return QStringLiteral("［") + directory + QStringLiteral("\\") + QStringLiteral("］") + QLatin1Char('\r')
        + QStringLiteral("から下位のフォルダを取込みます。") + QLatin1Char('\r') + QStringLiteral("よろしいですか？");
}

bool FolderOperations::importDirectory(const QString& directory, FolderList* current, FolderList** topOut)
{
    Interaction& ui = interaction();
    const QString title = QStringLiteral("確認");
    if (ui.question(title, directoryImportQuestion(directory), Buttons::YesNo, Answer::Yes, MessageIcon::Question)
        != Answer::Yes)
        return false;

    // The unsorted box cannot hold folders, so having it selected means importing to the top
    // level.
    if (current && hasFolderType(current, folderkeys::TypeTemp))
        current = nullptr;
    if (current && !isUserFolder(current))
        return false;
    const QString topName = folderNameFrom(QFileInfo(directory).fileName());
    QString name;
    // A taken name is handled in two ways: below a folder it gets a numbered suffix, at the top
    // level the import is refused.
    if (current) {
        name = uniqueChildName(*current, topName);
    } else {
        if (root().IsExists(topName)) {
            ui.message(title, QStringLiteral("ﾙｰﾄ上に同じﾌｫﾙﾀﾞ名があるので、追加できません。"), MessageIcon::Information);
            return false;
        }
        name = topName;
    }
    FolderList* top = name.isEmpty() ? nullptr : createFolder(current, name);
    if (!top)
        return false;
    // Set before the files are read, so the caller gets the top folder even when the import stops
    // early.
    if (topOut)
        *topOut = top;

    const QList<DirectoryEntry> entries = listDirectory(directory);
    for (const DirectoryEntry& entry : entries) {
        ui.processEvents();
        // The first part is the chosen directory itself: the top folder.
        const QStringList parts = entry.relativeDirectory.split(QLatin1Char('\\'));
        FolderList* node = top;
        // Starts at 1 because part 0 is the chosen directory. "Site\Day1\Am" has three parts and
        // leads to "Day1" and then "Am" below the top folder.
        for (int i = 1; i < parts.size(); ++i) {
            // Allows 20 levels below the top folder. A deeper entry ends the whole import, not
            // just that entry; what was made so far stays, and the result is still true.
            if (i > 20) {
                ui.message(title, QStringLiteral("取り込む階層が深すぎる為、取り込めませんでした。"),
                           MessageIcon::Information);
                return true;
            }
            // The lookup must use the converted name, since that is the one the folder was created
            // under. Directories whose names convert to the same text therefore share one folder.
            const QString sub = folderNameFrom(parts.at(i));
            FolderList* child = node->Item(sub);
            if (!child)
                child = createFolder(node, sub);
            if (!child)
                return true;
            node = child;
        }
        if (!entry.fileName.isEmpty() && m_importer)
            m_importer(entry.absolutePath, *node);
    }
    ui.message(title, QStringLiteral("取り込みを完了しました。"), MessageIcon::Information);
    return true;
}

// ---------------------------------------------------------------- new album, missing paths

QList<FolderList*> FolderOperations::startFolderNew(const QStringList& names)
{
    QList<FolderList*> made;
    for (const QString& raw : names) {
        const QString name = repairFolderName(raw);
        // Folders are added at once, so a name given twice is made only the first time. Skipped
        // names are missing from the result, which can be shorter than the input.
        if (name.trimmed().isEmpty() || root().IsExists(name))
            continue;
        if (FolderList* f = createFolder(nullptr, name))
            made << f;
    }
    return made;
}

QStringList FolderOperations::treeMasterNames(const QString& treeMasterFile)
{
    QStringList names;
    const XmlDocument doc = LoadXml(treeMasterFile);
    if (doc.isNull())
        return names;
    for (xmlNodePtr child : childElements(doc.root()))
        names << GetAttribute(child, QStringLiteral("Name"));
    return names;
}

bool FolderOperations::fillFromMaster(FolderList& folder, const QString& masterFile)
{
    const XmlDocument doc = LoadXml(masterFile);
    if (doc.isNull() || !doc.root())
        return false;
    std::function<bool(xmlNodePtr, FolderList&)> copy = [&](xmlNodePtr element, FolderList& into) {
        for (xmlNodePtr f : childElements(element, QStringLiteral("f"))) {
            const QString name = repairFolderName(GetAttribute(f, QStringLiteral("Name")));
            // A skipped element takes its nested elements with it: a folder that already exists is
            // not filled further.
            if (name.trimmed().isEmpty() || into.IsExists(name))
                continue;
            FolderList* made = createFolder(&into, name);
            // A failure at any depth ends the whole copy, because each level passes the false on.
            if (!made || !copy(f, *made))
                return false;
        }
        return true;
    };
    return copy(doc.root(), folder);
}

FolderList* FolderOperations::Import_FolderNew(const QString& path, QString* error)
{
    // folderForPath decides which parts are missing and calls back for each, so these folders get
    // their rows and numbers through createFolder as well.
    return folderForPath(root(), path, ForbiddenNames::Repair,
                         [this](FolderList* parent, const QString& name) { return createFolder(parent, name); }, error);
}

// ---------------------------------------------------------------- folder order

bool FolderOperations::writeSiblingOrder(const QList<int>& folderNosInOrder, bool topLevel)
{
    auto* dbStore = dynamic_cast<DatabaseAlbumStore*>(m_album.store());
    if (!dbStore || !dbStore->IsConnected())
        return false;
    store::AlbumDatabase& db = dbStore->database();
    // The second argument is the first order number: top-level folders count from 2, others from
    // 1. Only the rows are written; the tree in memory is not rearranged here.
    if (db.setFolderOrder(folderNosInOrder, topLevel ? 2 : 1))
        return true;
    interaction().message(QString(),
                          db.lastError().text + QLatin1Char(' ') + QString::number(db.lastError().code)
                              + QStringLiteral(" (cmdMove_Click)"),
                          MessageIcon::Error);
    return false;
}

bool FolderOperations::reloadFolders()
{
    AlbumStore* store = m_album.store();
    if (!store)
        return false;
    // Replaces the whole tree, so FolderList pointers and references obtained earlier must not be
    // used afterwards.
    m_album.setFolderList(std::make_unique<FolderList>());
    // The new tree starts without a store and must be given one before it can load from it.
    m_album.FolderList().setStore(store);
    FolderLoadOptions options;
    // The management folder follows from the album's standard and has to be set before the load.
    options.management = managementFolderFor(m_album.context().standardKind);
    return m_album.FolderList().LoadFromStore(options).ok;
}

} // namespace zv
