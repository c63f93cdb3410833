#pragma once

#include <QDate>
#include <QList>
#include <QString>

class QPagedPaintDevice;

namespace zv {

class CheckResultModel;

// The header of the printed check result table.
struct CheckSheetHeader {
    QString programTitle;  // the program's title and version
    QString templateName;  // 【適用要領・基準】
    QDate date;
};

// The check result table as printed ("CheckSheet"): margins of 1000 twips,
// on every page the header (program title, "電子成果物 エラーチェック結果" in
// 16 point bold, "日付：" + date on the right, the standard, "○エラー件数："),
// the column headings and the rows with grid lines, the page number at the
// bottom right. Rows that do not fit move to the next page.
class CheckSheetPrinter {
public:
    CheckSheetPrinter(const CheckResultModel& results, const CheckSheetHeader& header);

    // Lays the rows out for the device (sets its margins) and returns the
    // first row of each page.
    QList<int> paginate(QPagedPaintDevice& device);
    // Paints every page; returns the number of pages (0 when the device
    // cannot be painted on).
    int print(QPagedPaintDevice& device);

    static QString title() { return QStringLiteral("電子成果物 エラーチェック結果"); }

private:
    const CheckResultModel& m_results;
    CheckSheetHeader m_header;
};

} // namespace zv
