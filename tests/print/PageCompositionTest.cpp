// Scenes of the album print: geometry, pagination, numbers and item texts.

#include "PrintFixture.h"

#include "print/PageComposer.h"
#include "print/PrintSources.h"

using namespace printtest;
using zv::PageScene;
using zv::SceneText;

namespace {

class PageComposition : public PrintAlbumTest {};

TEST_F(PageComposition, FooterNumber)
{
    addPhotos(u8("F1"), 4);
    zv::PrintSession& s = openSession();
    ASSERT_EQ(s.pageCount(), 2);
    const PageScene scene = s.composePage(1);
    for (const auto& p : scene.parts) qDebug() << int(p.place) << int(p.align) << p.text << p.visible;
    qDebug() << scene.numberText << scene.numberVisible << s.style().PageNumberEnabled << s.style().PageNPosition << scene.texts.size();
    EXPECT_EQ(scene.textsOf(SceneText::Role::Footer), QStringList{u8("1 ")});
}

} // namespace
