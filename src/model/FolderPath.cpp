#include "model/FolderPath.h"

#include "model/FolderList.h"

#include <cmath>

namespace zv {

bool readsAsNumber(const QString& name)
{
    bool ok = false;
    const double value = name.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

QString repairFolderName(const QString& name)
{
    QString repaired = name;
    for (QChar c : forbiddenFolderCharacters())
        repaired.replace(c, QLatin1Char('@'));
    return repaired;
}

namespace {

// The name a missing folder gets for a part of a path: repaired or as it is,
// with "@" appended when it reads as a number.
QString folderNameOf(const QString& part, ForbiddenNames forbidden)
{
    QString name = forbidden == ForbiddenNames::Repair ? repairFolderName(part) : part;
    if (readsAsNumber(name))
        name += QLatin1Char('@');
    return name;
}

} // namespace

bool hasFolderType(const FolderList* folder, const QString& type)
{
    return folder && folder->FolderType().compare(type, Qt::CaseInsensitive) == 0;
}

bool isUserFolder(const FolderList* folder)
{
    return hasFolderType(folder, folderkeys::TypeUser);
}

FolderList* folderForPath(FolderList& root, const QString& path, ForbiddenNames forbidden,
                          const FolderMaker& make, QString* error)
{
    auto failed = [error](const QString& text) -> FolderList* {
        if (error)
            *error = text;
        return nullptr;
    };
    const QStringList parts = path.split(QLatin1Char('\\'));
    for (const QString& part : parts) {
        if (part.trimmed().isEmpty())
            return failed(QStringLiteral("フォルダのパスが正しくありません：") + path);
    }

    // The folders that exist, then the names of the missing ones: every name
    // is checked before the first folder is made, so a refused path makes none.
    FolderList* node = nullptr;
    qsizetype next = 0;
    for (; next < parts.size(); ++next) {
        const FolderList& holder = node ? *node : root;
        FolderList* child = holder.Item(parts.at(next));
        if (!child)
            child = holder.Item(folderNameOf(parts.at(next), forbidden));
        if (!child)
            break;
        node = child;
    }
    if (next == parts.size())
        return node;
    if (node && !isUserFolder(node) && !hasFolderType(node, folderkeys::TypeMaster))
        return failed(QStringLiteral("「") + node->FullPath() + QStringLiteral("」の下にはフォルダを作成できません"));
    QStringList names;
    for (qsizetype i = next; i < parts.size(); ++i) {
        const QString name = folderNameOf(parts.at(i), forbidden);
        for (QChar c : forbiddenFolderCharacters())
            if (name.contains(c))
                return failed(forbiddenFolderNameRefusal(name));
        names << name;
    }
    for (const QString& name : names) {
        FolderList* child = make(node, name);
        if (!child)
            return failed(QStringLiteral("フォルダを作成できませんでした：") + name);
        node = child;
    }
    return node;
}

} // namespace zv
