#pragma once

#include <QString>

namespace zv {

// The save dialog the new-album location prompt opens; the desktop shows a
// file dialog (overwrite prompt on, path must exist, current directory kept,
// read-only files hidden), tests return a scripted path. An empty result
// means cancel.
class AlbumLocationChooser {
public:
    virtual ~AlbumLocationChooser() = default;
    // `filter` is in the "caption|pattern|" form.
    virtual QString chooseSaveFile(const QString& title, const QString& initialFolder, const QString& filter) = 0;
};

// The new album location prompt. The marker ("TorimaTorima",
// "TorimaFromAbout" or empty) is remembered in the process-wide state; with a
// marker an existing album is accepted (it is then opened).
class NewAlbumLocation {
public:
    static QString initialFolder();
    static QString dialogTitle(const QString& marker);
    static QString filter(); // by the current album kind

    // Runs the dialog and accept(); false when cancelled or refused.
    static bool prompt(AlbumLocationChooser& chooser, const QString& marker);

    // Steps after the dialog: stores the folder as setting 6, sets the
    // album's display name, appends the extension, refuses an existing file
    // without a marker, and makes the path the current album path.
    static bool accept(const QString& chosenPath, const QString& marker);
};

} // namespace zv
