#pragma once

#include "control/ComponentIndex.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace lube
{
class TokenStreamInternals;
}

namespace control
{

/** Where a command lives: one of six spaces and the components of that space.
    A plain copyable value; any thread may use its own copies. */
class ControlAddress
{
public:
    enum SpaceIndex
    {
        invalidSpace = 0,
        applicationSpace = 1,
        commandSpace = 2,
        modifierSpace = 3,
        registerSpace = 4,
        controlSpace = 5
    };

    static constexpr int numSpaces = 6;

    /** Component types, also the levels of getLevel. */
    enum ComponentType
    {
        noComponent = 0,
        applicationComponent = 1,
        categoryComponent = 2,
        commandComponent = 3,
        modifierComponent = 4,
        registerComponent = 5,
        familyComponent = 6,
        deviceComponent = 7,
        groupComponent = 8,
        controlComponent = 9
    };

    /** Per-space behaviour; one static instance per space. */
    class Space;

    /** The space's raw bytes: application number at 0 (4 bytes); family or category or modifier or register
        at 0, device or command at 1, group at 2, control number at 4 (2 bytes). */
    using Payload = std::array<std::uint8_t, 8>;

    ControlAddress() noexcept = default;
    explicit ControlAddress (ApplicationIndex application) noexcept;
    ControlAddress (CategoryIndex category, CommandIndex command) noexcept;
    ControlAddress (FamilyIndex family, DeviceIndex device, ControlIndex control) noexcept;
    ControlAddress (FamilyIndex family, DeviceIndex device, GroupIndex group, ControlIndex control) noexcept;
    explicit ControlAddress (ModifierIndex modifier) noexcept;
    explicit ControlAddress (RegisterIndex registerNumber) noexcept;
    virtual ~ControlAddress() = default;

    ControlAddress (const ControlAddress&) noexcept = default;
    ControlAddress& operator= (const ControlAddress&) noexcept = default;

    /** Stores a number into the component of the type without changing the space;
        type 0 makes the address Invalid, larger types than 9 are ignored. */
    virtual void setComponent (int componentType, std::uint32_t number);

    int getSpace() const noexcept { return space; }
    bool isValid() const noexcept { return space != invalidSpace; }

    // Getters and setters do not check the space.
    ApplicationIndex getApplication() const noexcept;
    CategoryIndex getCategory() const noexcept { return CategoryIndex (payload[0]); }
    CommandIndex getCommand() const noexcept   { return CommandIndex (payload[1]); }
    ModifierIndex getModifier() const noexcept { return ModifierIndex (payload[0]); }
    RegisterIndex getRegister() const noexcept { return RegisterIndex (payload[0]); }
    FamilyIndex getFamily() const noexcept     { return FamilyIndex (payload[0]); }
    DeviceIndex getDevice() const noexcept     { return DeviceIndex (payload[1]); }
    GroupIndex getGroup() const noexcept       { return GroupIndex (payload[2]); }
    ControlIndex getControl() const noexcept;

    void setApplication (ApplicationIndex n) noexcept;
    void setCategory (CategoryIndex n) noexcept { payload[0] = n; }
    void setCommand (CommandIndex n) noexcept   { payload[1] = n; }
    void setModifier (ModifierIndex n) noexcept { payload[0] = n; }
    void setRegister (RegisterIndex n) noexcept { payload[0] = n; }
    void setFamily (FamilyIndex n) noexcept     { payload[0] = n; }
    void setDevice (DeviceIndex n) noexcept     { payload[1] = n; }
    void setGroup (GroupIndex n) noexcept       { payload[2] = n; }
    void setControl (ControlIndex n) noexcept;

    /** The component type of the most specific component that is set. */
    int getLevel() const;

    /** True for a Control-space address whose family, device, group or control is "@" or "*". */
    bool hasWildcard() const noexcept;
    bool isConcrete() const noexcept { return ! hasWildcard(); }

    juce::String toString() const;

    /** Reads a whole text; false (address unchanged) unless the text is exactly one address. Any thread. */
    bool parse (const juce::String& text);
    /** Reads one address from a token stream; the stream may go on after it. A failed read consumes nothing. */
    bool parse (lube::TokenStreamInternals& tokens);

    // Addresses key the maps every command and state is looked up in: comparing them is the
    // control space's most frequent operation, so it reads the raw bytes without a space object.
    bool operator== (const ControlAddress& other) const noexcept { return space == other.space && orderKey() == other.orderKey(); }
    bool operator!= (const ControlAddress& other) const noexcept { return ! operator== (other); }
    bool operator< (const ControlAddress& other) const noexcept
    {
        return space != other.space ? space < other.space : orderKey() < other.orderKey();
    }

    /** The address as one number, equal exactly when the addresses are: the space in the top byte and
        the space's components below it as the order compares them. 0 for an invalid address. A key for
        hash tables, and a form that fits an atomic word. */
    std::uint64_t getPackedKey() const noexcept { return isValid() ? (std::uint64_t) space << 56 | orderKey() : 0; }
    /** The address of a packed key; an invalid address for 0 or a key of no space. */
    static ControlAddress fromPackedKey (std::uint64_t key) noexcept;

    /** One bracketed component: "[]" for 0, "[@]" for max - 1, "[*]" for max, else "[0x..]". */
    static juce::String formatComponent (std::uint32_t value, std::uint32_t max);
    /** Reads one bracketed component; decimal and hexadecimal numbers are limited to 0..max. */
    static bool parseComponent (lube::TokenStreamInternals& tokens, std::uint32_t& value, std::uint32_t max);
    /** A whole text that is exactly one component. Any thread. */
    static bool parseComponentText (const juce::String& text, std::uint32_t& value, std::uint32_t max);

private:
    static constexpr size_t applicationOffset = 0, controlOffset = 4;

    int space = invalidSpace;
    Payload payload {};

    const Space& getSpaceObject() const;
    std::uint32_t getComponentValue (int componentType) const noexcept;

    /** The space's components packed into one number, the first component highest, so that
        numbers order as the components do one after the other; bytes the space does not use
        take no part. */
    std::uint64_t orderKey() const noexcept
    {
        switch (space)
        {
            case applicationSpace:
            {
                std::uint32_t application;
                std::memcpy (&application, payload.data() + applicationOffset, sizeof (application));
                return application;
            }
            case commandSpace:  return (std::uint64_t) payload[0] << 8 | payload[1];
            case modifierSpace:
            case registerSpace: return payload[0];
            case controlSpace:
            {
                std::uint16_t control;
                std::memcpy (&control, payload.data() + controlOffset, sizeof (control));
                return (std::uint64_t) payload[0] << 32 | (std::uint64_t) payload[1] << 24 | (std::uint64_t) payload[2] << 16 | control;
            }
            default:            return 0;
        }
    }

    JUCE_LEAK_DETECTOR (ControlAddress)
};

} // namespace control
