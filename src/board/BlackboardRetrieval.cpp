/*
 * Runs the blackboard retrieval through an exchangeable library object and settles where its
 * bitmaps are stored. initialise() sets the flag that fetchForPhoto() depends on, while
 * searchForPhoto() ignores it; both end in query(), which prepares the board folder, calls the
 * library and logs a failure. The static path helpers derive everything from the photo folder and
 * photo key, so writing and later lookup agree on the place.
 */
#include "board/BlackboardRetrieval.h"

#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/ServiceSlot.h"
#include "platform/StdoLog.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace zv {

int UnavailableBlackboardRetrieval::Init_Cluster(const QString&)
{
    return kUnavailable;
}

int UnavailableBlackboardRetrieval::Board_QueryImage(const QString&, const QString&)
{
    return kUnavailable;
}

namespace {

QString withoutTrailingSeparators(QString path)
{
    // The size test keeps a lone "/" intact; "/a/Photo//" becomes "/a/Photo".
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

} // namespace

BlackboardSearch::BlackboardSearch(std::unique_ptr<BlackboardRetrieval> library)
    : m_library(library ? std::move(library) : std::make_unique<UnavailableBlackboardRetrieval>())
    , m_log(&StdoLog::append)
{
}

BlackboardSearch::~BlackboardSearch() = default;

void BlackboardSearch::log(const QString& text)
{
    // setLog() may have been given an empty function, and calling one would throw.
    if (m_log)
        m_log(text);
}

bool BlackboardSearch::initialise(const QString& programDir)
{
    // Cleared first, so a repeated call that fails also turns the fetch off.
    m_initialised = false;
    try {
        // filePath() adds no trailing separator, so the "/" is appended for the library.
        const QString data = QDir(programDir).filePath(QStringLiteral("bdata")) + QLatin1Char('/');
        const int result = m_library->Init_Cluster(data);
        if (result != 0) {
            log(QStringLiteral("Init_Clusterに失敗しました-") + QString::number(result));
            return false;
        }
    } catch (const std::exception& e) {
        // A thrown exception is shown to the user, whereas a failure code above only goes to the
        // log.
        showError(QString::fromLocal8Bit(e.what()) + QStringLiteral(" 0 (B_Init_Cluster)"));
        return false;
    }
    m_initialised = true;
    return true;
}

int BlackboardSearch::query(const QString& photoKey, const QString& sourcePath, const QString& photoFolder)
{
    const QString folder = boardFolder(photoFolder);
    // The library is given an output path inside this folder, so the folder is made before the
    // call.
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    int result = 0;
    try {
        result = m_library->Board_QueryImage(sourcePath, boardFilePath(photoFolder, photoKey));
    } catch (const std::exception&) {
        // Callers only ever see codes: a library exception turns into -1 and is logged below like
        // any other failure.
        result = UnavailableBlackboardRetrieval::kUnavailable;
    }
    if (result != 0)
        log(QStringLiteral("黒板検索に失敗しました-") + QString::number(result));
    return result;
}

int BlackboardSearch::fetchForPhoto(const QString& photoKey, const QString& sourcePath, const QString& photoFolder)
{
    if (!m_initialised)
        return kNotInitialised;
    return query(photoKey, sourcePath, photoFolder);
}

int BlackboardSearch::searchForPhoto(const QString& photoKey, const QString& sourcePath, const QString& photoFolder)
{
    return query(photoKey, sourcePath, photoFolder);
}

QString BlackboardSearch::boardFolder(const QString& photoFolder)
{
    // Trailing separators must go first: the path() of "/a/Files/Photo/" is "/a/Files/Photo",
    // which would put Board inside the photo folder. Without the slash it is "/a/Files", giving
    // "/a/Files/Board".
    const QString photos = withoutTrailingSeparators(QString(photoFolder).replace(QLatin1Char('\\'), QLatin1Char('/')));
    return QDir(QFileInfo(photos).path()).filePath(QStringLiteral("Board"));
}

QString BlackboardSearch::boardFileName(const QString& photoKey)
{
    return photoKey + QStringLiteral(".BMP");
}

QString BlackboardSearch::boardFilePath(const QString& photoFolder, const QString& photoKey)
{
    return QDir(boardFolder(photoFolder)).filePath(boardFileName(photoKey));
}

QString BlackboardSearch::existingBoardFile(const QString& photoFolder, const QString& photoKey)
{
    // The key becomes part of a path, so one that is not a plain name is treated as having no
    // file.
    if (!files::isPlainName(photoKey))
        return QString();
    const QString path = files::resolve(boardFilePath(photoFolder, photoKey));
    return QFileInfo(path).isFile() ? path : QString();
}

namespace {
ServiceSlot<BlackboardSearch> g_search;
}

BlackboardSearch& blackboardSearch()
{
    return g_search.get();
}

BlackboardSearch* setBlackboardSearch(BlackboardSearch* search)
{
    return g_search.set(search);
}

} // namespace zv
