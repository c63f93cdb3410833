/*
 * Pins down how items behave alone and inside a list: lookup by key, insertion, serial search,
 * change notification, sharing of definitions, byte lengths, refresh against new definitions, and
 * XML reading and writing. Small helpers create items and record notifications. The cases rely on
 * items being handed over to a list as unique pointers, while the raw pointer returned by Add
 * serves for later checks as long as the list keeps the item.
 */
#include "model/PropertyList.h"
#include "model/PropertyXml.h"
#include "xml/XmlHelpers.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// An empty caption falls back to the key, so cases that do not care about captions can leave it
// out.
std::unique_ptr<Property> prop(const QString& key, const QString& caption = QString(),
                               const QString& value = QString())
{
    auto p = std::make_unique<Property>();
    p->setKey(key);
    p->setCaption(caption.isEmpty() ? key : caption);
    p->setValue(value);
    return p;
}

// Logs the value as it is at the moment of the call. The string list is not owned and must outlive
// the recorder.
struct Recorder : PropertyListener {
    QStringList* log;
    explicit Recorder(QStringList* l) : log(l) {}
    void propertyChanged(Property& p) override { *log << "property:" + p.Value(); }
};

} // namespace

TEST(PropertyList, LookupsAndRemovalActOnTheFirstOfEqualKeys)
{
    PropertyList list;
    list.Add(prop("A", "first A", "1"));
    list.Add(prop("B", "B", "2"));
    Property* secondA = list.Add(prop("A", "second A", "3"));

    EXPECT_EQ(list.Item("A")->Value(), "1");
    EXPECT_EQ(list.GetIndex(*secondA), 1); // by key, so the first A
    // This lookup goes from caption to key, so the second item's caption gives the key A that both
    // share.
    EXPECT_EQ(list.IsExistsCaption("second A"), "A");
    EXPECT_EQ(list.IsExistsCaption("nobody"), QString());
    EXPECT_FALSE(list.IsExists("a")); // keys compare case-sensitively

    list.Remove("A");
    ASSERT_EQ(list.count(), 2);
    // With the first A gone the order is B, A, so the key now leads to the second A, at position 2
    // counted from 1.
    EXPECT_EQ(list.Item("A"), secondA);
    EXPECT_EQ(list.GetIndex(*secondA), 2);
    EXPECT_EQ(secondA->Parent(), &list);

    // The item is handed back instead of destroyed, and it no longer has a parent.
    auto taken = list.Take("B");
    EXPECT_EQ(taken->Parent(), nullptr);
    list.Remove("missing"); // no effect
    EXPECT_EQ(list.count(), 1);
}

TEST(PropertyList, AddAfterInsertsAfterFirstMatchOrAppends)
{
    PropertyList list;
    Property* a = list.Add(prop("A"));
    list.Add(prop("B"));
    list.Add(prop("A"));
    list.AddAfter(a, prop("X"));
    // A null anchor matches nothing, so Y goes to the end. X above lands behind the first A
    // although another A follows later.
    list.AddAfter(nullptr, prop("Y"));
    QStringList keys;
    for (const Property& p : list)
        keys << p.Key();
    EXPECT_EQ(keys, QStringList({"A", "X", "B", "A", "Y"}));
}

TEST(PropertyList, SearchMultiFindsNearestEarlierInstance)
{
    // The search counts down from the serial before the target's: for 図010 it passes 009 to 003,
    // which are absent, and stops at 002. Gaps are therefore allowed, but later instances are
    // never returned.
    struct Case {
        QStringList present;
        QString target;
        QString found; // empty: none
    } cases[] = {
        {{"図001", "図002"}, "図003", "図002"},
        {{"図001"}, "図003", "図001"},
        {{"図001", "図002"}, "図001", ""},   // only 000 is probed
        {{"図000"}, "図001", "図000"},
        {{"図001", "図002"}, "図010", "図002"},
        {{"図002"}, "図002", ""},            // the target's own serial is not probed
        {{"図001"}, "図", ""},               // no serial
    };
    for (const Case& c : cases) {
        PropertyList list;
        for (const QString& k : c.present)
            list.Add(prop(k));
        Property* found = list.SearchMulti(c.target);
        // No result is turned into an empty string to match the table, and the target is printed
        // so a failing row can be told apart.
        EXPECT_EQ(found ? found->Key() : QString(), c.found) << c.target.toStdString();
    }
}

TEST(Property, ValueChangeNotifiesListBeforeProperty)
{
    QStringList log;
    Recorder recorder(&log);
    PropertyList list;
    Property* p = list.Add(prop("A"));
    p->setListener(&recorder);
    // The handler reads the value itself, so the log also shows that the new value is already
    // stored when the list is told.
    list.setUpdateHandler([&] { log << "list:" + p->Value(); });

    p->setValue("new");
    EXPECT_EQ(log, QStringList({"list:new", "property:new"}));

    // Outside a list only the property's own notification.
    log.clear();
    auto alone = prop("B");
    alone->setListener(&recorder);
    alone->setValue("x");
    EXPECT_EQ(log, QStringList({"property:x"}));

    // A clone does not notify the list of its original.
    log.clear();
    auto clone = p->Clone();
    EXPECT_EQ(clone->Parent(), nullptr);
    clone->setValue("clone");
    // The listener set on the original is not carried over either, otherwise a property line would
    // appear here.
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(p->Value(), "new");
}

TEST(Property, ClonesShareTheDefinitionUntilAFieldChanges)
{
    PropertyList defs;
    Property* def = defs.Add(prop("写真タイトル", "タイトル", "default"));
    def->setLength(40);
    auto photoItems = defs.Clone();
    auto other = defs.Clone();

    Property* mine = photoItems->Item("写真タイトル");
    // Compares addresses: the clone uses the same definition object and not an equal copy.
    EXPECT_EQ(mine->definition().get(), def->definition().get());
    mine->setValue("床掘");
    // The value belongs to each item, so setting it leaves the definition shared.
    EXPECT_EQ(mine->definition().get(), def->definition().get());

    // Changing a definition field gives this item its own copy first. The copy keeps the other
    // fields, so the length is still 40, and neither the original nor the other clone sees the new
    // caption.
    mine->setCaption("変更");
    EXPECT_NE(mine->definition().get(), def->definition().get());
    EXPECT_EQ(def->Caption(), "タイトル");
    EXPECT_EQ(other->Item("写真タイトル")->Caption(), "タイトル");
    EXPECT_EQ(mine->Length(), 40);
    EXPECT_EQ(def->Value(), "default");
}

TEST(Property, DefaultsAndByteLengths)
{
    Property p;
    EXPECT_TRUE(p.Visible());
    EXPECT_TRUE(p.ExportXML());
    EXPECT_FALSE(p.Locked());
    EXPECT_EQ(p.PropertyType(), "Text");
    EXPECT_EQ(p.Length(), 0);

    // Full-width characters count 2 bytes and ASCII or half-width kana 1, so ten wide letters make
    // 20 while three half-width kana make 3.
    struct Case { const char* value; int bytes; } cases[] = {
        {"ＡＢＣＤＥＦＧＨＩＪ", 20}, {"abc", 3}, {"ｱｲｳ", 3}, {"①髙～", 6}, {"", 0},
    };
    for (const auto& c : cases) {
        p.setValue(QString::fromUtf8(c.value));
        EXPECT_EQ(p.valueByteLength(), c.bytes) << c.value;
    }

    const QString tenWide = QString::fromUtf8("ＡＢＣＤＥＦＧＨＩＪ");
    EXPECT_TRUE(p.fitsLength(tenWide)); // Length 0 never limits
    // The text needs 20 bytes: a limit of 19 refuses it and a limit of exactly 20 accepts it.
    p.setLength(19);
    EXPECT_FALSE(p.fitsLength(tenWide));
    p.setLength(20);
    EXPECT_TRUE(p.fitsLength(tenWide));
}

TEST(PropertyList, RefreshedKeepsValuesAndHiddenMultiValueInstances)
{
    PropertyList defs;
    defs.Add(prop("写真タイトル"));
    Property* kind = defs.Add(prop("記録形式001"));
    kind->setMultiValue(true);
    kind->setVisible(false);
    defs.Add(prop("工種"));

    PropertyList old;
    old.Add(prop("写真タイトル", {}, "床掘"));
    old.Add(prop("記録形式001", {}, "図面"));
    // Instance 002 exists in the old items but not in the definitions, as happens when a photo has
    // gained further instances.
    auto second = prop("記録形式002", {}, "写真");
    second->setMultiValue(true);
    second->setVisible(false);
    old.Add(std::move(second));
    old.Add(prop("消えた項目", {}, "x"));

    auto fresh = PropertyList::Refreshed(old, defs);
    QStringList keys;
    for (const Property& p : *fresh)
        keys << p.Key() + "=" + p.Value();
    // The result follows the order of the definitions with old values filled in. Instance 002 is
    // kept right behind 001, the item no longer defined is dropped, and the newly defined one
    // starts empty.
    EXPECT_EQ(keys, QStringList({"写真タイトル=床掘", "記録形式001=図面", "記録形式002=写真", "工種="}));
}

TEST(PropertyXml, ReadsBothFlavoursAndWritesAttributes)
{
    // The attributes deliberately mix spellings of true and false, and one length has trailing
    // letters, since the two flavours read these differently.
    XmlDocument doc = parseXml(QString::fromUtf8(
        "<r><Property Key='K' Caption='C' Visible='0' Locked='1' ExportXML='False' "
        "Essential='true' Length='12abc' MultiValue='True' Value='v'/>"
        "<Property Key='K2' Visible='True' Length='7'/></r>"));
    ASSERT_TRUE(doc);
    // There is no white space between the tags, so the first child is the Property element and not
    // a text node.
    xmlNodePtr first = doc.root()->children;

    auto t = propertyxml::fromElement(first, PropertyXmlFlavor::Template);
    EXPECT_EQ(t->Key(), "K");
    EXPECT_FALSE(t->Visible());
    EXPECT_TRUE(t->Locked());
    EXPECT_FALSE(t->ExportXML());
    EXPECT_TRUE(t->Essential());
    // The template flavour takes the leading digits, so 12abc gives 12.
    EXPECT_EQ(t->Length(), 12);
    EXPECT_TRUE(t->MultiValue());
    EXPECT_EQ(t->Value(), "v");
    EXPECT_EQ(t->PropertyType(), "Text"); // absent: default kept

    // Album documents: true exactly when the text is "True".
    auto a = propertyxml::fromElement(first, PropertyXmlFlavor::Album);
    EXPECT_FALSE(a->Visible());
    // The text is 1, which counts as true in a template but not here; the same goes for the
    // lower-case true of Essential.
    EXPECT_FALSE(a->Locked());
    EXPECT_FALSE(a->Essential());
    EXPECT_TRUE(a->MultiValue());
    EXPECT_EQ(a->Length(), 0); // not a decimal integer: kept

    XmlDocument out = XmlDocument::create("Property");
    // Only the named attributes are written, in the order given, and booleans come out as True or
    // False whatever spelling was read.
    propertyxml::write(out.root(), *t, {"Key", "Visible", "Length", "Value"});
    EXPECT_EQ(xmlText(out.root()),
              QString::fromUtf8("<Property Key=\"K\" Visible=\"False\" Length=\"12\" Value=\"v\"/>"));
}
