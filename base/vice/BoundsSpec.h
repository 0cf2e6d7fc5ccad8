#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace vice
{

/** A component's bounds written as four words (x, y, w and h), each relative to the parent.
    x and y: a number with "%" (fraction of the parent from its start), "R" (from the parent's end) or
    "C" (from its centre), and "r" or "c" to place the component's right/bottom edge or centre there.
    w and h: pixels, "%" of the parent, or "M" for the parent's length minus the number.
    E.g. "50%c 0 540 590": 540 x 590, centred horizontally, at the top. Skins and settings pages store these. */
class BoundsSpec
{
public:
    // Position modes: one anchor part plus one reference part.
    static constexpr juce::uint8 anchorStart = 1, anchorEnd = 2, anchorCentre = 4, anchorMask = 7;
    static constexpr juce::uint8 fromStart = 8, fromEnd = 0x10, fromCentre = 0x20, fractionFromStart = 0x40,
                                 referenceMask = 0x78;
    // Size modes.
    static constexpr juce::uint8 pixels = 1, parentMinus = 2, fractionOfParent = 4;

    /** All numbers 0, at the parent's top left, in pixels: "0 0 0 0". */
    BoundsSpec() = default;

    /** From a bounds text; a text that is not one (see parse) gives the default bounds ("0 0 0 0"). */
    explicit BoundsSpec (const juce::String& text);

    /** Reads a bounds text: up to four words separated by white space, each made of a decimal number
        (which may be left out for 0) followed by mode letters. Anything else in the text, a fifth word,
        or a number beyond +-1e7 makes the whole text invalid: nothing is returned. */
    static std::optional<BoundsSpec> parse (const juce::String& text);

    juce::String toString() const;

    /** The bounds inside the parent, each value rounded to the nearest integer (ties to even). */
    juce::Rectangle<int> computeBounds (juce::Rectangle<int> parent) const;
    juce::Rectangle<double> computeUnroundedBounds (juce::Rectangle<int> parent) const;

    /** Evaluates against (0, 0, parent width, parent height) and sets the component's bounds. */
    void applyTo (juce::Component& component) const;

    // Keep the modes and compute the numbers that reproduce the given rectangle.
    void setFromBounds (juce::Rectangle<int> bounds, juce::Rectangle<int> parent);
    void setFromValues (double x, double y, double w, double h, juce::Rectangle<int> parent);
    void setFromComponent (const juce::Component& component);

    /** Changes the modes; each axis whose modes change keeps its place in this parent. */
    void setModes (juce::uint8 xAnchor, juce::uint8 xReference, juce::uint8 yAnchor, juce::uint8 yReference,
                   juce::uint8 wMode, juce::uint8 hMode, juce::Rectangle<int> parent);

    juce::uint8 getXMode() const noexcept      { return x.positionMode; }
    juce::uint8 getYMode() const noexcept      { return y.positionMode; }
    juce::uint8 getWMode() const noexcept      { return x.sizeMode; }
    juce::uint8 getHMode() const noexcept      { return y.sizeMode; }
    juce::uint8 getXAnchor() const noexcept    { return x.positionMode & anchorMask; }
    juce::uint8 getXReference() const noexcept { return x.positionMode & referenceMask; }
    juce::uint8 getYAnchor() const noexcept    { return y.positionMode & anchorMask; }
    juce::uint8 getYReference() const noexcept { return y.positionMode & referenceMask; }

    /** Equal numbers (NaN never equal) and equal modes. */
    bool operator== (const BoundsSpec& other) const noexcept { return x == other.x && y == other.y; }
    bool operator!= (const BoundsSpec& other) const noexcept { return ! operator== (other); }

private:
    /** Position and size along one axis. */
    struct Axis
    {
        double position = 0.0, size = 0.0;
        juce::uint8 positionMode = anchorStart | fromStart, sizeMode = pixels;

        /** Position and size inside a parent of this start and length. */
        std::pair<double, double> evaluate (int start, int length) const;
        void setFrom (double newPosition, double newSize, int start, int length);
        bool parsePosition (const std::string& word);
        bool parseSize (const std::string& word);
        juce::String positionText() const;
        juce::String sizeText() const;

        bool operator== (const Axis& other) const noexcept
        {
            return position == other.position && size == other.size
                && positionMode == other.positionMode && sizeMode == other.sizeMode;
        }
    };

    Axis x, y;

    JUCE_LEAK_DETECTOR (BoundsSpec)
};

} // namespace vice
