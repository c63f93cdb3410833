#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace zv {

// One name/value pair of an environment file.
class Environment {
public:
    Environment() = default;
    Environment(const QString& name, const QVariant& value) : m_name(name), m_value(value) {}

    const QString& getName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    const QVariant& getValue() const { return m_value; }
    // The value as text ("" for none).
    QString text() const { return m_value.toString(); }
    void SetValue(const QVariant& value) { m_value = value; }

private:
    QString m_name;
    QVariant m_value;
};

// The environment of the chosen standard: the ordered pairs of its
// environment file ("ZorvaneEnv" elements with Name and Value). Lookups take
// the first pair with the name.
class EnvironmentList {
public:
    // Appends one pair per "ZorvaneEnv" child of the document element, in
    // document order. Returns false, appending nothing, when the file does
    // not load (no message: the caller reports).
    bool openEnvironmentList(const QString& path);

    void appendEnvironment(const QString& name, const QVariant& value);
    // Removes the first pair with that name; false when there is none.
    bool removeEnvironment(const QString& name);
    // The first pair with that name, or none.
    std::optional<Environment> getEnvironment(const QString& name) const;
    // The value of the first pair with that name as text; empty when none.
    QString value(const QString& name) const;

    const QList<Environment>& pairs() const { return m_pairs; }
    QList<Environment>::const_iterator begin() const { return m_pairs.begin(); }
    QList<Environment>::const_iterator end() const { return m_pairs.end(); }
    int size() const { return int(m_pairs.size()); }
    void clear() { m_pairs.clear(); }

    // Names of the values the rest of the program reads.
    static QString templateFolder() { return QStringLiteral("TemplateFolder"); }
    static QString defaultTemplateName() { return QStringLiteral("DefaultTemplateName"); }
    static QString defaultMasterName() { return QStringLiteral("DefaultMasterName"); }
    static QString masterFolder() { return QStringLiteral("MasterFolder"); }
    static QString edition() { return QStringLiteral("Edition"); }

private:
    QList<Environment> m_pairs;
};

// Reads one environment file's pairs without touching the process-wide
// environment; empty when it does not load.
EnvironmentList readEnvironmentFile(const QString& path, bool* ok = nullptr);

} // namespace zv
