#pragma once

#include "print/PrintFonts.h"

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace zv {

// A picture of a page: a photo, a reference drawing or a blackboard image
// drawn into its box (twips, already fitted to the picture's proportions).
// A file that cannot be read is drawn as a frame with its name instead.
struct ScenePicture {
    enum class Kind { Photo, Drawing, Board };
    Kind kind = Kind::Photo;
    QString fileName; // as stored (the photo's or drawing's file name)
    QString path;     // the file on disk; empty when the name is not one plain name
    QString tag;      // FileName + ",1" for the first cell of the page, ",0" otherwise; empty for pictures beside a photo
    QRectF box;       // twips from the paper's top-left corner
    QSize pixels;     // the file's pixel size (from its header)
    bool readable = true;
};

// One line of text, placed by the top-left corner of its line box.
struct SceneText {
    enum class Role { Caption, Value, Reference, Header, Footer, FileName };
    Role role = Role::Value;
    QPointF topLeft;
    QString text;
    int font = 0; // index into PageScene::fonts
};

struct SceneLine {
    QLineF line;
};

struct SceneRect {
    enum class Role { CellFrame, LineBox, MissingFile };
    Role role = Role::CellFrame;
    QRectF rect;
};

// A part of the header or footer: the page-number template's left, centre or
// right part of this page with the page's own texts filled in.
struct ScenePart {
    enum class Place { Header, Footer };
    enum class Align { Left, Centre, Right };
    Place place = Place::Footer;
    Align align = Align::Centre;
    QString text;  // may hold a line break
    bool visible = true;
};

// One composed page as data: what a renderer paints on any device and what
// the .docx writer places. Lengths are twips.
struct PageScene {
    static constexpr int kItemFont = 0;
    static constexpr int kPageNumberFont = 1;

    int pageIndex = 0;  // 1-based index in the page table
    int pageNumber = 0; // the page table's number of the page
    QSizeF paper;       // twips
    QList<PrintFont> fonts;
    QList<ScenePicture> pictures;
    QList<SceneRect> rects;
    QList<SceneLine> lines;
    QList<SceneText> texts;
    QList<ScenePart> parts;
    QString numberText;        // the page number as printed ("" when numbers are off)
    bool numberVisible = false;
    bool overflow = false;     // some item text did not fit
    QStringList unreadable;    // files that could not be read, in drawing order
    int entries = 0;           // cells composed

    // Texts of one role, in order.
    QStringList textsOf(SceneText::Role role) const;
};

} // namespace zv
