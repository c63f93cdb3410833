#pragma once

#include "xml/XmlDocument.h"

#include <QList>
#include <QString>

namespace zv {

class Album;

// The album's index data (the `Index` element): `Property` elements
// (`komoku`, `Value`) directly below the root and in `s-category` groups
// (`name`) that may repeat.
namespace indexdata {

inline const QString PropertyTag = QStringLiteral("Property");
inline const QString GroupTag = QStringLiteral("s-category");

struct Item {
    xmlNodePtr element = nullptr;
    xmlNodePtr parent = nullptr; // the root or the group holding it
    QString name;
    QString value;
    int number = 0;              // running number, from 1, in document order
};

// Every item (element with `komoku` and `Value`), groups walked in order.
QList<Item> items(const xmlNode* root);

// The first direct child of `parent` whose `komoku` is `name`, or null.
xmlNodePtr findItem(const xmlNode* parent, const QString& name);
// Its `Value`, or the empty text (the value lookup of the management files).
QString valueOf(const xmlNode* parent, const QString& name);

// The groups below the root, and those named `name`.
QList<xmlNodePtr> groups(const xmlNode* root, const QString& name = QString());

// Adds a group like `model` (same name, its items with empty values) after
// the last group of that name; returns it.
xmlNodePtr addGroupLike(xmlNodePtr model);
// Removes a group unless it is the last of its name; returns whether it did.
bool removeGroup(xmlNodePtr group);

// "IndexData.xml" in the folder "User" of the user data folder: the file the
// index editor edits.
QString exchangeFilePath();
// Writes the album's index data to `path` (CP932, one tag per line).
bool writeExchangeFile(const Album& album, const QString& path, QString* error = nullptr);
// Reads `path` back into the album's index data (root `Index`); the album's
// data stays as it was when the file does not load.
bool readExchangeFile(Album& album, const QString& path, QString* error = nullptr);

// A file named by an index item: a path relative to the album folder, "\" or
// "/" separated, without "..", absolute parts or drive letters. Empty when
// the value is not such a path.
QString fileBelowAlbum(const Album& album, const QString& value);

} // namespace indexdata
} // namespace zv
