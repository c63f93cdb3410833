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
    FolderList* node = nullptr;
    const QStringList parts = path.split(QLatin1Char('\\'));
    for (const QString& part : parts) {
        if (part.trimmed().isEmpty())
            return failed(QStringLiteral("フォルダのパスが正しくありません：") + path);
        const FolderList& holder = node ? *node : root;
        FolderList* child = holder.Item(part);
        if (!child) {
            QString name = forbidden == ForbiddenNames::Repair ? repairFolderName(part) : part;
            if (readsAsNumber(name))
                name += QLatin1Char('@');
            child = holder.Item(name);
            if (!child) {
                if (node && !isUserFolder(node) && !hasFolderType(node, folderkeys::TypeMaster))
                    return failed(QStringLiteral("「") + node->FullPath()
                                  + QStringLiteral("」の下にはフォルダを作成できません"));
                for (QChar c : forbiddenFolderCharacters())
                    if (name.contains(c))
                        return failed(forbiddenFolderNameRefusal(name));
                child = make(node, name);
                if (!child)
                    return failed(QStringLiteral("フォルダを作成できませんでした：") + name);
            }
        }
        node = child;
    }
    return node;
}

} // namespace zv
