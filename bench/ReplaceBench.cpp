// Speed of "全て置換" (replace all) of the search window.
//
// An album of N photos (R5 standard, a real album database) whose
// "写真タイトル" and "撮影箇所" both hold the searched text in every photo:
// the replacement through the search core (every visible item of every
// photo searched and the new values set, the photo rows written in one
// transaction with their flag columns), next to a baseline measured in the
// same run on a copy of the same database: one plain
//   UPDATE PHOTOT SET PCol<a> = replace(PCol<a>, ?, ?), PCol<b> = replace(PCol<b>, ?, ?)
// of the same rows in one transaction, with the album's own pragmas
// (synchronous=FULL, the same page cache).
// Each run replaces the text back and forth, so every run changes every row;
// the two are taken in turn and each figure is the fastest of ten runs.
//
// Sizes come from the environment:
//   ZV_REPLACE_BENCH_PHOTOS   N (20000)
//   ZV_REPLACE_BENCH_DIR      working folder (a temporary folder)
// Goal: the replacement takes at most 2 × the plain UPDATE.

#include "BenchSupport.h"
#include "editing/PhotoSearch.h"
#include "model/Album.h"
#include "model/FolderList.h"
#include "model/PhotoColumns.h"
#include "platform/Paths.h"
#include "platform/ScriptedInteraction.h"
#include "store/DatabaseAlbumStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const QString kFrom = QStringLiteral("東区");
const QString kTo = QStringLiteral("西区");

struct Setup {
    QString work;
    std::unique_ptr<zv::Album> album;
    std::shared_ptr<zv::DatabaseAlbumStore> store;
    sqlite3* plain = nullptr;
    QString titleColumn;
    QString placeColumn;
    int photos = 0;
};

Setup* g_setup = nullptr;

bool makeAlbum(Setup& s, int photos)
{
    const QString files = QDir(s.work).filePath(QStringLiteral("album.Files"));
    QDir().mkpath(files);
    s.album = std::make_unique<zv::Album>();
    s.album->setTemplateFolder(zv::paths::programDir() + QStringLiteral("/Templates/"));
    if (!s.album->CreateAlbum(QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版")))
        return false;
    s.album->setVersion(QStringLiteral("18.0.0"));
    s.store = std::make_shared<zv::DatabaseAlbumStore>();
    if (!s.store->database().create(QDir(files).filePath(QStringLiteral("album.accdb")),
                                    zv::managementFolderFor(QStringLiteral("koji"))))
        return false;
    s.album->setStore(s.store);

    zv::PhotoList& list = s.album->PhotoList();
    const zv::PropertyList& defs = list.PhotoPropertyList();
    zv::store::SqlTransaction tx(s.store->database().connection());
    if (!tx.begin())
        return false;
    for (int i = 0; i < photos; ++i) {
        const QString folderKey = QStringLiteral("施工状況%1").arg(i / 100 + 1, 3, 10, QLatin1Char('0'));
        zv::Photo* photo = list.Add();
        const QString key = list.GetNewKey();
        photo->setKey(key);
        photo->setPhotoFileName(key + QStringLiteral(".JPG"));
        photo->setFolderKey(folderKey);
        zv::PropertyList& items = photo->propertyList();
        items.setValue(QStringLiteral("写真タイトル"), QStringLiteral("東区 表層 その%1").arg(i + 1));
        items.setValue(QStringLiteral("撮影箇所"), QStringLiteral("東区%1丁目").arg(i % 40 + 1));
        items.setValue(QStringLiteral("工種"), QStringLiteral("舗装工"));
        items.setValue(QStringLiteral("撮影年月日"), QStringLiteral("2023/06/01"));
        if (!s.store->InsertPhotoData(*photo, defs, 1, true))
            return false;
    }
    if (!tx.commit())
        return false;
    s.titleColumn = zv::photocolumns::columnName(zv::photocolumns::columnOf(defs, QStringLiteral("写真タイトル")));
    s.placeColumn = zv::photocolumns::columnName(zv::photocolumns::columnOf(defs, QStringLiteral("撮影箇所")));
    s.photos = photos;

    // The copy for the baseline, opened the way the album opens its own.
    const QString copy = QDir(s.work).filePath(QStringLiteral("plain.db"));
    QFile::remove(copy);
    if (!QFile::copy(s.store->database().path(), copy))
        return false;
    if (sqlite3_open(copy.toUtf8().constData(), &s.plain) != SQLITE_OK)
        return false;
    return sqlite3_exec(s.plain,
                        "PRAGMA locking_mode=EXCLUSIVE; PRAGMA synchronous=FULL; PRAGMA journal_mode=DELETE;"
                        " PRAGMA cache_size=-32768;",
                        nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

bool plainUpdate(const QString& from, const QString& to)
{
    const QString sql = QStringLiteral("UPDATE PHOTOT SET %1 = replace(%1, ?1, ?2), %2 = replace(%2, ?1, ?2)")
                            .arg(g_setup->titleColumn, g_setup->placeColumn);
    sqlite3* db = g_setup->plain;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    bool ok = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) == SQLITE_OK;
    const QByteArray a = from.toUtf8();
    const QByteArray b = to.toUtf8();
    ok = ok && sqlite3_bind_text(stmt, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT) == SQLITE_OK
        && sqlite3_bind_text(stmt, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_finalize(stmt);
    return sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
}

double elapsedMs(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    const int photos = zvbench::envInt("ZV_REPLACE_BENCH_PHOTOS", 20000);
    QTemporaryDir temp;
    Setup setup;
    setup.work = zvbench::prepareWorkFolder("ZV_REPLACE_BENCH_DIR", temp);

    std::printf("making an album of %d photos in %s...\n", photos, qPrintable(setup.work));
    std::fflush(stdout);
    if (!makeAlbum(setup, photos)) {
        std::printf("could not make the album\n");
        return 1;
    }
    g_setup = &setup;

    // The two are taken in turn, both replacing forth and back, so that a
    // slow spell of the machine weighs on both alike; each figure is the
    // fastest of the runs.
    constexpr int kRuns = 10;
    zv::ScriptedInteraction ui;
    double plainMs = 0, replaceMs = 0;
    int changed = 0;
    for (int run = 0; run < kRuns; ++run) {
        const bool forward = run % 2 == 0;
        const QString& from = forward ? kFrom : kTo;
        const QString& to = forward ? kTo : kFrom;
        QElapsedTimer t;
        t.start();
        if (!plainUpdate(from, to)) {
            std::printf("the plain UPDATE failed: %s\n", sqlite3_errmsg(setup.plain));
            return 1;
        }
        const double plain = elapsedMs(t);
        t.restart();
        zv::PhotoSearch search(*setup.album);
        changed = search.replaceAll(from, to);
        const double replace = elapsedMs(t);
        if (changed < 0) {
            std::printf("replace all failed: %s\n", qPrintable(ui.texts().join(QLatin1Char('\n'))));
            return 1;
        }
        plainMs = run == 0 ? plain : std::min(plainMs, plain);
        replaceMs = run == 0 ? replace : std::min(replaceMs, replace);
    }

    sqlite3_close(setup.plain);
    setup.store->CloseDB();
    std::printf("\n%d photos, two items replaced in each (%d values a run), fastest of %d runs\n", setup.photos,
                changed, kRuns);
    std::printf("  plain UPDATE ... replace(): %10.1f ms\n", plainMs);
    std::printf("  全て置換 (replace all):      %10.1f ms  (%.2f x the plain UPDATE; goal <= 2)\n", replaceMs,
                plainMs > 0 ? replaceMs / plainMs : 0);
    return 0;
}
