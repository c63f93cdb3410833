#pragma once

#include "platform/Interaction.h"
#include "store/AlbumDatabase.h"

#include <QList>
#include <QString>

namespace zvtest {

// Records the messages shown through zv::interaction() while it lives.
class RecordingInteraction : public zv::Interaction {
public:
    struct Message {
        QString title;
        QString text;
        zv::MessageIcon icon;
    };

    RecordingInteraction() { m_previous = zv::setInteraction(this); }
    ~RecordingInteraction() override { zv::setInteraction(m_previous); }

    void message(const QString& title, const QString& text, zv::MessageIcon icon) override
    {
        messages.append({title, text, icon});
    }
    zv::Answer question(const QString&, const QString&, zv::Buttons, zv::Answer defaultAnswer,
                        zv::MessageIcon) override
    {
        return defaultAnswer;
    }
    void progressBegin(const QString&, const QString&, int) override {}
    void progressUpdate(int, const QString&) override {}
    bool progressCancelled() override { return false; }
    void progressEnd() override {}
    void processEvents() override {}

    QList<Message> messages;

private:
    zv::Interaction* m_previous = nullptr;
};

// Every row of every album table as text, for "nothing changed" comparisons.
inline QString dumpTables(zv::store::SqlConnection& c)
{
    QString out;
    for (const QString& table : {QStringLiteral("FOLDERT"), QStringLiteral("PHOTOT"), QStringLiteral("DRAFTT"),
                                 QStringLiteral("DIGESTT"), QStringLiteral("Data")}) {
        if (!c.hasTable(table))
            continue;
        out += table + QLatin1Char('\n');
        zv::store::SqlQuery q = c.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        while (q.next()) {
            for (int i = 0; i < q.columnCount(); ++i)
                out += (q.isNull(i) ? QStringLiteral("<null>") : q.text(i)) + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace zvtest
