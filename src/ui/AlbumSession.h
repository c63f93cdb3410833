#pragma once

#include <QString>

namespace zv {

class Album;

namespace ui {

// What a new album is made from (the start menu's choice).
struct NewAlbumRequest {
    QString albumPath;      // the album document to create
    QString templateName;   // the environment's "DefaultTemplateName" or the chosen template
    bool general = false;   // ".csb" album
};

// The album behind the main window: creating, opening, saving and closing the
// one open album through the album files. The window keeps the user dialogue
// (questions, file dialogs, caption, panes); a session does the file work and
// reports its own failures through zv::interaction().
class AlbumSession {
public:
    virtual ~AlbumSession() = default;

    // The open album; nullptr when none is open.
    virtual Album* album() const = 0;
    bool isOpen() const { return album() != nullptr; }
    virtual QString albumPath() const = 0;
    virtual QString templateName() const = 0;
    virtual bool templateEditing() const { return false; }
    // Album item "工事件名org" (Torima caption).
    virtual QString torimaWorks() const { return QString(); }

    // Creates the album with its files folder and database and opens it.
    virtual bool createAlbum(const NewAlbumRequest& request) = 0;
    // Opens the album document (folders already checked by the window),
    // upgrading and checking its database.
    virtual bool openAlbum(const QString& albumPath) = 0;
    // The last openAlbum failed because another program holds the album
    // (already reported).
    virtual bool lastOpenInUse() const { return false; }
    // Saves the album document to its own path.
    virtual bool save() = 0;
    // The album's partial save: the album document only (settings changed
    // by a window, such as the print settings).
    virtual bool saveDocument() { return save(); }
    // Saves the album document and closes the album.
    virtual bool close() = 0;
};

} // namespace ui
} // namespace zv
