#pragma once

// What the delivery check tests share: a private program folder (a copy of
// the installed data that a test may change), an album of the R5 standard in
// memory with photos made by code, and a run of the check that returns its
// rows.

#include "DeliveryFixture.h"

#include "delivery/DataCheck.h"
#include "delivery/StrConv.h"
#include "platform/TextCodec.h"
#include "support/PhotoFixtures.h"

#include <QDirIterator>
#include <QFileInfo>

namespace checktest {

using deliverytest::u8;

// Copies the installed data into `target` (a program folder of its own).
inline void copyInstallData(const QString& target)
{
    const QString source = zvtest::installData();
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        zvtest::writeFile(target + file.mid(source.size()), zvtest::readFile(file));
    }
}

// Writes a CP932 text file with CR LF line ends.
inline void writeCp932(const QString& path, const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    zvtest::writeFile(path, zv::cp932::encode(t).bytes);
}

// The messages of the rows, each as "item: message".
inline QStringList rowTexts(const zv::CheckResultModel& results)
{
    QStringList out;
    for (const zv::CheckRow& row : results.rows())
        out << row[zv::CheckRow::Item] + u8(": ") + row[zv::CheckRow::Message];
    return out;
}

class CheckTest : public deliverytest::DeliveryTest {
protected:
    void SetUp() override
    {
        DeliveryTest::SetUp();
        zv::strconv::table().clear();
    }

    // A program folder of the test's own, made on first use.
    QString program()
    {
        if (m_program.isEmpty()) {
            m_program = dir.file("program");
            copyInstallData(m_program);
            zv::paths::setProgramDir(m_program);
        }
        return m_program;
    }

    // A photo whose file is a JPEG of the given size with Exif tags.
    zv::Photo* addJpeg(const QString& folderKey, const QString& title, int width = 64, int height = 48,
                       const QList<QPair<QString, QString>>& exif = {})
    {
        zv::Photo* photo = addPhoto(folderKey, title, QByteArray());
        EXPECT_TRUE(zvtest::photos::makeJpegWithExif(photo->PhotoFullPath(), width, height, exif));
        photo->propertyList().setValue(u8("撮影年月日"), u8("2024-01-31"));
        return photo;
    }

    // A check of the whole album with the given settings; the closing
    // message is left out.
    std::unique_ptr<zv::DataCheck> runCheck(const std::function<void(zv::DataCheck&)>& setUp = {})
    {
        auto check = std::make_unique<zv::DataCheck>();
        check->setAlbum(album.get());
        check->setIsAllAlbum(true);
        check->reportEnd = false;
        check->validateFiles = false;
        if (setUp)
            setUp(*check);
        check->run();
        return check;
    }

    // The replacement table in the user's "SConvert.ini".
    void replacements(const QString& text)
    {
        writeCp932(dir.file("user/IniFiles/SConvert.ini"), text);
    }

    QString m_program;
};

} // namespace checktest
