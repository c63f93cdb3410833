/*
 * Moves the photo import settings between a struct and an INI file. Reading turns the texts into
 * typed values with defaults, and writing puts the values into the loaded document before saving
 * it once. Both directions pass the import folder through the same check, so an unusable folder
 * becomes the current directory whichever way it travels.
 */
#include "app/ZorvaneIni.h"

#include "platform/IniDocument.h"
#include "platform/Interaction.h"

#include <QDir>
#include <QFileInfo>

namespace zv {
namespace {
const QString kTwain = QStringLiteral("Twain");
const QString kPath = QStringLiteral("Path");

QString longFolder(const QString& path)
{
    if (path.trimmed().isEmpty())
        return QDir::currentPath();
    QFileInfo fi(path);
    // A path that names a file, or a folder that is gone, counts as unusable too.
    if (!fi.isDir())
        return QDir::currentPath();
    // canonicalFilePath() is empty when the path cannot be resolved; the absolute path then serves
    // instead.
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
}

QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }
} // namespace

ZorvaneIni ZorvaneIni::read(const QString& path)
{
    const IniDocument ini = IniDocument::load(path);
    ZorvaneIni z;
    z.device = ini.value(kTwain, QStringLiteral("Device"), QString());
    z.getDate = ini.value(kTwain, QStringLiteral("GetDate"), QStringLiteral("True")) == QLatin1String("True");
    z.getBoard = ini.value(kTwain, QStringLiteral("GetBoard"), QStringLiteral("False")) == QLatin1String("True");
    z.getFileCount = ini.value(kTwain, QStringLiteral("GetFileCount"), QStringLiteral("True")) == QLatin1String("True");
    z.readPath = longFolder(ini.value(kPath, QStringLiteral("ReadPath"), QString()));
    return z;
}

bool ZorvaneIni::write(const QString& path) const
{
    // The present file is loaded first, so the values are set into its content and not into a new
    // document.
    IniDocument ini = IniDocument::load(path);
    struct Item { QString section; QString key; QString value; };
    const Item items[] = {
        {kTwain, QStringLiteral("Device"), device},
        {kTwain, QStringLiteral("GetDate"), boolText(getDate)},
        {kTwain, QStringLiteral("GetBoard"), boolText(getBoard)},
        {kTwain, QStringLiteral("GetFileCount"), boolText(getFileCount)},
        {kPath, QStringLiteral("ReadPath"), longFolder(readPath)},
    };
    auto fail = [](const Item& it, const QString& error) {
        showMessage(QStringLiteral("WriteIniFile"),
                    it.section + QLatin1Char(':') + it.key + QLatin1Char(':') + it.value +
                        QStringLiteral("\r\n") + error,
                    MessageIcon::Error);
        return false;
    };
    for (const Item& it : items) {
        QString error;
        // A refused value returns before save(), so the file on disk keeps its old content.
        if (!ini.setValue(it.section, it.key, it.value, &error))
            return fail(it, error);
    }
    const files::WriteResult w = ini.save(path);
    // A failed save belongs to no single key; the message names the first item, Twain:Device, in
    // its place.
    if (!w.ok)
        return fail(items[0], w.error);
    return true;
}

} // namespace zv
