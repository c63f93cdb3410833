#pragma once

#include "platform/IniDocument.h"

#include <QByteArray>
#include <QString>

namespace zv {

// Merge of a user's INI-style file with a newer installed one, both read as
// IniDocument (the profile-string rules for sections, keys and blanks).
//
// The result follows the installed file: its sections and lines in their
// order, blank lines left out. A keyed line ("key=value", or a list line
// "name,field,..." keyed by its first field) that the user's file also holds
// in the same section keeps the user's line, so values the user changed
// survive. Lines only the user has stay in their section, after the
// installed lines; sections only the user has follow at the end. A line is
// never written twice. Every line keeps its bytes; lines end as the installed
// file ends them.
QByteArray mergeIni(const IniDocument& installed, const IniDocument& user);

// Merges the installed file into the user's file and writes the user's file
// anew (atomically). A missing user file counts as empty; one that is there
// but cannot be read is left alone and the merge fails. Returns false with
// `error` set on failure.
bool mergeIniFile(const QString& installedPath, const QString& userPath, QString* error = nullptr);

} // namespace zv
