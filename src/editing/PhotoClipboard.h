#pragma once

#include <QObject>
#include <QStringList>

namespace zv {

// The process-wide photo clipboard shared by the panes: an ordered list of
// photo keys. Copying in any pane replaces it; pasting reads it and leaves it
// as it is, so the same photos can be pasted again. Opening an album and the
// start menu clear it. Every pane listens to changed() to offer paste.
class PhotoClipboard : public QObject {
    Q_OBJECT
public:
    static PhotoClipboard& instance();

    const QStringList& keys() const { return m_keys; }
    bool isEmpty() const { return m_keys.isEmpty(); }
    // Replaces the contents (an empty list empties it).
    void setKeys(const QStringList& keys);
    void clear() { setKeys({}); }

signals:
    // The contents were replaced or cleared.
    void changed();

private:
    PhotoClipboard() = default;
    QStringList m_keys;
};

} // namespace zv
