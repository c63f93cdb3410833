#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace zv {

// The blackboard retrieval library: finds the blackboard in a site photo and
// writes it out as a separate bitmap. Results: 0 = success, any other value
// is the library's failure code.
class BlackboardRetrieval {
public:
    virtual ~BlackboardRetrieval() = default;
    // Prepares the library with its data folder ("bdata/" of the program folder).
    virtual int Init_Cluster(const QString& dataFolder) = 0;
    // Writes the blackboard of `sourcePath` as a bitmap to `outputPath`.
    virtual int Board_QueryImage(const QString& sourcePath, const QString& outputPath) = 0;
};

// Stands in while no retrieval library is installed: initialisation fails,
// so every later fetch does nothing.
class UnavailableBlackboardRetrieval : public BlackboardRetrieval {
public:
    static constexpr int kUnavailable = -1;
    int Init_Cluster(const QString& dataFolder) override;
    int Board_QueryImage(const QString& sourcePath, const QString& outputPath) override;
};

// The program's side of the retrieval: initialisation once at start-up, the
// fetch for imported photos and the search of the search window, the
// blackboard file names, and the logging of failures into the diagnostic log.
class BlackboardSearch {
public:
    // Returned by fetchForPhoto() when initialisation has not succeeded.
    static constexpr int kNotInitialised = -2;

    // Without a library, UnavailableBlackboardRetrieval is used.
    explicit BlackboardSearch(std::unique_ptr<BlackboardRetrieval> library = nullptr);
    ~BlackboardSearch();

    // Where failure lines go; the default is StdoLog::append (the user data
    // folder's "STDOLOG.LOG").
    void setLog(std::function<void(const QString&)> log) { m_log = std::move(log); }

    // Init_Cluster with `<programDir>/bdata/`. A failure is logged as
    // "Init_Clusterに失敗しました-" + the code and leaves the search off.
    bool initialise(const QString& programDir);
    bool isInitialised() const { return m_initialised; }

    // The fetch of the import: when initialised, writes the blackboard of
    // `sourcePath` to the photo's blackboard file (board folder made when
    // missing). Returns 0 on success, kNotInitialised when off (nothing is
    // done), else the library's code, which is logged as
    // "黒板検索に失敗しました-" + the code.
    int fetchForPhoto(const QString& photoKey, const QString& sourcePath, const QString& photoFolder);

    // The search of the search window: like fetchForPhoto, but asked of the
    // library also when initialisation failed (the window is opened by hand).
    int searchForPhoto(const QString& photoKey, const QString& sourcePath, const QString& photoFolder);

    // The board folder beside the photo folder: <files folder>/Board.
    static QString boardFolder(const QString& photoFolder);
    // The one spelling of a blackboard file: the photo key + ".BMP".
    static QString boardFileName(const QString& photoKey);
    static QString boardFilePath(const QString& photoFolder, const QString& photoKey);
    // The photo's blackboard file as it exists on disk (looked up without
    // regard to case, so files written as ".bmp" are found); empty when none.
    static QString existingBoardFile(const QString& photoFolder, const QString& photoKey);

    BlackboardRetrieval& library() { return *m_library; }

private:
    int query(const QString& photoKey, const QString& sourcePath, const QString& photoFolder);
    void log(const QString& text);

    std::unique_ptr<BlackboardRetrieval> m_library;
    std::function<void(const QString&)> m_log;
    bool m_initialised = false;
};

// The process-wide search (initialised by the start-up). Replaceable for
// tests; nullptr puts the default back.
BlackboardSearch& blackboardSearch();
BlackboardSearch* setBlackboardSearch(BlackboardSearch* search);

} // namespace zv
