#pragma once

#include <QString>
#include <QStringList>

namespace zv {

// Merge of a user's INI-style file with a newer installed one.
//
// The result follows the installed file: its sections and lines in their
// order, empty lines left out. A keyed line ("key=value", or a list line
// "name,field,..." keyed by its first field) that the user's file also holds
// in the same section keeps the user's line, so values the user changed
// survive. Lines only the user has stay in their section, after the
// installed lines; sections only the user has follow at the end. A line is
// never written twice.
QStringList mergeIniLines(const QStringList& installed, const QStringList& user);

// Merges the installed file into the user's file and writes the user's file
// anew (atomically, with the installed file's line ends). A missing user
// file counts as empty. Returns false with `error` set on failure.
bool mergeIniFile(const QString& installedPath, const QString& userPath, QString* error = nullptr);

// Splits a text file's bytes into lines (CR LF, LF or CR ends).
QStringList splitTextLines(const QString& text);

} // namespace zv
