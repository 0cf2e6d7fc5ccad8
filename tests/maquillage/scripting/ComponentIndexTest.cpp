/*
 * Checks an index from attribute texts to the elements that carry them, first alone and then
 * inside the layout manager. A text may be an alias or a control address; an alias unknown at
 * registration waits under its own text until resolving finds its address, and the element then
 * moves there. The index hands out plain pointers, so an element has to leave it before it dies.
 */
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/ComponentIndex.h"
#include "tests/control/HandMadeAliases.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace ComponentIndexTest
{

using Aliases = control_test::HandMadeAliases;

const juce::String recordAlias = "fam(Recorder)[0x1].Record";

control::ControlAddress recordAddress()
{
    control::ControlAddress address;
    address.parse ("@app[0x1003]");
    return address;
}

// A minimal element: the index keys on the text passed to add, and attribute is there for the
// resolver's callback to rewrite.
struct Element
{
    juce::String attribute;
};

TEST (ComponentIndex, EntriesComeAndGoWithTheirElements)
{
    ComponentIndex<Element> index;
    Element a, b;

    for (const auto* text : { "", "row{{i}}", "{{" })
        index.add (&a, text);

    EXPECT_TRUE (index.isEmpty()) << "empty texts and unfilled placeholders are never indexed";

    index.add (&a, "knob");
    index.add (&b, "knob");
    // A repeated add is kept as a second listing, in the order of the calls, so find returns a
    // twice.
    index.add (&a, "knob");
    EXPECT_EQ (index.find ("knob"), juce::Array<Element*> (&a, &b, &a));

    index.remove (&b, "other");
    index.remove (&a, "knob");
    EXPECT_EQ (index.find ("knob"), juce::Array<Element*> (&b)) << "every listing of the element goes";

    index.remove (&a, "knob");
    EXPECT_EQ (index.find ("knob"), juce::Array<Element*> (&b)) << "an element not registered changes nothing";

    index.remove (&b, "knob");
    EXPECT_TRUE (index.isEmpty()) << "an emptied entry is erased";
}

TEST (ComponentIndex, TextsWithOneHashKeepTheirOwnElements)
{
    // 101 * 'a' + 200 == 101 * 'b' + 'c': the two ids share their 64-bit hash.
    const auto first = juce::String ("a") + juce::String::charToString ((juce::juce_wchar) 200), second = juce::String ("bc");
    // Both texts hash to 9997. Without this match the checks below would pass without testing a
    // collision.
    ASSERT_EQ (first.hashCode64(), second.hashCode64());

    ComponentIndex<Element> index;
    Element a, b;
    index.add (&a, first);
    index.add (&b, second);
    EXPECT_EQ (index.find (first), juce::Array<Element*> (&a));
    EXPECT_EQ (index.find (second), juce::Array<Element*> (&b));

    // Each element is removed under the other one's text; the equal hash must not make that reach
    // the wrong entry.
    index.remove (&a, second);
    index.remove (&b, first);
    EXPECT_EQ (index.findFirst (first), &a);
    EXPECT_EQ (index.findFirst (second), &b);
}

TEST (ComponentIndex, AliasesWaitUntilTheirFamilyRegisters)
{
    Aliases aliases;
    AddressIndexPair<Element> pair;
    Element early { recordAlias }, direct { recordAddress().toString() }, other { "fam(Nobody)[0x1].X" };

    // The pair sorts by the form of the text: aliases go to pair.alias and addresses to
    // pair.address.
    pair.add (&early, early.attribute);
    pair.add (&direct, direct.attribute);
    pair.add (&other, other.attribute);

    // The callback only stores the new address in the element; moving the pointer between the two
    // indexes is left to resolveAliases.
    const auto update = [] (Element& e, const juce::String&, const juce::String& address) { e.attribute = address; };
    resolveAliases<Element> (&aliases, pair, update);
    EXPECT_EQ (pair.alias.find (recordAlias), juce::Array<Element*> (&early)) << "unknown yet: stays";

    aliases.addAlias (recordAlias, recordAddress());
    resolveAliases<Element> (&aliases, pair, update);

    EXPECT_TRUE (pair.alias.find (recordAlias).isEmpty());
    EXPECT_EQ (pair.address.find (recordAddress().toString()), juce::Array<Element*> (&direct, &early));
    EXPECT_EQ (early.attribute, recordAddress().toString());
    EXPECT_EQ (pair.alias.find (other.attribute), juce::Array<Element*> (&other));
}

TEST (ComponentIndex, RemovingWithAliasExpansionCleansEveryFormOfTheControl)
{
    Aliases aliases;
    aliases.addAlias (recordAlias, recordAddress());
    ComponentIndex<Element> index;
    Element e;

    index.add (&e, recordAlias);
    index.add (&e, recordAddress().toString());
    index.add (&e, "@nil");

    removeFromIndex (&aliases, &e, recordAddress().toString(), index, false);
    EXPECT_EQ (index.find (recordAlias).size(), 1) << "without expansion only the text itself";

    // The call above removed the address, so it is added again. Only the alias is passed next, and
    // its translation has to clear both forms.
    index.add (&e, recordAddress().toString());
    removeAllFromIndex (&aliases, &e, { recordAlias }, index);
    EXPECT_TRUE (index.find (recordAlias).isEmpty());
    EXPECT_TRUE (index.find (recordAddress().toString()).isEmpty());
    EXPECT_EQ (index.find ("@nil").size(), 1) << "\"@nil\" is never a key to clean";
}

TEST (ComponentIndex, TheLayoutManagerFindsAnElementByItsResolvedAlias)
{
    Aliases aliases;
    auto& manager = LayoutManager::getInstance();
    manager.setAliasTranslator (&aliases);

    LayoutComponentStyle style;
    auto element = std::make_unique<LayoutComponent> (nullptr, &style, nullptr, true);
    element->controlAddresses = { recordAlias, "@app[0x1004]" };
    element->clickAddressOut = recordAlias;
    manager.registerComponent (element.get());

    const auto address = recordAddress().toString();
    EXPECT_TRUE (manager.findComponentsForInputAddress (address).isEmpty());

    aliases.addAlias (recordAlias, recordAddress());
    // The new alias takes effect with this call, which rewrites the element's own texts in place
    // and leaves the entry that was already an address as it was.
    manager.refreshControlAddresses();
    EXPECT_EQ (manager.findComponentsForInputAddress (address), juce::Array<LayoutComponent*> (element.get()));
    EXPECT_EQ (element->controlAddresses, juce::StringArray (address, "@app[0x1004]"));
    EXPECT_EQ (element->clickAddressOut, address);

    // One registered once its alias is known (a window built in code) is found at once.
    auto late = std::make_unique<LayoutComponent> (nullptr, &style, nullptr, true);
    late->controlAddresses = { recordAlias };
    late->clickAddressOut = recordAlias;
    manager.registerComponent (late.get(), true);
    EXPECT_EQ (manager.findComponentsForInputAddress (address), juce::Array<LayoutComponent*> (element.get(), late.get()));
    EXPECT_EQ (late->clickAddressOut, address);
    late.reset();

    element.reset();
    EXPECT_TRUE (manager.findComponentsForInputAddress (address).isEmpty()) << "a dying element leaves the indexes";

    // The translator is a local object, so the manager lets go of it before it is destroyed.
    manager.setAliasTranslator (nullptr);
    LayoutManager::deleteInstance();
    // Messages still queued are run here, so that they do not arrive during a later test.
    test_support::runPostedMessages();
}

} // namespace ComponentIndexTest
