#pragma once

#include "delivery/DataCheck.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableView;
class QPrinter;

namespace zv {
class Album;
}

namespace zv::ui {

// "納品データチェック": the delivery data check of the album (whole album or
// the marked photos of a folder) with its result grid, CSV output, print,
// and the jump from a finding to the photo or index item.
class FrmCheck : public QDialog {
    Q_OBJECT
public:
    explicit FrmCheck(QWidget* parent = nullptr);
    ~FrmCheck() override;

    // Called in this order before the window is shown.
    bool setAlbum(Album* album);
    void setIsAllAlbum(bool value);
    void setIsCheckXML(bool value);

    DataCheck& check() { return m_check; }
    QTableView* grid() const { return m_grid; }

    // ---- outside services (the main window sets them; tests replace them) ----
    // ActivePhotoProperty of the main window.
    std::function<void(const QString& photoKey, const QString& itemKey)> activePhotoProperty;
    // The album information entry on an item; none until that window exists.
    std::function<void(const QString& itemKey)> albumInformation;
    // The index data editor on the item of that name and running number.
    std::function<void(const QString& itemName, int number)> editIndexData;
    // The save dialog: title, filter, proposed path; empty when cancelled.
    std::function<QString(const QString&, const QString&, const QString&)> saveFile;
    // The print preview of the sheet; returns whether it was printed.
    std::function<bool(QPrinter& printer, const std::function<void(QPrinter&)>& paint)> printPreview;

    // "チェック開始" / "中止".
    void cmd_Check_Click();
    // "ファイル出力".
    void writeResultFile();
    // "印刷".
    void printResults();
    // Double click on a row of the grid.
    void goToFinding(int row);
    // The rows of a check run elsewhere (the export's check), shown as this
    // window's result.
    void showResultsOf(const DataCheck& other);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void runningState(bool running);
    void controlsToCheck();
    void openStrConv();
    void markEnded(bool ended);
    // "ファイル出力" and "印刷" need a check that has ended.
    bool requireFinishedCheck(const QString& doing);

    DataCheck m_check;
    QTableView* m_grid = nullptr;
    QCheckBox* m_scope[2] = {nullptr, nullptr};
    QCheckBox* m_pixel = nullptr;
    QLineEdit* m_pixelMin = nullptr;
    QLineEdit* m_pixelMax = nullptr;
    QCheckBox* m_exif = nullptr;
    QCheckBox* m_authenticity = nullptr;
    QCheckBox* m_replace = nullptr;
    QPushButton* m_replaceSettings = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_output = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_close = nullptr;
    QProgressBar* m_busy = nullptr;
    QStatusBar* m_status = nullptr;
};

} // namespace zv::ui
