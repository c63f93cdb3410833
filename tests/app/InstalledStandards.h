#pragma once

// The standards shipped in the installed data, and the start-up steps the
// start menu and its windows rely on.

#include "app/NewAlbumLocation.h"
#include "app/StartUp.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace zvtest::standards {

inline const QString kR0503 = QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版");
inline const QString kH2209 = QStringLiteral("国土交通省 デジタル写真管理情報基準 H22年9月版");
inline const QString kMaff = QStringLiteral("農林水産省 電子化写真データの作成要領 H31年3月版");
inline const QString kGeneral = QStringLiteral("一般写真アルバム");
inline const QString kH1801 = QStringLiteral("国土交通省 デジタル写真管理情報基準 H18年1月版（PHOTO04.DTD）");
inline const QString kH1606 = QStringLiteral("国土交通省 デジタル写真管理情報基準 H16年6月版");
inline const QString kH1407 = QStringLiteral("国土交通省 デジタル写真管理情報基準 Ｈ１４年７月版");
inline const QString kMaffH1504 = QStringLiteral("農林水産省 電子化写真データの作成要領 Ｈ１５年４月版");
inline const QString kNexcoH2907 = QStringLiteral("日本高速道路 工事記録写真等撮影要領 H29年7月版");
inline const QString kJhH1807 = QStringLiteral("日本高速道路 工事記録写真等撮影要領 H18年7月版");
inline const QString kWrdH1212 = QStringLiteral("水資源開発公団 デジタル写真管理情報基準 Ｈ１２年１２月版");

// The start menu's five tabs as the installed display list fills them.
inline const QList<QStringList> kShippedTabs = {
    {kR0503, kH2209, kH1801, kH1606, kH1407},
    {kMaff, kMaffH1504},
    {},
    {kNexcoH2907, kJhH1807, kWrdH1212},
    {kGeneral},
};

// Sections of the standards catalogue ("ModeList.xml") per category, and the
// standards of the first section.
inline const QStringList kCatalogueCategories = {QStringLiteral("国の機関"), QStringLiteral("公団・高速道路会社")};
inline const QStringList kMlitCatalogue = {kR0503, kH2209, kH1801, kH1606, kH1407};

// Answers every save-file question with `path` and counts the questions.
class Chooser : public zv::AlbumLocationChooser {
public:
    QString path;
    int calls = 0;
    QString chooseSaveFile(const QString&, const QString&, const QString&) override
    {
        ++calls;
        return path;
    }
};

// Runs the start-up steps the start menu relies on: folders, branding,
// install copy, display list.
inline void prepare()
{
    zv::StartUpHost host;
    zv::StartUp s(host);
    s.determineProgramFolder();
    s.readBranding();
    s.determineUserDataFolder();
    ASSERT_TRUE(s.installData());
    s.loadYStatus();
}

} // namespace zvtest::standards
