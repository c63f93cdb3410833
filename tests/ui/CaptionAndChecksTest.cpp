/*
 * Checks the caption text of the main window for several modes, with and without an open album,
 * and the shortening of an album path to the name shown in it.
 */
#include "model/Photo.h"
#include "model/PhotoList.h"
#include "model/Property.h"
#include "model/PropertyList.h"
#include "platform/ScriptedInteraction.h"
#include "support/TestSupport.h"
#include "ui/WindowCaption.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

using namespace zv::ui;

TEST(WindowCaption, Forms)
{
    struct Case {
        const char* mode;
        bool open;
        bool editing;
        const char* expected;
    } cases[] = {
        {"0", true, false, "Z V18.0.0 【アルバム名】現場 -  標準.cst"},
        {"0", true, true, "Z V18.0.0 【テンプレート名】現場 -  標準.cst"},
        {"0", false, false, "Z V18.0.0 【アルバム名】 -  "},
        {"11", true, false, "Z V18.0.0 鉄塔工事 -  標準.cst（発注者側）"},
        {"12", true, false, "Z V18.0.0 鉄塔工事 -  標準.cst（請負者側）"},
        {"12", false, false, "Z V18.0.0 【アルバム名】 -  （請負者側）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        CaptionFacts f;
        f.product = QStringLiteral("Z V18.0.0");
        f.modeCode = QString::fromUtf8(c.mode);
        f.albumOpen = c.open;
        f.templateEditing = c.editing;
        // Both names are set for each open case, so the row shows which one the mode picks: 現場 for
        // mode 0, 鉄塔工事 for 11 and 12. A closed case leaves them empty.
        if (c.open) {
            f.albumName = QStringLiteral("現場");
            f.torimaWorks = QStringLiteral("鉄塔工事");
            f.templateName = QStringLiteral("標準.cst");
        }
        EXPECT_EQ(windowCaption(f), QString::fromUtf8(c.expected));
    }
    // Folder and extension are dropped, and the extension is matched regardless of case, as .CSA
    // shows.
    EXPECT_EQ(captionAlbumName(QStringLiteral("/a/b/現場.CSA")), QStringLiteral("現場"));
    EXPECT_EQ(captionAlbumName(QStringLiteral("/a/b/x.csb")), QStringLiteral("x"));
    EXPECT_EQ(captionAlbumName(QStringLiteral("/a/b/x.cst")), QStringLiteral("x"));
}

