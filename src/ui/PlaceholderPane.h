#pragma once

#include "ui/AlbumPane.h"

#include <QFrame>
#include <QHash>
#include <QStringList>

class QLabel;

namespace zv::ui {

// A pane that stands in until the real unsorted box, tree or list is built:
// it shows the pane's heading, keeps what the window binds into it and
// records the commands it receives. It reports no command as possible.
class PlaceholderPane : public QFrame, public AlbumPane {
    Q_OBJECT
public:
    explicit PlaceholderPane(PaneId id, QWidget* parent = nullptr);

    PaneId paneId() const override { return m_id; }
    QWidget* widget() override { return this; }
    void setEvents(PaneEvents* events) override { m_events = events; }
    void doCommand(const QString& command) override { m_received << command; }
    bool isCommandEnabled(const QString& command) const override { return m_enabled.value(command); }
    void setPhotoListManager(PhotoListManager* manager) override { m_manager = manager; }
    void setActionMode(const QString& mode) override { m_mode = mode; }
    void setPaneEnabled(bool enabled) override;
    bool paneEnabled() const override { return m_paneEnabled; }
    void bind(const PaneBinding& binding) override { m_binding = binding; }
    QString currentFolder() const override { return m_currentFolder; }
    QString currentPhoto() const override { return m_currentPhoto; }
    QString statusText() const override { return m_status; }
    void changeCurrentFolder(const QString& folderKey) override { m_currentFolder = folderKey; }
    void changeCurrentPhoto(const QString& photoKey) override { m_currentPhoto = photoKey; }
    bool getFileCount() const override { return m_fileCount; }
    void setGetFileCount(bool on) override { m_fileCount = on; }

    // Test hooks: what was received, and a way to report like a real pane.
    const QStringList& receivedCommands() const { return m_received; }
    void clearReceived() { m_received.clear(); }
    const PaneBinding& binding() const { return m_binding; }
    const QString& actionMode() const { return m_mode; }
    PhotoListManager* photoListManager() const { return m_manager; }
    void reportCommandEnabled(const QString& command, bool enabled);
    void reportStatus(const QString& text);

    static QString heading(PaneId id);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    PaneId m_id;
    PaneEvents* m_events = nullptr;
    PhotoListManager* m_manager = nullptr;
    PaneBinding m_binding;
    QString m_mode;
    bool m_paneEnabled = false;
    bool m_fileCount = false;
    QString m_currentFolder;
    QString m_currentPhoto;
    QString m_status;
    QHash<QString, bool> m_enabled;
    QStringList m_received;
    QLabel* m_title = nullptr;
};

} // namespace zv::ui
