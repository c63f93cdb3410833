#pragma once

#include "print/PageScene.h"
#include "print/PageTable.h"
#include "print/PrintControl.h"
#include "print/PrintCandidates.h"
#include "print/ReportStyle.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace zv {

class Album;
class AlbumPrintSources;
class PageDocument;
class PrintSink;
class PrintSources;

namespace store {
class AlbumDatabase;
}

// The album print shared by the print window, the command line and the
// tests: the candidates of the chosen photos, the style being edited, the
// page table, the current page, page breaks set by hand and the outputs.
// Core code: it reports and asks through zv::interaction().
class PrintSession {
public:
    enum class Scope { WholeAlbum, Folder, Photos };
    enum class Outcome { Done, Cancelled, Failed, Declined };

    // What the window's controls hold: every setting as a style, and the
    // texts of the three number boxes that are checked before they are taken.
    struct Controls {
        ReportStyle style;
        QString columns;  // "列" box
        QString rows;     // "行" box
        QString jobPages; // pages per print job
    };

    // The album must be open on its database.
    explicit PrintSession(Album& album);
    ~PrintSession();
    PrintSession(const PrintSession&) = delete;
    PrintSession& operator=(const PrintSession&) = delete;

    // ---- opening: the candidate list (a failure has been shown) ----
    bool openWholeAlbum();
    // A classification folder by its full path, with the folders below it.
    bool openFolder(const QString& folderPath);
    // The photos of the given keys.
    bool openPhotos(const QStringList& photoKeys);
    Scope scope() const { return m_scope; }
    const QString& targetFolder() const { return m_targetFolder; }
    bool isAllAlbum() const { return m_scope == Scope::WholeAlbum; }
    const PrintCandidates& candidates() const { return m_candidates; }

    // Saves the album document after a take-over (the album's partial save);
    // without one the style is kept in memory only.
    void setSaveAlbum(std::function<bool(Album&)> save) { m_save = std::move(save); }

    // ---- the style ----
    // The album's style, which the session edits (made when the album has none).
    ReportStyle& style() { return *m_style; }
    // The controls as the style fills them: the style, its counts as texts
    // and, as item list, the list handed to the item list control.
    Controls controlsFromStyle() const;
    // The item list handed to the window: the style's list (empty values
    // become "1"), or the album's visible photo items when the style's list
    // is empty, longer than the album's or in Torima mode; the captions
    // "印刷", "電子納品" and "写真ファイル名" are not offered.
    PrintItemList itemList() const;

    // The format list's rules: the format's fixed grid; "Zoom" and "Index"
    // switch drawings, blackboards and items off (the item check is
    // remembered for the next format); the format's slot goes onto the
    // print control (a stored scale of 0 or less becomes 100).
    void chooseFormat(Controls& controls, const QString& formatName);

    // ---- the print control ----
    // The control whose settings apply (the window's printer); a plain one
    // until set. Not owned.
    void setControl(PrintControlTarget* control);
    PrintControlTarget& control() { return *m_control; }
    // RefrectsReportStyle on the control.
    void applyStyleToControl();

    // ---- taking settings over ----
    // RePreview: checks the number boxes (messages as the window shows them;
    // false and nothing taken on an error), takes the control's margins and
    // every control into the style, paginates, stores the control into the
    // format's slot, saves ("印刷設定を保存できませんでした。" on failure),
    // paginates again and makes page 1 current. While one runs a further
    // call is kept and taken over when it ends.
    bool RePreview(const Controls& controls);
    // The same without composing (a partial take-over and save).
    bool PreviewRenew(const Controls& controls);
    bool isTakingOver() const { return m_takingOver; }

    // ---- pages ----
    const PageTable& pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_currentPage; }
    // Composes page `index` alone as the preview shows it, makes it current
    // and reports overflow, an empty result or unreadable files.
    PageScene previewPage(int index);
    // Composes a page without reports (tests, benchmarks, the .docx).
    PageScene composePage(int index);
    // The page table again from the candidates (after a change of them).
    bool paginate();

    // The "写真帳ページ選択" dialog's text as a page: "ページを設定して下さい"
    // for an empty text, "ページには数値を設定して下さい" for text that is no
    // number, "1 ～ " + count + "を設定して下さい" outside the pages (each
    // titled `title`); 0 then.
    int pageFromText(const QString& text, const QString& title) const;

    // "初期値保存": asks, then writes the style as the initial settings of
    // new albums. False when declined or when the file cannot be written.
    bool saveInitialSettings();

    // "改ページ" / "改ページ解除" on the picture with that tag: stores the
    // flag, paginates and returns the page to show (the next / previous
    // page, at least 1); 0 when nothing changed.
    int setPageBreak(const QString& tag, bool on);
    bool GetNewPageFlg(const QString& photoFileName);

    // ---- output ----
    // The jobs a print of pages first..last is sent as: one job, or jobs of
    // PrintJobPage pages when PrintOnePageSpool is on.
    QList<QPair<int, int>> jobRanges(int first, int last) const;
    // Prints pages first..last (0: 1 / the last page) to a printer sink:
    // the 100-page question, jobs, progress with cancel. A cancelled job is
    // aborted.
    Outcome print(PrintSink& sink, int first, int last);
    // Writes pages first..last (0: 1 / the last page) as PDF to `path`
    // (a temporary file renamed at the end: a cancel or failure leaves no file
    // and an existing one as it was).
    Outcome writePdf(const QString& path, int first = 0, int last = 0);
    // The same as a Word document (.docx).
    Outcome writeDocx(const QString& path, int first = 0, int last = 0);
    // The error of the last failed output (Japanese), for the window's message.
    const QString& lastError() const { return m_lastError; }
    // The files that could not be read during the last pass.
    const QStringList& unreadableFiles() const { return m_unreadable; }

    // Stops a running output or take-over at the next page (closing window,
    // album closing). The output ends as cancelled without a question.
    void cancel() { m_cancelRequested = true; }
    bool isBusy() const { return m_busy; }

    // Sources of the composer; replaceable for benchmarks and tests.
    PrintSources& sources();

private:
    class OutputScope;
    // Writes pages first..last into the document: composition with progress
    // and cancel, completion, abandonment after a cancel or failure.
    Outcome writeDocument(PageDocument& document, int first, int last, const QString& title, bool fileStages);
    // A PDF or Word file from start to end.
    Outcome writeFile(PageDocument& document, const QString& title, int first, int last);
    bool checkControls(const Controls& controls);
    void takeControls(const Controls& controls);
    bool takeOver(const Controls& controls, bool compose);
    void refreshPaper();
    // Composes pages first..last, handing each scene to `consume`; progress
    // "文書生成中   n/total" and cancel when `progress`.
    Outcome composeRange(int first, int last, bool progress, const QString& progressTitle,
                         const std::function<bool(const PageScene&)>& consume);
    void reportPass(bool overflow, int entries, const QStringList& unreadable);
    void resetPass();
    // Ends an output: the settings changed meanwhile are taken over.
    void outputEnded();
    // The range 0..0 made whole; false (reported) when it holds no page.
    bool normaliseRange(int& first, int& last);
    store::AlbumDatabase* database() const;

    Album& m_album;
    std::shared_ptr<ReportStyle> m_style;
    std::unique_ptr<AlbumPrintSources> m_albumSources;
    PrintCandidates m_candidates;
    PageTable m_pages;
    Scope m_scope = Scope::WholeAlbum;
    QString m_targetFolder;
    int m_currentPage = 0;
    PlainPrintControl m_plainControl;
    PrintControlTarget* m_control = &m_plainControl;
    std::function<bool(Album&)> m_save;
    bool m_takingOver = false;
    std::optional<Controls> m_pendingControls;
    bool m_busy = false;
    bool m_cancelRequested = false;
    bool m_rememberedItems = false;  // the item check before "Zoom"/"Index" switched it off
    bool m_itemsSwitchedOff = false;
    QString m_lastError;
    QStringList m_unreadable;
    bool m_passOverflow = false;
    int m_passEntries = 0;
};

} // namespace zv
