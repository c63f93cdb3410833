#pragma once

#include "model/AlbumPersister.h"
#include "store/AlbumDatabaseRows.h"
#include "store/AlbumDocument.h"
#include "store/AlbumOpenCheck.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zv {

class Album;
class DatabaseAlbumStore;
class FolderList;
class Photo;
class PhotoList;

// Reads and writes album files: the album document (".csa"/".csb"), the
// files folder beside it and, through the album's DatabaseAlbumStore, the
// album database (folder tree, photos, drawings).
class AlbumPersisterCsa : public AlbumPersister {
public:
    struct Options {
        AlbumStandardInfo standard;   // KENSAMODE, RQMode, works explanation file, program folder
        // Fills a top-level folder from the folder-tree master of that name
        // (a "Master" folder of an older document); none: the folder stays empty.
        std::function<void(FolderList& folder, const QString& masterName)> fillFromMaster;
        // Makes the stamp of a photo whose stamp is missing when the album is
        // opened; none: such stamps stay missing.
        opencheck::StampMaker makeStamp;
    };

    AlbumPersisterCsa() = default;
    explicit AlbumPersisterCsa(const QString& albumPath, Options options = {});

    // ---- AlbumPersister ----
    // Reads the album, then brings its files and rows into agreement
    // (opencheck::checkOpenedAlbum; a read-only store only reports).
    bool openAlbum(Album& album) override;
    bool saveAlbum(Album& album) override;
    QString getConnectionString() const override { return m_path; }
    void setConnectionString(const QString& path) override { m_path = path; }
    void setIsAllAlbum(bool) override {}
    void setIsCheckXML(bool) override {}
    bool InitSave(Album& album) override;
    bool SavePro(Album& album, bool saveType) override;

    const Options& options() const { return m_options; }
    void setOptions(const Options& options) { m_options = options; }

    // Creates the store of a new album made by Album::CreateAlbum: the files
    // folder with Photo, Stamp, Draft and Board, the database (schema made in
    // code, fixed folder rows of the album's kind), for a general album the
    // template copy in the files folder; connects `store` and gives it to the
    // album; then InitSave. False (reported) on failure.
    bool CreateStore(Album& album, const std::shared_ptr<DatabaseAlbumStore>& store);

    // Current names of standards that were renamed.
    static QString currentTemplateName(const QString& storedName);

    // Photo item keys of the template an album document names, in definition
    // order (for the upgrade of a version-1 database).
    static bool photoItemKeys(const QString& albumPath, const QString& templateFolder, bool generalAlbum,
                              QStringList* keys, QString* error);

    // The message of a broken or unreadable album document.
    static QString brokenDocumentText(int number, const QString& description);
    // The message of an album document that is no well-formed XML (or
    // declares entities): the file, the line and the parser's reason.
    static QString unreadableDocumentText(const QString& albumPath, int line, const QString& reason);

    // The standard of the album being opened or made becomes the process's:
    // its definition file (KENSAMODE, in "Def" of the program folder) names
    // the explanation files of the delivery output and adjusts the shared
    // files read through SetEnvironEx. No definition (none named, not a plain
    // file name, no such file) clears the previous album's.
    static void installStandardDefinition(const AlbumStandardInfo& info);

    // The photo of a PHOTOT row as opening the album makes it: a clone of the
    // list's item definitions with the PCol values (`pcolKeys` names PCol1,
    // PCol2, ...), the drawing items from the photo's DRAFTT rows, the key and
    // stamp from the file name, the list's folders and the folder key.
    static std::unique_ptr<Photo> photoFromRow(const PhotoList& list, const QStringList& pcolKeys,
                                               const store::PhotoRow& row, const store::DraftRows& drafts,
                                               const QString& folderKey);

    // Sets the album's photo, stamp and drawing folders from the album path.
    static void setAlbumFolders(Album& album, const QString& albumPath);

private:
    bool readDocument(Album& album, DatabaseAlbumStore& store);
    bool writeDocument(Album& album, AlbumDocumentForm form, QString* error);
    AlbumStandardInfo standardInfo() const;
    bool syncFilesFolder(Album& album);

    QString m_path;
    Options m_options;
    // KENSAMODE and RQMode read from the document, kept when the options give none.
    QString m_readDefinitionFile;
    QString m_readKind;
};

} // namespace zv
