/*
 * Flattens the album tables into one string, so that two states of a database can be compared with
 * a single equality check.
 */
#pragma once

#include "store/AlbumDatabase.h"
#include "support/RecordingInteraction.h"

#include <QList>
#include <QString>

namespace zvtest {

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
            // Null prints as <null> and empty text as nothing, so the two stay distinguishable: a
            // row holding 1 and an empty string gives "1||".
            for (int i = 0; i < q.columnCount(); ++i)
                out += (q.isNull(i) ? QStringLiteral("<null>") : q.text(i)) + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace zvtest
