#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QTableView;

namespace zv::ui {

// The column widths of the photo list ("CSprWth.ini" in the user data
// folder): one line per column from the second on, the header text, TAB and
// the width in twips (a width of 0 is written as 1). Loading gives each
// line's width to every column whose header text equals the line's first
// field. Both return 0 or an error number with the text in `error`; a
// missing file is -2 (nothing happens).
class PhotoGridWidths {
public:
    static QString fileName() { return QStringLiteral("CSprWth.ini"); }
    static QString defaultPath();

    using Entries = QList<QPair<QString, int>>; // header text, twips

    static int read(const QString& path, Entries* entries, QString* error);
    static int write(const QString& path, const Entries& entries, QString* error);

    static int LoadWidth(QTableView& table, const QString& path, QString* error);
    static int SaveWidth(const QTableView& table, const QString& path, QString* error);

    static int twipsToPixels(int twips) { return (twips + 7) / 15; }
    static int pixelsToTwips(int pixels) { return pixels * 15; }
};

} // namespace zv::ui
