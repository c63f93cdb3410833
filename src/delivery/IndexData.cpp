/*
 * Reads and edits the index data directly in its libxml2 tree: lookups hand out pointers into the
 * document, not copies, so they hold only while that tree stays in place. Items are found by their
 * attributes, groups by tag and name, and a group is added or removed by relinking nodes. The
 * exchange functions carry the whole tree to a file and back. A successful read replaces the
 * album's document, so node pointers taken earlier must not be used afterwards.
 */
#include "delivery/IndexData.h"

#include "model/Album.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "xml/XmlHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace zv::indexdata {

namespace {

// An element with both attributes is taken as an item and not searched further; anything else is
// descended into. The number comes from the size of the shared list, so it runs on across groups:
// after two items below the root, a group of three gets 3 to 5.
void walk(const xmlNode* parent, QList<Item>& out)
{
    for (xmlNodePtr e : childElements(parent)) {
        if (xmlHasProp(e, BAD_CAST "komoku") && xmlHasProp(e, BAD_CAST "Value")) {
            Item item;
            item.element = e;
            item.parent = const_cast<xmlNodePtr>(parent);
            item.name = GetAttribute(e, QStringLiteral("komoku"));
            item.value = GetAttribute(e, QStringLiteral("Value"));
            item.number = int(out.size()) + 1;
            out.append(item);
        } else {
            walk(e, out);
        }
    }
}

} // namespace

QList<Item> items(const xmlNode* root)
{
    QList<Item> out;
    if (root)
        walk(root, out);
    return out;
}

xmlNodePtr findItem(const xmlNode* parent, const QString& name)
{
    for (xmlNodePtr e : childElements(parent)) {
        if (GetAttribute(e, QStringLiteral("komoku")) == name)
            return e;
    }
    return nullptr;
}

QString valueOf(const xmlNode* parent, const QString& name)
{
    return GetChildAttribute(parent, QStringLiteral("komoku"), QStringLiteral("Value"), name);
}

QList<xmlNodePtr> groups(const xmlNode* root, const QString& name)
{
    QList<xmlNodePtr> out;
    for (xmlNodePtr e : childElements(root, GroupTag)) {
        if (name.isEmpty() || GetAttribute(e, QStringLiteral("name")) == name)
            out.append(e);
    }
    return out;
}

xmlNodePtr addGroupLike(xmlNodePtr model)
{
    if (!model || !model->parent)
        return nullptr;
    const QString name = GetAttribute(model, QStringLiteral("name"));
    const QList<xmlNodePtr> same = groups(model->parent, name);
    xmlNodePtr copy = xmlDocCopyNode(model, model->doc, 1);
    if (!copy)
        return nullptr;
    for (xmlNodePtr e : childElements(copy)) {
        if (xmlHasProp(e, BAD_CAST "Value"))
            setAttribute(e, QStringLiteral("Value"), QString());
    }
    // Linking after the last namesake keeps equal groups together: with groups A, A, B and the
    // first A as model, the copy lands between the second A and B.
    xmlAddNextSibling(same.isEmpty() ? model : same.last(), copy);
    return copy;
}

bool removeGroup(xmlNodePtr group)
{
    if (!group || !group->parent)
        return false;
    // The count includes the group itself, so two is the least that allows a removal.
    if (groups(group->parent, GetAttribute(group, QStringLiteral("name"))).size() < 2)
        return false;
    // xmlFreeNode does not detach the node from its parent, so unlinking has to come first.
    // Pointers to the group or its items dangle afterwards.
    xmlUnlinkNode(group);
    xmlFreeNode(group);
    return true;
}

QString exchangeFilePath()
{
    return files::join(paths::userDataDir(), QStringLiteral("User/IndexData.xml"));
}

bool writeExchangeFile(const Album& album, const QString& path, QString* error)
{
    Album& a = const_cast<Album&>(album);
    XmlDocument doc = a.indexData().isNull() ? XmlDocument::create(QStringLiteral("Index")) : a.indexData().clone();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString text = shiftJisDeclaration() + QStringLiteral("\r\n")
        + xmlText(doc.root(), XmlLayout::BreakBetweenTags) + QStringLiteral("\r\n");
    return writeXmlFile(path, text, false, error);
}

bool readExchangeFile(Album& album, const QString& path, QString* error)
{
    bool read = false;
    XmlParseError parseError;
    XmlDocument doc = loadXmlQuietly(path, &parseError, &read);
    // The root is tested before the move, so a wrong or unparsable document never reaches the
    // album. The parser's reason is added only when the file could be read.
    if (!doc.root() || nodeName(doc.root()) != QLatin1String("Index")) {
        if (error)
            *error = path + QStringLiteral("を読み込めませんでした。") + (read ? parseError.reason : QString());
        return false;
    }
    album.indexData() = std::move(doc);
    return true;
}

QString fileBelowAlbum(const Album& album, const QString& value)
{
    const QString folder = album.albumPath().isEmpty() ? QString() : QFileInfo(album.albumPath()).absolutePath();
    if (folder.isEmpty() || value.trimmed().isEmpty())
        return QString();
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    // One refused part refuses the whole value. "PIC\a.pdf" becomes the parts PIC and a.pdf,
    // rejoined with "/" below the album's folder.
    const QStringList parts = value.trimmed().split(separators);
    for (const QString& part : parts) {
        if (!files::isPlainName(part) || part.contains(QLatin1Char(':')))
            return QString();
    }
    return files::resolve(files::join(folder, parts.join(QLatin1Char('/'))));
}

} // namespace zv::indexdata
