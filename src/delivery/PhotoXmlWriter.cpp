/*
 * Turns the photos of an album into the photo part of a delivery image: numbered copies of photos
 * and drawings spread over the disk folders, and on each disk the same XML file with its DTD and,
 * if set, a style sheet. write() sets up the run, loads the DTD, prepares the photos, builds the
 * XML once to learn its size, copies the files, builds it again and writes it to the disks. The
 * prepared photos link these steps: preparation rewrites their values, copying adds the disk
 * numbers, and the builders read both. One builder makes an element tree and the other makes text
 * lines, chosen by the writer kind. The render functions share the setup, preparation and building
 * but copy nothing.
 */
#include "delivery/PhotoXmlWriter.h"

#include "app/OemInfo.h"
#include "app/Version.h"
#include "delivery/DeliveryFiles.h"
#include "delivery/DeliveryImage.h"
#include "imaging/ShootingDate.h"
#include "model/Album.h"
#include "model/AlbumTemplate.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "xml/XmlHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <libxml/tree.h>

#include <memory>
#include <vector>

namespace zv {

namespace dk = deliverykeys;

namespace {

// Line end of the text-line files, also put after the header and after the root element of the
// tree text.
const QString kCrLf = QStringLiteral("\r\n");

// A copy of one exported property, so its value can be rewritten for delivery while the album
// keeps its own. The items stay in the order of the photo's property list, which appendLines01()
// follows when it writes them.
struct ExportItem {
    QString key;
    QString value;
    bool multi = false;
};

// One planned copy. The size is measured when the job is planned and handed to
// AllocateDiskFolder() later; `drawing` picks the DRA or the PIC folder and the copy routine.
struct FileJob {
    bool drawing = false;
    QString source;
    QString targetName; // name in the image
    double size = 0;
};

// One photo as it is written: its export items (values rewritten) and the
// files that go into the image with it.
struct PreparedPhoto {
    std::vector<ExportItem> items;
    std::vector<FileJob> jobs;
    int drawingCount = 0;
    // Stays 1 until copyFiles() has placed the photo, so a text built before that, for a render or
    // for the size estimate, shows disk 1.
    int disk = 1;        // disk that holds the photo file
    QString title;
};

// Number part of the multi-value keys, padded with zeros: 7 gives "007". A number above 999 keeps
// all its digits.
QString serial3(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// The first item with the key wins. A missing key and an empty value both give an empty string, so
// callers that must tell them apart ask has() as well.
QString lookup(const PreparedPhoto& p, const QString& key)
{
    for (const ExportItem& item : p.items) {
        if (item.key == key)
            return item.value;
    }
    return QString();
}

bool has(const PreparedPhoto& p, const QString& key)
{
    for (const ExportItem& item : p.items) {
        if (item.key == key)
            return true;
    }
    return false;
}

// Matches the text anywhere in the key, so all numbered variants of one item are counted together.
// Callers use the result as the highest serial to look up, which relies on serials that run from
// 001 without gaps.
int countContaining(const PreparedPhoto& p, const QString& text)
{
    int n = 0;
    for (const ExportItem& item : p.items) {
        if (item.key.contains(text))
            ++n;
    }
    return n;
}

// Cuts at the last dot, so "a.b.jpg" gives "a.b". A dot in first place does not count: ".jpg"
// comes back whole.
QString withoutExtension(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

// Splits the kinds into the two output families. The answer decides which builder runs, where the
// style-sheet name comes from, which items preparePhoto() converts and how writeDisks() saves the
// XML, so a new tree writer has to be entered here.
bool isElementTree(PhotoXmlWriterKind kind)
{
    return kind == PhotoXmlWriterKind::CreatePXml4 || kind == PhotoXmlWriterKind::CreatePXml5
        || kind == PhotoXmlWriterKind::CreatePXml5Road || kind == PhotoXmlWriterKind::CreatePXml6;
}

// Needed where a property key itself becomes an element name: a key that starts with a digit or
// holds a space would make the file malformed. libxml2 expects UTF-8, hence the conversion.
bool isValidXmlName(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    return !name.isEmpty() && xmlValidateNameValue(reinterpret_cast<const xmlChar*>(utf8.constData())) != 0;
}

// "PHOTO05.DTD" gives "05".
QString dtdVersionOf(const QString& dtdName)
{
    // The stem ends at the first dot. A stem shorter than two characters is returned whole, and an
    // empty name gives an empty version.
    const QString stem = dtdName.section(QLatin1Char('.'), 0, 0);
    return stem.right(2);
}

// A text-line leaf: tabs, <key>value</key>.
QString leafLine(int depth, const QString& name, const QString& value)
{
    // Only the value is escaped. The name goes in as it is, so callers pass a fixed name or one
    // that isValidXmlName() has accepted.
    return QString(depth, QLatin1Char('\t')) + QLatin1Char('<') + name + QLatin1Char('>')
        + escapeText(ClearLF(value)) + QStringLiteral("</") + name + QLatin1Char('>');
}

QString openLine(int depth, const QString& name)
{
    return QString(depth, QLatin1Char('\t')) + QLatin1Char('<') + name + QLatin1Char('>');
}

QString closeLine(int depth, const QString& name)
{
    return QString(depth, QLatin1Char('\t')) + QStringLiteral("</") + name + QLatin1Char('>');
}

} // namespace

SoftwareTag SoftwareTag::fromInstallation(const QString& programVersion)
{
    SoftwareTag tag;
    const QString program = paths::programDir();
    const OemInfo oem = OemInfo::read(program);
    const QString ini = files::resolve(files::join(program, OemInfo::fileName()));
    const QString section = QStringLiteral("SOFTTAG");
    // Each entry of the SOFTTAG section takes precedence over the matching OEM text, which is
    // passed as the default. The version has no entry there: it is the caller's text, or the
    // built-in three-part number when that text is empty.
    tag.softName = IniFile::readString(ini, section, QStringLiteral("SOFTNAME"), oem.titleMake);
    tag.makerName = IniFile::readString(ini, section, QStringLiteral("MAKERNAME"), oem.compNameMake);
    tag.makerAddress = IniFile::readString(ini, section, QStringLiteral("MAKERADDRESS"), oem.addressMake);
    tag.makerUrl = IniFile::readString(ini, section, QStringLiteral("MAKERURL"), oem.tagMake);
    tag.version = programVersion.isEmpty()
        ? QStringLiteral("%1.%2.%3").arg(version::kMajor).arg(version::kMinor).arg(version::kRevision)
        : programVersion;
    return tag;
}

// Appends five elements of the same name, told apart only by the label at the start of each text.
// In blank mode one empty element takes their place, so the tag itself is still present. The chain
// stops at the first node that fails and leaves the earlier ones in the tree.
bool AddSoftNode(xmlNodePtr root, const SoftwareTag& tag, bool blank)
{
    const QString name = QStringLiteral("ソフトメーカ用TAG");
    if (!root) {
        showMessage(QString(), QStringLiteral("XMLノード設定エラーです。\r\n    NodeName : \r\nノードがありません。 1 (AddSoftNode)"),
                    MessageIcon::Warning);
        return false;
    }
    if (blank)
        return AppendNode(root, name, QString());
    return AppendNode(root, name, QStringLiteral("ソフトウェア名: ") + tag.softName)
        && AppendNode(root, name, QStringLiteral("バージョン情報: ") + tag.version)
        && AppendNode(root, name, QStringLiteral("メーカ名: ") + tag.makerName)
        && AppendNode(root, name, QStringLiteral("メーカ連絡先: ") + tag.makerAddress)
        && AppendNode(root, name, QStringLiteral("URL: ") + tag.makerUrl);
}

QString writerErrorText(PhotoXmlWriterKind kind, const QString& text)
{
    return QStringLiteral("XML作成エラー[") + writerName(kind) + QStringLiteral("] (") + text + QLatin1Char(')');
}

// Settings and working data of one writer. The options and the setting are copies, but the album
// and the image are references and must outlive the writer. begin() empties the photos and the
// text, so a render and a write can follow each other on the same object.
struct PhotoXmlWriter::Impl {
    Album& album;
    DeliveryImage& image;
    DeliveryOptions options;
    MakeImageSetting setting;
    PhotoXmlWriterKind kind;
    QString combined;
    QString styleSheetName;
    SoftwareTag tag;
    // Marks a tag given through setSoftwareTag(), even an empty one; without it begin() reads the
    // tag from the installation.
    bool tagSet = false;
    std::vector<PreparedPhoto> photos;
    AlbumTemplate tmpl;
    bool albumHasDrawings = false;
    QString text;
    // The DTD and the style sheet of the run, read before any file is copied.
    QByteArray dtdBytes;
    QByteArray sheetBytes;
    // True only once readDtdAndSheet() has loaded the sheet. A render does not load it, so before
    // the first write() the rendered text names no style sheet.
    bool sheetOn = false;
    // Names already reported as unusable for an element. The lines are built twice in write() and
    // the same key returns with every photo, so without this set one bad key would bring up a long
    // row of messages.
    QSet<QString> reportedNames;
    // Branding of the road-company file.
    OemInfo oem;

    Impl(Album& a, DeliveryImage& i, const DeliveryOptions& o, const MakeImageSetting& s, PhotoXmlWriterKind k)
        : album(a), image(i), options(o), setting(s), kind(k) {}

    QString genre() const { return setting.genre.isEmpty() ? QStringLiteral("PHOTO") : setting.genre; }
    QString xmlName() const { return setting.XMLName.isEmpty() ? QStringLiteral("PHOTO.XML") : setting.XMLName; }
    DtdSource dtd() const
    {
        return dtdSourceOf(setting.DTDFile, kind == PhotoXmlWriterKind::CreatePXml5Road
                                                ? QStringLiteral("003201207JH") : QString());
    }
    // The style-sheet file of this run: the StyleSheetFor name for the
    // element-tree writers, XSLName for the text-line writers.
    QString sheet() const { return isElementTree(kind) ? styleSheetName : setting.XSLName; }
    // "DTDFiles"-relative name of the DTD source.
    QString dtdSourceName() const
    {
        // sourceName finds the file to read, below a sub-folder if one is set, while targetName is
        // the name used in the image and in the DOCTYPE. The two may differ, so they must not be
        // swapped.
        const DtdSource src = dtd();
        return src.subFolder.isEmpty() ? src.sourceName : src.subFolder + QLatin1Char('/') + src.sourceName;
    }

    // A render shows nothing (its first failure is kept instead) and reads,
    // copies or writes no file.
    bool rendering = false;
    QString quietFailure;
    void warn(const QString& text)
    {
        if (!rendering)
            showMessage(QString(), text, MessageIcon::Warning);
        else if (quietFailure.isEmpty())
            quietFailure = text;
    }
    void fail(const QString& reason) { warn(writerErrorText(kind, reason)); }
    void status(const QString& s) { if (options.status) options.status(s); }

    QString baseValue(const QString& key) const
    {
        // The template may have no base list; the value then counts as empty and baseHas() answers
        // false.
        const PropertyList* base = tmpl.BasePropertyList();
        return base ? base->value(key) : QString();
    }
    bool baseHas(const QString& key) const
    {
        const PropertyList* base = tmpl.BasePropertyList();
        return base && base->IsExists(key);
    }

    bool begin(QList<Photo*>& selected);
    bool prepare(const QList<Photo*>& selected);
    bool preparePhoto(const Photo& photo, PreparedPhoto& out, int& serial, int& photoNo, int& drawingNo);
    bool copyFiles();
    QString buildTree(XmlDocument& doc);
    void buildTreeOnly(XmlDocument& doc);
    QString treeText(const XmlDocument& doc) const;
    QString buildLines();
    bool readDtdAndSheet();
    bool writeDisks(const XmlDocument* doc);
    double dtdAndSheetBytes() const;

    // element tree
    void appendPhotoTree(xmlNodePtr root, const PreparedPhoto& p);
    void appendSoftNode(xmlNodePtr root);
    void appendSoftNode2(xmlNodePtr root);
    // text lines
    void appendLines01(QStringList& lines, const PreparedPhoto& p);
    void appendLines02(QStringList& lines, const PreparedPhoto& p);
};

// Copies the exported items, rewrites them to their delivered form and plans a copy job for each
// file. The three counters are references shared by all photos of the run, so file names are
// unique over the whole image and do not start again on each disk. A false return ends the run.
bool PhotoXmlWriter::Impl::preparePhoto(const Photo& photo, PreparedPhoto& out, int& serial, int& photoNo,
                                        int& drawingNo)
{
    const bool textLines = !isElementTree(kind);
    const bool gen05 = kind == PhotoXmlWriterKind::CreatePXml6;
    const DraftList& drafts = album.PhotoList().DraftList();
    out.title = photo.propertyList().value(QStringLiteral("写真タイトル"));

    out.items.reserve(size_t(photo.propertyList().count()));
    for (const Property& prop : photo.propertyList()) {
        if (prop.ExportXML())
            out.items.push_back({prop.Key(), prop.Value(), prop.MultiValue()});
    }
    QStringList mimes; // per written drawing, text-line writers
    for (ExportItem& item : out.items) {
        if (item.key == dk::Serial) {
            // Photos are numbered afresh in writing order, whatever serial the album holds: the
            // first photo written gets 1, the second 2.
            item.value = QString::number(serial++);
        } else if (item.key == dk::PhotoFile) {
            // photoNo 12 gives P0000012.JPG; the album's own file name is not used. The counter
            // also advances in a render, so a render shows the same names as a write.
            const QString name = QStringLiteral("P%1.JPG").arg(photoNo++, 7, 10, QLatin1Char('0'));
            const QString source = photo.PhotoFullPath();
            if (!rendering) {
                // Refused before any file is copied: a missing photo, or one that is no image.
                if (!CheckXMLPhotoFile(source, name))
                    return false;
                out.jobs.push_back({false, source, name, double(QFileInfo(source).size())});
            }
            item.value = name;
        } else if (item.key == dk::ShootingDate) {
            // Albums hold dates in more than one form; delivery files hold CCYY-MM-DD.
            item.value = imaging::deliveryShootingDate(item.value);
        } else if (item.key.startsWith(dk::DrawingFile) && item.multi && !item.value.isEmpty()) {
            // The value without its extension is tried first and the full file name second. If
            // neither finds a drawing the run stops, since the XML would otherwise name a file
            // that is not in the image.
            const Draft* draft = drafts.Item(withoutExtension(item.value));
            if (!draft)
                draft = drafts.ItemByFileName(item.value);
            if (!draft) {
                fail(QStringLiteral("参考図ファイルがありません。写真:") + photo.PhotoFileName()
                     + QStringLiteral(" 参考図:") + item.value);
                return false;
            }
            // drawingNo 3 proposes D0000003.JPG, but plannedDraftName() has the last word, and its
            // answer goes into both the job and the XML value. A drawing used by two photos is
            // planned twice, with a number of its own each time.
            const QString target = QStringLiteral("D%1.JPG").arg(drawingNo++, 7, 10, QLatin1Char('0'));
            QString reason;
            const QString name = plannedDraftName(draft->DraftFullPath(), target, &reason);
            if (name.isEmpty()) {
                fail(reason + QStringLiteral(" 参考図:") + draft->DraftFullPath());
                return false;
            }
            out.jobs.push_back({true, draft->DraftFullPath(), name, double(QFileInfo(draft->DraftFullPath()).size())});
            item.value = name;
            // One type per planned drawing, in item order; the pass over the MIME items below
            // picks from this list.
            mimes.append(SetDraftMime(name));
            // Counts multi-value drawings only. The single-value items further down do not raise
            // it, and a count of 0 keeps the 付加情報 blocks out of the XML.
            ++out.drawingCount;
        } else if (item.key == dk::Representative) {
            // Only 1, with or without spaces around it, marks a representative photo. For anything
            // else CreatePXml6 writes an explicit 0 and the other writers an empty value.
            item.value = item.value.trimmed() == QLatin1String("1") ? QStringLiteral("1")
                                                                     : (gen05 ? QStringLiteral("0") : QString());
        } else if (textLines && item.key == QStringLiteral("写真整理フラグ")) {
            // The text-line files carry a flag in place of the album's wording: exactly this text
            // gives 1, every other value, an empty one included, gives 0.
            item.value = item.value == QStringLiteral("工事写真帳として提出") ? QStringLiteral("1") : QStringLiteral("0");
        } else if (textLines && !item.multi
                   && (item.key == QStringLiteral("参考図1") || item.key == QStringLiteral("参考図2")
                       || item.key == QStringLiteral("参考図3"))) {
            // Single-value drawing items of the old generations: the value
            // names a drawing of the album, delivered as a JPEG.
            if (item.value.isEmpty())
                continue;
            const Draft* draft = drafts.Item(withoutExtension(item.value));
            if (!draft)
                draft = drafts.ItemByFileName(item.value);
            if (!draft) {
                fail(QStringLiteral("参考図ファイルがありません。写真:") + photo.PhotoFileName()
                     + QStringLiteral(" 参考図:") + item.value);
                return false;
            }
            // Shares the counter with the multi-value drawings, so the names cannot collide. The
            // name is fixed as JPEG here, and copyFiles() stops the run if the copy comes out
            // under another one.
            const QString name = QStringLiteral("D%1.JPG").arg(drawingNo++, 7, 10, QLatin1Char('0'));
            out.jobs.push_back({true, draft->DraftFullPath(), name, double(QFileInfo(draft->DraftFullPath()).size())});
            item.value = name;
        }
    }
    // A second pass, because a MIME item may stand before its drawing in the list and the first
    // pass must have named all drawings by then. The tree writers put no MIME element in their
    // files and skip it.
    if (textLines) {
        for (ExportItem& item : out.items) {
            QString head;
            int n = 0;
            // MIME item n reads entry n - 1 of the list; with two planned drawings, item 003
            // becomes empty. For the single-value form, cutting the five characters of "-MIME"
            // from 参考図1-MIME gives 参考図1, and the type is set only when that item has a value.
            if (item.multi && splitSerialKey(item.key, &head, &n) && head == dk::DrawingMime)
                item.value = n >= 1 && n <= mimes.size() ? mimes.at(n - 1) : QString();
            else if (!item.multi && (item.key == QStringLiteral("参考図1-MIME") || item.key == QStringLiteral("参考図2-MIME")
                                     || item.key == QStringLiteral("参考図3-MIME")))
                item.value = lookup(out, item.key.left(item.key.size() - 5)).isEmpty() ? QString()
                                                                                        : QStringLiteral("image/jpeg");
        }
    }
    // Each photo's own 写真ファイル名 job lets copyFiles() record its disk.
    return true;
}

// Prepares every photo before the first copy, so a photo or drawing that cannot be delivered ends
// the run while the image has received nothing from it. One set of counters, each starting at 1,
// runs through all photos.
bool PhotoXmlWriter::Impl::prepare(const QList<Photo*>& selected)
{
    int serial = 1, photoNo = 1, drawingNo = 1;
    photos.reserve(selected.size());
    for (const Photo* photo : selected) {
        // The serial number is written into an existing item, so a photo without one has no place
        // for it and the whole run is refused.
        if (!photo->propertyList().IsExists(dk::Serial)) {
            const QString reason = QStringLiteral("シリアル番号がないため電子納品ファイルが作成できません。");
            // fail() puts the writer's name around the message; the text-line writers show the
            // bare text.
            if (isElementTree(kind))
                fail(reason);
            else
                warn(reason);
            return false;
        }
        PreparedPhoto p;
        if (!preparePhoto(*photo, p, serial, photoNo, drawingNo))
            return false;
        photos.push_back(std::move(p));
    }
    return true;
}

// Loads the DTD, which is required, and the style sheet, which is not. Both stay in memory: their
// sizes go into the space reserved on each disk and writeDisks() copies them to all disks, so this
// has to come before either step. The sheet's name must be a plain file name, because the copy in
// the disk folder is named after it.
bool PhotoXmlWriter::Impl::readDtdAndSheet()
{
    if (dtd().sourceName.isEmpty()) {
        fail(QStringLiteral("DTDファイルが指定されていません。"));
        return false;
    }
    QString error;
    if (!readFromDtdFiles(dtdSourceName(), &dtdBytes, &error)) {
        fail(error);
        return false;
    }
    // A style sheet that is not there is left out: no file, no instruction.
    sheetOn = options.styleSheet && !sheet().isEmpty() && files::isPlainName(sheet())
        && readFromDtdFiles(sheet(), &sheetBytes);
    return true;
}

double PhotoXmlWriter::Impl::dtdAndSheetBytes() const
{
    return double(dtdBytes.size()) + (sheetOn ? double(sheetBytes.size()) : 0.0);
}

// Places the planned files in writing order and records the disk of each photo. Every file is
// allocated by itself, so a photo and its drawings may end up on different disks; only the photo
// file decides the media number. The per-disk reserve must be set before this runs.
bool PhotoXmlWriter::Impl::copyFiles()
{
    const int total = int(photos.size());
    status(QStringLiteral("電子納品データ作成開始...(") + QStringLiteral("%1").arg(0, 2, 10, QLatin1Char('0'))
           + QLatin1Char('/') + QString::number(total) + QLatin1Char(')'));
    for (int i = 0; i < total; ++i) {
        PreparedPhoto& p = photos[size_t(i)];
        status(QStringLiteral("電子納品データ作成中...(") + QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'))
               + QLatin1Char('/') + QString::number(total) + QStringLiteral(") 写真タイトル:【") + p.title
               + QStringLiteral("】"));
        // Copying occupies this thread, so waiting events are handled once per photo; otherwise
        // the new status text might not be drawn until the end.
        interaction().processEvents();
        for (const FileJob& job : p.jobs) {
            QString error;
            const QString folder = image.AllocateDiskFolder(genre(), job.drawing ? QStringLiteral("DRA")
                                                                                 : QStringLiteral("PIC"),
                                                            job.size, &error);
            if (folder.isEmpty()) {
                fail(error);
                return false;
            }
            const QString target = folder + QLatin1Char('/') + job.targetName;
            if (job.drawing) {
                const DraftCopyOutcome r = CopyXMLDraftFile(job.source, target);
                // The XML values already hold the planned name, so a copy under another name would
                // leave them pointing at nothing. When the copy itself fails, no further message
                // is added here.
                if (!r.ok || r.fileName != job.targetName) {
                    if (r.ok)
                        fail(QStringLiteral("参考図ファイルの名前が変わりました。") + job.targetName);
                    return false;
                }
            } else {
                if (!CopyXMLPhotoFile(job.source, target))
                    return false;
                // Read straight after the copy, because the next allocation may move the image on
                // to another disk.
                p.disk = image.currentDisk();
            }
        }
        // Filled after the job loop, since the photo's own job can come after those of its
        // drawings and its disk is not known earlier.
        for (ExportItem& item : p.items) {
            if (item.key == dk::MediaNumber)
                item.value = QString::number(p.disk);
        }
    }
    return true;
}

// ---- element tree (generations 03, 04, 05 and the road-company 04) -----------

void PhotoXmlWriter::Impl::appendPhotoTree(xmlNodePtr root, const PreparedPhoto& p)
{
    // The elements come in a fixed order, as a DTD sequence demands, and each value is found by
    // key, so the order of the album's properties does not matter. A key the photo lacks is
    // written with an empty value.
    const bool road = kind == PhotoXmlWriterKind::CreatePXml5Road;
    // The kind alone is not enough: with a DTD name whose stem does not end in 05, the same writer
    // leaves 提出頻度写真 out.
    const bool gen05 = kind == PhotoXmlWriterKind::CreatePXml6 && dtdVersionOf(dtd().targetName) == QLatin1String("05");
    xmlNodePtr info = nullptr;
    // AppendNode2() hands the new group back through its last argument, and the calls after it
    // hang their elements on that node.
    AppendNode2(root, QStringLiteral("写真情報"), QStringLiteral("$$$"), &info);

    xmlNodePtr file = nullptr;
    AppendNode2(info, QStringLiteral("写真ファイル情報"), QStringLiteral("$$$"), &file);
    AppendNode(file, dk::Serial, lookup(p, dk::Serial));
    AppendNode(file, dk::PhotoFile, lookup(p, dk::PhotoFile));
    if (!road)
        AppendNode(file, dk::PhotoJapaneseName, lookup(p, dk::PhotoJapaneseName));
    // Taken from the recorded disk and not from the item, so the element is there even for a photo
    // that exports no media number.
    AppendNode(file, dk::MediaNumber, QString::number(p.disk));

    xmlNodePtr work = nullptr;
    AppendNode2(info, QStringLiteral("撮影工種区分"), QStringLiteral("$$$"), &work);
    // Written without a test for empty values, unlike appendLines02(), which may leave out 工種, 種別
    // and 細別.
    for (const char* key : {"写真-大分類", "写真区分", "工種", "種別", "細別", "写真タイトル"})
        AppendNode(work, QString::fromUtf8(key), lookup(p, QString::fromUtf8(key)));
    // The element name drops the serial: with three reserve items the loop looks up 001, 002 and
    // 003 and writes three elements of the same name.
    const int reserves = countContaining(p, dk::WorkTypeReserve);
    for (int i = 1; i <= reserves; ++i)
        AppendNode(work, dk::WorkTypeReserve, lookup(p, dk::WorkTypeReserve + serial3(i)));

    if (p.drawingCount > 0) {
        // Going by serial keeps the file name, title and reserve of one drawing together. An empty
        // slot is skipped and the loop goes on: with 001 and 003 filled and 002 empty, two 付加情報
        // groups are written.
        const int drawingSlots = countContaining(p, dk::DrawingFile);
        for (int k = 1; k <= drawingSlots; ++k) {
            const QString fileName = lookup(p, dk::DrawingFile + serial3(k));
            if (fileName.isEmpty())
                continue;
            xmlNodePtr extra = nullptr;
            AppendNode2(info, QStringLiteral("付加情報"), QStringLiteral("$$$"), &extra);
            AppendNode(extra, dk::DrawingFile, fileName);
            if (!road)
                AppendNode(extra, dk::DrawingJapaneseName, lookup(p, dk::DrawingJapaneseName + serial3(k)));
            AppendNode(extra, dk::DrawingTitle, lookup(p, dk::DrawingTitle + serial3(k)));
            const QString reserve = lookup(p, dk::ExtraReserve + serial3(k));
            if (!reserve.isEmpty())
                AppendNode(extra, dk::ExtraReserve, reserve);
        }
    }

    xmlNodePtr shot = nullptr;
    AppendNode2(info, QStringLiteral("撮影情報"), QStringLiteral("$$$"), &shot);
    AppendNode(shot, QStringLiteral("撮影箇所"), lookup(p, QStringLiteral("撮影箇所")));
    AppendNode(shot, dk::ShootingDate, lookup(p, dk::ShootingDate));

    // The road-company tree wraps the control value in a group, takes 受注者説明文 instead of 請負者説明文 and
    // has no representative-photo element, so it ends here.
    if (road) {
        xmlNodePtr control = nullptr;
        AppendNode2(info, QStringLiteral("施工管理値情報"), QStringLiteral("$$$"), &control);
        AppendNode(control, QStringLiteral("施工管理値"), lookup(p, QStringLiteral("施工管理値")));
        xmlNodePtr other = nullptr;
        AppendNode2(info, QStringLiteral("その他"), QStringLiteral("$$$"), &other);
        AppendNode(other, QStringLiteral("受注者説明文"), lookup(p, QStringLiteral("受注者説明文")));
        return;
    }
    AppendNode(info, dk::Representative, lookup(p, dk::Representative));
    if (gen05)
        AppendNode(info, QStringLiteral("提出頻度写真"), lookup(p, QStringLiteral("提出頻度写真")));
    AppendNode(info, QStringLiteral("施工管理値"), lookup(p, QStringLiteral("施工管理値")));
    AppendNode(info, QStringLiteral("請負者説明文"), lookup(p, QStringLiteral("請負者説明文")));
}

void PhotoXmlWriter::Impl::appendSoftNode(xmlNodePtr root)
{
    AddSoftNode(root, tag, options.softTagBlank);
}

// Software block of the road-company tree, with one named element per text instead of labelled
// texts. The names come from the branding loaded by begin(); only the version follows the software
// tag. In blank mode the group remains, without children.
void PhotoXmlWriter::Impl::appendSoftNode2(xmlNodePtr root)
{
    xmlNodePtr soft = nullptr;
    AppendNode2(root, QStringLiteral("ソフトウェア情報"), QStringLiteral("$$$"), &soft);
    if (options.softTagBlank)
        return;
    AppendNode(soft, QStringLiteral("ソフトウェア名"), oem.titleMake);
    AppendNode(soft, QStringLiteral("バージョン情報"), tag.version);
    AppendNode(soft, QStringLiteral("メーカ名"), oem.compNameMake);
    AppendNode(soft, QStringLiteral("メーカ連絡先"), oem.addressMake);
    AppendNode(soft, QStringLiteral("ソフトメーカ用TAG"), oem.tagMake);
}

// Leaves its result in two forms: the returned text gives write() the size, and the filled
// document is what writeDisks() saves.
QString PhotoXmlWriter::Impl::buildTree(XmlDocument& doc)
{
    buildTreeOnly(doc);
    return treeText(doc);
}

void PhotoXmlWriter::Impl::buildTreeOnly(XmlDocument& doc)
{
    const bool road = kind == PhotoXmlWriterKind::CreatePXml5Road;
    // Replaces whatever the document held, so the second build in write() starts clean and does
    // not add the photos twice.
    doc = XmlDocument::create(QStringLiteral("photodata"));
    const xmlNodePtr root = doc.root();
    setAttribute(root, QStringLiteral("DTD_version"), dtdVersionOf(dtd().targetName));

    // 基礎情報 in the DTD's order. 媒体情報予備 has no place in the 03-05 trees.
    xmlNodePtr base = nullptr;
    AppendNode2(root, QStringLiteral("基礎情報"), QStringLiteral("$$$"), &base);
    AppendNode(base, QStringLiteral("写真フォルダ名"), baseValue(QStringLiteral("写真フォルダ名")));
    if (albumHasDrawings)
        AppendNode(base, QStringLiteral("参考図フォルダ名"), baseValue(QStringLiteral("参考図フォルダ名")));
    if (road) {
        AppendNode(base, QStringLiteral("適用要領"), baseValue(QStringLiteral("適用要領")));
        appendSoftNode2(root);
    } else {
        // A standard given through setCombinedStandard() takes the place of the template's own
        // value.
        AppendNode(base, QStringLiteral("適用要領基準"),
                   combined.isEmpty() ? baseValue(QStringLiteral("適用要領基準")) : combined);
    }
    for (const PreparedPhoto& p : photos)
        appendPhotoTree(root, p);
    // The other trees put the software elements last under the root; the road-company tree already
    // has its group right after 基礎情報.
    if (!road)
        appendSoftNode(root);
}

QString PhotoXmlWriter::Impl::treeText(const XmlDocument& doc) const
{
    // The name stays empty unless the sheet was loaded, so the text does not refer to a style
    // sheet that the disk will not hold.
    const QString sheetName = sheetOn ? sheet() : QString();
    return nohinHeader(QStringLiteral("photodata"), dtd().targetName, sheetName) + kCrLf
        + zv::xmlText(doc.root(), options.prettyPrint ? XmlLayout::Indented : XmlLayout::Compact) + kCrLf;
}

// ---- text lines (generations 01, 02, 02_200304) --------------------------------

void PhotoXmlWriter::Impl::appendLines01(QStringList& lines, const PreparedPhoto& p)
{
    lines << openLine(1, QStringLiteral("写真情報"));
    // With no file in slot 001, its title and MIME type would describe a drawing that is not
    // there, so both are cleared below.
    const bool firstDrawingEmpty = lookup(p, dk::DrawingFile + serial3(1)).isEmpty();
    // This generation writes the items in the order of the photo's property list, with the key as
    // element name, so new album properties appear without a change here.
    for (const ExportItem& item : p.items) {
        QString name = item.key;
        QString value = item.value;
        if (item.multi) {
            QString head;
            int n = 0;
            // The serial is cut from the key, so drawings 001 and 002 appear under the same
            // element name.
            if (splitSerialKey(item.key, &head, &n))
                name = head;
            if (firstDrawingEmpty && n == 1 && (head == dk::DrawingTitle || head == QStringLiteral("参考図MIME")))
                value.clear();
            // Empty multi-value items are dropped, except for drawing titles. With slot 001 empty,
            // title 001 disappears, while an empty title 002 is still written as an empty element.
            const bool keepEmptyTitle = head == dk::DrawingTitle && !(n == 1 && firstDrawingEmpty);
            if (value.isEmpty() && !keepEmptyTitle)
                continue;
        }
        // Overrides the item's value, which in a render has not been filled by copyFiles().
        if (name == dk::MediaNumber)
            value = QString::number(p.disk);
        if (!isValidXmlName(name)) {
            // The item is left out and the run goes on; only the first occurrence of a name is
            // reported.
            if (!reportedNames.contains(name)) {
                reportedNames.insert(name);
                if (!rendering)
                    warn(QStringLiteral("XMLの要素名に使えない項目名のため出力しません。(") + name + QLatin1Char(')'));
            }
            continue;
        }
        lines << leafLine(2, name, value);
    }
    lines << closeLine(1, QStringLiteral("写真情報"));
}

void PhotoXmlWriter::Impl::appendLines02(QStringList& lines, const PreparedPhoto& p)
{
    // Whether empty work types may be dropped depends on the album's standard, found by resolving
    // the template name in the catalogue. CreatePXml3, an album without a template name and an
    // unknown standard keep them.
    const bool omitEmpty = kind != PhotoXmlWriterKind::CreatePXml3 && !album.TemplateName().isEmpty()
        && [&] {
               const StandardEntry* e = StandardCatalogue::find(ResolveStandardName(album.TemplateName()));
               return e && e->omitEmptyWorkTypes;
           }();
    // Tests for the key, not for a value: an exported but empty item gives an empty element, a
    // missing one gives no line.
    auto leaf = [&](int depth, const QString& key) {
        if (has(p, key))
            lines << leafLine(depth, key, lookup(p, key));
    };
    lines << openLine(1, QStringLiteral("写真情報"));

    lines << openLine(2, QStringLiteral("写真ファイル情報"));
    leaf(3, dk::Serial);
    leaf(3, dk::PhotoFile);
    leaf(3, dk::PhotoJapaneseName);
    lines << leafLine(3, dk::MediaNumber, QString::number(p.disk));
    leaf(3, QStringLiteral("写真MIME"));
    leaf(3, QStringLiteral("写真情報予備"));
    lines << closeLine(2, QStringLiteral("写真ファイル情報"));

    lines << openLine(2, QStringLiteral("撮影工種区分"));
    for (const char* k : {"写真-大分類", "写真区分", "工種", "種別", "細別", "写真タイトル"}) {
        const QString key = QString::fromUtf8(k);
        const bool optional = key == QStringLiteral("工種") || key == QStringLiteral("種別") || key == QStringLiteral("細別");
        // Only 工種, 種別 and 細別 can be dropped when empty; the other three are written whenever the
        // photo exports them.
        if (optional && omitEmpty && lookup(p, key).isEmpty())
            continue;
        leaf(3, key);
    }
    // Takes each matching item in property order, empty ones too, where the tree writer looks them
    // up by serial.
    for (const ExportItem& item : p.items) {
        if (item.key.contains(dk::WorkTypeReserve))
            lines << leafLine(3, dk::WorkTypeReserve, item.value);
    }
    lines << closeLine(2, QStringLiteral("撮影工種区分"));

    // One 付加情報 per written drawing, each value taken by key and serial;
    // every block names its file and carries its title (empty when none).
    const int drawingSlots = countContaining(p, dk::DrawingFile);
    for (int k = 1; k <= drawingSlots && p.drawingCount > 0; ++k) {
        const QString fileName = lookup(p, dk::DrawingFile + serial3(k));
        if (fileName.isEmpty())
            continue;
        lines << openLine(2, QStringLiteral("付加情報"));
        lines << leafLine(3, dk::DrawingFile, fileName);
        if (has(p, dk::DrawingJapaneseName + serial3(k)))
            lines << leafLine(3, dk::DrawingJapaneseName, lookup(p, dk::DrawingJapaneseName + serial3(k)));
        lines << leafLine(3, dk::DrawingTitle, lookup(p, dk::DrawingTitle + serial3(k)));
        // Derived from the delivered file name, so it fits the copied file whether or not the
        // album exports a MIME item.
        lines << leafLine(3, QStringLiteral("参考図MIME"), SetDraftMime(fileName));
        if (has(p, dk::ExtraReserve + serial3(k)))
            lines << leafLine(3, dk::ExtraReserve, lookup(p, dk::ExtraReserve + serial3(k)));
        lines << closeLine(2, QStringLiteral("付加情報"));
    }

    lines << openLine(2, QStringLiteral("撮影情報"));
    leaf(3, QStringLiteral("撮影箇所"));
    // The date line is written even when the photo has no date; its neighbours depend on the key
    // being exported.
    lines << leafLine(3, dk::ShootingDate, lookup(p, dk::ShootingDate));
    leaf(3, QStringLiteral("撮影情報予備"));
    lines << closeLine(2, QStringLiteral("撮影情報"));

    lines << openLine(2, QStringLiteral("施工管理値情報"));
    leaf(3, QStringLiteral("施工管理値"));
    leaf(3, QStringLiteral("施工管理値予備"));
    lines << closeLine(2, QStringLiteral("施工管理値情報"));
    leaf(2, QStringLiteral("状況説明予備"));

    lines << openLine(2, QStringLiteral("その他"));
    leaf(3, QStringLiteral("請負者説明文"));
    // The numbered variants belong in this group. The key without a number is excluded because it
    // was already written under 写真ファイル情報.
    for (const ExportItem& item : p.items) {
        if (item.key.contains(QStringLiteral("写真情報予備")) && item.key != QStringLiteral("写真情報予備"))
            lines << leafLine(3, QStringLiteral("写真情報予備"), item.value);
    }
    lines << closeLine(2, QStringLiteral("その他"));
    lines << closeLine(1, QStringLiteral("写真情報"));
}

// Builds the complete file of the text-line generations. The declaration says Shift_JIS, and
// writeDisks() encodes the text as CP932 to match, so the two have to be changed together.
QString PhotoXmlWriter::Impl::buildLines()
{
    const bool gen01 = kind == PhotoXmlWriterKind::CreatePXml;
    const bool agri = kind == PhotoXmlWriterKind::CreatePXml3;
    QStringList lines;
    lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>");
    lines << QStringLiteral("<!DOCTYPE photodata SYSTEM \"") + dtd().targetName + QStringLiteral("\" >");
    // The version comes from the setting here, whereas the tree writers derive it from the DTD's
    // name.
    lines << QStringLiteral("<photodata DTD_version=\"") + setting.XMLVersion + QStringLiteral("\">");
    const PropertyList& albumItems = album.PropertyList();

    lines << openLine(1, QStringLiteral("基礎情報"));
    if (gen01) {
        // The first generation copies every base item of the template whose key can be an element
        // name. The later ones pick fixed items and write 適用基準 even if the template lacks it.
        if (const PropertyList* base = tmpl.BasePropertyList()) {
            for (const Property& prop : *base) {
                if (isValidXmlName(prop.Key()))
                    lines << leafLine(2, prop.Key(), prop.Value());
            }
        }
    } else {
        for (const char* k : {"写真フォルダ名", "参考図フォルダ名"}) {
            if (baseHas(QString::fromUtf8(k)))
                lines << leafLine(2, QString::fromUtf8(k), baseValue(QString::fromUtf8(k)));
        }
        lines << leafLine(2, QStringLiteral("適用基準"), baseValue(QStringLiteral("適用基準")));
    }
    if (albumItems.IsExists(dk::MediaReserve))
        lines << leafLine(2, dk::MediaReserve, albumItems.value(dk::MediaReserve));
    lines << closeLine(1, QStringLiteral("基礎情報"));

    if (!gen01) {
        lines << openLine(1, QStringLiteral("ソフトウェア情報"));
        lines << leafLine(2, QStringLiteral("ソフトウェア名"), baseValue(QStringLiteral("ソフトウェア名")));
        // The version is that of the running program or the given tag; the other texts of this
        // group come from the template.
        lines << leafLine(2, QStringLiteral("バージョン情報"), tag.version);
        lines << leafLine(2, QStringLiteral("メーカ名"), baseValue(QStringLiteral("メーカ名")));
        lines << leafLine(2, QStringLiteral("メーカ連絡先"), baseValue(QStringLiteral("メーカ連絡先")));
        if (baseHas(QStringLiteral("ソフトメーカ用TAG")))
            lines << leafLine(2, QStringLiteral("ソフトメーカ用TAG"), baseValue(QStringLiteral("ソフトメーカ用TAG")));
        lines << closeLine(1, QStringLiteral("ソフトウェア情報"));
    }

    if (gen01) {
        lines << openLine(1, QStringLiteral("工事情報"));
        for (const Property& prop : albumItems) {
            // The media reserve already stands in 基礎情報 and must not appear a second time.
            if (!prop.ExportXML() || prop.Key() == dk::MediaReserve)
                continue;
            if (!isValidXmlName(prop.Key())) {
                if (!reportedNames.contains(prop.Key())) {
                    reportedNames.insert(prop.Key());
                    if (!rendering)
                        warn(QStringLiteral("XMLの要素名に使えない項目名のため出力しません。(") + prop.Key() + QLatin1Char(')'));
                }
                continue;
            }
            lines << leafLine(2, prop.Key(), prop.Value());
        }
        lines << closeLine(1, QStringLiteral("工事情報"));
    } else if (kind != PhotoXmlWriterKind::CreatePXml2NoWorks) {
        // Key and element name are separate arguments because they can differ: the album's 河川路線名等
        // is written as 河川-路線名等. An item that is missing or not exported gives no line.
        auto albumLeaf = [&](int depth, const QString& key, const QString& element) {
            const Property* prop = albumItems.Item(key);
            if (prop && prop->ExportXML())
                lines << leafLine(depth, element, prop->Value());
        };
        lines << openLine(1, QStringLiteral("工事情報"));
        lines << openLine(2, QStringLiteral("工事件名等"));
        albumLeaf(3, QStringLiteral("発注年度"), QStringLiteral("発注年度"));
        // CreatePXml3 has a case number where the other kinds have a works number, and further
        // down its own name for the route item.
        if (agri)
            albumLeaf(3, QStringLiteral("案件番号"), QStringLiteral("案件番号"));
        else
            albumLeaf(3, QStringLiteral("工事番号"), QStringLiteral("工事番号"));
        for (const char* k : {"工事名称", "工事箇所", "工期開始日", "工期終了日"})
            albumLeaf(3, QString::fromUtf8(k), QString::fromUtf8(k));
        if (agri)
            albumLeaf(3, QStringLiteral("路線水系名等"), QStringLiteral("路線水系名等"));
        else
            albumLeaf(3, QStringLiteral("河川路線名等"), QStringLiteral("河川-路線名等"));
        lines << closeLine(2, QStringLiteral("工事件名等"));
        lines << openLine(2, QStringLiteral("発注者情報"));
        for (const char* k : {"発注者-大分類", "発注者-中分類", "発注者-小分類", "発注者コード"})
            albumLeaf(3, QString::fromUtf8(k), QString::fromUtf8(k));
        lines << closeLine(2, QStringLiteral("発注者情報"));
        lines << openLine(2, QStringLiteral("請負者情報"));
        albumLeaf(3, QStringLiteral("請負者名"), QStringLiteral("請負者名"));
        albumLeaf(3, QStringLiteral("請負者コード"), QStringLiteral("請負者コード"));
        lines << closeLine(2, QStringLiteral("請負者情報"));
        albumLeaf(2, QStringLiteral("請負者備考"), QStringLiteral("請負者備考"));
        lines << closeLine(1, QStringLiteral("工事情報"));
    }

    for (const PreparedPhoto& p : photos) {
        if (gen01)
            appendLines01(lines, p);
        else
            appendLines02(lines, p);
    }
    lines << QStringLiteral("</photodata>");
    // join() sets line ends only between lines, so the last one is added by hand.
    return lines.join(kCrLf) + kCrLf;
}

// Gives every disk the full set: the DTD, the style sheet if loaded, and the XML listing all
// photos with their media numbers. A null document marks a text-line writer, whose text must
// already be in `text`. The first failure ends the loop and leaves the disks before it written.
bool PhotoXmlWriter::Impl::writeDisks(const XmlDocument* doc)
{
    const DtdSource src = dtd();
    const QString sheetName = sheetOn ? sheet() : QString();
    NohinXmlOptions nohin;
    nohin.styleSheet = sheetOn;
    nohin.prettyPrint = options.prettyPrint;
    // Affects only the files saved from a tree; the text lines are CP932 whatever this value is.
    nohin.utf8 = AlbumTemplate::processValues().nohinEncoding.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0;
    nohin.flush = files::Flush::Later; // with the whole image, at the end of write()

    QByteArray lineBytes;
    if (!doc) {
        // Encoded once, ahead of the loop, so a character that CP932 cannot hold is reported
        // before a DTD or XML file reaches any disk.
        const cp932::Encoded enc = cp932::encode(text);
        if (!enc.ok) {
            fail(QStringLiteral("Shift_JISで表せない文字があります：") + enc.unencodable);
            return false;
        }
        lineBytes = enc.bytes;
    }
    auto write = [this, &nohin](const QString& path, const QByteArray& bytes) {
        const files::WriteResult w = files::writeAtomic(path, bytes, nohin.flush);
        if (!w.ok)
            fail(w.error);
        return w.ok;
    };
    // Runs to the last disk in use: after copying onto three disks it visits folders 1, 2 and 3.
    // mkpath() also succeeds for a folder that already exists.
    for (int k = 1; k <= image.currentDisk(); ++k) {
        const QString folder = image.genreFolder(k, genre());
        if (!QDir().mkpath(folder)) {
            fail(QStringLiteral("フォルダを作成できません：") + folder);
            return false;
        }
        if (!write(folder + QLatin1Char('/') + src.targetName, dtdBytes))
            return false;
        if (sheetOn && !write(folder + QLatin1Char('/') + sheetName.toUpper(), sheetBytes))
            return false;
        const QString target = folder + QLatin1Char('/') + xmlName();
        if (doc) {
            if (!SaveNohinXML(target, *doc, QStringLiteral("photodata"), src.targetName, sheetName, nohin))
                return false;
        } else if (!write(target, lineBytes)) {
            return false;
        }
    }
    return true;
}

PhotoXmlWriter::PhotoXmlWriter(Album& album, DeliveryImage& image, const DeliveryOptions& options,
                               const MakeImageSetting& setting, PhotoXmlWriterKind kind)
    : d(new Impl(album, image, options, setting, kind))
{
}

PhotoXmlWriter::~PhotoXmlWriter() { delete d; }

void PhotoXmlWriter::setCombinedStandard(const QString& value) { d->combined = value; }
void PhotoXmlWriter::setStyleSheetName(const QString& name) { d->styleSheetName = name; }
void PhotoXmlWriter::setSoftwareTag(const SoftwareTag& tag) { d->tag = tag; d->tagSet = true; }
// Counts the photos prepared by the last run, be it a render or a write.
int PhotoXmlWriter::writtenPhotoCount() const { return int(d->photos.size()); }
// Holds the final text of write(). begin() clears it, so it is empty after a render, which returns
// its text directly.
QString PhotoXmlWriter::xmlText() const { return d->text; }

// Sets a run up: the software tag, the branding, the template and the
// photos to write in tree order. False (reported) when there is none.
// prepare() follows.
bool PhotoXmlWriter::Impl::begin(QList<Photo*>& selected)
{
    photos.clear();
    text.clear();
    // The kind None ends the run without a message.
    if (kind == PhotoXmlWriterKind::None)
        return false;
    if (!tagSet)
        tag = SoftwareTag::fromInstallation(album.context().programVersion);
    oem = OemInfo::read(paths::programDir());
    tmpl.OpenTemplate(album.templatePath(), {album.context().generalAlbum, album.context().torimaMode});
    for (Photo* photo : photosInTreeOrder(album)) {
        if (isDeliveredPhoto(*photo, options.isAllAlbum, options.isCheckXML))
            selected.append(photo);
        // Looks at every photo of the walk, also those not selected, and stops at the first
        // drawing found. The tree writers name the drawing folder only when this flag is set.
        if (!albumHasDrawings) {
            for (const Property& prop : photo->propertyList()) {
                if (prop.Key().startsWith(dk::DrawingFile) && !prop.Value().isEmpty()) {
                    albumHasDrawings = true;
                    break;
                }
            }
        }
    }
    if (selected.isEmpty()) {
        fail(QStringLiteral("電子納品対象のファイルがありません"));
        return false;
    }
    return true;
}

// Gives the text a write would build, with all photos on disk 1. If a step fails the text is empty
// and the reason, if asked for, holds the first failure.
QString PhotoXmlWriter::render(QString* reason)
{
    XmlDocument doc;
    QString text;
    renderWith(reason, [&](Impl& w) {
        text = isElementTree(w.kind) ? w.buildTree(doc) : w.buildLines();
        return true;
    });
    return text;
}

bool PhotoXmlWriter::writesElementTree() const
{
    return isElementTree(d->kind);
}

// For the text-line kinds it returns false at once and leaves the document and the reason as they
// were.
bool PhotoXmlWriter::renderTree(XmlDocument& doc, QString* reason)
{
    if (!writesElementTree())
        return false;
    return renderWith(reason, [&](Impl& w) {
        w.buildTreeOnly(doc);
        return true;
    });
}

// The header uses this writer's DTD name and layout option, so the document should come from its
// own renderTree().
QString PhotoXmlWriter::renderedText(const XmlDocument& doc) const
{
    return d->treeText(doc);
}

// Runs setup, preparation and the given build with messages held back. The flag is reset after an
// exception as well; if it stayed on, a later write() would plan no photo copies and report
// nothing.
bool PhotoXmlWriter::renderWith(QString* reason, const std::function<bool(Impl&)>& build)
{
    Impl& w = *d;
    w.rendering = true;
    w.quietFailure.clear();
    bool built = false;
    try {
        QList<Photo*> selected;
        built = w.begin(selected) && w.prepare(selected) && build(w);
    } catch (const std::exception& e) {
        w.fail(QString::fromLocal8Bit(e.what()));
        built = false;
    }
    w.rendering = false;
    // Also set after a success, so an old text in the caller's string does not survive.
    if (reason)
        *reason = w.quietFailure;
    return built;
}

DtdSource PhotoXmlWriter::dtd() const
{
    return d->dtd();
}

bool PhotoXmlWriter::write()
{
    Impl& w = *d;
    // The destructor clears the status text on every way out of write(), early returns and caught
    // exceptions included.
    struct StatusClear {
        Impl& w;
        ~StatusClear() { w.status(QString()); }
    } clearStatus{w};

    try {
        QList<Photo*> selected;
        if (!w.begin(selected))
            return false;
        // Nothing is copied before the DTD and the style sheet are at hand.
        if (!w.readDtdAndSheet())
            return false;
        if (!w.prepare(selected))
            return false;

        // Room on every disk for PHOTO.XML (a media number may grow by a few
        // digits), the DTD and the style sheet.
        XmlDocument doc;
        const bool tree = isElementTree(w.kind);
        // This first build only measures the size, in CP932 bytes rather than characters. It
        // cannot be the final text, as every photo still shows disk 1.
        const QString estimate = tree ? w.buildTree(doc) : w.buildLines();
        const double xmlBytes = w.options.prettyPrint || !tree ? double(cp932::byteLength(estimate))
                                                               : double(cp932::byteLength(estimate));
        // One digit of each media number is already in the estimate, and four spare bytes per
        // photo allow for numbers of up to five digits: 500 photos add 2000 bytes. It has to be
        // set before copyFiles() starts to allocate space.
        w.image.setPerDiskReserve(xmlBytes + 4.0 * double(w.photos.size()) + w.dtdAndSheetBytes());

        // The image's copies and files are left to the write-back, each write
        // checked; the image is complete only once its file system has
        // written them out without an error.
        files::FileSystemFlush flush(w.image.baseFolder());
        if (!w.copyFiles())
            return false;
        // Built again because copyFiles() has now recorded the real disk of each photo.
        w.text = tree ? w.buildTree(doc) : w.buildLines();
        if (!w.writeDisks(tree ? &doc : nullptr))
            return false;
        const files::WriteResult synced = flush.finish();
        if (!synced.ok) {
            w.fail(synced.error);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        // An exception is reported like any other failure. Files copied up to then stay in the
        // image, as no step here removes them.
        w.fail(QString::fromLocal8Bit(e.what()));
        return false;
    }
}

} // namespace zv
