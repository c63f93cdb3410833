#pragma once

#include <QString>

namespace zv::backup {

// A folder built under a temporary name beside its final place and put there
// in one step once it is complete, so that the final place holds either the
// old folder or the complete new one, never a half-written folder.
//
// The temporary name is hidden (".<final name>.zvtmp-<process id>"); leftovers
// of runs that were killed are removed when the next run for the same place
// begins. A folder that is not committed is removed when this object goes.
class StagedFolder {
public:
    explicit StagedFolder(const QString& finalPath);
    ~StagedFolder();
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    // Makes the temporary folder (and the parents of the final place).
    bool create(QString* error);
    // The folder being built.
    const QString& path() const { return m_temp; }
    const QString& finalPath() const { return m_final; }

    // Flushes the built tree to disk, then puts it at the final place. A
    // folder already there is exchanged with it in one step where the file
    // system can (else moved aside just before) and removed afterwards.
    bool commit(QString* error);
    // Removes the temporary folder (done by the destructor unless committed).
    void discard();

    // Removes the hidden temporary folders that runs which have ended (were
    // killed) left in `folder`.
    static void removeLeftoversIn(const QString& folder);

private:
    QString m_final;
    QString m_temp;
    bool m_created = false;
    bool m_committed = false;
};

// Removes a folder with everything below it; symbolic links are removed, not followed.
bool removeTree(const QString& path);

} // namespace zv::backup
