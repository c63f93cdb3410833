#pragma once

#include <QList>
#include <QString>

namespace zv {

// The window "表示要領・基準設定" as a model: the standards of the user's
// display list with their shown flag, reordering, and what "設定" writes.
class DisplayOrder {
public:
    struct Row {
        QString name;   // DefaultTemplateName of the environment file
        bool shown = true;
        QString file;   // environment file name
    };

    static QString caption() { return QStringLiteral("表示要領・基準設定"); }

    // Fills the rows from the user's Ystatus.ini and the program's Env folder.
    void open();

    const QList<Row>& rows() const { return m_rows; }
    void setShown(int row, bool shown);
    // "↑" / "↓": swap with the row above/below; returns the new current row.
    int moveUp(int row);
    int moveDown(int row);

    // "設定": refuses when no row is shown; otherwise rewrites the user's
    // Ystatus.ini (each row's line keeps its tab field; a file the list did
    // not hold gets a line appended) and reports "設定しました".
    bool apply();

    // The user's display list this window edits.
    static QString ystatusPath();

private:
    QList<Row> m_rows;
};

} // namespace zv
