// The folder assignment: which items receive which names of a folder path.

#include "app/AppState.h"
#include "import/FolderAssignment.h"
#include "model/FolderList.h"
#include "model/Photo.h"
#include "model/PropertyList.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

std::unique_ptr<Photo> photoWith(const QList<QPair<QString, QString>>& items)
{
    auto photo = std::make_unique<Photo>();
    for (const auto& [key, value] : items) {
        Property* p = photo->propertyList().Add();
        p->setKey(key);
        p->setValue(value);
    }
    return photo;
}

// The levels travel as a property list: the key is the item's name and the value its level as
// text, which is why a test can also pass something that is no number. Each call hands over a new
// list that takes the place of the earlier one.
void setLevels(SetFolder& settings, const QList<QPair<QString, QString>>& levels)
{
    auto list = std::make_unique<PropertyList>();
    for (const auto& [key, level] : levels) {
        Property* p = list->Add();
        p->setKey(key);
        p->setValue(level);
    }
    settings.setPhotoPropertyList(std::move(list));
}

TEST(FolderAssignment, LevelsFillBlankItemsOrEveryItemWhenMovingIsOn)
{
    struct Case {
        const char* name;
        QString folderKey;
        bool moveEnabled;
        QString expectedClass, expectedWork, expectedKind, expectedTitle;
    };
    // Level n takes the nth name of the path, so A\B\C offers A, B and C to levels 1, 2 and 3.
    // With moving off only blank items are filled; with moving on a filled item is overwritten
    // too, but only where the path reaches its level. The path A therefore leaves 工種 with its
    // single space even when moving is on.
    const Case cases[] = {
        // 種別 already holds a value and keeps it; the title's level 5 is deeper than the path.
        {"blank only", QStringLiteral("A\\B\\C"), false, QStringLiteral("A"), QStringLiteral("B"),
         QStringLiteral("old"), QStringLiteral("title")},
        {"moving on", QStringLiteral("A\\B\\C"), true, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
         QStringLiteral("title")},
        {"shallow path", QStringLiteral("A"), true, QStringLiteral("A"), QStringLiteral(" "), QStringLiteral("old"),
         QStringLiteral("title")},
        {"five levels", QStringLiteral("A\\B\\C\\D\\E"), true, QStringLiteral("A"), QStringLiteral("B"),
         QStringLiteral("C"), QStringLiteral("E")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The photo is built anew for each case because assign changes it. The first two items are
        // blank in two ways, an empty value and a single space, and both must count as blank.
        auto photo = photoWith({{QStringLiteral("写真区分"), QString()},
                                {QStringLiteral("工種"), QStringLiteral(" ")},
                                {QStringLiteral("種別"), QStringLiteral("old")},
                                {QStringLiteral("写真タイトル"), QStringLiteral("title")}});
        SetFolder settings;
        settings.setSetFolderMoveEnabled(c.moveEnabled);
        // The last entry names an item the photo does not have; the assignment has to pass over it
        // without disturbing the others.
        setLevels(settings, {{QStringLiteral("写真区分"), QStringLiteral("1")},
                             {QStringLiteral("工種"), QStringLiteral("2")},
                             {QStringLiteral("種別"), QStringLiteral("3")},
                             {QStringLiteral("写真タイトル"), QStringLiteral("5")},
                             {QStringLiteral("無い項目"), QStringLiteral("1")}});
        TreeLevelCtl::assign(*photo, c.folderKey, settings, {});
        const PropertyList& items = photo->propertyList();
        EXPECT_EQ(items.value(QStringLiteral("写真区分")), c.expectedClass);
        EXPECT_EQ(items.value(QStringLiteral("工種")), c.expectedWork);
        EXPECT_EQ(items.value(QStringLiteral("種別")), c.expectedKind);
        EXPECT_EQ(items.value(QStringLiteral("写真タイトル")), c.expectedTitle);
        // The photo takes the whole path as its key, whatever the items received.
        EXPECT_EQ(photo->FolderKey(), c.folderKey);
    }
}

TEST(FolderAssignment, AllLevelsZeroOrNotNumbersFillNothing)
{
    auto photo = photoWith({{QStringLiteral("工種"), QString()}, {QStringLiteral("種別"), QString()}});
    SetFolder settings;
    // Levels count from 1, so a level of 0 stands for no name of the path and the blank item stays
    // blank.
    setLevels(settings, {{QStringLiteral("工種"), QStringLiteral("0")}, {QStringLiteral("種別"), QStringLiteral("0")}});
    TreeLevelCtl::assign(*photo, QStringLiteral("A\\B"), settings, {});
    EXPECT_EQ(photo->propertyList().value(QStringLiteral("工種")), QString());

    // A level that is not a number drops out alone: 種別 with level 2 still receives B. This half
    // reuses the photo, which works because the first assignment left its items blank.
    setLevels(settings, {{QStringLiteral("工種"), QStringLiteral("x")}, {QStringLiteral("種別"), QStringLiteral("2")}});
    TreeLevelCtl::assign(*photo, QStringLiteral("A\\B"), settings, {});
    EXPECT_EQ(photo->propertyList().value(QStringLiteral("工種")), QString());
    EXPECT_EQ(photo->propertyList().value(QStringLiteral("種別")), QStringLiteral("B"));
}

TEST(FolderAssignment, TorimaFillsWorkTypeContentAndInspection)
{
    // Each group pairs a work type with its contents, and each content with its inspection value.
    // The context holds only a pointer to this table, so the table must outlive the calls that use
    // it.
    const QList<TorimaGroup> table = {
        {QStringLiteral("基礎工"), {{QStringLiteral("掘削"), QStringLiteral("要")}, {QStringLiteral("埋戻"), QStringLiteral("否")}}},
    };
    TreeLevelCtl::Context torima;
    torima.torimaMode = true;
    torima.torimaCombinations = &table;
    SetFolder settings;
    // By this level 工種 would receive the path's first name, No.1. The values expected below show
    // that torima mode goes by its own fixed places instead.
    setLevels(settings, {{QStringLiteral("工種"), QStringLiteral("1")}});

    auto blank = [] {
        return photoWith({{QStringLiteral("工種"), QString()}, {QStringLiteral("作業内容"), QString()},
                          {QStringLiteral("中間検査"), QString()}});
    };
    auto p = blank();
    // The second name goes to 工種 and the third to 作業内容; the pair 基礎工 and 埋戻 is then looked up in
    // the table and yields 否 for 中間検査.
    TreeLevelCtl::assign(*p, QStringLiteral("No.1\\基礎工\\埋戻"), settings, torima);
    EXPECT_EQ(p->propertyList().value(QStringLiteral("工種")), QStringLiteral("基礎工"));
    EXPECT_EQ(p->propertyList().value(QStringLiteral("作業内容")), QStringLiteral("埋戻"));
    EXPECT_EQ(p->propertyList().value(QStringLiteral("中間検査")), QStringLiteral("否"));

    // Other depths write nothing; a pair not in the table gives no inspection value.
    auto shallow = blank();
    // With two names there is no fall-back to the level settings, which would have written No.1;
    // the folder key is set all the same.
    TreeLevelCtl::assign(*shallow, QStringLiteral("No.1\\基礎工"), settings, torima);
    EXPECT_EQ(shallow->propertyList().value(QStringLiteral("工種")), QString());
    EXPECT_EQ(shallow->FolderKey(), QStringLiteral("No.1\\基礎工"));
    auto unknown = blank();
    // The table decides only the inspection value: 型枠 is not listed under 基礎工, yet it is still
    // written as the content.
    TreeLevelCtl::assign(*unknown, QStringLiteral("No.1\\基礎工\\型枠"), settings, torima);
    EXPECT_EQ(unknown->propertyList().value(QStringLiteral("作業内容")), QStringLiteral("型枠"));
    EXPECT_EQ(unknown->propertyList().value(QStringLiteral("中間検査")), QString());
}

} // namespace
