#include "xml/XmlHelpers.h"

#include "xml/XmlReport.h"

#include <QFileInfo>

// A standard's definition may adjust the shared XML files (settings, masters,
// explanation files) that several standards use:
//
//   <Combination> ... <SetName>shared.xml</SetName> ... </Combination>
//   <Diff>
//     <SetName>
//       <root> ... the file's structure down to the elements to replace ... </root>
//     </SetName>
//   </Diff>
//
// Every leaf element below the set replaces the element at the same path of the
// loaded file. Paths and attribute values are matched in code, never by joining
// them into an XPath text, so any value (apostrophes, brackets) is safe.

namespace zv {
namespace {

XmlDocument& definitionStore()
{
    static XmlDocument definition;
    return definition;
}

void collectDescendants(xmlNodePtr node, QList<xmlNodePtr>& out)
{
    for (xmlNodePtr c = node->children; c; c = c->next) {
        out.append(c);
        collectDescendants(c, out);
    }
}

void collectElementsNamed(xmlNodePtr node, const QString& name, QList<xmlNodePtr>& out)
{
    for (xmlNodePtr c = node->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (nodeName(c) == name)
            out.append(c);
        collectElementsNamed(c, name, out);
    }
}

// The elements at the given name path below the document, in document order.
QList<xmlNodePtr> selectPath(xmlDocPtr doc, const QStringList& names)
{
    QList<xmlNodePtr> current{reinterpret_cast<xmlNodePtr>(doc)};
    for (const QString& name : names) {
        QList<xmlNodePtr> next;
        for (xmlNodePtr node : current)
            next += childElements(node, name);
        current = next;
        if (current.isEmpty())
            break;
    }
    return current;
}

// The leaf elements of the adjustment set: every element below a child of the
// set (at any depth) that has no child elements.
QList<xmlNodePtr> adjustmentLeaves(xmlDocPtr definition, const QString& setName)
{
    QList<xmlNodePtr> leaves;
    QList<xmlNodePtr> diffs;
    collectElementsNamed(reinterpret_cast<xmlNodePtr>(definition), QStringLiteral("Diff"), diffs);
    for (xmlNodePtr diff : diffs) {
        for (xmlNodePtr set : childElements(diff, setName)) {
            for (xmlNodePtr top = set->children; top; top = top->next) {
                QList<xmlNodePtr> below;
                collectDescendants(top, below);
                for (xmlNodePtr node : below) {
                    if (node->type == XML_ELEMENT_NODE && !HasChildElements(node))
                        leaves.append(node);
                }
            }
        }
    }
    return leaves;
}

const QStringList& keyAttributes()
{
    static const QStringList keys{QStringLiteral("komoku"), QStringLiteral("Name"), QStringLiteral("name"),
                                  QStringLiteral("number"), QStringLiteral("spread"), QStringLiteral("col")};
    return keys;
}

// The one element of the loaded file that `leaf` stands for, or null.
xmlNodePtr targetOf(xmlDocPtr doc, const xmlNode* leaf, const QString& setName)
{
    const QList<xmlNodePtr> matches = selectPath(doc, localePathNames(leaf, setName));
    if (matches.size() == 1)
        return matches.first();
    if (matches.size() < 2)
        return nullptr;
    for (const QString& key : keyAttributes()) {
        const QString value = GetAttribute(leaf, key);
        if (value.isEmpty())
            continue;
        for (xmlNodePtr m : matches) {
            xmlChar* own = xmlGetProp(m, reinterpret_cast<const xmlChar*>(key.toUtf8().constData()));
            const bool same = own && fromXmlChar(own) == value;
            xmlFree(own);
            if (same)
                return m;
        }
        return nullptr;
    }
    return nullptr;
}

} // namespace

bool setDefinitionFile(const QString& path)
{
    definitionStore() = path.isEmpty() ? XmlDocument() : LoadXml(path);
    return !definitionStore().isNull();
}

void setDefinitionDocument(XmlDocument definition)
{
    definitionStore() = std::move(definition);
}

xmlDocPtr definitionDocument()
{
    return definitionStore().get();
}

XmlDocument SetEnvironEx(const QString& path)
{
    XmlDocument doc = LoadXml(path);
    xmlDocPtr definition = definitionDocument();
    if (!doc || !definition)
        return doc;

    QList<xmlNodePtr> combinations;
    collectElementsNamed(reinterpret_cast<xmlNodePtr>(definition), QStringLiteral("Combination"), combinations);
    if (combinations.isEmpty())
        return doc;
    const QString setName = FindNodeNameByText(combinations.first(), QFileInfo(path).fileName());
    if (setName.isEmpty() || setName == QLatin1String("Combination"))
        return doc;

    for (const xmlNode* leaf : adjustmentLeaves(definition, setName)) {
        xmlNodePtr target = targetOf(doc.get(), leaf, setName);
        if (!target)
            continue;
        xmlNodePtr copy = xmlDocCopyNode(const_cast<xmlNodePtr>(leaf), doc.get(), 1);
        if (!copy) {
            xmlreport::show(QStringLiteral("定義の要素を複写できません：") + GetLocalePath(leaf, setName),
                            QStringLiteral("SetEnvironEx"));
            return doc;
        }
        xmlReplaceNode(target, copy);
        xmlFreeNode(target);
    }
    return doc;
}

} // namespace zv
