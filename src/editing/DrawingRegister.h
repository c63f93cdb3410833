#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace zv {

class Album;
class Photo;
class PropertyList;

// One reference drawing of a photo as the photo information window's table
// shows it.
struct DrawingRow {
    QString format;       // "記録形式" + serial
    QString fileName;     // "参考図ファイル名" + serial, the drawing file
    QString japaneseName; // "参考図ファイル日本語名" + serial
    QString title;        // "参考図タイトル" + serial
    QString extra;        // "付加情報予備" + serial
    QString itemKey;      // key of the drawing's "参考図ファイル名" item ("参考図1" in first-format albums)
    bool operator==(const DrawingRow&) const = default;

    // The three-digit serial of the item key; 0 in first-format albums.
    int serial() const;
};

// Registering and deleting the reference drawings of a photo: the drawing
// file in the album's drawing folder, its entry in the album's drawing list,
// its DRAFTT row and the photo's drawing items, all or nothing. Used by the
// photo information window (on its working copy of the items) and by
// `zorvane-cli attach-drawing` (on the photo's own items).
class DrawingRegister {
public:
    // The format test of the last drawing dialog: its first filter
    // ("FilterSankozu": JPEG and TIFF), its second ("ALL": anything, other
    // formats after the approval question), or no dialog yet (the image and
    // drawing formats).
    enum class FormatMode { None, JpegTiff, All };

    explicit DrawingRegister(Album& album);

    static QString title() { return QStringLiteral("参考図の取込み"); }
    // The whole extension, in any case, is jpg, jpeg, tif or tiff.
    static bool isJpegTiffExtension(const QString& extension);
    // JPEG, TIFF or one of the image and drawing formats (cmp, jpg, cal, png,
    // fax, eps, tif, fpx, img, ica, pct, mac, awd, msp, bmp, pcx, psd, ras,
    // tga, fxs, wmf, emf, wpg, ico, cur, dwg, dxf, dwf, plt, drw, dgn, cgm).
    static bool isDrawingExtension(const QString& extension);
    // "JPG" for .jpg and .jpeg files, else the extension in upper case.
    static QString recordFormat(const QString& extension);
    // A first-format album (empty Version): drawings are "参考図1" to "参考図3".
    static bool isFirstFormat(const Album& album);

    // Whether the items describe drawings at all, and the drawings they hold.
    static bool hasDrawingItems(const PropertyList& items, bool firstFormat);
    static QList<DrawingRow> drawingsOf(const PropertyList& items, bool firstFormat);

    // The checks before a file is registered, each refusal shown: the three
    // drawings of a first-format album, a path over 255 bytes, a missing
    // file, the format test of `mode` and, in mode All, the approval question
    // for a file that is not JPEG or TIFF.
    bool accept(const QString& sourcePath, FormatMode mode, const PropertyList& items) const;

    // Registers the file as a new drawing of the photo: a new drawing key,
    // the copy named key + "." + extension in upper case, the DRAFTT row, the
    // album's drawing list and the drawing items (in `items`, the photo's own
    // or a working copy). The title defaults to the file name without its
    // extension. A failure is shown (title "AddDraft") and leaves nothing
    // behind. The new row of the drawing table on success.
    std::optional<DrawingRow> add(const Photo& photo, PropertyList& items, const QString& sourcePath,
                                  const QString& title = QString());

    // Deletes a drawing: its DRAFTT row, its entry in the drawing list with
    // its file, and its items in each of `itemLists` whose item still names
    // the drawing (serial 001 emptied, later serials removed, first-format:
    // the one item emptied). A failure
    // of the row is shown and changes nothing.
    bool remove(const DrawingRow& drawing, const QList<PropertyList*>& itemLists);
    // Takes a registered drawing back (the window closed with its close box):
    // its DRAFTT row, its drawing-list entry and its file.
    bool unregister(const QString& fileName);

    // Stores the table's columns 1 to 5 into the drawing's DRAFTT row
    // (DCol1 to DCol5), found by its file name.
    bool updateRow(const DrawingRow& drawing);
    // Writes the row's columns into the drawing items of its serial.
    static void writeItems(const DrawingRow& drawing, PropertyList& items);

private:
    Album& m_album;
};

} // namespace zv
