/*
 * Holds the key, file name and folder of one drawing; the DraftList that owns it sets the parent
 * pointer.
 */
#pragma once

#include <QString>

namespace zv {

class DraftList;

// One reference drawing ("参考図").
class Draft {
public:
    const QString& key() const { return m_key; }
    void setKey(const QString& key);
    const QString& DraftFileName() const { return m_fileName; }
    void setDraftFileName(const QString& v) { m_fileName = v; }
    const QString& DraftFolder() const { return m_folder; }
    void setDraftFolder(const QString& v) { m_folder = v; }
    // The parts are joined without a separator, so the folder must already end with one.
    QString DraftFullPath() const { return m_folder + m_fileName; }
    DraftList* Parent() const { return m_parent; }

private:
    friend class DraftList;
    QString m_key;
    QString m_fileName;
    QString m_folder;
    DraftList* m_parent = nullptr;
};

} // namespace zv
