#pragma once

#include "print/PrintSession.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolBar;

namespace zv {
class Album;
class QPrinterControl;
}

namespace zv::ui {

class PrintPreviewWidget;
class PropertyListBoxCtl;

// Dialogs of the print window; each has a desktop default, tests replace them.
struct AlbumPrintHooks {
    // Save dialog: title, filter, proposed path; empty when cancelled.
    std::function<QString(const QString& title, const QString& filter, const QString& proposed)> saveFile;
    // The system print dialog on the printer for pages 1..count; false when cancelled.
    std::function<bool(QPrinter& printer, int pageCount, int currentPage)> printDialog;
    // The printer's page-setup dialog; false when cancelled.
    std::function<bool(QPrinter& printer)> pageSetup;
    // The font dialog titled "写真属性フォント設定"; nothing when cancelled.
    std::function<std::optional<QFont>(const QFont& initial)> chooseFont;
    // "写真帳ページ選択": the text typed for a page of `count`; nothing when cancelled.
    std::function<std::optional<QString>(int count)> askPage;
};

// "アルバム印刷設定": the album print window. Its controls are the album's
// report style; every accepted change is taken over (RePreview) and saved
// with the album at once. The preview shows one composed page; printing,
// PDF and Word output run from here. A view over PrintSession.
class AlbumPrintSettingUI : public QWidget {
    Q_OBJECT
public:
    AlbumPrintSettingUI(Album& album, QWidget* parent = nullptr);
    ~AlbumPrintSettingUI() override;

    void setHooks(const AlbumPrintHooks& hooks);
    // Saves the album document after each take-over (the album's partial save).
    void setSaveAlbum(std::function<bool(Album&)> save);

    // Builds the candidates and fills the controls; false (reported) when
    // the candidates cannot be read: the window is not to be shown.
    bool openWholeAlbum();
    bool openFolder(const QString& folderPath);
    bool openPhotos(const QStringList& photoKeys);
    // The first take-over and page 1 (done at the first idle moment after
    // opening; tests call it directly).
    void startPreview();
    bool isStarted() const { return m_started; }

    // "FilePrintDirect": the window stays hidden, page 1 is composed and the
    // print starts with the printer dialog.
    void printDirect();

    PrintSession& session() { return *m_session; }
    PrintPreviewWidget* preview() const { return m_preview; }
    QPrinter& printer() { return *m_printer; }

    // ---- commands of the window ----
    // Runs the output chosen in the output list ("印刷", "PDF出力", "Word出力").
    void Command_Print();
    void printPages();
    void outputPdf();
    void outputWord();
    void pageSetup();
    void saveInitialSettings();
    // Preview navigation ("PreviewTop", "PreviewPrevious", "PreviewNext",
    // "PreviewLast", "SelectPage", "Zoom", whole page).
    void runToolCommand(const QString& command);
    void showPage(int page);
    QString pageText() const;
    QAction* toolAction(const QString& command) const;

    // Ends a running output and closes (the album closes or switches).
    void cancelAndClose();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildPreviewPane(QWidget* pane);
    void fillControls(const PrintSession::Controls& controls);
    PrintSession::Controls currentControls() const;
    void controlChanged();
    void formatChosen();
    void updateEnabled();
    void updateCounts();
    void updateToolBar();
    void numberBoxEdited(QLineEdit* box);
    void chooseFont(bool pageNumbers);
    void pageBreak(const QString& tag, bool on);
    // A file output: its save dialog, the extension given to a name
    // without one, its messages.
    struct OutputFile {
        bool pdf;
        QString title;
        QString filter;
        QString suffix;
        QString doneText;
        QString failTitle;
        QString failText;
    };
    void outputFile(const OutputFile& file);
    bool afterOutput(PrintSession::Outcome outcome, const QString& doneText, const QString& failTitle,
                     const QString& failText);
    QString albumBaseName() const;
    void saveWindowSize();

    Album& m_album;
    std::unique_ptr<PrintSession> m_session;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPrinterControl> m_control;
    AlbumPrintHooks m_hooks;
    PrintSession::Controls m_controls; // what the controls hold beyond their widgets
    QFont m_itemFont;
    QFont m_numberFont;
    bool m_filling = false;
    bool m_started = false;
    bool m_closeWhenIdle = false;

    QComboBox* m_format = nullptr;
    QLineEdit* m_rows = nullptr;
    QLineEdit* m_columns = nullptr;
    QLabel* m_perPage = nullptr;
    QLabel* m_total = nullptr;
    QRadioButton* m_draftNone = nullptr;
    QRadioButton* m_draftOn = nullptr;
    QRadioButton* m_draftBoard = nullptr;
    QCheckBox* m_draftLarge = nullptr;
    QGroupBox* m_targetBox = nullptr;
    QLabel* m_targetFolder = nullptr;
    QRadioButton* m_targetMarked = nullptr;
    QRadioButton* m_targetAll = nullptr;
    QCheckBox* m_daihyo = nullptr;
    QCheckBox* m_digest = nullptr;
    QCheckBox* m_nextPageFolder = nullptr;
    QCheckBox* m_nextNumberFolder = nullptr;
    QCheckBox* m_frame = nullptr;
    QCheckBox* m_items = nullptr;
    QCheckBox* m_captions = nullptr;
    QCheckBox* m_underline = nullptr;
    QCheckBox* m_lineBox = nullptr;
    PropertyListBoxCtl* m_itemList = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QPushButton* m_itemFontButton = nullptr;
    QCheckBox* m_pageNumbers = nullptr;
    QLineEdit* m_prefix = nullptr;
    QLineEdit* m_numberStart = nullptr;
    QLineEdit* m_startPage = nullptr;
    QLineEdit* m_endPage = nullptr;
    QComboBox* m_position = nullptr;
    QLineEdit* m_distance = nullptr;
    QLabel* m_distanceLabel = nullptr;
    QCheckBox* m_header = nullptr;
    QLineEdit* m_headerText = nullptr;
    QCheckBox* m_footer = nullptr;
    QLineEdit* m_footerText = nullptr;
    QSlider* m_quality = nullptr;
    QCheckBox* m_printQuality = nullptr;
    QCheckBox* m_spool = nullptr;
    QLineEdit* m_jobPages = nullptr;
    QComboBox* m_output = nullptr;
    QLineEdit* m_pageBox = nullptr;
    QToolBar* m_toolBar = nullptr;
    PrintPreviewWidget* m_preview = nullptr;
    QHash<QLineEdit*, QString> m_clickedValues; // number boxes: the value when last clicked
};

} // namespace zv::ui
