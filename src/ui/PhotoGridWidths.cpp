/*
 * Keeps the table's column widths in a text file, keyed by header text and not by position, so
 * columns that change places still find their widths. Saving turns the table into pairs of header
 * and twips for write(); loading gets the pairs back from read() and applies them. Column 0 takes
 * no part in either direction.
 */
#include "ui/PhotoGridWidths.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/LineFile.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>

namespace zv::ui {

QString PhotoGridWidths::defaultPath()
{
    return files::join(paths::userDataDir(), fileName());
}

int PhotoGridWidths::read(const QString& path, Entries* entries, QString* error)
{
    entries->clear();
    const linefile::Content file = linefile::read(path);
    if (!file.exists)
        return -2;
    if (!file.ok) {
        if (error)
            *error = file.error;
        return int(QFileDevice::ReadError);
    }
    for (const QString& line : file.lines) {
        const int tab = int(line.indexOf(QLatin1Char('\t')));
        // A line without a TAB or without a number is passed over, so a damaged line costs only
        // its own width.
        if (tab < 0)
            continue;
        bool ok = false;
        // Parsed as a double so that a width like 1500.5 is accepted; the fraction is cut off.
        const int width = line.mid(tab + 1).trimmed().toDouble(&ok);
        if (ok)
            entries->append({line.left(tab), width});
    }
    return 0;
}

int PhotoGridWidths::write(const QString& path, const Entries& entries, QString* error)
{
    // A header the file cannot hold keeps its column at the default width.
    QStringList lines;
    for (const auto& [header, width] : entries) {
        if (linefile::refusal(header).isEmpty())
            lines << header + QLatin1Char('\t') + QString::number(width <= 0 ? 1 : width);
    }
    const files::WriteResult result = linefile::write(path, lines);
    if (!result.ok) {
        if (error)
            *error = result.error;
        return 1;
    }
    return 0;
}

int PhotoGridWidths::LoadWidth(QTableView& table, const QString& path, QString* error)
{
    Entries entries;
    const int code = read(path, &entries, error);
    if (code != 0)
        return code;
    QAbstractItemModel* model = table.model();
    if (!model)
        return 0;
    // If a header stands on several lines, the last one wins. A hidden column is saved as 0,
    // written as 1, read back as (1 + 7) / 15 = 0 pixels and raised to 1 here.
    for (const auto& [header, width] : entries)
        for (int c = 1; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == header)
                table.setColumnWidth(c, qMax(1, twipsToPixels(width)));
    return 0;
}

int PhotoGridWidths::SaveWidth(const QTableView& table, const QString& path, QString* error)
{
    const QAbstractItemModel* model = table.model();
    // With nothing to save, the existing file stays untouched.
    if (!model || model->columnCount() < 2)
        return 0;
    Entries entries;
    // The round trip is exact: 100 pixels are stored as 1500 twips and read back as 1507 / 15 =
    // 100.
    for (int c = 1; c < model->columnCount(); ++c)
        entries.append({model->headerData(c, Qt::Horizontal).toString(),
                        table.isColumnHidden(c) ? 0 : pixelsToTwips(table.columnWidth(c))});
    return write(path, entries, error);
}

} // namespace zv::ui
