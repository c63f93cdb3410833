/*
 * Reads an album document together with its database rows into an Album, and writes both sides
 * back. openAlbum needs a connected DatabaseAlbumStore. It lets readDocument load template,
 * document elements, folder tree and photos in that order, because each step uses what the one
 * before put into the album, and then runs the file checks. The save methods share writeDocument
 * and differ in the document form they ask for; saveAlbum also brings the Photo, Stamp and Draft
 * folders into line. CreateStore builds the folders, the database and the first document of a new
 * album. The definition file and kind read from the document stay in the object, so that
 * standardInfo can write them out again.
 */
#include "store/AlbumPersisterCsa.h"

#include "model/Album.h"
#include "model/AlbumFiles.h"
#include "model/AlbumTemplate.h"
#include "model/PhotoColumns.h"
#include "model/PropertyXml.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"
#include "store/DatabaseAlbumStore.h"
#include "xml/XmlHelpers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace zv {
namespace {

const QString kSaveError = QStringLiteral("アルバムSAVEエラー");

// The save message, with the reason (a full disk, a file that may not be
// written) on a line of its own.
QString saveErrorText(const QString& text, const QString& reason)
{
    return reason.isEmpty() ? text : text + QStringLiteral("\r\n") + reason;
}
// The two values of the yes/no album items. readAlbumItems compares the stored flags with kSuru,
// and a value other than kSuru counts as no.
const QString kSuru = QStringLiteral("する");
const QString kShinai = QStringLiteral("しない");

// Adds the slash only where it is lacking, so a folder may be passed in either form. An empty
// string comes back as "/".
QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString lowerName(const xmlNode* n)
{
    return nodeName(n).toLower();
}

// Copies the element with its whole subtree (the last argument 1) into a document of its own, so
// the copy outlives the document it was read from. The cast is there because libxml2 takes a
// non-const node. If the copy fails, the result is a document without a root.
XmlDocument copyAsDocument(const xmlNode* element)
{
    XmlDocument doc = XmlDocument::create();
    xmlNodePtr copy = xmlDocCopyNode(const_cast<xmlNodePtr>(element), doc.get(), 1);
    if (copy)
        xmlDocSetRootElement(doc.get(), copy);
    return doc;
}

// An error on its way to brokenDocumentText: the number is one fixed in this code (53, 75) or a
// database error code.
struct ReadFailure {
    int number;
    QString description;
};

// ---- album items -----------------------------------------------------------

void readAlbumItems(xmlNodePtr listElement, PropertyList& items)
{
    // Older documents hold the arrangement as two flags, which become the two items 写真整理フラグ and
    // 電子納品対象. The book flag is only remembered; the items are set when the original flag is met.
    // So the book element has to come first, and a document with the book flag alone sets neither
    // item.
    const QString keyArrangementBook = QStringLiteral("写真整理フラグ(工事写真帳)");
    const QString keyArrangementOriginal = QStringLiteral("写真整理フラグ(原本)");
    QString rememberedBook;
    for (xmlNodePtr e : childElements(listElement, QStringLiteral("Property"))) {
        const QString key = GetAttribute(e, QStringLiteral("Key"));
        const QString value = GetAttribute(e, QStringLiteral("Value"));
        if (key == keyArrangementBook) {
            rememberedBook = value;
            continue;
        }
        if (key == keyArrangementOriginal) {
            QString arrangement;
            QString delivery;
            // The book flag wins over the original flag. Book する gives 工事写真帳として提出 / する whatever
            // the original says; book しない with original する gives 原本としてのみ提出 / する; both しない gives
            // 工事写真帳として提出 / しない.
            if (rememberedBook == kSuru) {
                arrangement = QStringLiteral("工事写真帳として提出");
                delivery = kSuru;
            } else if (value == kSuru) {
                arrangement = QStringLiteral("原本としてのみ提出");
                delivery = kSuru;
            } else {
                arrangement = QStringLiteral("工事写真帳として提出");
                delivery = kShinai;
            }
            items.setValue(QStringLiteral("写真整理フラグ"), arrangement);
            items.setValue(QStringLiteral("電子納品対象"), delivery);
            continue;
        }
        // An item the template already supplied is filled in place, so it keeps its position in
        // the list. Only keys unknown to the template create a new item below.
        if (Property* existing = items.Item(key)) {
            propertyxml::read(e, *existing, PropertyXmlFlavor::Album);
            continue;
        }
        auto created = propertyxml::fromElement(e, PropertyXmlFlavor::Album);
        // A further value of a multi-value item goes behind the earlier one, which keeps the group
        // together. Without an earlier one it is appended like a plain item.
        if (created->MultiValue()) {
            if (const Property* earlier = items.SearchMulti(*created)) {
                items.AddAfter(earlier, std::move(created));
                continue;
            }
        }
        items.Add(std::move(created));
    }
}

// ---- SetFolder -------------------------------------------------------------

void readSetFolder(xmlNodePtr element, Album& album, bool general)
{
    // The move setting is taken over even when the element has no children. The early return
    // further down keeps only the default item list.
    SetFolder& setFolder = album.SetFolder();
    setFolder.setSetFolderMoveEnabled(GetAttribute(element, QStringLiteral("SetFolderMoveEnabled"))
                                      == QLatin1String("True"));
    struct Entry {
        QString key, caption, value;
    };
    QList<Entry> entries;
    const QList<xmlNodePtr> children = childElements(element);
    // Looks through all children before the main loop, because 写真タイトル may stand after 細別 and must
    // not be entered twice. Where it is absent altogether, an entry with value "0" is put directly
    // behind 細別.
    bool hasTitle = false;
    for (xmlNodePtr c : children)
        hasTitle = hasTitle || GetAttribute(c, QStringLiteral("Key")) == QStringLiteral("写真タイトル");
    for (xmlNodePtr c : children) {
        const QString key = GetAttribute(c, QStringLiteral("Key"));
        entries.append({key, GetAttribute(c, QStringLiteral("Caption")), GetAttribute(c, QStringLiteral("Value"))});
        if (!hasTitle && key == QStringLiteral("細別"))
            entries.append({QStringLiteral("写真タイトル"), QStringLiteral("写真タイトル"), QStringLiteral("0")});
    }
    if (children.isEmpty())
        return; // the defaults stay

    auto list = std::make_unique<PropertyList>();
    auto add = [&](const QString& key, const QString& caption, const QString& value) {
        auto p = std::make_unique<Property>();
        p->setKey(key);
        p->setCaption(caption);
        p->setValue(value);
        list->Add(std::move(p));
    };
    if (!general) {
        for (const Entry& e : entries)
            add(e.key, e.caption, e.value);
    } else {
        // For a general album the template decides which items appear, in which order and with
        // which captions; the document contributes values alone. Visible items outside this list
        // are taken, and one the document does not mention gets "0". Document entries without a
        // template item are dropped.
        static const QStringList skipped = {QStringLiteral("印刷対象"), QStringLiteral("写真ファイル名"),
                                            QStringLiteral("写真タイトル")};
        for (const Property& def : album.PhotoList().PhotoPropertyList()) {
            if (!def.Visible() || skipped.contains(def.Key()))
                continue;
            QString value = QStringLiteral("0");
            // The first entry with the key counts; later duplicates are ignored.
            for (const Entry& e : entries)
                if (e.key == def.Key()) {
                    value = e.value;
                    break;
                }
            add(def.Key(), def.Caption(), value);
        }
    }
    setFolder.setPhotoPropertyList(std::move(list));
}

// ---- folder tree -------------------------------------------------------------

// Writes the folders of an older document's folder list into an album
// database that holds only the fixed folder rows. Folder numbers come from
// the document where they are free, else greatest + 1.
bool insertDocumentFolders(xmlNodePtr folderList, store::AlbumDatabase& db, QStringList* masters,
                           ReadFailure* failure)
{
    // All folders go in within one transaction, and the commit comes only after the whole tree has
    // been walked. A failed insert leaves before the commit, so a partly written tree is not
    // committed.
    store::SqlTransaction tx(db.connection());
    if (!tx.begin()) {
        *failure = {db.connection().errorCode(), db.connection().errorText()};
        return false;
    }
    // Numbers of existing rows are reserved first, so a folder of the document cannot take the
    // number of a fixed row.
    QSet<int> used;
    for (const store::FolderRow& r : db.folders())
        used.insert(r.folderNo);
    int greatest = 1;
    for (int n : used)
        greatest = std::max(greatest, n);

    std::function<bool(xmlNodePtr, int)> walk = [&](xmlNodePtr parent, int parentNo) {
        // Order counts separately within each parent. Top-level folders (parentNo -1) start at 2,
        // leaving the lower positions free; nested ones start at 1.
        int order = parentNo < 0 ? 2 : 1;
        for (xmlNodePtr e : childElements(parent, QStringLiteral("Folder"))) {
            const QString key = GetAttribute(e, QStringLiteral("Key"));
            const QString type = GetAttribute(e, QStringLiteral("FolderType"));
            if (parentNo < 0) {
                // Master folders are not inserted as rows. Their keys are handed back so that
                // readDocument can add them once the tree is loaded; what lies below them in the
                // document is not walked.
                if (type == folderkeys::TypeMaster) {
                    if (key != QStringLiteral("(マスタなし)"))
                        masters->append(key);
                    continue;
                }
                // The fixed folders are already rows.
                if (key == folderkeys::Unsorted || type == folderkeys::TypeIndexC
                    || type == folderkeys::TypeIndexD || type == folderkeys::TypeTemp)
                    continue;
            }
            bool ok = false;
            int number = GetAttribute(e, QStringLiteral("FolderNo")).toInt(&ok);
            // A missing, unreadable, low (0 or 1) or used number is replaced. With 0 and 1 taken,
            // the document numbers 5, 5 and none become 5, 6 and 7. Since greatest follows each
            // number given out, greatest + 1 is free at every step.
            if (!ok || number <= 1 || used.contains(number))
                number = greatest + 1;
            greatest = std::max(greatest, number);
            used.insert(number);
            store::FolderRow row;
            row.folderNo = number;
            row.folderMei = key;
            row.folderType = type.isEmpty() ? folderkeys::TypeUser : type;
            row.parentNo = parentNo;
            row.pOrder = order++;
            if (!db.insertFolder(row))
                return false;
            // The children get the number actually assigned, not the one in the document, so they
            // stay attached when their parent was renumbered.
            if (!walk(e, number))
                return false;
        }
        return true;
    };
    if (!walk(folderList, -1) || !tx.commit()) {
        // A failure may come from an insert or from the commit. When the database object holds no
        // text for it, the connection's text is used.
        const store::DbError& e = db.lastError();
        *failure = {e.code, e.text.isEmpty() ? db.connection().errorText() : e.text};
        return false;
    }
    return true;
}

// Maps folder numbers to full paths, each parent before its children. If a number occurs twice,
// the path met first stays.
void collectPaths(const FolderList& node, QHash<int, QString>& paths)
{
    for (const FolderList& child : node) {
        if (!paths.contains(child.FolNumber()))
            paths.insert(child.FolNumber(), child.FullPath());
        collectPaths(child, paths);
    }
}

// ---- photos and drawings ---------------------------------------------------------

void fillDrawingItems(Photo& photo, const store::DraftRows& rows)
{
    const QStringList& bases = drawingItemBases();
    // Position in drawingItemBases to index in dcol: the fifth base has no column, so the sixth
    // reads dcol[4]. The table has six entries, so the list of bases must not grow beyond six
    // without it.
    const int columnOfBase[6] = {0, 1, 2, 3, -1, 4}; // the MIME item has no column
    PropertyList& items = photo.propertyList();
    for (int i = 0; i < rows.size(); ++i) {
        const store::DraftRow& row = rows.at(i);
        const int serial = i + 1;
        for (int b = 0; b < bases.size(); ++b) {
            const QString value = columnOfBase[b] < 0 ? QString() : row.dcol[columnOfBase[b]];
            // The first drawing is written to the items with serial 1, and its MIME item is left
            // untouched. Later drawings go through setMultiValueItem for every base, the MIME item
            // included with an empty value, so that each serial has a complete set.
            if (serial == 1) {
                if (columnOfBase[b] >= 0)
                    items.setValue(serialKey(bases.at(b), 1), value);
            } else {
                photo.setMultiValueItem(bases.at(b), serial, value);
            }
        }
    }
}

// Needs the folder tree and the photo item list in place: the photos take their folder keys from
// the one and their items from the other. Returns false with the failure filled in when either
// query fails, before the list has been touched.
bool loadPhotos(Album& album, store::AlbumDatabase& db, ReadFailure* failure)
{
    Interaction& ui = interaction();
    PhotoList& list = album.PhotoList();
    const store::PhotoRows rows = db.photos();
    // An album without photos also gives an empty result, so the error state has to be asked to
    // tell the two apart.
    if (db.lastError().isError()) {
        *failure = {db.lastError().code, db.lastError().text};
        return false;
    }
    const store::DraftRows drafts = db.drafts();
    if (db.lastError().isError()) {
        *failure = {db.lastError().code, db.lastError().text};
        return false;
    }
    // Groups the drawings by photo once, instead of searching them for every photo. The order of
    // the query is kept within a group, and fillDrawingItems numbers the drawings by it.
    QHash<int, store::DraftRows> draftsOfPhoto;
    for (const store::DraftRow& d : drafts)
        draftsOfPhoto[d.photoNo].append(d);

    QHash<int, QString> folderPaths;
    collectPaths(album.FolderList(), folderPaths);

    const QStringList pcolKeys = photocolumns::keys(list.PhotoPropertyList());
    // One more than the number of rows, so the loop ends short of 100 and the final update
    // completes the bar. With 3 rows the steps are 62, 75 and 87, then 100.
    const int total = int(rows.size()) + 1;
    ui.progressBegin(QString(), QStringLiteral("写真情報を取得中です"), 100);
    // Events are off while photos are added and go back to their former state afterwards, not
    // simply to on. The key cache is reset once, after the last photo.
    const bool events = list.EnableEvent();
    list.setEnableEvent(false);
    int count = 0;
    for (const store::PhotoRow& row : rows) {
        ++count;
        // A name that is not one plain component never becomes a path.
        if (!files::isPlainName(row.photoFileName))
            continue;
        // A photo whose folder number is not in the tree is put into 未整理箱, so it stays reachable.
        QString folderKey = folderPaths.value(row.folderNo);
        if (folderKey.isEmpty())
            folderKey = QStringLiteral("未整理箱");
        list.Add(AlbumPersisterCsa::photoFromRow(list, pcolKeys, row, draftsOfPhoto.value(row.photoNo), folderKey));

        ui.progressUpdate(50 + int(double(count) / total * 50),
                          row.pcol(5) + QStringLiteral("を処理しています。") + QStringLiteral("(%1/%2)").arg(count).arg(total));
        ui.processEvents();
    }
    list.setEnableEvent(events);
    list.resetKeyCache();

    DraftList& draftList = list.DraftList();
    for (const store::DraftRow& d : drafts) {
        if (!files::isPlainName(d.draftFileName))
            continue;
        Draft* draft = draftList.Add();
        // The key is "D" and the number padded to seven digits: drawing 12 becomes D0000012.
        draft->setKey(QStringLiteral("D%1").arg(d.draftNo, 7, 10, QLatin1Char('0')));
        draft->setDraftFileName(d.draftFileName);
    }
    draftList.resetKeyCache();
    ui.progressUpdate(100);
    ui.progressEnd();
    return true;
}

// ---- files folder ------------------------------------------------------------------

bool sameFile(const QFileInfo& a, const QFileInfo& b)
{
    // Compares size and modification time only; the contents are not read. If either file is
    // missing, the two do not count as the same.
    return a.exists() && b.exists() && a.size() == b.size() && a.lastModified() == b.lastModified();
}

// Brings one subfolder into line: deletes the files no entry names, copies
// each entry's source unless an equal file is there.
bool syncSubfolder(const QString& folder, const QList<QPair<QString, QString>>& entries /* name, source */)
{
    if (!QDir().mkpath(folder)) {
        showError(kSaveError);
        return false;
    }
    // Names are compared in lower case, so P0000111.jpg on disk is kept for an entry P0000111.JPG.
    // With no entries, every file lying directly in the folder is up for removal; sub-folders are
    // not looked at.
    QSet<QString> wanted;
    for (const auto& e : entries)
        wanted.insert(e.first.toLower());
    // Hidden and system files are listed as well, as Qt would otherwise leave them out and they
    // would stay behind.
    const QFileInfoList present = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : present)
        if (!wanted.contains(f.fileName().toLower()))
            QFile::remove(f.absoluteFilePath());
    for (const auto& e : entries) {
        const QString source = files::resolve(e.second);
        const QString target = files::resolve(QDir(folder).filePath(e.first));
        const QFileInfo si(source), ti(target);
        // An entry without a source file is passed over without an error. A file already standing
        // under its name stays, since the name is among the wanted ones.
        if (!si.exists())
            continue;
        // When an album is saved in place, source and target are one file and there is nothing to
        // copy. The canonical paths also see this through links.
        if (ti.exists() && si.canonicalFilePath() == ti.canonicalFilePath())
            continue;
        if (sameFile(si, ti))
            continue;
        const files::WriteResult copied = files::copyAtomic(source, target);
        if (!copied.ok) {
            showError(QStringLiteral("FileCopyエラー ") + source + copied.error);
            return false;
        }
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------

std::unique_ptr<Photo> AlbumPersisterCsa::photoFromRow(const PhotoList& list, const QStringList& pcolKeys,
                                                       const store::PhotoRow& row, const store::DraftRows& drafts,
                                                       const QString& folderKey)
{
    // Builds one photo from its row, with the folders and a copy of the item list taken from the
    // photo list. The clone matters: values are written into it, and a shared list would give all
    // photos the values of the last one.
    auto photo = std::make_unique<Photo>();
    photo->setPropertyList(list.PhotoPropertyList().Clone());
    photo->setPhotoFolder(list.PhotoFolder());
    photo->setStampFolder(list.StampFolder());
    // The key is the file name without its last extension, and the stamp name follows from it:
    // P0000111.JPG gives key P0000111 and stamp P0000111.BMP.
    const QString key = QFileInfo(row.photoFileName).completeBaseName();
    photo->setKey(key);
    photo->setStampFileName(key + QStringLiteral(".BMP")); // the one spelling the import writes
    PropertyList& items = photo->propertyList();
    // Columns count from 1 and keys from 0, so pcolKeys[0] takes pcol(1). A key without an item in
    // the list is skipped, and the columns after it keep their places.
    for (int n = 0; n < pcolKeys.size(); ++n)
        if (Property* p = items.Item(pcolKeys.at(n)))
            p->setValue(row.pcol(n + 1));
    photo->setPhotoFileName(row.photoFileName);
    fillDrawingItems(*photo, drafts);
    photo->setFolderKey(folderKey);
    return photo;
}

AlbumPersisterCsa::AlbumPersisterCsa(const QString& albumPath, Options options)
    : m_path(albumPath), m_options(std::move(options))
{
}

// Maps a template name stored in a document to the name the template file goes by now. Only exact
// matches are replaced; other names, an empty one included, come back unchanged, so callers still
// check the result with isPlainName.
QString AlbumPersisterCsa::currentTemplateName(const QString& stored)
{
    static const QList<QPair<QString, QString>> renamed = {
        {QStringLiteral("高知県 デジタル写真管理情報基準 H16年7月版"),
         QStringLiteral("高知県 デジタル写真管理情報基準 H16年4月版")},
        {QStringLiteral("高知県 デジタル写真管理情報基準 H16年7月版（設計）"),
         QStringLiteral("高知県 デジタル写真管理情報基準 H16年4月版（設計）")},
        {QStringLiteral("国土交通省 デジタル写真管理情報基準 H18年1月版（平成18年3月以前用）"),
         QStringLiteral("国土交通省 デジタル写真管理情報基準 H18年1月版（PHOTO03.DTD）")},
    };
    for (const auto& r : renamed)
        if (r.first == stored)
            return r.second;
    return stored;
}

QString AlbumPersisterCsa::brokenDocumentText(int number, const QString& description)
{
    return QStringLiteral("アルバムの仕分け箱情報が壊れています｡\r\nバックアップから復旧するか､サポートに連絡してください。\r\n（")
        + QString::number(number) + QStringLiteral("：") + description + QStringLiteral(")");
}

QString AlbumPersisterCsa::unreadableDocumentText(const QString& albumPath, int line, const QString& reason)
{
    QString text = QStringLiteral("アルバムファイル『") + albumPath
        + QStringLiteral("』を読み込めません。XML文書として正しくありません。\r\n（");
    // A line of 0 or less means that no position is known, and the part with 行目 is left out.
    if (line > 0)
        text += QString::number(line) + QStringLiteral("行目：");
    return text + reason + QStringLiteral("）\r\nバックアップから復旧するか､サポートに連絡してください。");
}

// The album must already have its photo list. Photos and drawings carry their own folder, so those
// already in the list are updated along with it; photos added later take theirs from the list in
// photoFromRow.
void AlbumPersisterCsa::setAlbumFolders(Album& album, const QString& albumPath)
{
    const QString files = albumfiles::filesFolder(albumPath);
    album.setAlbumFolder(withSlash(QFileInfo(albumPath).absolutePath()));
    album.setAlbumPath(albumPath);
    PhotoList& list = album.PhotoList();
    list.setPhotoFolder(withSlash(QDir(files).filePath(QStringLiteral("Photo"))));
    list.setStampFolder(withSlash(QDir(files).filePath(QStringLiteral("Stamp"))));
    list.setDraftFolder(withSlash(QDir(files).filePath(QStringLiteral("Draft"))));
    for (Photo& p : list) {
        p.setPhotoFolder(list.PhotoFolder());
        p.setStampFolder(list.StampFolder());
    }
    for (Draft& d : list.DraftList())
        d.setDraftFolder(list.DraftFolder());
}

// Gets the photo item keys of an album from its template without opening the album. On failure the
// error is set and keys is left as it was; on success its old content is replaced.
bool AlbumPersisterCsa::photoItemKeys(const QString& albumPath, const QString& templateFolder, bool general,
                                      QStringList* keys, QString* error)
{
    XmlDocument doc = loadXmlQuietly(albumPath);
    if (doc.isNull() || !doc.root()) {
        *error = QStringLiteral("アルバムファイルを読み込めません: ") + albumPath;
        return false;
    }
    const QString name = currentTemplateName(GetAttribute(doc.root(), QStringLiteral("TemplateName")));
    if (!files::isPlainName(name)) {
        *error = QStringLiteral("テンプレート名が正しくありません: ") + name;
        return false;
    }
    QString path = files::join(templateFolder, name);
    const QString copy = QDir(albumfiles::filesFolder(albumPath)).filePath(name);
    // A general album may carry its own copy of the template in its files folder, and that copy
    // goes before the one in the template folder. readDocument makes the same choice, so both see
    // the same items.
    if (general && files::exists(copy))
        path = files::resolve(copy);
    AlbumTemplate tmpl;
    if (!tmpl.OpenTemplate(path, {general, false}) || !tmpl.PhotoPropertyList()) {
        *error = AlbumTemplate::readErrorText(path);
        return false;
    }
    keys->clear();
    for (const Property& p : *tmpl.PhotoPropertyList())
        keys->append(p.Key());
    return true;
}

void AlbumPersisterCsa::installStandardDefinition(const AlbumStandardInfo& info)
{
    const QString programDir = info.programDir.isEmpty() ? paths::programDir() : info.programDir;
    const QString path = files::join(programDir, QStringLiteral("Def/") + info.definitionFile);
    // The name must be one plain component, so the path stays inside Def. An empty, unsuitable or
    // missing file clears the setting, and no definition of a formerly opened album remains in
    // force.
    if (info.definitionFile.isEmpty() || !files::isPlainName(info.definitionFile)
        || !QFileInfo(files::resolve(path)).isFile()) {
        setDefinitionFile(QString());
        return;
    }
    setDefinitionFile(files::resolve(path));
}

// Settles definition file and kind separately, in the order options, values read by readDocument,
// document on disk. An option giving only the kind is thus combined with the definition file
// already recorded. For a new album without a document, both may stay empty.
AlbumStandardInfo AlbumPersisterCsa::standardInfo() const
{
    AlbumStandardInfo info = m_options.standard;
    if (info.definitionFile.isEmpty())
        info.definitionFile = m_readDefinitionFile;
    if (info.kind.isEmpty())
        info.kind = m_readKind;
    if ((info.definitionFile.isEmpty() || info.kind.isEmpty()) && QFileInfo(m_path).isFile()) {
        // Keep what the document on disk records.
        XmlDocument doc = loadXmlQuietly(m_path);
        if (doc.root()) {
            if (info.definitionFile.isEmpty())
                info.definitionFile = GetAttribute(doc.root(), QStringLiteral("KENSAMODE"));
            if (info.kind.isEmpty())
                info.kind = GetAttribute(doc.root(), QStringLiteral("RQMode"));
        }
    }
    return info;
}

// Writes the document and reports failure only through error. The callers show the message, each
// with its own text.
bool AlbumPersisterCsa::writeDocument(Album& album, AlbumDocumentForm form, QString* error)
{
    if (m_path.isEmpty()) {
        *error = QStringLiteral("アルバムファイルが指定されていません");
        return false;
    }
    return albumdocument::write(m_path, album, form, standardInfo(), error);
}

bool AlbumPersisterCsa::SavePro(Album& album, bool)
{
    QString error;
    if (!writeDocument(album, AlbumDocumentForm::Document, &error)) {
        showError(saveErrorText(kSaveError + QStringLiteral("\r(AlbumPersister_SavePro)"), error));
        return false;
    }
    return true;
}

bool AlbumPersisterCsa::InitSave(Album& album)
{
    QString error;
    if (!writeDocument(album, AlbumDocumentForm::Initial, &error)) {
        showError(saveErrorText(kSaveError, error));
        return false;
    }
    return true;
}

// The document is written before the files are touched. If it fails, the folders stay as they are;
// if the files fail, the new document is already in place and false is returned.
bool AlbumPersisterCsa::saveAlbum(Album& album)
{
    QString error;
    if (!writeDocument(album, AlbumDocumentForm::Full, &error)) {
        showError(saveErrorText(kSaveError, error));
        return false;
    }
    return syncFilesFolder(album);
}

// Builds the lists of names that belong in the three folders and hands them to syncSubfolder,
// which deletes what is not listed. With a connected database store the rows decide; otherwise the
// lists in memory do.
bool AlbumPersisterCsa::syncFilesFolder(Album& album)
{
    const QString filesDir = albumfiles::filesFolder(m_path);
    if (!QDir().mkpath(filesDir)) {
        showError(kSaveError);
        return false;
    }
    PhotoList& list = album.PhotoList();
    auto* store = dynamic_cast<DatabaseAlbumStore*>(album.store());
    const bool fromRows = store && store->IsConnected();

    // Photos against the photo rows, stamps against the photos, drawings
    // against the drawing rows.
    QList<QPair<QString, QString>> photos, stamps, drafts;
    QSet<QString> rowPhotos;
    if (fromRows) {
        for (const store::PhotoRow& r : store->database().photos())
            rowPhotos.insert(r.photoFileName);
    }
    for (const Photo& p : list) {
        const QString name = p.PhotoFileName();
        // A photo in the list but without a row is left out together with its stamp, so neither
        // counts as wanted. The comparison with the row names respects case.
        if (!files::isPlainName(name) || (fromRows && !rowPhotos.contains(name)))
            continue;
        photos.append({name, p.PhotoFullPath()});
        if (files::isPlainName(p.StampFileName()))
            stamps.append({p.StampFileName(), p.StampFullPath()});
    }
    QStringList draftNames;
    if (fromRows) {
        for (const store::DraftRow& r : store->database().drafts())
            draftNames << r.draftFileName;
    } else {
        for (const Draft& d : list.DraftList())
            draftNames << d.DraftFileName();
    }
    for (const QString& name : draftNames)
        if (files::isPlainName(name))
            drafts.append({name, files::join(list.DraftFolder(), name)});

    // The folders are handled in turn, and the first failure stops the rest. Folders finished
    // before it keep their new state.
    return syncSubfolder(QDir(filesDir).filePath(QStringLiteral("Photo")), photos)
        && syncSubfolder(QDir(filesDir).filePath(QStringLiteral("Stamp")), stamps)
        && syncSubfolder(QDir(filesDir).filePath(QStringLiteral("Draft")), drafts);
}

bool AlbumPersisterCsa::openAlbum(Album& album)
{
    auto* store = dynamic_cast<DatabaseAlbumStore*>(album.store());
    if (!store || !store->IsConnected()) {
        showError(brokenDocumentText(91, QStringLiteral("アルバムデータベースが開かれていません")));
        return false;
    }
    // The store gets the path before readDocument uses it. The checks come last because they go
    // through the loaded photos, and their findings do not change the result of opening.
    store->setAlbumPath(m_path);
    if (!readDocument(album, *store))
        return false;
    opencheck::checkOpenedAlbum(album, store->database(), m_path, store->isReadOnly(), m_options.makeStamp);
    return true;
}

bool AlbumPersisterCsa::readDocument(Album& album, DatabaseAlbumStore& store)
{
    // Shows the failure and gives false, so that each error exit below is a single return.
    auto broken = [](const ReadFailure& f) {
        showError(brokenDocumentText(f.number, f.description));
        return false;
    };
    store::AlbumDatabase& db = store.database();

    // 1. The document.
    bool read = false;
    XmlParseError parseError;
    XmlDocument doc = loadXmlQuietly(m_path, &parseError, &read);
    // A file that cannot be read and one that is not well-formed XML are told apart: the first
    // gets number 53, the second a message with line and reason.
    if (!read)
        return broken({53, QStringLiteral("ファイルが見つかりません: ") + m_path});
    const xmlNodePtr root = doc.isNull() ? nullptr : doc.root();
    if (!root) {
        showError(unreadableDocumentText(m_path, parseError.line, parseError.reason));
        return false;
    }

    // 2. Version and template name.
    bool hasVersion = false;
    album.setVersion(propertyxml::attribute(root, "Version", &hasVersion));
    const QString templateName = currentTemplateName(GetAttribute(root, QStringLiteral("TemplateName")));
    if (!files::isPlainName(templateName))
        return broken({75, QStringLiteral("テンプレート名が正しくありません: ") + templateName});
    album.setTemplateName(templateName);
    // Both values must be stored before standardInfo is called, which falls back on them when the
    // options leave them empty.
    m_readDefinitionFile = GetAttribute(root, QStringLiteral("KENSAMODE"));
    m_readKind = GetAttribute(root, QStringLiteral("RQMode"));
    installStandardDefinition(standardInfo());
    // The kind set in the album's context goes before the one in the document. The management
    // folder derived from it is used for the cleaning, for its row and for loading the tree.
    const QString kind = album.context().standardKind.isEmpty() ? m_readKind : album.context().standardKind;
    const ManagementFolder management = managementFolderFor(kind);

    // 3. The template.
    const bool general = album.context().generalAlbum || albumfiles::isGeneralAlbumPath(m_path);
    const QString filesDir = albumfiles::filesFolder(m_path);
    // Has to precede templatePath below, which is to point to the album's own copy of the template
    // when there is one.
    if (general && files::exists(QDir(filesDir).filePath(templateName)))
        album.setTemplateFolder(withSlash(filesDir));
    AlbumTemplate tmpl;
    if (!tmpl.OpenTemplate(album.templatePath(), {general, album.context().torimaMode}))
        return false;
    // The lists are cloned because the template object ends with this method.
    album.setPropertyList(tmpl.AlbumPropertyList() ? tmpl.AlbumPropertyList()->Clone()
                                                   : std::make_unique<PropertyList>());
    auto photos = std::make_unique<PhotoList>();
    photos->setPhotoPropertyList(tmpl.PhotoPropertyList() ? tmpl.PhotoPropertyList()->Clone() : nullptr);
    album.setPhotoList(std::move(photos));
    // The defaults go in before the elements are read, since readSetFolder keeps them when the
    // document has no entries.
    album.SetFolder().FillDefaults(album.PhotoList().PhotoPropertyList(), general);

    // 4. Folders of the album.
    setAlbumFolders(album, m_path);

    // Housekeeping before the data are loaded.
    if (!db.deleteDumpData(management)) {
        store.reportLastError();
        return false;
    }

    // 5. The elements of the document.
    xmlNodePtr folderList = nullptr;
    // Element names are matched without regard to case, and unknown elements are passed over. The
    // folder list is only noted here, because the folder rows decide later whether it is used.
    for (xmlNodePtr e : childElements(root)) {
        const QString name = lowerName(e);
        if (name == QLatin1String("albumpropertylist")) {
            readAlbumItems(e, album.PropertyList());
        } else if (name == QLatin1String("folderlist")) {
            folderList = e;
        } else if (name == QLatin1String("reportstyle")) {
            // With a registered codec the report style is read into the album; without one the
            // element is kept as a copy, so its content is not lost.
            if (reportStyleXmlCodec().read)
                reportStyleXmlCodec().read(album, e);
            else
                album.reportStyleData() = copyAsDocument(e);
        } else if (name == QLatin1String("setfolder")) {
            readSetFolder(e, album, general);
        } else if (name == QLatin1String("exportxml")) {
            album.ExportXML().DataCheckEnabled = GetAttribute(e, QStringLiteral("DataCheckEnabled")) == QLatin1String("True");
            album.ExportXML().StyleSheetEnabled = GetAttribute(e, QStringLiteral("StyleSheetEnabled")) == QLatin1String("True");
        } else if (name == QLatin1String("index")) {
            album.indexData() = copyAsDocument(e);
        } else if (name == QLatin1String("printlabeldata")) {
            album.printLabelData() = copyAsDocument(e);
        }
    }

    // The tree: from the folder rows whenever there are any beyond the fixed
    // ones; an older document whose folders were never rows gives them first.
    if (!store.MiseiriFolAddDB(management.key, management.type))
        return false;
    QStringList masters;
    // Counts the folders other than the fixed top-level rows 0 and 1. The default of -1 sets a
    // failed query apart from a count of 0, which would otherwise cause the document's folders to
    // be inserted.
    const qint64 own = db.connection()
                           .scalar(QStringLiteral("SELECT COUNT(*) FROM FOLDERT WHERE NOT (ParentNo=-1 AND FolderNo IN (0,1))"),
                                   {}, -1)
                           .toLongLong();
    if (own < 0)
        return broken({db.connection().errorCode(), db.connection().errorText()});
    bool fromDocument = false;
    if (own == 0 && folderList) {
        const QList<xmlNodePtr> top = childElements(folderList, QStringLiteral("Folder"));
        bool hasUnsorted = false;
        for (xmlNodePtr f : top)
            hasUnsorted = hasUnsorted || GetAttribute(f, QStringLiteral("Key")) == QStringLiteral("未整理箱");
        // The list is used only when it holds 未整理箱 and at least one more top-level folder. A list
        // of 未整理箱 alone has nothing to add to the fixed rows.
        if (top.size() > 1 && hasUnsorted) {
            ReadFailure failure{0, QString()};
            if (!insertDocumentFolders(folderList, db, &masters, &failure))
                return broken(failure);
            fromDocument = true;
        }
    }
    album.FolderList().setStore(&store);
    const FolderLoadResult loaded = album.FolderList().LoadFromStore({true, management});
    if (!loaded.ok)
        return broken({loaded.errorNumber, loaded.description});
    if (fromDocument) {
        // Masters are added through the loaded tree, hence after LoadFromStore. One whose name
        // already exists is skipped, and the filling from the master takes place only when a
        // function for it was supplied.
        for (const QString& master : masters) {
            if (album.FolderList().IsExists(master))
                continue;
            auto node = FolderList::newFolder(master, folderkeys::TypeUser);
            FolderList* added = album.FolderList().Copy(nullptr, node.get(), folderkeys::TypeUser);
            if (added && m_options.fillFromMaster)
                m_options.fillFromMaster(*added, master);
        }
    }

    // Photos and drawings from the database.
    ReadFailure failure{0, QString()};
    if (!loadPhotos(album, db, &failure))
        return broken(failure);

    // 6. The document in the current form, at once. When it cannot be
    // written (a full disk, a file that may not be written) the old document
    // stays and the album is not opened: the failure has been shown.
    if (store.isReadOnly())
        return true;
    // A second persister with the same path and options does the writing. It is given the
    // definition file and kind just read, so that standardInfo yields the same values for it as
    // for this object.
    AlbumPersisterCsa current(m_path, m_options);
    current.m_readDefinitionFile = m_readDefinitionFile;
    current.m_readKind = m_readKind;
    return album.SavePro(current, 1);
}

// Creates everything a new album needs on disk, in the order folders, template copy, database,
// document. A failure at one step returns false at once and leaves what earlier steps made.
bool AlbumPersisterCsa::CreateStore(Album& album, const std::shared_ptr<DatabaseAlbumStore>& store)
{
    const QString filesDir = albumfiles::filesFolder(m_path);
    // The empty name stands for the files folder itself, which is made before its sub-folders.
    for (const QString& sub : {QString(), QStringLiteral("Photo"), QStringLiteral("Stamp"), QStringLiteral("Draft"),
                               QStringLiteral("Board")}) {
        const QString folder = sub.isEmpty() ? filesDir : QDir(filesDir).filePath(sub);
        if (!QDir().mkpath(folder)) {
            showError(folder + QStringLiteral("を作成出来ませんでした"));
            return false;
        }
    }
    const bool general = album.context().generalAlbum || albumfiles::isGeneralAlbumPath(m_path);
    if (general) {
        const QString name = album.TemplateName();
        const QString source = files::resolve(album.templatePath());
        const QString target = QDir(filesDir).filePath(name);
        if (files::isPlainName(name) && QFileInfo(source).isFile()) {
            // When the template in use is already the album's own copy, there is nothing to copy,
            // but the template folder is still set to the files folder.
            if (QFileInfo(source).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
                const files::WriteResult copied = files::copyAtomic(source, target);
                if (!copied.ok) {
                    showError(QStringLiteral("FileCopyエラー ") + source + copied.error);
                    return false;
                }
            }
            album.setTemplateFolder(withSlash(filesDir));
        }
    }
    store->setAlbumPath(m_path);
    // The database takes the album file's name without its last extension: an album named A.B.xml
    // would get A.B.accdb.
    const QString dbPath = QDir(filesDir).filePath(QFileInfo(m_path).completeBaseName() + QStringLiteral(".accdb"));
    const QString kind = m_options.standard.kind.isEmpty() ? album.context().standardKind : m_options.standard.kind;
    if (!store->database().create(dbPath, managementFolderFor(kind))) {
        store->reportLastError();
        return false;
    }
    // The album receives the store only after the database has been created. The folders and the
    // definition are set next, so that they are in place when InitSave writes the first document.
    album.setStore(store);
    setAlbumFolders(album, m_path);
    installStandardDefinition(standardInfo());
    return album.InitSave(*this);
}

} // namespace zv
