#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zv::gridtext {

// A block of cell texts, row by row (rows may differ in length).
using CellBlock = QList<QStringList>;

// The clipboard text of a block of cells: cells separated by TAB, every row
// ended by CR; a cell holding a line break is put in double quotes (a quote
// inside it doubled).
QString formatBlock(const CellBlock& block);

// Splits clipboard text into rows and cells. Rows end at CR LF, CR or LF; a
// cell that starts with a double quote runs to its closing quote and may hold
// line breaks and TABs ("" stands for one quote). A last row left empty by a
// final line break is dropped. The number of columns is that of the first row;
// shorter rows are padded with empty cells.
CellBlock parseBlock(const QString& text);

// The text compared when deciding whether clipboard text still is what the
// grid copied: TAB, CR, LF and double quotes removed.
QString comparableText(const QString& text);

// The auto-fill value of a row `distance` rows below the first: with
// `increment` and a text ending in digits, the trailing run of digits
// increased by `distance`, written with at least as many digits as the run
// had; otherwise the text itself.
QString fillValue(const QString& first, int distance, bool increment);

// The move amount of the row moves: an integer from 1 to 999 without a
// decimal point; nothing otherwise.
std::optional<int> parseMoveAmount(const QString& text);

// The message of a refused move amount.
QString moveAmountMessage();
QString moveAmountTitle();

} // namespace zv::gridtext
