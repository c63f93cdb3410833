/*
 * Loads the name/value pairs of an environment file into an ordered list and looks them up by
 * exact, case-sensitive name. Duplicates are kept, and the earliest one answers.
 */
#include "app/Environment.h"

#include "platform/Files.h"
#include "xml/XmlHelpers.h"

namespace zv {

bool EnvironmentList::openEnvironmentList(const QString& path)
{
    const XmlDocument doc = loadXmlQuietly(path);
    if (!doc || !doc.root())
        return false;
    // Pairs already in the list stay in front and win lookups, so call clear() first to replace
    // one environment with another.
    for (xmlNodePtr e : childElements(doc.root(), QStringLiteral("ZorvaneEnv")))
        m_pairs.append(Environment(GetAttribute(e, QStringLiteral("Name")), GetAttribute(e, QStringLiteral("Value"))));
    return true;
}

void EnvironmentList::appendEnvironment(const QString& name, const QVariant& value)
{
    m_pairs.append(Environment(name, value));
}

bool EnvironmentList::removeEnvironment(const QString& name)
{
    for (int i = 0; i < m_pairs.size(); ++i) {
        if (m_pairs[i].getName() == name) {
            // Removal shifts the later indexes, so the loop must end here; a later duplicate then
            // becomes the one found.
            m_pairs.removeAt(i);
            return true;
        }
    }
    return false;
}

std::optional<Environment> EnvironmentList::getEnvironment(const QString& name) const
{
    for (const Environment& e : m_pairs) {
        if (e.getName() == name)
            return e;
    }
    return std::nullopt;
}

QString EnvironmentList::value(const QString& name) const
{
    const auto e = getEnvironment(name);
    // A missing name and an empty value look alike here; getEnvironment tells them apart.
    return e ? e->text() : QString();
}

EnvironmentList readEnvironmentFile(const QString& path, bool* ok)
{
    EnvironmentList list;
    const bool loaded = list.openEnvironmentList(path);
    if (ok)
        *ok = loaded;
    return list;
}

} // namespace zv
