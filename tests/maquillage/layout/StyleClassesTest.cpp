/*
 * Tests how style properties, named classes and conditions combine into one component style. The
 * tests built on a style block parse it into a map keyed by the hash of the class name, apply a
 * class list to an empty style, and compare the resulting list, values or console warnings. The
 * developer console is shared, so the fixture empties it before each of its tests. The expected
 * results assume a Linux run with the Recording feature on.
 */
#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/layout/ElementConditions.h"
#include "maquillage/layout/StyleClass.h"
#include "services/features/Features.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace StyleClassesTest
{

/** The classes of a style block, read and inherited as the skin's head reader does. */
StyleClassMap readStyleBlock (const juce::String& xml, int inheritancePasses = 1)
{
    StyleClassMap classMap;
    // The map is keyed by hash and loses the order of definition, which decides what inheritance
    // sees, so the names are kept separately.
    juce::StringArray order;
    // The text must be well-formed XML: parseXML gives null for anything else, and the block is
    // dereferenced directly.
    const auto block = juce::parseXML (xml);

    for (auto* element : block->getChildIterator())
    {
        StyleClass styleClass;
        styleClass.setProperties (*element);
        order.add (styleClass.name);
        classMap[styleClass.name.hashCode64()] = styleClass;
    }

    // When a child is defined before its parent, one pass moves values only one step along the
    // chain, so longer chains need more passes.
    for (int pass = 0; pass < inheritancePasses; ++pass)
        applyClassInheritance (classMap, order);

    return classMap;
}

juce::StringArray classTexts (const LayoutComponentStyle& style)
{
    juce::StringArray texts;

    for (const auto& entry : style.classes)
        texts.add (entry.getText());

    return texts;
}

juce::StringArray consoleWarnings()
{
    juce::StringArray texts;

    for (const auto& line : DeveloperConsole::getInstance().getLines())
        if (line.level == DeveloperConsole::warning)
            texts.add (line.text);

    return texts;
}

class StyleClasses : public ::testing::Test
{
protected:
    // Without this, warnings left by an earlier test would be counted in the next one.
    void SetUp() override { DeveloperConsole::getInstance().clear(); }
};

TEST_F (StyleClasses, ShorthandsSetEverySideAndLaterSidesWin)
{
    LayoutComponentStyle sideLast;
    sideLast.setProperty ("margin", "5");
    sideLast.setProperty ("margin-left", "8");
    EXPECT_EQ (sideLast.marginTop.getValue(), 5);
    EXPECT_EQ (sideLast.marginBottom.getValue(), 5);
    EXPECT_EQ (sideLast.marginRight.getValue(), 5);
    EXPECT_EQ (sideLast.marginLeft.getValue(), 8);

    // The last assignment wins, with no priority for the more specific name: left 8 followed by
    // the shorthand 5 ends as 5.
    LayoutComponentStyle shorthandLast;
    shorthandLast.setProperty ("margin-left", "8");
    shorthandLast.setProperty ("margin", "5");
    EXPECT_EQ (shorthandLast.marginLeft.getValue(), 5);

    LayoutComponentStyle others;
    EXPECT_TRUE (others.setProperty ("border", "2"));
    EXPECT_TRUE (others.setProperty ("border-radius", "4"));
    EXPECT_TRUE (others.setProperty ("padding", "3"));
    EXPECT_EQ (others.borderRight.getValue(), 2);
    EXPECT_EQ (others.borderRadiusBottomRight.getValue(), 4);
    EXPECT_EQ (others.paddingTop.getValue(), 3);
    EXPECT_TRUE (others.borderLeft.isSet());
}

TEST_F (StyleClasses, PropertyNamesAreExactAndSwitchedOffNamesAreSilent)
{
    struct Row { const char* name; bool accepted; bool warned; };
    // An underscore at either end switches a name off: it is accepted without a warning but
    // changes nothing. The two background-drawable names behave the same way. Case matters, so
    // Width is refused.
    const Row rows[] = {
        { "width", true, false },
        { "Width", false, true },
        { "_width", true, false },
        { "width_", true, false },
        { "background-drawable", true, false },
        { "background-drawable-active", true, false },
        { "", false, true },
        { "widthx", false, true },
    };

    for (const auto& row : rows)
    {
        DeveloperConsole::getInstance().clear();
        LayoutComponentStyle style;
        const LayoutComponentStyle untouched;
        EXPECT_EQ (style.setProperty (row.name, "40"), row.accepted) << row.name;
        EXPECT_EQ (consoleWarnings().contains ("Unsupported style property: " + juce::String (row.name)), row.warned) << row.name;

        if (juce::String (row.name) != "width")
        {
            EXPECT_FALSE (style.differsFrom (untouched)) << row.name;
        }
    }
}

TEST_F (StyleClasses, EveryPropertyIsReachableByItsName)
{
    LayoutComponentStyle style;
    LayoutComponentStyle::forEachProperty (
        [&] (const char* name, auto& property)
        {
            // The reference points into the same style, so a value set by name must show through
            // it. A property that forEachProperty lists but setProperty does not know fails here.
            EXPECT_TRUE (style.setProperty (name, "1")) << name;
            EXPECT_TRUE (property.isSet()) << name;
        },
        style);

    EXPECT_TRUE (consoleWarnings().isEmpty());
}

TEST_F (StyleClasses, DefaultsAreTheDocumentedOnes)
{
    const LayoutComponentStyle style;
    EXPECT_TRUE (style.visible.getValue());
    EXPECT_FLOAT_EQ (style.opacity.getValue(), 1.0f);
    EXPECT_EQ (style.overflowAlign.getValue(), 3);
    EXPECT_EQ (style.textElipsis.getValue(), 1);
    EXPECT_EQ (style.backgroundAlign.getValue(), 7);
    EXPECT_EQ (style.buttonAlign.getValue(), 7);
    EXPECT_TRUE (style.buttonSliceHorizontal.getValue());
    EXPECT_EQ (style.backgroundColor.getValue(), juce::Colour());
    EXPECT_EQ (style.cursor.getValue(), (int) juce::MouseCursor::NormalCursor);

    // Defaults are readable values without the set flag, so an untouched style can be told from
    // one that was given the same values.
    bool anySet = false;
    LayoutComponentStyle::forEachProperty ([&] (const char*, const auto& property) { anySet = anySet || property.isSet(); }, style);
    EXPECT_FALSE (anySet);
}

TEST_F (StyleClasses, ClassListsResolveWithTheirPrecedence)
{
    const auto classMap = readStyleBlock (R"(<style>
        <a color="ff0000ff" width="10"/>
        <b color="ff00ff00"/>
        <c inherit-from="a" color="ffff0000" height="7"/>
        <hidden visible="false!"/>
        <shown visible="true"/>
        <invisible visible="false"/>
        <wide width="99"/>
    </style>)");

    // An entry whose condition holds loses its prefix in the list; one whose condition fails keeps
    // it and has no effect. Two spaces leave an empty entry. The quotes in the last row stay part
    // of the name, so class b is not applied and the blue of a remains.
    struct Row
    {
        const char* classText;
        juce::StringArray listAfter;
        juce::uint32 colour;
        int width;
        bool visible;
    };
    // The later class wins for each property: "a b" takes width 10 from a and green from b.
    // Applying c puts its parent a in front of it, giving the width of a but c's own red. "c a"
    // also ends as a, c, so red wins although a was written last. The forced "false!" of hidden
    // survives the later true of shown.
    const Row rows[] = {
        { "a b", { "a", "b" }, 0xff00ff00, 10, true },
        { "b a", { "b", "a" }, 0xff0000ff, 10, true },
        { "c", { "a", "c" }, 0xffff0000, 10, true },
        { "c a", { "a", "c" }, 0xffff0000, 10, true },
        { "a c", { "a", "c" }, 0xffff0000, 10, true },
        { "hidden shown", { "hidden", "shown" }, 0, 0, false },
        { "linux:invisible", { "invisible" }, 0, 0, false },
        { "osx:invisible", { "osx:invisible" }, 0, 0, true },
        { "win:invisible", { "win:invisible" }, 0, 0, true },
        { "feature=Recording:wide", { "wide" }, 0, 99, true },
        { "!feature=Recording:wide", { "!feature=Recording:wide" }, 0, 0, true },
        { "FEATURE=NoSuchFeature:wide", { "FEATURE=NoSuchFeature:wide" }, 0, 0, true },
        { "!Feature=NoSuchFeature:wide", { "wide" }, 0, 99, true },
        { "{{key}} a", { "{{key}}", "a" }, 0xff0000ff, 10, true },
        { "a  \"b\"", { "a", "", "\"b\"" }, 0xff0000ff, 10, true },
    };

    for (const auto& row : rows)
    {
        DeveloperConsole::getInstance().clear();
        LayoutComponentStyle style;
        style.applyClassNames (row.classText, classMap, true);

        EXPECT_EQ (classTexts (style), row.listAfter) << row.classText;
        EXPECT_EQ (style.color.getValue().getARGB(), row.colour) << row.classText;
        EXPECT_EQ (style.width.getValue(), row.width) << row.classText;
        EXPECT_EQ (style.visible.getValue(), row.visible) << row.classText;
    }
}

TEST_F (StyleClasses, UnknownClassesWarnAtEachResolutionAndPlaceholdersStaySilent)
{
    const auto classMap = readStyleBlock ("<style><a width='3'/></style>");
    LayoutComponentStyle style;
    style.applyClassNames ("missing {{later}} a", classMap, true);
    // This resolves the list a second time, after applyClassNames has done so once, which is why
    // the warning for the missing class appears twice.
    style.resolveClasses (classMap);

    EXPECT_EQ (consoleWarnings(), juce::StringArray ({ "Using unknown style class: missing", "Using unknown style class: missing" }));
    EXPECT_EQ (classTexts (style), juce::StringArray ({ "missing", "{{later}}", "a" }));
}

TEST_F (StyleClasses, InheritanceFollowsDefinitionOrderInOnePass)
{
    const auto* childFirst = "<style><c inherit-from='b' color='ff000003'/><b inherit-from='a' height='2'/><a width='1'/></style>";
    const auto* parentFirst = "<style><a width='1'/><b inherit-from='a' height='2'/><c inherit-from='b' color='ff000003'/></style>";

    struct Row { const char* block; int passes; bool hasWidth; };
    // With the child first, c copies from b before b has received the width of a, so only a second
    // pass hands the width on. With the parent first, b is already complete when c copies from it.
    const Row rows[] = { { childFirst, 1, false }, { childFirst, 2, true }, { parentFirst, 1, true } };

    for (const auto& row : rows)
    {
        const auto classMap = readStyleBlock (row.block, row.passes);
        const auto& c = classMap.at (juce::String ("c").hashCode64()).style;
        EXPECT_EQ (c.width.isSet(), row.hasWidth) << row.block << " passes " << row.passes;
        EXPECT_EQ (c.height.getValue(), 2);
        EXPECT_TRUE (c.inheritFrom.isSet());
    }
}

TEST_F (StyleClasses, HostileClassDefinitionsEndAndStayBounded)
{
    juce::String many;

    // Makes 6000 names, alternating between a class that inherits from itself and one that forms a
    // cycle with pool.
    for (int i = 0; i < 3000; ++i)
        many << "self loop ";

    const auto classMap = readStyleBlock (R"(<style>
        <self inherit-from="self" width="1"/>
        <loop inherit-from="pool"/>
        <pool inherit-from="loop self"/>
        <wide inherit-from=")" + many + R"("/>
    </style>)", 3);

    LayoutComponentStyle style;
    style.applyClassNames (many + " wide", classMap, true);

    // Reaching this line shows that the cycles end. The list stays within twice maxStyleRepeats,
    // and the width of self still arrives.
    EXPECT_LE (style.classes.size(), 2 * maxStyleRepeats);
    EXPECT_EQ (style.width.getValue(), 1);
}

TEST_F (StyleClasses, EqualityComparesValuesNotSetFlags)
{
    LayoutComponentStyle set;
    // An explicit 0 equals the unset default, so the set flag alone is no difference; code that
    // must notice it has to ask isSet.
    set.width = LayoutPosition ("0");
    const LayoutComponentStyle unset;
    EXPECT_TRUE (set.width.isSet());
    EXPECT_FALSE (set.differsFrom (unset));

    set.setProperty ("height", "4");
    EXPECT_TRUE (set.differsFrom (unset));

    LayoutComponentStyle withClass;
    withClass.classes.add (PlaceholderString ("a"));
    EXPECT_TRUE (withClass.differsFrom (unset));
}

TEST_F (StyleClasses, UnsetAllKeepsValuesAndAppendTakesRanges)
{
    const auto classMap = readStyleBlock ("<style><a width='12'/></style>");
    LayoutComponentStyle style;
    style.applyClassNames ("a", classMap, true);
    // Passing false clears the flags but leaves values and class list; passing true empties the
    // list as well.
    style.unsetAll (false);
    EXPECT_FALSE (style.width.isSet());
    EXPECT_EQ (style.width.getValue(), 12);
    EXPECT_EQ (style.classes.size(), 1);
    style.unsetAll (true);
    EXPECT_TRUE (style.classes.isEmpty());

    PlaceholderStringArray entries;
    entries.addClassTokens ("p q r s", false);

    struct Row { int start; int count; juce::StringArray expected; };
    // A count of -1 runs to the end. A negative start acts as 0 without shortening the count, so
    // -5 with 2 gives p and q. A count past the end is cut, and a start at or beyond the size of 4
    // appends nothing.
    const Row rows[] = {
        { 0, -1, { "p", "q", "r", "s" } },
        { -5, 2, { "p", "q" } },
        { 2, 9, { "r", "s" } },
        { 1, 2, { "q", "r" } },
        { 4, 1, {} },
        { 9, -1, {} },
    };

    for (const auto& row : rows)
    {
        LayoutComponentStyle appended;
        appended.appendClassList (entries, row.start, row.count);
        EXPECT_EQ (classTexts (appended), row.expected) << row.start << " " << row.count;
    }
}

TEST (ElementConditions, ConditionsAndFeatureTests)
{
    struct Row { const char* condition; bool holds; };
    // The word feature matches in any case, but the feature's name does not: "feature=recording"
    // fails where "feature=Recording" holds. An empty condition is false.
    const Row rows[] = {
        { "linux", true },          { "win", false },          { "windows", false },
        { "osx", false },           { "", false },             { "plugin-video", false },
        { "feature=Recording", true }, { "!feature=Recording", false }, { "FeAtUrE=Recording", true },
        { "feature=recording", false }, { "feature=NoSuch", false }, { "!feature=NoSuch", true },
    };

    for (const auto& row : rows)
        EXPECT_EQ (isConditionTrue (row.condition), row.holds) << row.condition;

    struct ElementRow { const char* xml; bool enabled; };
    // Both attributes must agree: feature needs its feature on, notFeature needs its feature off,
    // and an element with neither is enabled.
    const ElementRow elements[] = {
        { "<block/>", true },
        { "<block feature='NoSuch'/>", false },
        { "<block notFeature='NoSuch'/>", true },
        { "<block feature='Recording' notFeature='NoSuch'/>", true },
        { "<block feature='Recording' notFeature='Recording'/>", false },
    };

    for (const auto& row : elements)
        EXPECT_EQ (isElementEnabled (*juce::parseXML (juce::String (row.xml))), row.enabled) << row.xml;
}

TEST (ElementConditions, PluginVideoNeedsTheFeatureAndTheSetting)
{
    // With the setting reported as on, the outcome rests on the feature alone, so it is compared
    // with the global flag and not with a fixed value.
    setVideoActivationReader ([] { return true; });
    EXPECT_EQ (isConditionTrue ("plugin-video"), program::Features::getGlobal().pluginSupport);
    // The reader outlives the test, so it is removed again; with no reader the setting counts as
    // off.
    setVideoActivationReader (nullptr);
    EXPECT_FALSE (isConditionTrue ("plugin-video"));
}

} // namespace StyleClassesTest
