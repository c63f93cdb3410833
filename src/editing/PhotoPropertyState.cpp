/*
 * Holds the editable state of one photo's properties and its table of reference drawings until it
 * is saved or cancelled. show() clones the photo's items into m_working and derives m_drawings
 * from them; cell edits touch only that table, and save() writes the table into m_working, merges
 * this into the photo and then writes the database. Adding or deleting a drawing and replacing the
 * image take effect at once. m_shownFiles and m_registeredFiles record which drawings the photo
 * had and which were added since, so that save() and cancel() know what to unregister.
 */
#include "editing/PhotoPropertyState.h"

#include "editing/PhotoRowUpdate.h"
#include "imaging/ImageInfo.h"
#include "imaging/Metadata.h"
#include "import/PhotoImportRules.h"
#include "import/PhotoListManager.h"
#include "model/Album.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/TextCodec.h"
#include "store/DatabaseAlbumStore.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace zv {
namespace {

// The base of a drawing table column (1 format ... 5 extra).
QString columnBase(int column)
{
    switch (column) {
    case 1: return drawingItemBases().at(0);
    case 2: return drawingItemBases().at(1);
    case 3: return drawingItemBases().at(2);
    case 4: return drawingItemBases().at(3);
    case 5: return drawingItemBases().at(5);
    }
    return QString();
}

// A key without a serial number is no drawing item, even if its text equals one of the bases.
bool isDrawingItem(const QString& key)
{
    QString head;
    if (!splitSerialKey(key, &head, nullptr))
        return false;
    return drawingItemBases().contains(head);
}

// The last item of the list whose key has the same head (a multi-value group).
const Property* lastOfGroup(const PropertyList& items, const QString& key)
{
    QString head;
    if (!splitSerialKey(key, &head, nullptr))
        return nullptr;
    const Property* last = nullptr;
    for (const Property& p : items) {
        QString h;
        if (splitSerialKey(p.Key(), &h, nullptr) && h == head)
            last = &p;
    }
    return last;
}

} // namespace

PhotoPropertyState::PhotoPropertyState(Album& album)
    : m_album(album), m_working(std::make_unique<PropertyList>())
{
    m_firstFormat = DrawingRegister::isFirstFormat(album);
}

PhotoPropertyState::~PhotoPropertyState() = default;

// Keeps a pointer to the photo, which must stay alive until the next show(). Finish a pending edit
// with save() or cancel() first: clearing m_registeredFiles here makes cancel() forget drawings
// added before.
void PhotoPropertyState::show(Photo& photo)
{
    m_photo = &photo;
    m_working = photo.propertyList().Clone();
    m_hasDrawingItems = DrawingRegister::hasDrawingItems(*m_working, m_firstFormat);
    m_drawings = DrawingRegister::drawingsOf(*m_working, m_firstFormat);
    m_shownFiles.clear();
    for (const DrawingRow& d : m_drawings)
        m_shownFiles << d.fileName;
    m_registeredFiles.clear();
    m_current = m_drawings.isEmpty() ? -1 : 0;
}

// The text grows in stages: the bare title without a file name, the name alone when the image file
// is missing or its Exif data names no maker, and the full camera details otherwise.
QString PhotoPropertyState::caption(const QString& photoFileName, const QString& imagePath)
{
    const QString base = QStringLiteral("写真情報");
    if (photoFileName.isEmpty())
        return base;
    QString text = base + QStringLiteral(" (") + photoFileName + QLatin1Char(')');
    if (imagePath.isEmpty() || !QFileInfo(imagePath).isFile())
        return text;
    const imaging::Metadata meta = imaging::Metadata::read(imagePath);
    const QString maker = meta.exif(QStringLiteral("Exif.Image.Make")).trimmed();
    if (maker.isEmpty())
        return text;
    const QString model = meta.exif(QStringLiteral("Exif.Image.Model")).trimmed();
    const imaging::ImageInfo info = imaging::readImageInfo(imagePath);
    // Widened before multiplying, so that large images do not overflow int.
    const qint64 pixels = qint64(info.width) * info.height;
    // Counts pixels in units of 10,000, rounded up: 1920 x 1080 is 2,073,600 pixels and gives 208.
    const qint64 units = (pixels + 9999) / 10000;
    // A position counts only when both latitude and longitude are present.
    const bool gps = !meta.exif(QStringLiteral("Exif.GPSInfo.GPSLatitude")).trimmed().isEmpty()
        && !meta.exif(QStringLiteral("Exif.GPSInfo.GPSLongitude")).trimmed().isEmpty();
    text += QStringLiteral(" [ﾒｰｶｰ]:") + maker + QStringLiteral(" [機種]:") + model + QStringLiteral(" [縦pix]:")
        + QString::number(info.height) + QStringLiteral(" [横pix]:") + QString::number(info.width)
        + QStringLiteral(" [画素数]:約") + QString::number(units) + QStringLiteral("万") + QStringLiteral(" [GPS]:")
        + (gps ? QStringLiteral("あり") : QStringLiteral("なし"));
    return text;
}

namespace {

// The kind of image a photo file holds: its content when it can be read,
// else what its extension says.
imaging::ImageFileFormat kindOfPhotoFile(const QString& path)
{
    const imaging::ImageInfo info = imaging::readImageInfo(path);
    if (info.ok)
        return info.format;
    const QString ext = photoimport::extensionOf(path).toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return imaging::ImageFileFormat::Jpeg;
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff"))
        return imaging::ImageFileFormat::Tiff;
    if (ext == QLatin1String("png"))
        return imaging::ImageFileFormat::Png;
    if (ext == QLatin1String("bmp"))
        return imaging::ImageFileFormat::Bmp;
    if (ext == QLatin1String("gif"))
        return imaging::ImageFileFormat::Gif;
    return imaging::ImageFileFormat::Unknown;
}

} // namespace

// Overwrites the photo's file under its existing name, so the item values and the file name stay
// as they are. The checks all come before the copy; a refusal leaves the present file untouched.
// This does not wait for save(), and cancel() does not bring the old image back.
PhotoPropertyState::ImageReplace PhotoPropertyState::replaceImage(const QString& sourcePath)
{
    // This refusal shows no message, unlike those that go through refuse() below.
    if (!m_photo || !files::isPlainName(m_photo->PhotoFileName()))
        return ImageReplace::Refused;
    PhotoList& list = m_album.PhotoList();
    const QString target = files::resolve(list.PhotoFolder() + m_photo->PhotoFileName());
    const QFileInfo source(sourcePath);
    // canonicalFilePath() is empty for a missing file, so both must exist before the paths are
    // compared; otherwise two missing files would count as the same one.
    if (source.exists() && QFileInfo(target).exists()
        && source.canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return ImageReplace::SameFile;

    const QString name = source.fileName();
    auto refuse = [](const QString& text) {
        interaction().message(photoimport::Title, text, MessageIcon::Warning);
        return ImageReplace::Refused;
    };
    const bool general = m_album.context().generalAlbum;
    if (!photoimport::isSupportedFile(name, general))
        return refuse(photoimport::unsupportedMessage(name, general));
    const imaging::ImageInfo info = imaging::readImageInfo(sourcePath);
    if (!info.ok)
        return refuse(info.error.isEmpty() ? name + QStringLiteral(" を読み込めません") : info.error);
    if (info.bitsPerPixel == 32)
        return refuse(photoimport::bits32Message(name));
    // The target keeps its name and extension, so the new content has to be of the same kind as
    // the old.
    if (info.format != kindOfPhotoFile(target))
        return refuse(name + QStringLiteral(" は写真ファイル（") + m_photo->PhotoFileName()
                      + QStringLiteral("）と形式が異なるため再登録できません"));

    const files::WriteResult copied = files::copyAtomic(source.canonicalFilePath(), target);
    if (!copied.ok) {
        interaction().message(photoimport::Title, copied.error, MessageIcon::Warning);
        return ImageReplace::Failed;
    }
    // The folders are set before StampFullPath() is asked for, and the stamp is made after the
    // copy so that it shows the new image.
    m_photo->setPhotoFolder(list.PhotoFolder());
    m_photo->setStampFolder(list.StampFolder());
    PhotoListManager::MakeStampFile(target, m_photo->StampFullPath());
    return ImageReplace::Replaced;
}

// A row outside the table keeps the current selection; with an empty table the selection is -1.
void PhotoPropertyState::setCurrentDrawing(int row)
{
    m_current = row >= 0 && row < m_drawings.size() ? row : (m_drawings.isEmpty() ? -1 : m_current);
}

// The drawing is registered immediately, not at save(). Its file name goes into m_registeredFiles
// so that cancel() can take the registration back, and the new row becomes the current one.
bool PhotoPropertyState::addDrawing(const QString& sourcePath)
{
    if (!m_photo)
        return false;
    DrawingRegister drawings(m_album);
    if (!drawings.accept(sourcePath, m_mode, *m_working))
        return false;
    const std::optional<DrawingRow> row = drawings.add(*m_photo, *m_working, sourcePath);
    if (!row)
        return false;
    m_drawings << *row;
    m_registeredFiles << row->fileName;
    m_current = int(m_drawings.size()) - 1;
    return true;
}

// Takes effect at once, after a question whose default answer is No; cancel() does not restore the
// drawing.
bool PhotoPropertyState::deleteDrawing(int row)
{
    if (!m_photo || row < 0 || row >= m_drawings.size())
        return false;
    // A copy, not a reference: its file name is still needed after removeAt().
    const DrawingRow drawing = m_drawings.at(row);
    const QString question = QStringLiteral("参考図 '") + drawing.japaneseName
        + QStringLiteral("' を削除してもよろしいですか？");
    if (interaction().question(QStringLiteral("確認"), question, Buttons::YesNo, Answer::No) != Answer::Yes)
        return false;
    DrawingRegister drawings(m_album);
    // Both lists are passed because the photo's own items must lose the drawing too, not just the
    // working copy.
    if (!drawings.remove(drawing, {m_working.get(), &m_photo->propertyList()}))
        return false;
    m_drawings.removeAt(row);
    // Dropped from both records, so that neither save() nor cancel() unregisters the file a second
    // time.
    m_registeredFiles.removeAll(drawing.fileName);
    m_shownFiles.removeAll(drawing.fileName);
    // The selection stays on the same row number, or moves to the new last row: deleting row 2 of
    // three selects row 1, deleting row 0 keeps 0.
    m_current = m_drawings.isEmpty() ? -1 : std::min(row, int(m_drawings.size()) - 1);
    return true;
}

QString PhotoPropertyState::cellText(const DrawingRow& row, int column)
{
    switch (column) {
    case 1: return row.format;
    case 2: return row.fileName;
    case 3: return row.japaneseName;
    case 4: return row.title;
    case 5: return row.extra;
    case 6: return row.itemKey;
    }
    return QString();
}

// Changes the table only; save() carries the text into the items. True means that the stored text
// really changed, which pasteCells() counts. Tables of the first format are read-only here.
bool PhotoPropertyState::setCell(int row, int column, const QString& text)
{
    if (m_firstFormat || row < 0 || row >= m_drawings.size() || column < kFirstEditableColumn
        || column > kLastEditableColumn)
        return false;
    // The first instance of the column's item sets the byte limit for all rows; without it the
    // general default applies.
    const Property* first = m_working->Item(serialKey(columnBase(column), 1));
    const int limit = first ? first->byteLimit() : Property::byteLimit(0, QString());
    // Line breaks go first so that they use up none of the limit, which is measured in CP932
    // bytes, not characters.
    const QString value = cp932::truncateToBytes(QString(text).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')),
                                                 limit);
    DrawingRow& d = m_drawings[row];
    QString* cell = column == 3 ? &d.japaneseName : (column == 4 ? &d.title : &d.extra);
    if (*cell == value)
        return false;
    *cell = value;
    return true;
}

// Rows outside the table are left out, while a column that cellText() does not know gives an empty
// cell. There is no line break after the last row.
QString PhotoPropertyState::copyCells(int top, int left, int bottom, int right) const
{
    QStringList lines;
    for (int r = std::max(0, top); r <= bottom && r < m_drawings.size(); ++r) {
        QStringList cells;
        for (int c = left; c <= right; ++c)
            cells << cellText(m_drawings.at(r), c);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QStringLiteral("\r\n"));
}

int PhotoPropertyState::pasteCells(int top, int left, int bottom, int right, const QString& text)
{
    QString t = text;
    // One final line break is removed, since split() would otherwise turn it into an extra empty
    // row.
    if (t.endsWith(QStringLiteral("\r\n")))
        t.chop(2);
    else if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    // split() gives at least one element even for empty text, so the modulo operations below never
    // divide by zero.
    const QStringList lines = t.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    int set = 0;
    const int rows = std::max(bottom - top + 1, int(lines.size()));
    for (int i = 0; i < rows; ++i) {
        const int r = top + i;
        if (r >= m_drawings.size())
            break;
        const QStringList cells = lines.at(i % lines.size()).split(QLatin1Char('\t'));
        const int columns = std::max(right - left + 1, int(cells.size()));
        for (int j = 0; j < columns; ++j) {
            const int c = left + j;
            // A column that cannot be edited is skipped but still uses up its clipboard cell, so
            // the following cells stay aligned with their columns.
            if (c < kFirstEditableColumn || c > kLastEditableColumn)
                continue;
            if (setCell(r, c, cells.at(j % cells.size())))
                ++set;
        }
    }
    return set;
}

// Makes the photo's items match m_working and collects the keys whose row data must be written.
// Returns true when the album's item definitions changed as well, which save() has to spread to
// the album. A changed caption alone sets this result but adds no key. Needs a shown photo and a
// non-null list.
bool PhotoPropertyState::mergeIntoPhoto(QStringList* changedKeys)
{
    PropertyList& items = m_photo->propertyList();
    PropertyList& definitions = m_album.PhotoList().PhotoPropertyList();
    bool dirty = false;
    for (const Property& w : *m_working) {
        if (Property* p = items.Item(w.Key())) {
            if (p->Value() != w.Value()) {
                p->setValue(w.Value());
                *changedKeys << w.Key();
            }
            if (p->Caption() != w.Caption()) {
                p->setCaption(w.Caption());
                if (Property* def = definitions.Item(w.Key()))
                    def->setCaption(w.Caption());
                dirty = true;
            }
        } else if (w.MultiValue()) {
            // A new instance goes behind the last one of its group, so the group stays together in
            // the photo and in the definitions.
            items.AddAfter(lastOfGroup(items, w.Key()), w.Clone());
            *changedKeys << w.Key();
            if (w.Visible() && !definitions.IsExists(w.Key())) {
                // Definitions describe items for the whole album, so the clone enters them without
                // this photo's value.
                auto empty = w.Clone();
                empty->setValue(QString());
                definitions.AddAfter(lastOfGroup(definitions, w.Key()), std::move(empty));
                dirty = true;
            }
        } else {
            items.Add(w.Clone());
            *changedKeys << w.Key();
            if (!definitions.IsExists(w.Key())) {
                auto empty = w.Clone();
                empty->setValue(QString());
                definitions.Add(std::move(empty));
                dirty = true;
            }
        }
    }
    // Collected first and removed afterwards, because removing items inside the loop would disturb
    // the iteration.
    QStringList gone;
    for (const Property& p : items)
        if (!m_working->IsExists(p.Key()))
            gone << p.Key();
    for (const QString& key : gone) {
        items.Remove(key);
        *changedKeys << key;
        // The definitions of drawing instances stay: other photos have theirs.
        if (!isDrawingItem(key) && definitions.IsExists(key)) {
            definitions.Remove(key);
            dirty = true;
        }
    }
    if (!gone.isEmpty())
        items.Update();
    return dirty;
}

// The order matters: the table goes into m_working, m_working into the photo, then the photo's row
// is written and last the rows of the drawings. Can be called repeatedly, as a success makes the
// present table the new starting point.
bool PhotoPropertyState::save()
{
    if (!m_photo)
        return false;
    DrawingRegister drawings(m_album);
    // Drawings the photo had that left the table.
    for (const QString& file : m_shownFiles) {
        const bool kept = std::any_of(m_drawings.begin(), m_drawings.end(),
                                      [&](const DrawingRow& d) { return d.fileName == file; });
        if (!kept)
            drawings.unregister(file);
    }
    // Cell edits live only in m_drawings until here; without this step the merge would miss them.
    if (!m_firstFormat)
        for (const DrawingRow& d : m_drawings)
            DrawingRegister::writeItems(d, *m_working);

    // Taken before the merge, so that a failed row write can put the photo's items back.
    std::unique_ptr<PropertyList> before = m_photo->propertyList().Clone();
    QStringList changed;
    if (mergeIntoPhoto(&changed)) {
        m_dirtyTemplate = true;
        m_album.PhotoList().RefrectPhotoPropertyList();
    }
    if (!photorows::write(m_album, *m_photo, changed)) {
        QString error;
        if (DatabaseAlbumStore* store = photorows::connectedStore(m_album))
            error = store->database().lastError().text;
        m_photo->setPropertyList(std::move(before));
        interaction().message(QStringLiteral("SubOK"),
                              QStringLiteral("写真の情報を保存できませんでした。") + error, MessageIcon::Warning);
        return false;
    }
    // The first format allows no cell edits, so it has no drawing rows to update.
    if (!m_firstFormat) {
        for (const DrawingRow& d : m_drawings) {
            if (!drawings.updateRow(d)) {
                interaction().message(QStringLiteral("SubOK"),
                                      QStringLiteral("参考図の情報を保存できませんでした。") + d.fileName,
                                      MessageIcon::Warning);
                return false;
            }
        }
    }
    // The photo now has what is shown: the drawings are its own.
    m_shownFiles.clear();
    for (const DrawingRow& d : m_drawings)
        m_shownFiles << d.fileName;
    // Saved drawings belong to the photo now; a later cancel() must not unregister them.
    m_registeredFiles.clear();
    m_canceled = false;
    m_savedAny = true;
    return true;
}

// Takes back only the drawings added since the last show() or successful save(). The photo needs
// no restoring for cell edits, because they never left the table.
void PhotoPropertyState::cancel()
{
    DrawingRegister drawings(m_album);
    for (const QString& file : m_registeredFiles)
        drawings.unregister(file);
    m_registeredFiles.clear();
    m_canceled = true;
}

} // namespace zv
