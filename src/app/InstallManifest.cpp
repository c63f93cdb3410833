/*
 * Checks the program folder against its manifest and brings the user's folder up to date from it.
 * checkInstall() works on the plain structs from InstallManifest::read(), while InstallCopy::run()
 * works on the XML nodes themselves, because it copies them into the user's manifest. For each
 * entry, run() looks up the recorded versions, lets needsCopy() decide file by file, copies,
 * merges or removes, and then records the new version. The user's manifest is the memory between
 * runs: a version is written there after the work on its file, and an error before the save leaves
 * the old record in place.
 */
#include "app/InstallManifest.h"

#include "app/IniMerge.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "xml/XmlHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace zv {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Gives manifest paths one form for joining and comparing: "img\a\" becomes "img/a". A path of
// separators only becomes empty, which isSafeRelativePath() refuses.
QString cleanPath(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Whitespace is not trimmed, so " True" counts as false while "TRUE" counts as true.
bool isTrue(const QString& v) { return v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0; }

// A finding that ends in "が" runs on into the fixed text of the next line to form one sentence.
// The calls below pass an empty description, so their messages start with an empty line.
void reportCheck(const QString& description, const QString& finding)
{
    showMessage(QStringLiteral("CheckInstallOstrelFile"),
                description + kCrLf + finding + kCrLf +
                    QStringLiteral("正常にインストールされていない可能性があります。再インストールして下さい。"),
                MessageIcon::Error);
}

bool copyFile(const QString& from, const QString& to, QString* error)
{
    bool ok = false;
    // The source is read completely before the target is written, so a failed read leaves the
    // target as it was. `error` must not be null here; run() makes sure of that.
    const QByteArray bytes = files::readAll(from, &ok);
    if (!ok) {
        *error = QStringLiteral("ファイル:%1が読み込めません").arg(from);
        return false;
    }
    const files::WriteResult w = files::writeAtomic(to, bytes);
    if (!w.ok)
        *error = w.error;
    return w.ok;
}

} // namespace

int compareVersions(const QString& a, const QString& b)
{
    const QStringList pa = a.trimmed().split(QLatin1Char('.'));
    const QStringList pb = b.trimmed().split(QLatin1Char('.'));
    const int n = int(qMax(pa.size(), pb.size()));
    for (int i = 0; i < n; ++i) {
        // value(i) gives an empty string past the end, and toLongLong() turns that and any
        // non-number into 0. "2.1" against "2.1.3" is decided at the third part, 0 < 3, giving -1.
        // "1.2b" reads as 1.0 and so ranks below "1.1".
        const qlonglong x = pa.value(i).trimmed().toLongLong();
        const qlonglong y = pb.value(i).trimmed().toLongLong();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool InstallManifest::isSafeRelativePath(const QString& path)
{
    const QString p = cleanPath(path);
    if (p.isEmpty())
        return false;
    for (const QString& part : p.split(QLatin1Char('/'))) {
        if (!files::isPlainName(part))
            return false;
    }
    return true;
}

std::optional<InstallManifest> InstallManifest::read(const QString& path)
{
    const XmlDocument doc = loadXmlQuietly(path);
    if (!doc || !doc.root())
        return std::nullopt;
    InstallManifest m;
    for (xmlNodePtr e : childElements(doc.root())) {
        Entry entry;
        entry.path = cleanPath(GetAttribute(e, QStringLiteral("path")));
        entry.ver = GetAttribute(e, QStringLiteral("ver"));
        const QList<xmlNodePtr> children = childElements(e);
        // An entry without children stands for the whole folder, so its own `ver` applies to every
        // file in it.
        entry.folderEntry = children.isEmpty();
        for (xmlNodePtr c : children) {
            File f;
            f.name = nodeText(c).trimmed();
            f.ver = GetAttribute(c, QStringLiteral("ver"));
            f.isDefault = isTrue(GetAttribute(c, QStringLiteral("default")));
            f.update = isTrue(GetAttribute(c, QStringLiteral("Update")));
            entry.files.append(f);
        }
        m.entries.append(entry);
    }
    return m;
}

bool checkInstall(const QString& programDir)
{
    const QString manifestPath = files::join(programDir, InstallManifest::fileName());
    if (!files::exists(manifestPath)) {
        reportCheck(QString(), QStringLiteral("ファイル:") + manifestPath + QStringLiteral("が"));
        return false;
    }
    const auto manifest = InstallManifest::read(manifestPath);
    if (!manifest) {
        reportCheck(QString(), QStringLiteral("ファイル:") + manifestPath + QStringLiteral("の内容が正しくありません。"));
        return false;
    }
    for (const InstallManifest::Entry& e : manifest->entries) {
        const QString folder = files::join(programDir, e.path);
        // The path is tested before the disk is asked, so a refused path is reported like a
        // missing folder.
        if (!InstallManifest::isSafeRelativePath(e.path) || !QFileInfo(files::resolve(folder)).isDir()) {
            reportCheck(QString(), QStringLiteral("フォルダ:") + folder + QStringLiteral("が"));
            return false;
        }
        for (const InstallManifest::File& f : e.files) {
            // Files not marked as default may be missing without failing the check.
            if (!f.isDefault)
                continue;
            const QString file = files::join(folder, f.name);
            if (!files::isPlainName(f.name) || !QFileInfo(files::resolve(file)).isFile()) {
                reportCheck(QString(), QStringLiteral("ファイル:") + file + QStringLiteral("が"));
                return false;
            }
        }
    }
    return true;
}

// The user's copy of the manifest, with the versions actually copied.
struct InstallCopy::UserManifest {
    // Must be set before load() and save(), which both use it.
    QString path;
    // The lookups and record() start from the root element, so load() must have succeeded first.
    XmlDocument doc;

    bool load(QString* error)
    {
        doc = loadXmlQuietly(path);
        if (!doc || !doc.root()) {
            *error = path + QStringLiteral("が開けません");
            return false;
        }
        return true;
    }

    xmlNodePtr findEntry(const QString& entryPath) const
    {
        for (xmlNodePtr e : childElements(doc.root())) {
            // Only the recorded side is cleaned here, so callers pass a path that went through
            // cleanPath(). Folders match without regard to letter case, unlike the file names in
            // findFile().
            if (cleanPath(GetAttribute(e, QStringLiteral("path"))).compare(entryPath, Qt::CaseInsensitive) == 0)
                return e;
        }
        return nullptr;
    }

    static xmlNodePtr findFile(xmlNodePtr entry, const QString& name)
    {
        for (xmlNodePtr c : childElements(entry)) {
            if (nodeText(c).trimmed() == name)
                return c;
        }
        return nullptr;
    }

    QString recordedEntryVersion(const QString& entryPath) const
    {
        return GetAttribute(findEntry(entryPath), QStringLiteral("ver"));
    }

    QString recordedFileVersion(const QString& entryPath, const QString& name) const
    {
        xmlNodePtr e = findEntry(entryPath);
        return e ? GetAttribute(findFile(e, name), QStringLiteral("ver")) : QString();
    }

    void appendCopy(xmlNodePtr parent, const xmlNode* installed)
    {
        // A libxml2 node belongs to its document, so the installed node is copied for this one
        // instead of being linked in. The 1 makes the copy recursive, with attributes and
        // children. xmlAddChild() then hands the copy to the tree, which frees it with the
        // document.
        xmlNodePtr copy = xmlDocCopyNode(const_cast<xmlNodePtr>(installed), doc.get(), 1);
        if (copy)
            xmlAddChild(parent, copy);
    }

    // Records the installed entry's version (file == nullptr) or the file's
    // version; returns true when the document changed.
    bool record(const xmlNode* installedEntry, const xmlNode* installedFile, const QString& entryPath)
    {
        // An unknown entry is added whole, with the versions of all its files at once. That is why
        // run() looks up the recorded versions before it handles the first file of an entry.
        xmlNodePtr entry = findEntry(entryPath);
        if (!entry) {
            appendCopy(doc.root(), installedEntry);
            return true;
        }
        if (!installedFile) {
            const QString ver = GetAttribute(installedEntry, QStringLiteral("ver"));
            // An equal version reports no change, which spares run() a needless save.
            if (GetAttribute(entry, QStringLiteral("ver")) == ver)
                return false;
            setAttribute(entry, QStringLiteral("ver"), ver);
            return true;
        }
        const QString name = nodeText(installedFile).trimmed();
        xmlNodePtr file = findFile(entry, name);
        if (!file) {
            appendCopy(entry, installedFile);
            return true;
        }
        const QString ver = GetAttribute(installedFile, QStringLiteral("ver"));
        if (GetAttribute(file, QStringLiteral("ver")) == ver)
            return false;
        setAttribute(file, QStringLiteral("ver"), ver);
        return true;
    }

    bool save(QString* error)
    {
        QString text = shiftJisDeclaration() + kCrLf + xmlText(doc.root(), XmlLayout::BreakBetweenTags) + kCrLf;
        return writeXmlFile(path, text, false, error);
    }
};

InstallCopy::InstallCopy(const QString& programDir, const QString& userDataDir)
    : m_programDir(programDir), m_userDataDir(userDataDir)
{
}

bool InstallCopy::needsCopy(const QString& installedVer, bool installedExists, bool userCopyExists,
                            const QString& recordedVer)
{
    // A file without an installed version is not managed: it is not copied even when the user has
    // none.
    if (installedVer.trimmed().isEmpty() || !installedExists)
        return false;
    if (!userCopyExists || recordedVer.trimmed().isEmpty())
        return true;
    // Installed "1.10" over recorded "1.9" copies, since 10 > 9. Equal or lower installed versions
    // leave the user's file alone.
    return compareVersions(installedVer, recordedVer) > 0;
}

bool InstallCopy::run(QString* errorOut)
{
    QString scratch;
    // Gives the helpers a valid pointer when the caller passes null.
    QString* error = errorOut ? errorOut : &scratch;
    const QString installedPath = files::join(m_programDir, InstallManifest::fileName());
    UserManifest user;
    user.path = files::join(m_userDataDir, InstallManifest::fileName());
    if (!QDir().mkpath(m_userDataDir)) {
        *error = QStringLiteral("フォルダ:%1が作成できません").arg(m_userDataDir);
        return false;
    }
    // After this first copy the recorded versions equal the installed ones, so it is the absence
    // of the user's files that makes needsCopy() ask for them.
    if (!QFileInfo::exists(user.path) && !copyFile(installedPath, user.path, error))
        return false;

    const XmlDocument installed = loadXmlQuietly(installedPath);
    if (!installed || !installed.root()) {
        *error = installedPath + QStringLiteral("が開けません");
        return false;
    }
    if (!user.load(error))
        return false;

    for (xmlNodePtr entryNode : childElements(installed.root())) {
        const QString path = cleanPath(GetAttribute(entryNode, QStringLiteral("path")));
        const QString entryVer = GetAttribute(entryNode, QStringLiteral("ver"));
        if (!InstallManifest::isSafeRelativePath(path)) {
            *error = QStringLiteral("フォルダ:%1は使用できません").arg(path);
            return false;
        }
        const QString from = files::resolve(files::join(m_programDir, path));
        const QString to = files::join(m_userDataDir, path);
        if (!QDir().mkpath(to)) {
            *error = QStringLiteral("フォルダ:%1が作成できません").arg(to);
            return false;
        }
        bool changed = false;
        const QList<xmlNodePtr> fileNodes = childElements(entryNode);
        if (fileNodes.isEmpty()) {
            // One recorded version decides for the whole folder; it is read once, before any file
            // is copied.
            const QString recorded = user.recordedEntryVersion(path);
            // Lists plain files only; subfolders need entries of their own.
            const QFileInfoList installedFiles = QDir(from).entryInfoList(QDir::Files, QDir::Name);
            for (const QFileInfo& fi : installedFiles) {
                const QString target = files::join(to, fi.fileName());
                if (needsCopy(entryVer, true, QFileInfo::exists(target), recorded) &&
                    !copyFile(fi.filePath(), target, error))
                    return false;
            }
            // Reached only when all copies succeeded. After a failure the old version stays
            // recorded, and the next run tries the folder again.
            changed = user.record(entryNode, nullptr, path);
        } else {
            // Versions as recorded before this entry changes anything.
            QHash<QString, QString> recorded;
            for (xmlNodePtr fileNode : fileNodes) {
                const QString name = nodeText(fileNode).trimmed();
                recorded.insert(name, user.recordedFileVersion(path, name));
            }
            for (xmlNodePtr fileNode : fileNodes) {
                const QString name = nodeText(fileNode).trimmed();
                if (!files::isPlainName(name)) {
                    *error = QStringLiteral("ファイル:%1は使用できません").arg(name);
                    return false;
                }
                const QString ver = GetAttribute(fileNode, QStringLiteral("ver"));
                const QString source = files::resolve(files::join(from, name));
                const QString target = files::join(to, name);
                if (!needsCopy(ver, QFileInfo(source).isFile(), QFileInfo::exists(target),
                               recorded.value(name)))
                    continue;
                // `default` is tested first and wins when both flags are set. A file with neither
                // flag is not copied at all: a newer installed version removes the user's copy.
                if (isTrue(GetAttribute(fileNode, QStringLiteral("default")))) {
                    if (!copyFile(source, target, error))
                        return false;
                } else if (isTrue(GetAttribute(fileNode, QStringLiteral("Update")))) {
                    QString mergeError;
                    if (!mergeIniFile(source, target, &mergeError)) {
                        // Reported on its own; the version stays unrecorded so
                        // the merge is tried again at the next start.
                        showMessage(QString(), mergeError + QStringLiteral(" 75 (Update_IniFile)"),
                                    MessageIcon::Error);
                        continue;
                    }
                } else if (QFileInfo::exists(target) && !QFile::remove(target)) {
                    *error = QStringLiteral("ファイル:%1が削除できません").arg(target);
                    return false;
                }
                // record() has to stand on the left of ||. The other way round, it would be
                // skipped once `changed` is true, and later files of the entry would keep their
                // old versions.
                changed = user.record(entryNode, fileNode, path) || changed;
            }
        }
        // Saving after each entry keeps the finished ones recorded when a later entry fails.
        if (changed && !user.save(error))
            return false;
    }
    return true;
}

} // namespace zv
