/*
 * Holds the state of one print window over an album: which photos are to be printed, the style,
 * the pages made from them, and their way to the preview, a printer or a file. An open method
 * fills m_candidates, takeOver checks and stores the window's controls and paginates into m_pages,
 * and previews and outputs compose scenes from m_pages. The paper comes from m_control and is
 * copied into m_style by refreshPaper before pages are laid out or composed. While an output or a
 * take-over runs, new controls wait in m_pendingControls and are taken over afterwards.
 */
#include "print/PrintSession.h"

#include "model/Album.h"
#include "model/FolderList.h"
#include "model/PhotoList.h"
#include "model/PropertyList.h"
#include "platform/Interaction.h"
#include "print/DocxWriter.h"
#include "print/PageComposer.h"
#include "print/PdfSink.h"
#include "print/PrintSources.h"
#include "print/ReportStyleXml.h"
#include "platform/Paths.h"
#include "store/DatabaseAlbumStore.h"

#include <QFileInfo>

#include <cmath>

namespace zv {

namespace {

const QString kCr = QStringLiteral("\r");
const QString kCrLf = QStringLiteral("\r\n");

// A number box's text as a whole number; nullopt when it is none.
std::optional<int> wholeNumber(const QString& text)
{
    // " 3 " and "3.0" give 3, while "2.5", an empty text and "40000" give nullopt. The bound of
    // 32767 is what lets takeControls narrow the result to qint16 without loss.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v != std::floor(v) || std::abs(v) > 32767)
        return std::nullopt;
    return int(v);
}

// Restores a flag when the scope ends.
struct FlagScope {
    bool& flag;
    // The flag ends at false whatever it was before, so two scopes on the same flag must not be
    // nested; takeOver turns away a second entry for that reason.
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

} // namespace

// An output from start to end: busy, a fresh pass, and the settings changed
// meanwhile taken over at the end.
class PrintSession::OutputScope {
public:
    explicit OutputScope(PrintSession& s) : m_s(s)
    {
        // Busy comes first: from here on takeOver queues new controls, and print and writeFile
        // decline.
        m_s.m_busy = true;
        m_s.m_cancelRequested = false;
        m_s.resetPass();
    }
    ~OutputScope()
    {
        // Must be cleared before outputEnded, which takes the waiting controls over only when the
        // session is no longer busy.
        m_s.m_busy = false;
        m_s.outputEnded();
    }

private:
    PrintSession& m_s;
};

PrintSession::PrintSession(Album& album) : m_album(album)
{
    // An album without a style gets a constructed one, which is also handed to the album. This has
    // to be settled before refreshPaper, which writes into m_style.
    m_style = album.ReportStyle();
    if (!m_style) {
        m_style = reportstyle::construct(paths::userDataDir());
        album.setReportStyle(m_style);
    }
    // Made only when the database is connected at this moment. Paginating and composing go through
    // sources(), which dereferences this pointer, so they need a session built on a connected
    // album.
    if (store::AlbumDatabase* db = database())
        m_albumSources = std::make_unique<AlbumPrintSources>(album, *db);
    refreshPaper();
}

PrintSession::~PrintSession() = default;

store::AlbumDatabase* PrintSession::database() const
{
    // A store of another kind, or none, makes the cast null, and the callers then treat the album
    // as having no database. Asked afresh on each call, so a connection closed since is noticed.
    auto* store = dynamic_cast<DatabaseAlbumStore*>(m_album.store());
    return store && store->IsConnected() ? &store->database() : nullptr;
}

PrintSources& PrintSession::sources()
{
    return *m_albumSources;
}

// ---------------------------------------------------------------- opening

bool PrintSession::openWholeAlbum()
{
    store::AlbumDatabase* db = database();
    if (!db)
        return false;
    std::optional<PrintCandidates> list = printcandidates::wholeAlbum(*db);
    if (!list)
        return false;
    // The session changes only after the query has succeeded; a failure leaves the earlier scope
    // and candidates in place. m_pages is not rebuilt here: that happens in takeOver, by way of
    // RePreview or PreviewRenew.
    m_scope = Scope::WholeAlbum;
    m_targetFolder.clear();
    m_candidates = std::move(*list);
    return true;
}

bool PrintSession::openFolder(const QString& folderPath)
{
    store::AlbumDatabase* db = database();
    const FolderList* node = m_album.FolderList().SearchFolder(folderPath);
    // An unknown path is refused like a missing database, without a message.
    if (!db || !node)
        return false;
    std::optional<PrintCandidates> list = printcandidates::folder(*db, node->FolNumber());
    if (!list)
        return false;
    m_scope = Scope::Folder;
    // The folder's own path is kept, not the text the caller passed.
    m_targetFolder = node->FullPath();
    m_candidates = std::move(*list);
    return true;
}

bool PrintSession::openPhotos(const QStringList& photoKeys)
{
    store::AlbumDatabase* db = database();
    if (!db)
        return false;
    std::optional<PrintCandidates> list = printcandidates::photos(*db, photoKeys);
    if (!list)
        return false;
    m_scope = Scope::Photos;
    m_targetFolder.clear();
    m_candidates = std::move(*list);
    return true;
}

// ---------------------------------------------------------------- style

PrintItemList PrintSession::itemList() const
{
    const PropertyList& defs = m_album.PhotoList().PhotoPropertyList();
    const PrintItemList& own = m_style->PhotoPropertyList;
    PrintItemList list;
    // The style's own list is used only if it has entries, no more of them than the album defines,
    // and torimaMode is off. With 10 definitions, an own list of 12 is passed over in favour of
    // the album's visible properties.
    if (own.isEmpty() || own.size() > defs.count() || m_album.context().torimaMode) {
        for (const Property& p : defs)
            if (p.Visible() && !isUnlistedPrintCaption(p.Caption()))
                list.append({p.Key(), p.Caption(), p.Value()});
        return list;
    }
    for (PrintItem item : own) {
        if (isUnlistedPrintCaption(item.Caption))
            continue;
        // An entry stored without a value counts as switched on.
        if (item.Value.isEmpty())
            item.Value = QStringLiteral("1");
        list.append(item);
    }
    return list;
}

PrintSession::Controls PrintSession::controlsFromStyle() const
{
    Controls c;
    // A copy, so the window can change its controls freely; m_style follows only in takeControls.
    c.style = *m_style;
    c.style.PhotoPropertyList.clear();
    // The item list control holds the listed items, checked when printed.
    for (const PrintItem& item : itemList())
        c.style.PhotoPropertyList.append(
            {item.Key, item.Caption, item.printed() ? QStringLiteral("1") : QStringLiteral("0")});
    // The counts travel as text because the window edits them in number boxes; wholeNumber reads
    // them back.
    c.columns = QString::number(m_style->PhotoCountHorizontal);
    c.rows = QString::number(m_style->PhotoCountVertical);
    c.jobPages = QString::number(m_style->PrintJobPage);
    return c;
}

// Changes the window's controls and the live control, but of m_style only the paper size. An
// unknown format name changes nothing.
void PrintSession::chooseFormat(Controls& c, const QString& formatName)
{
    const PageFormat* format = pageformat::byName(formatName);
    if (!format)
        return;
    ReportStyle& s = c.style;
    s.FormatName = formatName;
    // A format without a fixed grid leaves the counts as the user set them.
    if (format->columns > 0) {
        s.PhotoCountHorizontal = format->columns;
        s.PhotoCountVertical = format->rows;
        c.columns = QString::number(format->columns);
        c.rows = QString::number(format->rows);
    }
    const bool plain = formatName == pageformat::Zoom || formatName == pageformat::Index;
    if (plain) {
        // Remembered only on the first step into a plain format. With the items on, going to Zoom
        // and then Index keeps "on" remembered, and the next other format brings it back; without
        // the check, Index would store the "off" that Zoom had set.
        if (!m_itemsSwitchedOff)
            m_rememberedItems = s.PhotoPropertyListEnabled;
        m_itemsSwitchedOff = true;
        s.DraftEnabled = false;
        s.BoardEnabled = false;
        s.DraftLarge = false;
        s.PhotoPropertyListEnabled = false;
    } else if (m_itemsSwitchedOff) {
        s.PhotoPropertyListEnabled = m_rememberedItems;
        m_itemsSwitchedOff = false;
    }
    PrintControl slot = controlFromSlot(s, format->slot);
    // A scale of zero or less is no usable percentage and becomes 100.
    if (slot.ScaleOutput <= 0)
        slot.ScaleOutput = 100;
    // A property the control refuses is passed over, and its old value stays.
    for (const QString& p : slotPropertyOrder())
        m_control->apply(p, slot);
    refreshPaper();
}

void PrintSession::setControl(PrintControlTarget* control)
{
    // Null goes back to the session's own control, so m_control is never null afterwards. The
    // pointer is kept: the caller's control must live until another one is set.
    m_control = control ? control : &m_plainControl;
    refreshPaper();
}

void PrintSession::applyStyleToControl()
{
    // This can change paper size and orientation on the control, so the style's paper is read
    // after it.
    RefrectsReportStyle(*m_style, *m_control);
    refreshPaper();
}

void PrintSession::refreshPaper()
{
    // The control can change between two calls without the session hearing of it, for instance
    // through the page setup, so its paper is read each time.
    const QSizeF paper = m_control->current().pageTwips();
    m_style->PageTwipsWidth = float(paper.width());
    m_style->PageTwipsHeight = float(paper.height());
}

// ---------------------------------------------------------------- take-over

bool PrintSession::checkControls(const Controls& c)
{
    // Checks without changing m_style; the first error is shown and ends the check.
    const QString error = QStringLiteral("1以上の数値で指定して下さい");
    const std::optional<int> columns = wholeNumber(c.columns);
    if (!columns || *columns < 1) {
        showMessage(QStringLiteral("１ページに印刷する写真数-横"), error, MessageIcon::Error);
        return false;
    }
    const std::optional<int> rows = wholeNumber(c.rows);
    if (!rows || *rows < 1) {
        showMessage(QStringLiteral("１ページに印刷する写真数-縦"), error, MessageIcon::Error);
        return false;
    }
    const std::optional<int> jobs = wholeNumber(c.jobPages);
    if (!jobs || *jobs < 1 || *jobs > 999) {
        showMessage(QStringLiteral("印刷単位の設定"), QStringLiteral("1～999の数値で指定して下さい"), MessageIcon::Error);
        return false;
    }
    // A grid without room for a photo would print nothing.
    ReportStyle probe = c.style;
    // A trial copy with the new counts and the control's present paper, as the paper stored in
    // c.style may be out of date.
    probe.PhotoCountHorizontal = qint16(*columns);
    probe.PhotoCountVertical = qint16(*rows);
    const QSizeF paper = m_control->current().pageTwips();
    probe.PageTwipsWidth = float(paper.width());
    probe.PageTwipsHeight = float(paper.height());
    if (!probe.hasPhotoBox()) {
        showMessage(QStringLiteral("１ページに印刷する写真数"),
                    QStringLiteral("写真を印刷する領域がありません。行または列の数を減らして下さい"), MessageIcon::Error);
        return false;
    }
    return true;
}

// Needs controls that checkControls has accepted: the counts are dereferenced below without
// another check.
void PrintSession::takeControls(const Controls& c)
{
    ReportStyle& s = *m_style;
    // Copied before the next line replaces the whole style, as the values put back come from here.
    const ReportStyle before = s;
    s = c.style;
    // What no control holds stays as it was.
    s.PPhotoPropertyList = before.PPhotoPropertyList;
    // The slots stay as stored; takeOver then writes the control's settings into the slot of the
    // format just taken.
    s.PrintStyles = before.PrintStyles;
    s.GetDefaultPrintStyle = before.GetDefaultPrintStyle;
    s.AMarginTwipsTop = before.AMarginTwipsTop;
    s.AMarginTwipsLeft = before.AMarginTwipsLeft;
    s.AMarginTwipsBottom = before.AMarginTwipsBottom;
    s.AMarginTwipsRight = before.AMarginTwipsRight;
    s.PMarginTwipsTop = before.PMarginTwipsTop;
    s.PMarginTwipsLeft = before.PMarginTwipsLeft;
    s.PMarginTwipsBottom = before.PMarginTwipsBottom;
    s.PMarginTwipsRight = before.PMarginTwipsRight;
    // The margins come from the control (the page-setup dialog sets them);
    // one that differs only by the control's whole twips keeps its value.
    const PrintControl now = m_control->current();
    auto takeMargin = [](float& field, float kept, int control) {
        // A kept margin of 1417.5 rounds to 1418; if the control says 1418, the field stays
        // 1417.5, and if it says 1500, the field becomes 1500. Without this, each take-over would
        // round the fraction away.
        field = std::lround(kept) == control ? kept : float(control);
    };
    takeMargin(s.MarginTwipsTop, before.MarginTwipsTop, now.MarginTop);
    takeMargin(s.MarginTwipsLeft, before.MarginTwipsLeft, now.MarginLeft);
    takeMargin(s.MarginTwipsBottom, before.MarginTwipsBottom, now.MarginBottom);
    takeMargin(s.MarginTwipsRight, before.MarginTwipsRight, now.MarginRight);
    s.PhotoCountHorizontal = qint16(*wholeNumber(c.columns));
    s.PhotoCountVertical = qint16(*wholeNumber(c.rows));
    s.PrintJobPage = qint16(*wholeNumber(c.jobPages));
    // c.style brought its own paper size along, which is replaced by the control's.
    refreshPaper();
}

bool PrintSession::RePreview(const Controls& controls)
{
    // Goes back to the first page; the scene itself is composed later by previewPage.
    return takeOver(controls, true);
}

bool PrintSession::PreviewRenew(const Controls& controls)
{
    // Stays on the current page as far as the new page count allows.
    return takeOver(controls, false);
}

bool PrintSession::takeOver(const Controls& controls, bool compose)
{
    // A queued call returns true before its controls are checked; an error in them is shown when
    // their turn comes. Later calls replace the waiting controls, so only the last ones count.
    if (m_takingOver || m_busy) {
        // Taken over when the running one ends, so that the saved style is
        // the controls' last state.
        m_pendingControls = controls;
        return true;
    }
    bool ok = true;
    std::optional<Controls> next = controls;
    while (next) {
        const Controls c = std::move(*next);
        // Emptied here so that the loop ends unless a call queued new controls during this turn.
        next.reset();
        FlagScope running(m_takingOver);
        if (!checkControls(c)) {
            ok = false;
        } else {
            takeControls(c);
            paginate();
            // After takeControls, so that the format just chosen decides the slot, and before the
            // save, so that the album is saved with these settings.
            controlToCurrentSlot(m_control->current(), *m_style);
            m_album.setReportStyle(m_style);
            // A failed save is shown, but the new settings stay in force and the result is still
            // true.
            if (m_save && !m_save(m_album))
                showError(QStringLiteral("印刷設定を保存できませんでした。"));
            paginate();
            // Page 0 stands for "no pages"; coming from it, or after RePreview, the first page
            // becomes current.
            if (compose || m_currentPage < 1)
                m_currentPage = m_pages.isEmpty() ? 0 : 1;
            ok = true;
        }
        // With waiting controls the loop runs again, and the result is that of the last turn: a
        // refused first set followed by a valid one gives true.
        if (m_pendingControls) {
            next = std::move(m_pendingControls);
            m_pendingControls.reset();
        }
    }
    return ok;
}

bool PrintSession::paginate()
{
    refreshPaper();
    PrintSources& src = sources();
    // Pagination learns through this callback whether a candidate has a board; an empty path means
    // it has none.
    m_pages = pagination::paginate(m_candidates, *m_style, [&src](const PrintCandidate& c) {
        return !src.boardPath(c.FileName).isEmpty();
    });
    // Page 7 of a list that now has 5 pages becomes 5, and with no pages it becomes 0. A smaller
    // page number is left alone.
    if (m_currentPage > m_pages.size())
        m_currentPage = int(m_pages.size());
    return true;
}

// ---------------------------------------------------------------- pages

PageScene PrintSession::composePage(int index)
{
    refreshPaper();
    PageComposer composer(*m_style, sources());
    return composer.compose(m_pages, index);
}

PageScene PrintSession::previewPage(int index)
{
    // Without pages, page 0 is still composed, so the preview has something to show, and the user
    // is told that there are no photos.
    if (m_pages.isEmpty()) {
        m_currentPage = 0;
        PageScene empty = composePage(0);
        reportPass(false, 0, {});
        return empty;
    }
    // Pages count from 1: of 4 pages, 9 gives the fourth and 0 the first.
    index = std::clamp(index, 1, int(m_pages.size()));
    m_currentPage = index;
    PageScene scene = composePage(index);
    reportPass(scene.overflow, scene.entries, scene.unreadable);
    return scene;
}

// The three conditions are independent, so up to three messages can follow one another. The
// preview passes the figures of one page, an output the sums of its whole pass.
void PrintSession::reportPass(bool overflow, int entries, const QStringList& unreadable)
{
    if (overflow)
        showMessage(QString(), QStringLiteral("領域内に収まりきらない文字があります。"), MessageIcon::Warning);
    if (entries == 0)
        showMessage(QString(), QStringLiteral("印刷対象の写真がありません。"), MessageIcon::Warning);
    if (!unreadable.isEmpty()) {
        QStringList names = unreadable;
        // An image that failed on several pages is named and counted once.
        names.removeDuplicates();
        const int shown = std::min<int>(20, int(names.size()));
        QString text = QStringLiteral("読み込めない画像ファイルがあります。枠とファイル名を印刷しました。");
        for (int i = 0; i < shown; ++i)
            text += kCrLf + names.at(i);
        // With 23 names, 20 are listed and the last line counts the other 3.
        if (names.size() > shown)
            text += kCrLf + QStringLiteral("ほか %1 件").arg(names.size() - shown);
        showMessage(QString(), text, MessageIcon::Warning);
    }
}

int PrintSession::setPageBreak(const QString& tag, bool on)
{
    // Photo names begin with "P", so a drawing or an empty tag gives 0, meaning nothing was
    // changed. The name is the part before the first comma.
    if (!tag.startsWith(QLatin1Char('P')))
        return 0;
    const QString fileName = tag.section(QLatin1Char(','), 0, 0);
    store::AlbumDatabase* db = database();
    // Updates the database and m_candidates together, so the pagination below already sees the new
    // flag.
    if (!db || !printcandidates::setNewPage(*db, m_candidates, fileName, on))
        return 0;
    paginate();
    // The result is the page to show next. On page 3, setting a break gives 4 and removing one
    // gives 2, kept between 1 and the new page count; the caller has to move there itself.
    const int current = std::max(1, m_currentPage);
    const int page = on ? current + 1 : std::max(1, current - 1);
    return std::min(page, std::max(1, pageCount()));
}

bool PrintSession::GetNewPageFlg(const QString& photoFileName)
{
    store::AlbumDatabase* db = database();
    return db && printcandidates::GetNewPageFlg(*db, photoFileName);
}

// ---------------------------------------------------------------- output

QList<QPair<int, int>> PrintSession::jobRanges(int first, int last) const
{
    QList<QPair<int, int>> jobs;
    if (first <= 0)
        first = 1;
    if (last <= 0)
        last = pageCount();
    if (first > last)
        return jobs;
    if (!m_style->PrintOnePageSpool) {
        // Without PrintOnePageSpool the whole range is a single job.
        jobs.append({first, last});
        return jobs;
    }
    // At least 1, as a step of 0 would never end the loop. Pages 1 to 10 with a step of 4 give
    // 1-4, 5-8 and 9-10.
    const int step = std::max<int>(1, m_style->PrintJobPage);
    for (int n = first; n <= last; n += step)
        jobs.append({n, std::min(n + step - 1, last)});
    return jobs;
}

PrintSession::Outcome PrintSession::composeRange(int first, int last, bool progress, const QString& progressTitle,
                                                 const std::function<bool(const PageScene&)>& consume)
{
    refreshPaper();
    PageComposer composer(*m_style, sources());
    // Counts the candidates of the whole list, so a range of some pages can end below 100 percent.
    // The guard in percent avoids a division by zero for an empty list.
    const int total = int(m_candidates.size());
    int done = 0;
    auto percent = [&] { return total > 0 ? int(qint64(done) * 100 / total) : 0; };
    auto label = [&] { return QStringLiteral("文書生成中   %1/%2").arg(done).arg(total); };
    for (int page = first; page <= last; ++page) {
        if (m_cancelRequested)
            return Outcome::Cancelled;
        if (progress && interaction().progressCancelled()) {
            // The progress display is closed before the question; after a "no" it is opened again
            // with the figures reached so far.
            interaction().progressEnd();
            const Answer a = interaction().question(QStringLiteral("確認"), QStringLiteral("中止してもよろしいですか？"),
                                                    Buttons::YesNo, Answer::Yes);
            if (a == Answer::Yes)
                return Outcome::Cancelled;
            interaction().progressBegin(progressTitle, label(), 100);
            interaction().progressUpdate(percent(), label());
        }
        const PageScene scene = composer.compose(m_pages, page);
        // These sums run on over the jobs of one output and are reset by OutputScope at its start.
        if (scene.overflow)
            m_passOverflow = true;
        m_unreadable += scene.unreadable;
        m_passEntries += scene.entries;
        if (!consume(scene))
            return Outcome::Failed;
        done += scene.entries;
        if (progress)
            interaction().progressUpdate(percent(), label());
        // Gives the window a chance to react between pages. Controls changed meanwhile are queued
        // by takeOver, which keeps the style and pages steady for this loop.
        interaction().processEvents();
    }
    return Outcome::Done;
}

PrintSession::Outcome PrintSession::writeDocument(PageDocument& document, int first, int last, const QString& title,
                                                   bool fileStages)
{
    Outcome outcome = Outcome::Failed;
    // The document is told its page count first: pages 3 to 5 make 3. If begin fails, there is
    // nothing to abort and the outcome stays Failed.
    if (document.begin(last - first + 1)) {
        outcome = composeRange(first, last, true, title,
                               [&document](const PageScene& scene) { return document.addPage(scene); });
        if (outcome == Outcome::Done) {
            if (fileStages)
                interaction().progressUpdate(100, QStringLiteral("文書 保存中…"));
            // finish can ask through the callback whether to stop, so a false result means a
            // cancel when the flag is set and an error otherwise.
            if (!document.finish([this] { return m_cancelRequested; }))
                outcome = m_cancelRequested ? Outcome::Cancelled : Outcome::Failed;
            else if (fileStages)
                interaction().progressUpdate(100, QStringLiteral("文書 作成完了"));
        }
        // A document that was begun is either finished or aborted, so an output broken off does
        // not stay open.
        if (outcome != Outcome::Done)
            document.abort();
    }
    if (outcome == Outcome::Failed)
        m_lastError = document.error();
    return outcome;
}

PrintSession::Outcome PrintSession::print(PrintSink& sink, int first, int last)
{
    m_lastError.clear();
    if (m_busy)
        return Outcome::Declined;
    if (!normaliseRange(first, last))
        return Outcome::Declined;
    // Asked only when everything goes out as one job. Pages 1 to 100 differ by 99, so the question
    // comes from 100 pages on.
    if (!m_style->PrintOnePageSpool && last - first >= 99) {
        const QString text = QStringLiteral("印刷枚数が100ページを超えています。") + kCr
            + QStringLiteral("パソコンやプリンタの性能によっては正しく印刷されない可能性があります。") + kCr
            + QStringLiteral("このまま印刷を続けますか？");
        if (interaction().question(QString(), text, Buttons::YesNo, Answer::Yes, MessageIcon::Warning) != Answer::Yes)
            return Outcome::Declined;
    }
    // Starts after the refusals above, so a declined print leaves the pass figures alone. It lasts
    // until the return, so waiting controls are taken over after the report.
    OutputScope busy(*this);
    refreshPaper();
    const QString title = QStringLiteral("印刷");
    interaction().progressBegin(title, QStringLiteral("文書生成中   0/%1").arg(m_candidates.size()), 100);
    Outcome outcome = Outcome::Done;
    // One document serves the jobs in turn, each with its own begin and finish.
    SinkDocument job(sink);
    for (const QPair<int, int>& range : jobRanges(first, last)) {
        outcome = writeDocument(job, range.first, range.second, title, false);
        // The first job that fails or is cancelled stops the rest; jobs finished before it are not
        // taken back.
        if (outcome != Outcome::Done)
            break;
    }
    interaction().progressEnd();
    if (outcome == Outcome::Done)
        reportPass(m_passOverflow, m_passEntries, m_unreadable);
    return outcome;
}

PrintSession::Outcome PrintSession::writeFile(PageDocument& document, const QString& title, int first, int last)
{
    m_lastError.clear();
    if (m_busy || !normaliseRange(first, last))
        return Outcome::Declined;
    OutputScope busy(*this);
    refreshPaper();
    interaction().progressBegin(title, QStringLiteral("文書 生成準備中…"), 100);
    // A file is written as one document over the whole range; PrintOnePageSpool plays no part
    // here.
    const Outcome outcome = writeDocument(document, first, last, title, true);
    interaction().progressEnd();
    if (outcome == Outcome::Done)
        reportPass(m_passOverflow, m_passEntries, m_unreadable);
    return outcome;
}

bool PrintSession::normaliseRange(int& first, int& last)
{
    // Zero or less leaves an end open. With 5 pages, 0 and 0 become 1 to 5, 4 and 9 become 4 to 5,
    // and a start at 7 is refused with the message that there are no photos.
    const int count = pageCount();
    if (first <= 0)
        first = 1;
    if (last <= 0 || last > count)
        last = count;
    if (count == 0 || first > last) {
        reportPass(false, 0, {});
        return false;
    }
    return true;
}

void PrintSession::outputEnded()
{
    m_cancelRequested = false;
    if (m_pendingControls && !m_busy) {
        // Moved out before the call, as takeOver may queue new controls into the same member while
        // it runs.
        const Controls pending = std::move(*m_pendingControls);
        m_pendingControls.reset();
        takeOver(pending, false);
    }
}

int PrintSession::pageFromText(const QString& text, const QString& title) const
{
    // Each refusal shows its own message and gives 0, which is never a valid page.
    if (text.trimmed().isEmpty()) {
        showMessage(title, QStringLiteral("ページを設定して下さい"), MessageIcon::Warning);
        return 0;
    }
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok) {
        showMessage(title, QStringLiteral("ページには数値を設定して下さい"), MessageIcon::Warning);
        return 0;
    }
    // "2.5" is refused here as well as a number out of range; without pages, no number passes.
    if (value < 1 || value > pageCount() || value != std::floor(value)) {
        showMessage(title, QStringLiteral("1 ～ ") + QString::number(pageCount()) + QStringLiteral("を設定して下さい"),
                    MessageIcon::Warning);
        return 0;
    }
    return int(value);
}

bool PrintSession::saveInitialSettings()
{
    const QString text = QStringLiteral("現在の印刷設定を初期値として保存します。") + kCr
        + QStringLiteral("次回新規アルバム作成時に印刷設定の初期値を適用します。") + kCr + QStringLiteral("よろしいですか？");
    if (interaction().question(QStringLiteral("印刷設定初期値保存"), text, Buttons::YesNo, Answer::Yes) != Answer::Yes)
        return false;
    // Goes to the same folder the constructor gives to reportstyle::construct for an album without
    // a style.
    return reportstyle::saveInitialSettings(*m_style, paths::userDataDir());
}

void PrintSession::resetPass()
{
    m_passOverflow = false;
    m_passEntries = 0;
    m_unreadable.clear();
}

PrintSession::Outcome PrintSession::writePdf(const QString& path, int first, int last)
{
    // The sink takes its page size from m_style when it is built, so the paper must be current
    // before that; the refresh in writeFile would come too late.
    refreshPaper();
    const ReportStyle& s = *m_style;
    PdfSink sink(path, QSizeF(s.PageTwipsWidth, s.PageTwipsHeight),
                 QMarginsF(s.MarginTwipsLeft, s.MarginTwipsTop, s.MarginTwipsRight, s.MarginTwipsBottom),
                 QFileInfo(m_album.albumPath()).completeBaseName());
    // Wraps the sink as the PageDocument that writeFile expects; declared after the sink, it is
    // destroyed first.
    SinkDocument document(sink);
    return writeFile(document, QStringLiteral("PDF形式の出力"), first, last);
}

PrintSession::Outcome PrintSession::writeDocx(const QString& path, int first, int last)
{
    refreshPaper();
    const ReportStyle& s = *m_style;
    // DocxWriter is passed to writeFile as the document itself, with no sink between. The margins
    // go in the order left, top, right, bottom.
    DocxWriter document(path, QSizeF(s.PageTwipsWidth, s.PageTwipsHeight),
                        QMarginsF(s.MarginTwipsLeft, s.MarginTwipsTop, s.MarginTwipsRight, s.MarginTwipsBottom));
    return writeFile(document, QStringLiteral("WORD形式の出力"), first, last);
}

} // namespace zv
