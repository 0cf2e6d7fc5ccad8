/*
 * Turns control addresses into text and packed keys and back. One shared Space object per space
 * number holds the keyword and the ordered component list, and formatting, reading and level
 * finding all walk that list through the address's own component getter and setter. A whole text
 * is first tried against each space by a direct character reader and goes to the token parser only
 * if none accepts it. Both routes fill a temporary address whose space is set beforehand, and copy
 * it out only on success, so a failed read leaves the target as it was.
 */
#include "control/ControlAddress.h"

#include "control/ControlScanner.h"

#include <algorithm>
#include <cstring>

namespace control
{

namespace control_address
{
    // Copying bytes avoids an unaligned or wrongly typed access to the byte array. The number is
    // in the machine's byte order, as orderKey in the header reads it, so the two must change
    // together. The caller keeps offset plus sizeof (T) within the eight payload bytes.
    template <typename T>
    T read (const ControlAddress::Payload& payload, size_t offset) noexcept
    {
        T value;
        std::memcpy (&value, payload.data() + offset, sizeof (T));
        return value;
    }

    template <typename T>
    void write (ControlAddress::Payload& payload, size_t offset, T value) noexcept
    {
        std::memcpy (payload.data() + offset, &value, sizeof (T));
    }

} // namespace control_address

namespace control_address
{
    // The characters the control scanner skips between tokens.
    bool isSeparator (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\n';
    }

    // Moves the caller's pointer; it may end up equal to end, so callers test for that before
    // reading a character.
    void skipSeparators (const char*& text, const char* end) noexcept
    {
        while (text != end && isSeparator (*text))
            ++text;
    }

    // Answers -1 for anything that is no hexadecimal digit. Letters give 10 to 15 whatever the
    // base, so a decimal reader must also refuse digits that reach its base.
    int hexDigitValue (char c) noexcept
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    /** Reads the digits of a component's number up to its "]" or a separator, as the token parser reads them: a
        decimal number has no leading zero, a hexadecimal one starts with "0x" and may have no
        digit; values saturate, then the caller limits them. */
    bool readPlainNumber (const char*& text, const char* end, juce::int64& number)
    {
        // The ceiling is far above any 32-bit maximum, so a saturated number still compares as too
        // large when the caller limits it.
        constexpr juce::int64 saturation = (juce::int64) 1 << 62;
        // Only a small "x" counts as the prefix. "0X1F" is then taken as a decimal with a leading
        // zero and refused here, which leaves it to the token parser.
        const auto hex = end - text >= 2 && text[0] == '0' && text[1] == 'x';
        const juce::int64 base = hex ? 16 : 10;

        if (hex)
            text += 2;
        else if (text == end || *text < '0' || *text > '9' || (*text == '0' && text + 1 != end && text[1] != ']' && ! isSeparator (text[1])))
            return false;

        // Stops in front of the "]" or separator without consuming it. "0x1f" gives 1, then 1 * 16
        // + 15 = 31; "12" gives 1, then 12; a bare "0x" runs no step and gives 0.
        for (number = 0; text != end && *text != ']' && ! isSeparator (*text); ++text)
        {
            const auto digit = hexDigitValue (*text);

            // Refuses signs and other foreign characters (-1) as well as "a" to "f" in a decimal
            // number.
            if (digit < 0 || digit >= base)
                return false;

            // Checked before the step, so that the arithmetic itself can never overflow.
            number = number > (saturation - digit) / base ? saturation : number * base + digit;
        }

        return true;
    }
} // namespace control_address

//==============================================================================
/** A space reads and writes its components through the address's own getters and setters. */
class ControlAddress::Space
{
public:
    // The two highest numbers are reserved: max stands for "*" and max - 1 for "@". The type is a
    // ControlAddress::ComponentType.
    struct Component
    {
        int type;
        std::uint32_t max;
    };

    Space (int keywordKind, std::initializer_list<Component> spaceComponents)
        : keyword (keywordKind), components (spaceComponents) {}

    virtual ~Space() = default;

    // Walks from the last component to the first and stops at the first that is not zero. Gaps do
    // not matter: family 1 with control 5 and no device or group answers controlComponent. "@" and
    // "*" are not zero either, so they count as set.
    virtual int getLevel (const ControlAddress& address) const
    {
        for (auto c = components.rbegin(); c != components.rend(); ++c)
            if (address.getComponentValue (c->type) != 0)
                return c->type;

        return noComponent;
    }

    // Zero components are written too, as "[]", because the readers expect a bracket pair for each
    // component of the space.
    virtual juce::String format (const ControlAddress& address) const
    {
        auto text = "@" + ControlScanner::keywordText (keyword);

        for (auto& c : components)
            text << formatComponent (address.getComponentValue (c.type), c.max);

        return text;
    }

    // Components are stored as they are read, so a failure halfway leaves the address partly
    // filled: pass a temporary one. Its space must already be set, as setting these components
    // does not change it.
    virtual bool parse (ControlAddress& address, lube::TokenStreamInternals& tokens) const
    {
        if (! parseKeyword (tokens))
            return false;

        for (auto& c : components)
        {
            std::uint32_t value = 0;

            if (! parseComponent (tokens, value, c.max))
                return false;

            address.setComponent (c.type, value);
        }

        return true;
    }

    static const Space& forIndex (int index);

    /** Reads the address in its plain written form, as format writes it or as people type it with
        separators between the tokens: "@", the keyword (optional in the control space), then each
        component in brackets, empty, "@", "*" or a number without sign. Answers false for any other
        text, which the token parser reads. */
    bool readPlainForm (ControlAddress& address, const char* text, const char* end) const
    {
        control_address::skipSeparators (text, end);

        // Moves text past the keyword, so the loop below begins at the first bracket or the
        // separators before it.
        if (! readPlainKeyword (text, end))
            return false;

        for (auto& c : components)
        {
            std::uint32_t value = 0;
            control_address::skipSeparators (text, end);

            if (! readPlainComponent (text, end, value, c.max))
                return false;

            address.setComponent (c.type, value);
        }

        // Trailing separators are accepted, but any other leftover refuses the text, even after
        // all components were read.
        control_address::skipSeparators (text, end);
        return text == end;
    }

protected:
    // An override may accept a text without the keyword, but must leave the first "[" unread for
    // the component reader.
    virtual bool readPlainKeyword (const char*& text, const char* end) const
    {
        const auto* name = ControlScanner::keywordName (keyword);
        const auto length = std::strlen (name);

        if (text == end || *text != '@')
            return false;

        control_address::skipSeparators (++text, end);

        // The length is checked first, so the comparison does not run past the end of a short
        // text.
        if (end - text < (std::ptrdiff_t) length || std::memcmp (text, name, length) != 0)
            return false;

        // A letter or digit after the name makes it an identifier, which only the token parser reads.
        text += length;
        return text == end || *text == '[' || control_address::isSeparator (*text);
    }

    // Counterpart of readPlainKeyword for the token route; a space that relaxes one has to relax
    // the other, or the two routes accept different texts.
    virtual bool parseKeyword (lube::TokenStreamInternals& tokens) const
    {
        return ControlScanner::expectKeyword (tokens, keyword);
    }

private:
    // Consumes one component with both its brackets. On failure text may already have moved, which
    // does no harm because each space starts again from its own copy of the pointer.
    static bool readPlainComponent (const char*& text, const char* end, std::uint32_t& value, std::uint32_t max)
    {
        if (text == end || *text++ != '[')
            return false;

        control_address::skipSeparators (text, end);

        if (text == end)
            return false;

        // The "]" of an empty component stays unread here, since the check further down consumes
        // the closing bracket for all the forms.
        if (*text == ']')
            value = 0;
        else if (*text == '@' || *text == '*')
            value = *text++ == '@' ? max - 1 : max;
        else
        {
            juce::int64 number = 0;

            if (! control_address::readPlainNumber (text, end, number))
                return false;

            // Limited while still 64 bits wide; narrowing first would cut a huge number down to
            // its low bits. With a max of 255, "[300]" becomes 255 and so means the same as "[*]".
            value = (std::uint32_t) std::min<juce::int64> (number, max);
        }

        control_address::skipSeparators (text, end);

        if (text == end || *text != ']')
            return false;

        ++text;
        return true;
    }

    int keyword;
    // In written order, from the most general to the most specific; format, both readers and
    // getLevel depend on it.
    std::vector<Component> components;
};

namespace control_address
{
    // Has no components, so its text is the keyword alone and its level is noComponent. It also
    // serves as the fallback for space numbers out of range.
    class InvalidSpace final : public ControlAddress::Space
    {
    public:
        InvalidSpace() : Space (keywordNil, {}) {}
    };

    class ControlSpace final : public ControlAddress::Space
    {
    public:
        ControlSpace()
            : Space (keywordCtl, { { ControlAddress::familyComponent, FamilyIndex::maximum },
                                   { ControlAddress::deviceComponent, DeviceIndex::maximum },
                                   { ControlAddress::groupComponent, GroupIndex::maximum },
                                   { ControlAddress::controlComponent, ControlIndex::maximum } }) {}

    private:
        // The keyword is optional: a text that starts with the first "[" is a Control-space address too.
        bool parseKeyword (lube::TokenStreamInternals& tokens) const override
        {
            // The bracket is only looked at, because parseComponent expects to read it itself.
            return Space::parseKeyword (tokens) || ControlScanner::peek (tokens) == openBracket;
        }

        bool readPlainKeyword (const char*& text, const char* end) const override
        {
            // "[1][2][][5]" is thus read as family 1, device 2, no group, control 5.
            return (text != end && *text == '[') || Space::readPlainKeyword (text, end);
        }
    };
} // namespace control_address

// The objects are built on the first call, which the language makes safe for several threads at
// once, and are shared by all addresses from then on.
const ControlAddress::Space& ControlAddress::Space::forIndex (int index)
{
    static const control_address::InvalidSpace invalid;
    static const Space application (keywordApp, { { applicationComponent, ApplicationIndex::maximum } });
    static const Space command (keywordCmd, { { categoryComponent, CategoryIndex::maximum },
                                              { commandComponent, CommandIndex::maximum } });
    static const Space modifier (keywordMod, { { modifierComponent, ModifierIndex::maximum } });
    static const Space registers (keywordReg, { { registerComponent, RegisterIndex::maximum } });
    static const control_address::ControlSpace controlSpaceObject;
    // The position in the table is the SpaceIndex number, so a new space needs its entry at the
    // matching place.
    static const Space* const table[numSpaces] = { &invalid, &application, &command, &modifier, &registers, &controlSpaceObject };

    // A negative number or one from numSpaces up gets the Invalid space instead of reading outside
    // the table.
    return *table[juce::isPositiveAndBelow (index, numSpaces) ? index : 0];
}

//==============================================================================
ControlAddress::ControlAddress (ApplicationIndex application) noexcept : space (applicationSpace)
{
    setApplication (application);
}

ControlAddress::ControlAddress (CategoryIndex category, CommandIndex command) noexcept : space (commandSpace)
{
    setCategory (category);
    setCommand (command);
}

ControlAddress::ControlAddress (FamilyIndex family, DeviceIndex device, ControlIndex control) noexcept
    : ControlAddress (family, device, GroupIndex(), control) {}

ControlAddress::ControlAddress (FamilyIndex family, DeviceIndex device, GroupIndex group, ControlIndex control) noexcept
    : space (controlSpace)
{
    setFamily (family);
    setDevice (device);
    setGroup (group);
    setControl (control);
}

ControlAddress::ControlAddress (ModifierIndex modifier) noexcept : space (modifierSpace)
{
    setModifier (modifier);
}

ControlAddress::ControlAddress (RegisterIndex registerNumber) noexcept : space (registerSpace)
{
    setRegister (registerNumber);
}

// Undoes getPackedKey, so the shifts here must match those in orderKey. Family 1, device 2, group
// 3, control 4 in the Control space pack to 0x0500000102030004: space 5 on top, then 01, 02, 03
// and the 16-bit 0004.
ControlAddress ControlAddress::fromPackedKey (std::uint64_t key) noexcept
{
    // Drops the top byte, which holds the space, and keeps the 56 bits below it.
    const auto components = key & 0xffffffffffffffull;
    const auto byte = [components] (int shift) { return (std::uint32_t) (components >> shift) & 0xffu; };

    switch ((int) (key >> 56))
    {
        case applicationSpace: return ControlAddress (ApplicationIndex ((std::uint32_t) components));
        case commandSpace:     return ControlAddress (CategoryIndex (byte (8)), CommandIndex (byte (0)));
        case modifierSpace:    return ControlAddress (ModifierIndex (byte (0)));
        case registerSpace:    return ControlAddress (RegisterIndex (byte (0)));
        case controlSpace:
            return ControlAddress (FamilyIndex (byte (32)), DeviceIndex (byte (24)), GroupIndex (byte (16)),
                                   ControlIndex ((std::uint32_t) (components & 0xffffu)));
        // Reached by key 0, the key of each invalid address, and by a top byte that names no
        // space.
        default:               return {};
    }
}

ApplicationIndex ControlAddress::getApplication() const noexcept
{
    return ApplicationIndex (control_address::read<std::uint32_t> (payload, applicationOffset));
}

ControlIndex ControlAddress::getControl() const noexcept
{
    return ControlIndex (control_address::read<std::uint16_t> (payload, controlOffset));
}

// Fills payload bytes 0 to 3, the same bytes that hold family, device and group, so calling it on
// a Control-space address overwrites those three.
void ControlAddress::setApplication (ApplicationIndex n) noexcept
{
    control_address::write<std::uint32_t> (payload, applicationOffset, n);
}

void ControlAddress::setControl (ControlIndex n) noexcept
{
    control_address::write<std::uint16_t> (payload, controlOffset, n);
}

std::uint32_t ControlAddress::getComponentValue (int componentType) const noexcept
{
    switch (componentType)
    {
        case applicationComponent: return getApplication();
        case categoryComponent:    return getCategory();
        case commandComponent:     return getCommand();
        case modifierComponent:    return getModifier();
        case registerComponent:    return getRegister();
        case familyComponent:      return getFamily();
        case deviceComponent:      return getDevice();
        case groupComponent:       return getGroup();
        case controlComponent:     return getControl();
        // An unknown type reads as 0, which is also the value of a component that is not set.
        default:                   return 0;
    }
}

void ControlAddress::setComponent (int componentType, std::uint32_t number)
{
    switch (componentType)
    {
        // Only the space changes and the payload bytes stay. They no longer count, since orderKey
        // answers 0 for this space and all invalid addresses therefore compare equal.
        case noComponent:          space = invalidSpace; break;
        case applicationComponent: setApplication (ApplicationIndex (number)); break;
        case categoryComponent:    setCategory (CategoryIndex (number)); break;
        case commandComponent:     setCommand (CommandIndex (number)); break;
        case modifierComponent:    setModifier (ModifierIndex (number)); break;
        case registerComponent:    setRegister (RegisterIndex (number)); break;
        case familyComponent:      setFamily (FamilyIndex (number)); break;
        case deviceComponent:      setDevice (DeviceIndex (number)); break;
        case groupComponent:       setGroup (GroupIndex (number)); break;
        case controlComponent:     setControl (ControlIndex (number)); break;
        default:                   break;
    }
}

const ControlAddress::Space& ControlAddress::getSpaceObject() const
{
    return Space::forIndex (space);
}

int ControlAddress::getLevel() const
{
    return getSpaceObject().getLevel (*this);
}

bool ControlAddress::hasWildcard() const noexcept
{
    // The space is tested first because the same bytes hold other components elsewhere: a register
    // number, for instance, would be read as a family.
    return space == controlSpace
        && (getFamily().isWildcard() || getDevice().isWildcard() || getGroup().isWildcard() || getControl().isWildcard());
}

juce::String ControlAddress::toString() const
{
    return getSpaceObject().format (*this);
}

bool ControlAddress::parse (lube::TokenStreamInternals& tokens)
{
    for (int index = 0; index < numSpaces; ++index)
    {
        // A fresh address for each space, so components stored by a failed try do not carry over
        // into the next one.
        ControlAddress parsed;
        parsed.space = index;

        // The attempt puts the stream back when the space refuses the tokens, so each space starts
        // at the same token and a complete failure consumes nothing.
        if (ControlScanner::attempt (tokens, [&] { return Space::forIndex (index).parse (parsed, tokens); }))
        {
            *this = parsed;
            return true;
        }
    }

    return false;
}

bool ControlAddress::parse (const juce::String& text)
{
    // Mappings, skins and remotes hand over thousands of addresses in the form toString writes:
    // those are read directly, at a small part of the token parser's cost. The parser reads the
    // rest (spaces between tokens, signs) and refuses what no space reads.
    const auto* begin = text.toRawUTF8();
    const auto* end = begin + std::strlen (begin);

    for (int index = 0; index < numSpaces; ++index)
    {
        ControlAddress parsed;
        parsed.space = index;

        // The Invalid space is tried as well, so its written form reads successfully and yields an
        // invalid address; true means the text was understood, not that isValid holds.
        if (Space::forIndex (index).readPlainForm (parsed, begin, end))
        {
            *this = parsed;
            return true;
        }
    }

    return ControlScanner::parseWholeInto (text, *this);
}

// With a max of 255, 0 gives "[]", 31 gives "[0x1f]", 254 gives "[@]", and 255 or more gives
// "[*]". Both readers turn these texts back into the same numbers, apart from values above max,
// which come back as max.
juce::String ControlAddress::formatComponent (std::uint32_t value, std::uint32_t max)
{
    if (value == 0)
        return "[]";

    if (value == max - 1)
        return "[@]";

    if (value >= max)
        return "[*]";

    return "[0x" + juce::String::toHexString ((juce::int64) value) + "]";
}

// Does no rewinding of its own: after a failure past the opening bracket, putting the stream back
// is up to the caller. The value is written only on success.
bool ControlAddress::parseComponent (lube::TokenStreamInternals& tokens, std::uint32_t& value, std::uint32_t max)
{
    if (! ControlScanner::expectToken (tokens, openBracket))
        return false;

    if (ControlScanner::expectToken (tokens, closeBracket))
    {
        value = 0;
        return true;
    }

    // Kept apart from value until the closing bracket is read. A number below 0 is limited to 0,
    // the same as "[]", and one above max to max, the same as "[*]".
    std::uint32_t number = 0;
    juce::String tokenText;

    if (ControlScanner::expectToken (tokens, at))
        number = max - 1;
    else if (ControlScanner::expectToken (tokens, star))
        number = max;
    else if (ControlScanner::readToken (tokens, decimalInteger, tokenText) || ControlScanner::readToken (tokens, hexInteger, tokenText))
        number = (std::uint32_t) juce::jlimit<juce::int64> (0, max, ControlScanner::toSaturatedNumber (tokenText));
    else
        return false;

    if (! ControlScanner::expectToken (tokens, closeBracket))
        return false;

    value = number;
    return true;
}

bool ControlAddress::parseComponentText (const juce::String& text, std::uint32_t& value, std::uint32_t max)
{
    // A component can be read well and the text still be refused for what follows it, as in
    // "[1]x"; the local number keeps the caller's value unchanged then.
    std::uint32_t parsed = 0;

    if (! ControlScanner::parseWhole (text, [&] (lube::TokenStreamInternals& tokens) { return parseComponent (tokens, parsed, max); }))
        return false;

    value = parsed;
    return true;
}

} // namespace control
