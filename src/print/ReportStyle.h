#pragma once

#include <QList>
#include <QString>

#include <array>

namespace zv {

// One item of a print item list: which photo item is printed, in list order.
// `Value` is the flag as stored ("1" printed, "0" not; older files may leave
// it empty).
struct PrintItem {
    QString Key;
    QString Caption;
    QString Value;

    bool printed() const { return Value == QLatin1String("1"); }
    bool operator==(const PrintItem&) const = default;
};
using PrintItemList = QList<PrintItem>;

// The printer settings kept for one page format while the album is open.
// Paper size, orientation, colour mode, duplex and paper bin are the print
// platform's codes (9 = A4; 0 portrait, 1 landscape); margins are twips.
struct PrintStyleSlot {
    QString PrintStyleName;
    qint16 PrintStylePaperSize = 9;
    qint16 PrintStyleOrientation = 0;
    qint16 PrintStyleCollate = 0;
    qint16 PrintStyleColorMode = 0;
    qint16 PrintStyleCopies = 1;
    qint16 PrintStyleDuplex = 0;
    qint16 PrintStylePaperBin = 0;
    qint16 PrintStyleScaleOutput = 100;
    qint16 PrintStyleTrueType = 0;
    float PrintStyleCurrentX = 0;
    float PrintStyleCurrentY = 0;
    float PrintStylePaperHeight = 0;
    float PrintStylePaperWidth = 0;
    QString PrintStyleDevice;
    QString PrintStylePort;
    qint32 PrintStyleMarginTop = 0;
    qint32 PrintStyleMarginLeft = 0;
    qint32 PrintStyleMarginBottom = 0;
    qint32 PrintStyleMarginRight = 0;

    bool operator==(const PrintStyleSlot&) const = default;
};

// Items the print item lists never offer: the captions "印刷", "電子納品"
// and "写真ファイル名".
bool isUnlistedPrintCaption(const QString& caption);

// The six page formats: stored name, the name the format list shows, the
// slot, the orientation of a new slot and the grid a format fixes (0 x 0
// for the formats whose grid the user chooses).
struct PageFormat {
    const char* name;
    const char* caption;
    int slot;
    qint16 orientation;
    qint16 columns;
    qint16 rows;
};

namespace pageformat {
inline const QString ThreePhotos = QStringLiteral("3Photos");
inline const QString TwoPhotos = QStringLiteral("2Photos");
inline const QString Free = QStringLiteral("Free");
inline const QString Zoom = QStringLiteral("Zoom");
inline const QString Index = QStringLiteral("Index");
inline const QString Board = QStringLiteral("Board");

const std::array<PageFormat, 6>& all();
// The format of that stored name or caption; nullptr for an unknown one.
const PageFormat* byName(const QString& name);
const PageFormat* byCaption(const QString& caption);
} // namespace pageformat

// Everything that decides how an album is printed. Lengths are twips. The
// field names are the ones the album document stores; fields marked "not
// stored" live only while the album is open.
class ReportStyle {
public:
    static constexpr float kDefaultMargin = 1417.5f;    // 2.5 cm
    static constexpr float kDefaultSeparator = 283.5f;  // 0.5 cm
    static constexpr int kSlotCount = 6;

    // The built-in defaults with the six slots filled.
    ReportStyle();

    // ---- layout geometry ----
    QString FormatName = QStringLiteral("3Photos");
    qint16 PhotoCountHorizontal = 1;
    qint16 PhotoCountVertical = 3;
    float SeparatorTwips = kDefaultSeparator;
    float MarginTwipsTop = kDefaultMargin;
    float MarginTwipsLeft = kDefaultMargin;
    float MarginTwipsBottom = kDefaultMargin;
    float MarginTwipsRight = kDefaultMargin;
    float PageTwipsWidth = 0;  // not stored: the paper of the print control
    float PageTwipsHeight = 0; // not stored
    float AMarginTwipsTop = kDefaultMargin;
    float AMarginTwipsLeft = kDefaultMargin;
    float AMarginTwipsBottom = kDefaultMargin;
    float AMarginTwipsRight = kDefaultMargin;
    float PMarginTwipsTop = kDefaultMargin;
    float PMarginTwipsLeft = kDefaultMargin;
    float PMarginTwipsBottom = kDefaultMargin;
    float PMarginTwipsRight = kDefaultMargin;

    // ---- content ----
    bool PhotoPropertyListEnabled = false;
    bool PhotoPropertyNameEnabled = true;
    bool PhotoPropertyLine = false;  // not stored
    bool PhotoPropertyFrame = false; // not stored
    bool PhotoChkPriFrame = false;   // not stored
    PrintItemList PhotoPropertyList;
    PrintItemList PPhotoPropertyList;
    bool DraftEnabled = true;
    bool DraftLarge = false;
    bool BoardEnabled = false;
    bool DaihyoEnabled = false;
    bool DigeastEnabled = false;
    bool FilterPrint = true; // read when present, never written
    QString PhotoFontName = QStringLiteral("ＭＳ ゴシック");
    qint16 PhotoFontSize = 10;
    bool PhotoFontBold = false;
    bool PhotoFontItalic = false;

    // ---- page numbering, header and footer ----
    bool PageNumberEnabled = true;
    qint16 PageNumberStart = 1;
    QString PageNPrefixStr;
    qint16 StartPage = 1;
    qint16 EndPage = 999;
    QString PageNPosition = QStringLiteral("中央下");
    float PageNPosition1 = 0; // millimetres from the top or bottom edge
    QString PageNFontName = QStringLiteral("ＭＳ ゴシック");
    qint16 PageNFontSize = 10;
    bool PageNFontBold = false;
    bool PageNFontItalic = false;
    bool PhotoChkheader = false; // not stored
    QString PhotoTxtHeader;      // not stored
    bool PhotoChkFooter = false; // not stored
    QString PhotoTxtFooter;      // not stored

    // ---- pagination, quality, spooling ----
    bool NextPageFolder = false;
    bool NextPageNumberFolder = false;
    float PreviewQuality = 1;
    bool PrintQuality = false;
    bool PrintOnePageSpool = false;
    qint16 PrintJobPage = 1;
    bool GetDefaultPrintStyle = false; // not stored

    // ---- print-style slots (not stored) ----
    std::array<PrintStyleSlot, kSlotCount> PrintStyles;
    PrintStyleSlot& slot(int index) { return PrintStyles.at(index); }
    const PrintStyleSlot& slot(int index) const { return PrintStyles.at(index); }
    // The slot whose PrintStyleName equals FormatName; nullptr when none.
    PrintStyleSlot* currentSlot();
    const PrintStyleSlot* currentSlot() const;

    // The six slots as construction makes them: name, paper size 9, the
    // format's orientation and the album margins rounded to whole twips.
    void fillSlots();
    // Sets the slot of FormatName's four margins to the album margins,
    // rounded to whole twips.
    void marginsToCurrentSlot();
    // The two extra margin sets equal to the album margins.
    void copyMarginsToExtraSets();

    // ---- derived lengths ----
    // `format` is the format chosen in the print window (a stored name);
    // "2Photos" changes the photo box.
    float CellTwipsWidth() const;
    float CellTwipsHeight() const;
    float PhotoTwipsWidth(bool full, const QString& format) const;
    float PhotoTwipsHeight(bool reduced, bool full, const QString& format) const;
    float PhotoTwipsWidth(bool full) const { return PhotoTwipsWidth(full, FormatName); }
    float PhotoTwipsHeight(bool reduced, bool full) const { return PhotoTwipsHeight(reduced, full, FormatName); }
    float PhotoTwipsTop() const { return 0; }
    float PhotoTwipsLeft() const { return 0; }
    float PhotoPropertyListTwipsTop() const { return 0; }
    float PhotoPropertyListTwipsLeft() const { return PhotoTwipsWidth(false); }
    // Whether the grid and margins leave room for a photo on the page
    // (PageTwipsWidth x PageTwipsHeight): the smallest photo box of the
    // format, less its 100-twip inset, is wider and taller than nothing.
    bool hasPhotoBox() const;

    // True when every stored field (attributes and children of the album
    // document's element) is equal.
    bool sameStoredFields(const ReportStyle& other) const;
};

} // namespace zv
