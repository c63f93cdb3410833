#pragma once

#include <QString>

namespace zv {

// Checks of an album file chosen in the start menu or given on the command
// line. They set the album kind, the environment file and (for the current
// format) the chosen standard in the process-wide state.
namespace albumcheck {

enum class Format { Unreadable, First, Current };

// The root attribute TemplateName of albums of the Torima standard.
QString torimaTemplateName();

// The album document's root attribute TemplateName ("" when it does not load).
QString templateNameOf(const QString& path);

// Folder check of an album location: 0 usable, 1 folder read-only, 2 drive
// not ready, 3 drive read-only, 4 no free space, -1 error (reported with the
// description titled "CheckAlbumFolder").
int checkAlbumFolder(const QString& path);

// Loads the document: not loadable -> Unreadable (LoadXml has reported);
// root attribute Version absent -> First; present -> Current, and when
// KENSAMODE names an existing definition file that standard becomes the
// chosen one (the label print menu is shown and the "Open" template message
// hook runs).
Format probeFormat(const QString& path);

// The album file check: blank, missing, folder, extension and format;
// shows its warning and returns false on the first failure. On success the
// album kind and the environment file "Zorvane2.env" are set.
bool checkAlbumFile(const QString& path);

// "csb" -> general album, anything else construction; sets the album kind.
void setAlbumKindFromPath(const QString& path);

// The file name without ".csa"/".csb" (the album's display name).
QString displayNameOf(const QString& path);

} // namespace albumcheck
} // namespace zv
