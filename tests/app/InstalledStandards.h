#pragma once

// The standards shipped in the installed data, and the start-up steps the
// start menu and its windows rely on.

#include "app/NewAlbumLocation.h"
#include "app/StartUp.h"

#include <QString>

#include <gtest/gtest.h>

namespace zvtest::standards {

inline const QString kR0503 = QStringLiteral("国土交通省 デジタル写真管理情報基準 R5年3月版");
inline const QString kH2209 = QStringLiteral("国土交通省 デジタル写真管理情報基準 H22年9月版");
inline const QString kMaff = QStringLiteral("農林水産省 電子化写真データの作成要領 H31年3月版");
inline const QString kGeneral = QStringLiteral("一般写真アルバム");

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
