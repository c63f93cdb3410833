/*
 * Reads and changes the album's table of which folder level fills which photo item. rows fills an
 * empty table on first use, levelText and levelOf convert between a level and its text, and apply
 * writes edited rows back. apply changes the album first and then calls save, so that save works
 * on the new values, and puts the old ones back when saving fails.
 */
#include "editing/AutoEntrySettings.h"

#include "model/Album.h"
#include "platform/Interaction.h"

namespace zv {

AutoEntrySettings::AutoEntrySettings(Album& album) : m_album(album) {}

QList<AutoEntrySettings::Row> AutoEntrySettings::rows()
{
    SetFolder& settings = m_album.SetFolder();
    if (settings.PhotoPropertyList().isEmpty()) {
        // Reading thus changes the album when its table is empty, but save is not called here.
        settings.FillDefaults(m_album.PhotoList().PhotoPropertyList(), m_album.context().generalAlbum);
        settings.setSetFolderMoveEnabled(false);
    }
    QList<Row> result;
    for (const Property& p : settings.PhotoPropertyList()) {
        bool ok = false;
        const int level = p.Value().trimmed().toInt(&ok);
        // Only a whole number from 1 to 10 counts: "3" gives 3, while "11", "x" and an empty value
        // give 0.
        result.append({p.Key(), p.Caption(), ok && level >= 1 && level <= kMaxLevel ? level : 0});
    }
    return result;
}

bool AutoEntrySettings::overwrite() const
{
    return m_album.SetFolder().SetFolderMoveEnabled();
}

QString AutoEntrySettings::levelText(int level)
{
    if (level < 1 || level > kMaxLevel)
        return QString();
    return QStringLiteral("第") + QString::number(level) + QStringLiteral("階層");
}

int AutoEntrySettings::levelOf(const QString& text)
{
    for (int n = 1; n <= kMaxLevel; ++n)
        if (text == levelText(n))
            return n;
    return 0;
}

QStringList AutoEntrySettings::levelChoices()
{
    QStringList choices{QString()};
    for (int n = 1; n <= kMaxLevel; ++n)
        choices << levelText(n);
    return choices;
}

bool AutoEntrySettings::apply(const QList<Row>& rows, bool overwrite, const std::function<bool()>& save)
{
    SetFolder& settings = m_album.SetFolder();
    PropertyList& list = settings.PhotoPropertyList();
    // What was there, for putting back when the save fails.
    QList<QPair<QString, QString>> before;
    for (const Property& p : list)
        before.append({p.Key(), p.Value()});
    const bool overwriteBefore = settings.SetFolderMoveEnabled();

    for (const Row& row : rows)
        list.setValue(row.key, QString::number(row.level));
    settings.setSetFolderMoveEnabled(overwrite);
    // An empty save function counts as a failed save, so the new levels are taken back.
    if (save && save()) {
        interaction().message(QStringLiteral("設定完了"), QStringLiteral("設定しました"), MessageIcon::Information);
        return true;
    }
    for (const auto& [key, value] : before)
        list.setValue(key, value);
    settings.setSetFolderMoveEnabled(overwriteBefore);
    interaction().message(QString(), QStringLiteral("フォルダ名自動設定を保存できませんでした。"), MessageIcon::Warning);
    return false;
}

} // namespace zv
