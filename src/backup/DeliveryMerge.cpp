// Merging delivery data (a PHOTO.XML with its PIC and DRA folders) into the
// open album.

#include "backup/AlbumMerge.h"

#include "backup/AlbumLayout.h"
#include "backup/BackupRun.h"
#include "backup/MergeSupport.h"
#include "backup/MergeTexts.h"
#include "imaging/ShootingDate.h"
#include "imaging/Stamp.h"
#include "model/Album.h"
#include "model/FolderList.h"
#include "model/PhotoList.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "store/DatabaseAlbumStore.h"
#include "xml/XmlHelpers.h"

#include <QDir>
#include <QFileInfo>

namespace zv::backup {

namespace texts = mergetexts;

namespace {

const QString kPhotoEntry = QStringLiteral("写真情報");
const QString kPhotoFileName = QStringLiteral("写真ファイル名");
const QString kDrawingBlock = QStringLiteral("付加情報");
const QString kDrawingFileName = QStringLiteral("参考図ファイル名");
const QString kShooting = QStringLiteral("撮影情報");
const QString kShootingDate = QStringLiteral("撮影年月日");
const QString kWorkReserve = QStringLiteral("工種区分予備");

// Text counts as a node, so an element holding plain text gives 1, and an empty one or a null
// pointer gives 0. The importer uses the value 1 to tell a plain value from a group.
int childNodeCount(const xmlNode* node)
{
    int n = 0;
    for (const xmlNode* c = node ? node->children : nullptr; c; c = c->next)
        ++n;
    return n;
}

// Every line feed that does not follow a carriage return becomes CR LF.
QString withCrLf(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n') && (i == 0 || text.at(i - 1) != QLatin1Char('\r')))
            out += QLatin1Char('\r');
        out += text.at(i);
    }
    return out;
}

// For values that go into photo items: an XML parser turns line ends into a bare line feed, and
// this puts the carriage returns back. File names and sort values are read with nodeText()
// instead.
QString textOf(const xmlNode* node)
{
    return withCrLf(nodeText(node));
}

// The sort keys: the captions of the folder-assignment entries whose value is
// a level from 1 to 10, level by level, each level in list order.
QStringList sortKeysOf(Album& album)
{
    QStringList keys;
    const PropertyList& entries = album.SetFolder().PhotoPropertyList();
    // One pass over the entries per level gives the order. With values A=2, B=1, C=2 the result is
    // B, A, C; a value outside 1 to 10 or not a number (toInt() gives 0) matches no level.
    for (int level = 1; level <= 10; ++level) {
        for (const Property& p : entries) {
            bool ok = false;
            if (p.Value().trimmed().toInt(&ok) == level && ok)
                keys << p.Caption();
        }
    }
    return keys;
}

// The sort path of a photo entry: per sort key the values found for it, then
// "\"; the parts up to the first empty one, each repaired for use as a folder name.
QStringList sortPathOf(const xmlNode* entry, const QStringList& keys)
{
    QString text;
    for (const QString& key : keys) {
        for (xmlNodePtr c : childElements(entry)) {
            // A key is found either as a direct child of the entry or one level down inside a
            // group. A child with a single node is taken for a plain value and is not searched.
            if (nodeName(c) == key) {
                text += nodeText(firstChildElement(entry, key));
            } else if (childNodeCount(c) != 1) {
                for (xmlNodePtr g : childElements(c, key)) {
                    Q_UNUSED(g);
                    text += nodeText(firstChildElement(c, key));
                }
            }
        }
        text += QLatin1Char('\\');
    }
    QStringList parts;
    for (const QString& part : text.split(QLatin1Char('\\'))) {
        if (part.isEmpty())
            break;
        parts << repairedFolderName(part);
    }
    return parts;
}

// The file names an entry names (photo and drawing files), each of which must
// be one plain component.
bool entryNamesArePlain(const xmlNode* entry, int position)
{
    // Looks at children and grandchildren of the entry, the depths at which the importer reads
    // file names. The names are later appended to the PIC and DRA folders, so one with a folder
    // part must not get that far. An empty name passes, since the import treats it as no file.
    for (xmlNodePtr c : childElements(entry)) {
        QList<xmlNodePtr> named;
        if (nodeName(c) == kPhotoFileName || nodeName(c) == kDrawingFileName)
            named << c;
        for (xmlNodePtr g : childElements(c))
            if (nodeName(g) == kPhotoFileName || nodeName(g) == kDrawingFileName)
                named << g;
        for (xmlNodePtr n : named) {
            const QString name = nodeText(n);
            if (!name.isEmpty() && !files::isPlainName(name)) {
                showMessage(texts::ImportErrorTitle,
                            texts::unsafeName(QStringLiteral("%1件目の%2 %3").arg(position).arg(kPhotoEntry, nodeName(n)),
                                              name),
                            MessageIcon::Warning);
                return false;
            }
        }
    }
    return true;
}

// Imports in two phases. run() writes rows and files inside the caller's transaction and gathers
// the matching objects in members; apply() hands those to the album's lists once the transaction
// has been committed. A failed or cancelled import thus has nothing to undo in the lists. One
// object serves one import.
class DeliveryImporter {
public:
    DeliveryImporter(Album& album, DatabaseAlbumStore& store, const QString& base, BackupRun& run)
        : m_album(album), m_store(store), m_db(store.database()), m_base(base), m_run(run),
          m_planner(album.FolderList(), store.database()),
          m_own(AlbumLayout::of(album.albumPath(), album.context().torimaMode))
    {
    }

    // False means the caller has to roll back: some photos may already have rows and files by
    // then. The numbering floor, the planner, the holding name and the sort keys are set up first
    // because importEntry() relies on them.
    bool run(const QList<xmlNodePtr>& entries)
    {
        m_floor = KeyFloor::of(m_album, m_db, m_own.filesFolder());
        if (!m_planner.begin()) {
            m_store.reportLastError();
            return false;
        }
        // Chosen once, so that unsorted photos share one folder. The folder itself is created when
        // the first photo needs it.
        m_holding = holdingName();
        if (m_holding.isEmpty())
            return false;
        m_keys = sortKeysOf(m_album);
        for (int i = 0; i < entries.size(); ++i) {
            m_run.show(texts::photoStep(int(entries.size()), i + 1));
            if (!m_run.keepGoing())
                return false;
            if (!importEntry(entries.at(i)))
                return false;
        }
        return true;
    }

    void apply()
    {
        // Folders first, since the photos name theirs by path.
        m_planner.apply();
        PhotoList& list = m_album.PhotoList();
        const bool events = list.EnableEvent();
        list.setEnableEvent(false);
        for (auto& photo : m_photos)
            list.Add(std::move(photo));
        list.setEnableEvent(events);
        for (const auto& [key, fileName] : m_drafts) {
            Draft* draft = list.DraftList().Add();
            draft->setKey(key);
            draft->setDraftFileName(fileName);
        }
        // m_drafts stays filled because drawingCount() reads its size after this call; the photos
        // are counted in m_count, so their emptied pointers can go.
        m_photos.clear();
    }

    MergedFiles& files() { return m_files; }
    int photoCount() const { return m_count; }
    int drawingCount() const { return int(m_drafts.size()); }
    int unsorted() const { return m_unsorted; }
    const QString& holdingFolder() const { return m_holding; }

private:
    // The first of "未自動振分XMLフォルダ", then with 1, 2, 3, ... that no
    // top-level folder has.
    QString holdingName() const
    {
        const FolderList& root = m_album.FolderList();
        if (!root.IsExists(texts::HoldingFolder))
            return texts::HoldingFolder;
        for (int n = 1; n <= 1000000; ++n) {
            const QString name = texts::HoldingFolder + QString::number(n);
            if (!root.IsExists(name))
                return name;
        }
        return {};
    }

    QString sub(const QString& folder, const QString& name) const
    {
        return files::resolve(QDir(m_base).filePath(folder + QLatin1Char('/') + name));
    }

    // A source that is not there counts as success: the photo or drawing is still registered under
    // its new name, without a file. A failed copy, reported here, ends the import. Copies go
    // through m_files so that a rollback can remove them.
    bool copyIfPresent(const QString& source, const QString& target)
    {
        if (!QFileInfo(source).isFile())
            return true;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QString error;
        if (!m_files.copy(source, target, &error)) {
            showMessage(QStringLiteral("FileCopy"), error, MessageIcon::Warning);
            return false;
        }
        return true;
    }

    // An element with no matching item in the photo's property list is dropped silently.
    void setItem(Photo& photo, const QString& key, const QString& value)
    {
        if (Property* p = photo.propertyList().Item(key))
            p->setValue(value);
    }

    // A "付加情報" block with a drawing file name: a new drawing, its items as
    // instance `serial`, its file copied. Blocks without a file name are passed over.
    bool drawingBlock(Photo& photo, const xmlNode* block, int* serial)
    {
        const QString sourceName = nodeText(firstChildElement(block, kDrawingFileName));
        if (sourceName.isEmpty())
            return true;
        // With a floor of 7 and the source plan.sfc the key is D0000008, the file D0000008.sfc and
        // the format SFC.
        const QString key = numberedKey(QLatin1Char('D'), ++m_floor.draft);
        const QString fileName = key + dotExtension(sourceName);
        const QString format = dotExtension(sourceName).mid(1).toUpper();
        const int n = *serial;
        for (xmlNodePtr g : childElements(block)) {
            const QString name = nodeName(g);
            if (name == kDrawingFileName) {
                if (n == 1) {
                    setItem(photo, QStringLiteral("記録形式001"), format);
                    setItem(photo, QStringLiteral("参考図ファイル名001"), fileName);
                } else if (!photo.setMultiValueItem(QStringLiteral("記録形式"), n, format)
                           || !photo.setMultiValueItem(kDrawingFileName, n, fileName)) {
                    return false;
                }
                continue;
            }
            const QString item = name == QStringLiteral("参考図MIME") ? QStringLiteral("参考図-MIME") : name;
            if (n == 1)
                setItem(photo, item + QStringLiteral("001"), textOf(g));
            else if (!photo.setMultiValueItem(item, n, textOf(g)))
                return false;
        }
        if (!copyIfPresent(sub(QStringLiteral("DRA"), sourceName),
                           QDir(m_own.subFolder(QStringLiteral("Draft"))).filePath(fileName)))
            return false;
        m_drafts.append({key, fileName});
        // Advanced for blocks with a file name alone, so skipped blocks leave no gap in the
        // instance numbers.
        ++*serial;
        return true;
    }

    // Used when the entry has a date element without text. The date is read from the delivered
    // image in PIC; if that yields none, the item is emptied. Without an image name or a date item
    // nothing changes.
    void shootingDate(Photo& photo, const QString& sourceImage)
    {
        Property* date = photo.propertyList().Item(kShootingDate);
        if (!date || sourceImage.isEmpty())
            return;
        const imaging::ShootingDate shot = imaging::readShootingDate(sub(QStringLiteral("PIC"), sourceImage));
        date->setValue(shot.isValid() ? imaging::storedShootingDate(shot.dateTime.date(), !m_album.Version().isEmpty(),
                                                                    date->Length())
                                      : QString());
    }

    bool importEntry(const xmlNode* entry)
    {
        PhotoList& list = m_album.PhotoList();
        auto photo = std::make_unique<Photo>();
        photo->setPropertyList(list.PhotoPropertyList().Clone());
        photo->setPhotoFolder(list.PhotoFolder());
        photo->setStampFolder(list.StampFolder());
        // A floor of 12 gives P0000013, with the stamp P0000013.BMP and the image P0000013.JPG
        // unless the source name brings another extension.
        const QString key = numberedKey(QLatin1Char('P'), ++m_floor.photo);
        photo->setKey(key);
        photo->setStampFileName(key + QStringLiteral(".BMP"));
        QString fileName = key + QStringLiteral(".JPG");
        photo->setPhotoFileName(fileName);

        const QStringList sortPath = m_keys.isEmpty() ? QStringList() : sortPathOf(entry, m_keys);
        QString sourceImage;
        bool dateMissing = false;
        int serial = 1;
        auto takeDate = [&](const xmlNode* g) {
            const QString text = textOf(g);
            // An empty date is just noted here: the image name may come later in the entry than
            // the date.
            if (text.isEmpty())
                dateMissing = true;
            else
                setItem(*photo, kShootingDate, text);
        };
        for (xmlNodePtr c : childElements(entry)) {
            const QString name = nodeName(c);
            if (name == kDrawingBlock) {
                if (!drawingBlock(*photo, c, &serial))
                    return false;
            } else if (childNodeCount(c) == 1 && name != kShooting) {
                setItem(*photo, name, textOf(c));
            } else if (childNodeCount(c) == 1) {
                // A shooting block with one node gets here: that node can be a child element, such
                // as a lone date, which has to be stored under its own name rather than the
                // block's.
                for (xmlNodePtr g : childElements(c)) {
                    if (nodeName(g) == kShootingDate)
                        takeDate(g);
                    else
                        setItem(*photo, nodeName(g), textOf(g));
                }
            } else {
                for (xmlNodePtr g : childElements(c)) {
                    const QString gname = nodeName(g);
                    if (gname == kPhotoFileName) {
                        sourceImage = nodeText(g);
                        // The new name keeps the source's extension.
                        if (!dotExtension(sourceImage).isEmpty())
                            fileName = key + dotExtension(sourceImage);
                        photo->setPhotoFileName(fileName);
                    } else if (gname == kWorkReserve) {
                        setItem(*photo, kWorkReserve + QStringLiteral("001"), textOf(g));
                    } else if (gname == kShootingDate) {
                        takeDate(g);
                    } else {
                        setItem(*photo, gname, textOf(g));
                    }
                }
            }
        }
        if (dateMissing)
            shootingDate(*photo, sourceImage);

        // The image and its stamp.
        const QString image = sourceImage.isEmpty() ? QString() : sub(QStringLiteral("PIC"), sourceImage);
        if (!image.isEmpty() && QFileInfo(image).isFile()) {
            const QString target = QDir(m_own.subFolder(QStringLiteral("Photo"))).filePath(fileName);
            if (!copyIfPresent(image, target))
                return false;
            const QString stamp = QDir(m_own.subFolder(QStringLiteral("Stamp"))).filePath(photo->StampFileName());
            // Made from the copy, so it has to follow it. A failed stamp is shown but does not
            // stop the import; a written one is registered for removal on rollback.
            const files::WriteResult made = imaging::writeStampFile(target, stamp);
            if (made.ok)
                m_files.add(stamp);
            else
                showError(made.error + QStringLiteral(" (MakeStampFile)"));
        }

        // The folder: the sort path, else the holding folder.
        std::optional<int> folderNo;
        QString folderKey;
        if (!sortPath.isEmpty()) {
            folderNo = m_planner.ensure(sortPath);
            if (!folderNo) {
                m_store.reportLastError();
                return false;
            }
            folderKey = sortPath.join(QLatin1Char('\\'));
        }
        // Photos without a sort path, and those whose path leads to the unsorted folder or to
        // folder number 0, go to the holding folder and are counted. Its first use creates it,
        // later ones find it in the planner.
        if (!folderNo || *folderNo == store::schema::kUnsortedFolderNo || *folderNo == 0) {
            folderNo = m_planner.ensure({m_holding});
            if (!folderNo) {
                m_store.reportLastError();
                return false;
            }
            folderKey = m_holding;
            ++m_unsorted;
        }
        photo->setFolderKey(folderKey);
        if (!m_store.InsertPhotoData(*photo, list.PhotoPropertyList(), *folderNo, !m_album.context().generalAlbum))
            return false;
        m_photos.push_back(std::move(photo));
        ++m_count;
        return true;
    }

    Album& m_album;
    DatabaseAlbumStore& m_store;
    store::AlbumDatabase& m_db;
    QString m_base;
    BackupRun& m_run;
    FolderPlanner m_planner;
    AlbumLayout m_own;
    KeyFloor m_floor;
    MergedFiles m_files;
    QString m_holding;
    QStringList m_keys;
    std::vector<std::unique_ptr<Photo>> m_photos;
    QList<QPair<QString, QString>> m_drafts; // key, file name
    int m_count = 0;
    int m_unsorted = 0;
};

} // namespace

// Checks first, then runs the import in one transaction and applies it to the album. Without a
// connected database store or a root element it returns false with no message. The result is reset
// at the start, so an early return leaves no counts from before.
bool importDeliveryData(Album& album, xmlNodePtr root, const QString& baseFolder, BackupRun& run,
                        MergeResult* result)
{
    MergeResult local;
    MergeResult& r = result ? *result : local;
    r = MergeResult{};
    auto* store = dynamic_cast<DatabaseAlbumStore*>(album.store());
    if (!store || !store->IsConnected() || !root)
        return false;
    // Its destructor clears the key caches on every return from here on, after a failure as well.
    const KeyCacheReset resetKeys(album.PhotoList());

    const QList<xmlNodePtr> entries = childElements(root, kPhotoEntry);
    if (entries.isEmpty()) {
        showMessage(QString(), texts::NoPhotoEntries, MessageIcon::Error);
        return false;
    }
    // All entries are checked before the transaction starts, so one bad name leaves nothing to
    // undo.
    for (int i = 0; i < entries.size(); ++i)
        if (!entryNamesArePlain(entries.at(i), i + 1))
            return false;

    DeliveryImporter importer(album, *store, baseFolder, run);
    if (!inOneTransaction(*store, importer.files(), [&] { return importer.run(entries); })) {
        r.cancelled = run.cancelled();
        return false;
    }
    // After the commit, since the lists have no rollback.
    importer.apply();
    r.photos = importer.photoCount();
    r.drawings = importer.drawingCount();
    r.unsorted = importer.unsorted();
    if (r.unsorted > 0) {
        r.holdingFolder = importer.holdingFolder();
        run.end();
        showMessage(QString(), texts::unsortedCount(r.unsorted, r.holdingFolder), MessageIcon::Information);
    }
    return true;
}

} // namespace zv::backup
