#pragma once

#include <QString>

namespace zv::ui {

// What the main window's caption is made of.
struct CaptionFacts {
    QString product;          // "<title> V<major>.<minor>.<revision>"
    QString modeCode;         // "0", "11", "12", "2"
    bool albumOpen = false;
    bool templateEditing = false;
    QString albumName;        // file name without ".csa" / ".csb" / ".cst"
    QString torimaWorks;      // album item "工事件名org"
    QString templateName;
};

// product, a blank, the album part ending in " - ", a blank, the template
// name, and the Torima side.
QString windowCaption(const CaptionFacts& facts);

// The album name of the caption: the file name without its album extension.
QString captionAlbumName(const QString& albumPath);

} // namespace zv::ui
