/*
 * Decides whether an album file can be opened and records what it learns in the process-wide
 * state. checkAlbumFile drives the other functions from cheap to costly: blank path, existence,
 * folder, extension, and only then the document itself. Each stage relies on the one before it,
 * and the first failure ends the check. The album kind is stored before the extension is judged,
 * so a refused file can still change it.
 */
#include "app/AlbumFileCheck.h"

#include "app/AppState.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "xml/XmlHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace zv::albumcheck {
namespace {

void warn(const QString& text)
{
    showMessage(QString(), text, MessageIcon::Warning);
}

} // namespace

QString torimaTemplateName()
{
    return QStringLiteral("鳥間電力（株）緑嶺電力所鉄塔建替工事標準 Ｈ１６年２月版");
}

QString templateNameOf(const QString& path)
{
    const XmlDocument doc = loadXmlQuietly(path);
    return doc ? GetAttribute(doc.root(), QStringLiteral("TemplateName")) : QString();
}

void setAlbumKindFromPath(const QString& path)
{
    // "cst" also lands in Construction here, as does an unknown extension, which checkAlbumFile
    // then refuses.
    appState().albumKind = files::hasExtension(path, QStringLiteral("csb")) ? AlbumKind::General : AlbumKind::Construction;
}

QString displayNameOf(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    if (files::hasExtension(name, QStringLiteral("csa")) || files::hasExtension(name, QStringLiteral("csb")))
        name.chop(4);
    return name;
}

int checkAlbumFolder(const QString& path)
{
    QString p = path;
    // With one kind of separator a single search finds the end of the folder: "C:\Work\a.csa"
    // gives "C:/Work".
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int slash = p.lastIndexOf(QLatin1Char('/'));
    // A bare file name is looked for in the current directory. A slash at position 0 needs its own
    // case, because left(0) would give an empty folder instead of "/".
    const QString folder = slash < 0 ? QDir::currentPath() : (slash == 0 ? QStringLiteral("/") : p.left(slash));
    const QFileInfo fi(folder);
    if (!fi.isDir()) {
        showMessage(QStringLiteral("CheckAlbumFolder"),
                    QStringLiteral("フォルダ:%1が見つかりません。").arg(folder), MessageIcon::Error);
        return -1;
    }
    const QStorageInfo storage(folder);
    const QString docs = UserSettings::documentsFolder();
    if (!fi.isWritable() && !fi.absoluteFilePath().contains(docs)) {
        // When the folder is itself the root of its volume the whole drive is reported (3),
        // otherwise just the folder (1).
        const bool root = storage.isValid() && QDir(storage.rootPath()) == QDir(fi.absoluteFilePath());
        return root ? 3 : 1;
    }
    // This has to precede the space test: an invalid storage reports -1 bytes, which the
    // comparison with 0 would let through.
    if (!storage.isValid() || !storage.isReady())
        return 2;
    if (storage.bytesAvailable() == 0)
        return 4;
    return 0;
}

Format probeFormat(const QString& path)
{
    const XmlDocument doc = LoadXml(path);
    if (!doc || !doc.root())
        return Format::Unreadable;
    // Presence alone counts, so an empty Version attribute still makes the album current.
    if (!xmlHasProp(doc.root(), reinterpret_cast<const xmlChar*>("Version")))
        return Format::First;
    AppState& s = appState();
    const QString mode = GetAttribute(doc.root(), QStringLiteral("KENSAMODE"));
    if (!mode.isEmpty()) {
        // When no definition can be read, the standard chosen earlier stays and the format is
        // still Current.
        if (const auto def = StandardDefinition::read(s.programDir, mode)) {
            s.standard.setDefinition(*def);
            s.labelPrintMenuVisible = true;
        }
    }
    // Calling an empty std::function throws, and the hook is unset until the main window installs
    // it.
    if (s.showOpenTemplateMessage)
        s.showOpenTemplateMessage();
    return Format::Current;
}

bool checkAlbumFile(const QString& path)
{
    if (path.trimmed().isEmpty()) {
        warn(QStringLiteral("ファイル名を指定してください。"));
        return false;
    }
    if (!QFileInfo::exists(path)) {
        warn(QStringLiteral("該当ファイルが存在しません。"));
        return false;
    }
    switch (checkAlbumFolder(path)) {
    case 0:
        break;
    case 1:
        warn(QStringLiteral("指定フォルダが読み取り専用になっています"));
        return false;
    case 2:
        warn(QStringLiteral("指定ドライブの準備が出来ていません"));
        return false;
    case 3:
        warn(QStringLiteral("指定ドライブが読み取り専用になっています"));
        return false;
    case 4:
        warn(QStringLiteral("指定ドライブの空き容量がありません"));
        return false;
    // Covers -1, where checkAlbumFolder has already shown its own message, so no second one
    // follows.
    default:
        return false;
    }
    // Must run before the next line, which reads the kind back from the state.
    setAlbumKindFromPath(path);
    const bool general = appState().albumKind == AlbumKind::General;
    const bool usable = general ? files::hasExtension(path, QStringLiteral("csb"))
                                : files::hasExtension(path, QStringLiteral("csa")) || files::hasExtension(path, QStringLiteral("cst"));
    if (!usable) {
        warn(QStringLiteral("指定したファイルは使用できません。"));
        return false;
    }
    switch (probeFormat(path)) {
    case Format::Unreadable:
        return false;
    case Format::First:
        appState().environmentFile = QStringLiteral("Zorvane1.env");
        warn(QStringLiteral("この形式のデータは取り込めません"));
        return false;
    case Format::Current:
        appState().environmentFile = QStringLiteral("Zorvane2.env");
        return true;
    }
    return false;
}

} // namespace zv::albumcheck
