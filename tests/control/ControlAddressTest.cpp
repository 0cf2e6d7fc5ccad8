/*
 * Checks that control addresses are read from text, printed in canonical form, ranked by level and
 * ordered by their components. Fixed tables cover the known forms and limits, and two randomised
 * tests compare the address code with a second way to get the same answer: the token parser for
 * reading, and plain array comparison for ordering. Both random generators have fixed seeds. Parse
 * targets start from a recognisable value, so that a failed parse which writes to its output is
 * noticed.
 */
#include "control/ControlAddress.h"
#include "control/ControlScanner.h"

#include <gtest/gtest.h>

#include <random>

namespace control_address_test
{

using control::ControlAddress;

struct AddressCase
{
    const char* text;
    bool ok;
    ControlAddress expected;
    const char* printed;   // canonical text of the parsed address
};

TEST (ControlAddress, ParsesAndPrintsEverySpace)
{
    using namespace control;

    // Numbers may be decimal or hex and print as lower-case hex, so 4099 and 0x1003 give the same
    // address. Values are clamped to the component's range: 300 becomes 255 for a family, 20
    // becomes 15 for a modifier and -1 becomes 0. Three values have their own signs in print: 0 is
    // empty, the highest is "*" and the one below it is "@", so 65534 as a control prints "[@]". A
    // Control address needs its four components, even when the group is empty.
    const AddressCase cases[] = {
        { "@nil", true, ControlAddress(), "@nil" },
        { "@app[0x1003]", true, ControlAddress (ApplicationIndex (0x1003)), "@app[0x1003]" },
        { "@app[4099]", true, ControlAddress (ApplicationIndex (0x1003)), "@app[0x1003]" },
        { "@app[*]", true, ControlAddress (ApplicationIndex (0xFFFFFFF)), "@app[*]" },
        { "@app[99999999999999999999]", true, ControlAddress (ApplicationIndex (0xFFFFFFF)), "@app[*]" },
        { "@cmd[0x1][0x2]", true, ControlAddress (CategoryIndex (1), CommandIndex (2)), "@cmd[0x1][0x2]" },
        { "@mod[1]", true, ControlAddress (ModifierIndex (1)), "@mod[0x1]" },
        { "@mod[@]", true, ControlAddress (ModifierIndex (14)), "@mod[@]" },
        { "@mod[20]", true, ControlAddress (ModifierIndex (15)), "@mod[*]" },
        { "@reg[0x3]", true, ControlAddress (RegisterIndex (3)), "@reg[0x3]" },
        { "@reg[]", true, ControlAddress (RegisterIndex (0)), "@reg[]" },
        { "@ctl[0x1][0x2][][0x5]", true, ControlAddress (FamilyIndex (1), DeviceIndex (2), ControlIndex (5)), "@ctl[0x1][0x2][][0x5]" },
        { "[0x1][0x2][][0x5]", true, ControlAddress (FamilyIndex (1), DeviceIndex (2), ControlIndex (5)), "@ctl[0x1][0x2][][0x5]" },
        { "@ctl[0x1][*][][0x5]", true, ControlAddress (FamilyIndex (1), DeviceIndex (255), ControlIndex (5)), "@ctl[0x1][*][][0x5]" },
        { "@ctl [1] [@] [ ] [65534]", true, ControlAddress (FamilyIndex (1), DeviceIndex (254), ControlIndex (0xFFFE)), "@ctl[0x1][@][][@]" },
        { "@ctl[0x1A][26][3][0xffff]", true, ControlAddress (FamilyIndex (26), DeviceIndex (26), GroupIndex (3), ControlIndex (0xFFFF)), "@ctl[0x1a][0x1a][0x3][*]" },
        { "@ctl[300][-1][][1]", true, ControlAddress (FamilyIndex (255), DeviceIndex (0), ControlIndex (1)), "@ctl[*][][][0x1]" },
        { "@cmd[0x2]", false, {}, "" },                   // one component only
        { "@ctl[0x1][0x2][0x5]", false, {}, "" },
        { "@ctl[0x1][0x2][][0x5] x", false, {}, "" },      // trailing text
        { "@ctl[0x1][0x2][][0x5]]", false, {}, "" },
        { "@xyz[1]", false, {}, "" },
        { "@", false, {}, "" },
        { "", false, {}, "" },
        { "nil", false, {}, "" },
        { "@app[1.5]", false, {}, "" },
        { "@app[0x1", false, {}, "" },
        { "@mod[1]\r", false, {}, "" },
        // A space that fails half-way gives its tokens back: the keyword-less Control space must not read on.
        { "@app[[1][2][][5]", false, {}, "" },
        { "@app[0x10[1][2][][5]", false, {}, "" },
        { "@mod[[0x1][0x2][][0x5]", false, {}, "" },
        { "@reg[0x1[0x1][0x2][][0x5]", false, {}, "" },
    };

    for (const auto& c : cases)
    {
        // Modifier 9 is not the result of any readable row, so a parse that wrongly succeeds in
        // silence or half-writes its output cannot go unseen.
        ControlAddress address (ModifierIndex (9));
        ASSERT_EQ (address.parse (c.text), c.ok) << c.text;

        if (c.ok)
        {
            EXPECT_EQ (address, c.expected) << c.text;
            EXPECT_EQ (address.toString(), c.printed) << c.text;
        }
        else
        {
            EXPECT_EQ (address, ControlAddress (ModifierIndex (9))) << c.text << ": a failed parse leaves the address";
        }
    }
}

// Texts in the written form are read without the token parser; every text, plain or not, must
// come out as the token parser reads it. Half the texts are built as addresses are written, with
// odd numbers, then some spoilt by a random piece.
TEST (ControlAddress, EveryTextReadsAsTheTokenParserReadsIt)
{
    const char* const keywords[] = { "@ctl", "@app", "@cmd", "@mod", "@reg", "@nil", "", "@th", "@ ctl", " @ctl ", "\t@\nreg\t",
                                     "@ctl\r", " ", "@ctlx", "@ct l" };
    // Chosen to sit at the edges of the number syntax: blanks inside and outside a number, a
    // prefix without digits, leading zeros, values too long for an integer, and line breaks.
    const char* const numbers[] = { "", "@", "*", "0", "12", "0x1f", "0xAb", "0x", "00", "012", "-1", " 1", "1 ",
                                    "0X1", "99999999999999999999", "0xffffffffffffffffffff", "1.5", "@]",
                                    " 0x1f\t", " @ ", "* ", " ", "0 ", " 0 0", "0x 1", "1\r", "\n12\n" };
    // The last piece is a single character in two UTF-8 bytes, which is why pick builds its
    // strings with fromUTF8.
    const char* const pieces[] = { "@", "ctl", "app", "ctlx", "[", "]", "[]", "*", "0", "0x", "1f", "12", "-",
                                   " ", ".", "\t", "g", "\xc3\xa9" };
    // The fixed seed repeats the same texts on each run of a build, so a failing text can be met
    // again.
    std::mt19937 random (7);
    const auto pick = [&random] (const auto& list) { return juce::String::fromUTF8 (list[random() % std::size (list)]); };

    // Even rounds make a keyword followed by up to five bracketed numbers; odd rounds string
    // together up to five loose pieces.
    for (int i = 0; i < 200000; ++i)
    {
        juce::String text = i % 2 == 0 ? pick (keywords) : juce::String();

        // The count is drawn once, when the loop starts, and may be 0, which leaves the keyword
        // alone or an empty text.
        for (auto n = random() % 6; n > 0; --n)
            text << (i % 2 == 0 ? "[" + pick (numbers) + "]" : pick (pieces));

        // Replacing zero characters is an insertion. The + 1 lets the piece land at the very end
        // and keeps the modulo from dividing by zero when the text is empty. Multiples of 8 are
        // even, so this spoils texts of the bracketed form.
        if (i % 8 == 0)
            text = text.replaceSection ((int) (random() % (unsigned) (text.length() + 1)), 0, pick (pieces));

        // Both start out equal, so the comparisons below also hold the two readers to the same
        // outcome when they refuse a text.
        ControlAddress read (control::ModifierIndex (9)), tokenRead (control::ModifierIndex (9));
        const auto ok = read.parse (text);
        ASSERT_EQ (ok, control::ControlScanner::parseWholeInto (text, tokenRead)) << text;
        ASSERT_EQ (read, tokenRead) << text;
        ASSERT_EQ (read.toString(), tokenRead.toString()) << text;
    }
}

// A single bracketed component is read against a given maximum. That maximum sets both the clamp
// and the meaning of the signs: "[@]" is 14 when the maximum is 15, and 254 prints as "[@]" when
// it is 255. Numbers with far too many digits must end at the limit, or at 0 if negative, and not
// wrap round.
TEST (ControlAddress, ComponentText)
{
    struct Case { const char* text; std::uint32_t max; bool ok; std::uint32_t value; const char* printed; };

    const Case cases[] = {
        { "[0x1A]", 255, true, 26, "[0x1a]" },
        { "[26]", 255, true, 26, "[0x1a]" },
        { "[254]", 255, true, 254, "[@]" },
        { "[300]", 255, true, 255, "[*]" },
        { "[-1]", 255, true, 0, "[]" },
        { "[ ]", 255, true, 0, "[]" },
        { "[@]", 15, true, 14, "[@]" },
        { "[0x]", 255, true, 0, "[]" },
        { "[0xffffffffffffffffffffffffffff]", 0xFFFF, true, 0xFFFF, "[*]" },
        { "[-99999999999999999999999]", 255, true, 0, "[]" },
        { "[1]x", 255, false, 0, "" },
        { "[1] [2]", 255, false, 0, "" },
        { "[1", 255, false, 0, "" },
        { "[a]", 255, false, 0, "" },
    };

    for (const auto& c : cases)
    {
        // 77 is not the value of any readable row, so finding it after a failure shows that the
        // output was not written.
        std::uint32_t value = 77;
        ASSERT_EQ (ControlAddress::parseComponentText (c.text, value, c.max), c.ok) << c.text;

        if (c.ok)
        {
            EXPECT_EQ (value, c.value) << c.text;
            EXPECT_EQ (ControlAddress::formatComponent (value, c.max), c.printed) << c.text;
        }
        else
        {
            EXPECT_EQ (value, 77u) << c.text;
        }
    }
}

// The level rises with the space and, within it, with the last component that is not 0. For a
// Control address that gives 6 for the family, 7 for the device, 8 for the group and 9 for the
// control; gaps do not matter, so [0x3][][][0x2] is still 9.
TEST (ControlAddress, LevelsAndWildcards)
{
    using namespace control;

    ControlAddress a;
    ASSERT_TRUE (a.parse ("@ctl[0x3][][][]"));
    EXPECT_EQ (a.getLevel(), 6);
    ASSERT_TRUE (a.parse ("@ctl[0x3][0x1][][]"));
    EXPECT_EQ (a.getLevel(), 7);
    ASSERT_TRUE (a.parse ("@ctl[0x3][0x1][0x1][]"));
    EXPECT_EQ (a.getLevel(), 8);
    ASSERT_TRUE (a.parse ("@ctl[0x3][][][0x2]"));
    EXPECT_EQ (a.getLevel(), 9);
    EXPECT_EQ (ControlAddress (ApplicationIndex (1)).getLevel(), 1);
    // An application of 0 has the same level as an empty address, although the two are not equal.
    EXPECT_EQ (ControlAddress (ApplicationIndex (0)).getLevel(), 0);
    EXPECT_EQ (ControlAddress (CategoryIndex (1), CommandIndex (0)).getLevel(), 2);
    EXPECT_EQ (ControlAddress (CategoryIndex (1), CommandIndex (1)).getLevel(), 3);
    EXPECT_EQ (ControlAddress (ModifierIndex (1)).getLevel(), 4);
    EXPECT_EQ (ControlAddress (RegisterIndex (1)).getLevel(), 5);
    EXPECT_EQ (ControlAddress().getLevel(), 0);

    // Either sign makes an address a wildcard one, and one such component is enough.
    EXPECT_TRUE (ControlAddress (FamilyIndex (1), DeviceIndex::all(), ControlIndex (5)).hasWildcard());
    EXPECT_TRUE (ControlAddress (FamilyIndex (1), DeviceIndex (1), ControlIndex::current()).hasWildcard());
    EXPECT_TRUE (ControlAddress (FamilyIndex (1), DeviceIndex (1), ControlIndex (5)).isConcrete());
    EXPECT_FALSE (ControlAddress (ModifierIndex (14)).hasWildcard());   // only the Control space has wildcards
}

TEST (ControlAddress, EqualityAndOrder)
{
    using namespace control;

    const ControlAddress all (FamilyIndex (1), DeviceIndex::all(), ControlIndex (5));
    // Equality is literal: an address for all devices does not equal one for device 2, even though
    // its wildcard covers it.
    EXPECT_NE (all, ControlAddress (FamilyIndex (1), DeviceIndex (2), ControlIndex (5)));
    EXPECT_EQ (ControlAddress(), ControlAddress());
    // The space is compared before the components, so the highest application still sorts before a
    // Control address; an empty address sorts before both.
    EXPECT_LT (ControlAddress (ApplicationIndex (0xFFFFFFF)), ControlAddress (FamilyIndex (1), DeviceIndex (1), ControlIndex (1)));
    EXPECT_LT (ControlAddress(), ControlAddress (ApplicationIndex (0)));
    EXPECT_LT (ControlAddress (FamilyIndex (1), DeviceIndex (9), ControlIndex (9)), ControlAddress (FamilyIndex (2), DeviceIndex (1), ControlIndex (1)));
    EXPECT_LT (ControlAddress (FamilyIndex (1), DeviceIndex (1), GroupIndex (1), ControlIndex (9)),
               ControlAddress (FamilyIndex (1), DeviceIndex (1), GroupIndex (2), ControlIndex (1)));

    // Any two addresses order as their components do, one after the other, down to the extremes.
    std::mt19937 random (11);
    // One draw in three is the maximum itself, so the extremes come up far more often than an even
    // spread would give. The others range from 0 to max, and max + 1 cannot overflow at the sizes
    // used here.
    const auto pick = [&random] (std::uint32_t max) -> std::uint32_t { return random() % 3 == 0 ? max : (std::uint32_t) (random() % (max + 1)); };

    for (int i = 0; i < 20000; ++i)
    {
        // Each of the first three components of b repeats that of a about half the time. With
        // independent draws the family would settle most comparisons, and the later components
        // would hardly be tested. Fully equal pairs turn up as well, since both controls are often
        // 0xFFFF.
        const std::array<std::uint32_t, 4> a { pick (255), pick (255), pick (255), pick (0xFFFF) },
                                           b { random() % 2 ? a[0] : pick (255), random() % 2 ? a[1] : pick (255),
                                               random() % 2 ? a[2] : pick (255), pick (0xFFFF) };
        const auto address = [] (const std::array<std::uint32_t, 4>& c) {
            return ControlAddress (FamilyIndex (c[0]), DeviceIndex (c[1]), GroupIndex (c[2]), ControlIndex (c[3]));
        };
        const auto x = address (a), y = address (b);
        // The components are read back through the getters, and std::array compares them from
        // first to last, which is the order the address must reproduce.
        const std::array<std::uint32_t, 4> read { x.getFamily(), x.getDevice(), x.getGroup(), x.getControl() },
                                           other { y.getFamily(), y.getDevice(), y.getGroup(), y.getControl() };
        ASSERT_EQ (x < y, read < other) << x.toString() << " " << y.toString();
        ASSERT_EQ (x == y, read == other) << x.toString() << " " << y.toString();
    }

    EXPECT_LT (ControlAddress (CategoryIndex (1), CommandIndex (255)), ControlAddress (CategoryIndex (2), CommandIndex (0)));

    // Components that the space does not use are not compared.
    auto app = ControlAddress (ApplicationIndex (7));
    // This writes a component that has no meaning in the application space; equality must look
    // past it.
    app.setControl (ControlIndex (3));
    EXPECT_EQ (app, ControlAddress (ApplicationIndex (7)));
}

// Values set one by one are clamped as in parsing: 0x12345 is stored as 0xFFFF.
TEST (ControlAddress, SetComponent)
{
    using namespace control;

    ControlAddress a (FamilyIndex (1), DeviceIndex (2), ControlIndex (3));
    a.setComponent (ControlAddress::deviceComponent, 7);
    EXPECT_EQ (a.getDevice(), 7);
    a.setComponent (ControlAddress::controlComponent, 0x12345);
    EXPECT_EQ (a.getControl(), 0xFFFF);
    // An unknown component number leaves the address in its space.
    a.setComponent (42, 1);
    EXPECT_EQ (a.getSpace(), ControlAddress::controlSpace);
    // noComponent, in contrast, empties the address, so it is no longer valid.
    a.setComponent (ControlAddress::noComponent, 0);
    EXPECT_FALSE (a.isValid());
}

} // namespace control_address_test
