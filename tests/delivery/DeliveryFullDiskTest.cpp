// The delivery image on a disk that fills while it is written (another
// program, a quota) or that cannot write its data out: the export fails,
// says which file it could not write, and never reports success.

#include "DeliveryFixture.h"

#include "delivery/AlbumExportXmlCore.h"

#include "support/FullDisk.h"

#include <QFileInfo>

#include <cerrno>

using namespace zv;
using namespace deliverytest;
namespace fulldisk = zvtest::fulldisk;

namespace {

const QString kSucceeded = u8("納品ｲﾒｰｼﾞを作成しました。作成したフォルダを開きますか？");

class DeliveryFullDisk : public DeliveryTest {
protected:
    void SetUp() override
    {
        DeliveryTest::SetUp();
        qputenv("XDG_CONFIG_HOME", dir.file("config").toUtf8());
        addFolder(u8("A"));
        addFolder(u8("B"));
        addPhoto(u8("A"), u8("床掘①"), makeJpeg(Qt::red, 9000));
        addPhoto(u8("A"), u8("床掘②"), makeJpeg(Qt::green, 12000));
        addPhoto(u8("B"), u8("埋戻し"), makeJpeg(Qt::blue, 7000));
    }

    // The OK of the export dialog into a new folder "納品<n>" of the output.
    AlbumExportXmlCore::OkResult exportInto(int n)
    {
        AlbumExportXmlCore core;
        core.setAlbum(album.get());
        core.setIsAllAlbum(true);
        core.chosenFolder = out();
        core.createFolder = true;
        core.newFolderName = u8("納品%1").arg(n, 3, 10, QLatin1Char('0')); // one length: the log names it
        core.styleSheet = true;
        ui.clear();
        return core.ok();
    }

    QString image(int n) const { return out() + u8("/納品%1/").arg(n, 3, 10, QLatin1Char('0')); }
};

} // namespace

// The disk fills at byte N of the whole run, for N across it: the photos,
// the DTD and style sheet and PHOTO.XML. Every run fails naming a file of the
// image and the reason; only a disk with room for every byte succeeds.
TEST_F(DeliveryFullDisk, AnExportOnADiskThatFillsFailsNamingTheFile)
{
    // What the run writes in all, measured on a disk that never fills.
    fulldisk::Scope disk;
    fulldisk::fillAfter(std::int64_t(1) << 40);
    ASSERT_EQ(exportInto(0), AlbumExportXmlCore::OkResult::Succeeded) << ui.texts().join(u8("\n")).toStdString();
    const std::int64_t total = fulldisk::written();
    fulldisk::reset();
    const QByteArray photoXml = zvtest::readFile(image(0) + u8("disk1/PHOTO/PHOTO.XML"));
    ASSERT_GT(photoXml.size(), 1000);
    ASSERT_GT(total, 28000 + photoXml.size());

    QList<std::int64_t> rooms = {0, 1, 4096, 9000, 20000, total - photoXml.size() + 1, total - 4096, total - 1};
    for (std::int64_t room = 0; room < total; room += total / 23)
        rooms << room;
    int n = 0;
    for (const std::int64_t room : rooms) {
        SCOPED_TRACE(testing::Message() << "room " << room << " of " << total);
        fulldisk::fillAfter(room);
        const AlbumExportXmlCore::OkResult result = exportInto(++n);
        fulldisk::reset();
        EXPECT_EQ(result, AlbumExportXmlCore::OkResult::Failed);
        const QStringList texts = ui.texts();
        EXPECT_FALSE(texts.contains(kSucceeded));
        const QString all = texts.join(u8("\n"));
        EXPECT_TRUE(all.contains(image(n))) << all.toStdString();
        EXPECT_TRUE(all.contains(qt_error_string(ENOSPC))) << all.toStdString();
        EXPECT_EQ(texts.value(texts.size() - 1), u8("電子納品ﾌｧｲﾙの作成時に異常が発生しました。"));
    }

    // Room for exactly what the run writes is enough.
    fulldisk::fillAfter(total);
    EXPECT_EQ(exportInto(++n), AlbumExportXmlCore::OkResult::Succeeded) << ui.texts().join(u8("\n")).toStdString();
    fulldisk::reset();
    EXPECT_EQ(zvtest::readFile(image(n) + u8("disk1/PHOTO/PHOTO.XML")), photoXml);
}

// The disk takes every byte but cannot write them out: the image's final
// flush reports it, and the export fails.
TEST_F(DeliveryFullDisk, AFailedWriteBackFailsTheExport)
{
    fulldisk::Scope disk;
    fulldisk::failWriteBack(EIO);
    const AlbumExportXmlCore::OkResult result = exportInto(1);
    fulldisk::reset();
    EXPECT_EQ(result, AlbumExportXmlCore::OkResult::Failed);
    EXPECT_GT(fulldisk::refusals(), 0);
    const QStringList texts = ui.texts();
    EXPECT_FALSE(texts.contains(kSucceeded));
    EXPECT_TRUE(texts.join(u8("\n")).contains(qt_error_string(EIO))) << texts.join(u8("\n")).toStdString();
}
