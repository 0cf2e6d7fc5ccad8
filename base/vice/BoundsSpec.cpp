/*
 * Turns a four-word bounds text into two independent Axis records, one for x and w, one for y and
 * h, and those into a rectangle inside a given parent. Axis::evaluate goes from the stored numbers
 * to position and size; Axis::setFrom goes the other way and keeps the modes, so that a moved
 * component can be written back in the same terms. Sizes are rounded to whole numbers in evaluate
 * already, positions only in computeBounds.
 */
#include "base/vice/BoundsSpec.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vice
{

namespace bounds_spec_detail
{

// Far beyond any screen, small enough that products with parent lengths stay exact enough in a double.
constexpr double largestNumber = 1.0e7;

// Results are kept well inside int so that x + width never overflows for callers.
constexpr double largestCoordinate = 1.0e9;

/** Rounded to the nearest integer, ties to even. */
double nearest (double value)
{
    return std::nearbyint (value);
}

int toCoordinate (double value)
{
    // A NaN passes through jlimit unchanged, and converting one to int is undefined, so it becomes
    // 0. Infinities need no such case: the limit brings them to the largest coordinate.
    if (std::isnan (value))
        return 0;

    return (int) nearest (juce::jlimit (-largestCoordinate, largestCoordinate, value));
}

bool contains (const std::string& word, char c)
{
    return word.find (c) != std::string::npos;
}

/** The decimal number that starts the word, followed only by mode letters from the allowed set.
    No number at all reads as 0; anything else that is not a finite number in range fails. */
std::optional<double> readNumber (const std::string& word, const char* modeLetters)
{
    // With the letters "%rcRC", "50%c" splits after two characters into "50" and "%c". Without a
    // mode letter the search gives npos, and min turns that into the word's length.
    const auto numberEnd = std::min (word.find_first_of (modeLetters), word.size());

    if (word.find_first_not_of (modeLetters, numberEnd) != std::string::npos)
        return std::nullopt;

    // Covers the empty word that parse passes for a missing one, and a bare "c" or "%".
    if (numberEnd == 0)
        return 0.0;

    auto* first = word.data();
    auto* const last = first + numberEnd;
    const auto negative = *first == '-';

    // from_chars takes a minus but no plus, so the sign is skipped here and applied at the end; a
    // second sign, as in "+-5", then fails the digit test.
    if (*first == '-' || *first == '+')
        ++first;

    // from_chars also reads "inf" and "nan", which are no numbers here.
    if (first == last || ! (juce::CharacterFunctions::isDigit (*first) || *first == '.'))
        return std::nullopt;

    double value = 0.0;
    const auto [end, error] = std::from_chars (first, last, value, std::chars_format::general);

    // from_chars stops at the first character it cannot use: "1.2.3" leaves end at the second
    // point, short of last, and is refused.
    if (error != std::errc() || end != last || std::abs (value) > largestNumber)
        return std::nullopt;

    return negative ? -value : value;
}

/** The shortest general form of a double, as a default output stream writes it. */
juce::String formatNumber (double value)
{
    char buffer[32];
    // Adding 0.0 turns -0.0 into 0.0, so that no "-0" is written. Six significant digits with sign
    // and exponent stay well below the buffer's 32 characters.
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value + 0.0, std::chars_format::general, 6);
    return juce::String (buffer, (size_t) (result.ptr - buffer));
}

} // namespace bounds_spec_detail

BoundsSpec::BoundsSpec (const juce::String& text)
{
    if (auto parsed = parse (text))
        *this = *parsed;
}

std::optional<BoundsSpec> BoundsSpec::parse (const juce::String& text)
{
    // Split on the raw bytes: a skin's text may hold invalid UTF-8, which JUCE's tokenisers mishandle.
    const auto bytes = text.toStdString();
    const char* const separators = " \n\r\t";
    // Words that the text leaves out stay empty and read as 0, so "10 20" is a zero-sized
    // rectangle at (10, 20).
    std::string words[4];
    int count = 0;

    for (auto start = bytes.find_first_not_of (separators); start != std::string::npos;
         start = bytes.find_first_not_of (separators, start))
    {
        // Tested before the write, as a fifth word would land beyond the array.
        if (count == 4)
            return std::nullopt;

        const auto end = std::min (bytes.find_first_of (separators, start), bytes.size());
        words[count++] = bytes.substr (start, end - start);
        start = end;
    }

    BoundsSpec spec;

    if (spec.x.parsePosition (words[0]) && spec.y.parsePosition (words[1])
        && spec.x.parseSize (words[2]) && spec.y.parseSize (words[3]))
        return spec;

    return std::nullopt;
}

bool BoundsSpec::Axis::parsePosition (const std::string& word)
{
    using bounds_spec_detail::contains;
    const auto number = bounds_spec_detail::readNumber (word, "%rcRC");

    if (! number)
        return false;

    const juce::uint8 anchor = contains (word, 'r') ? anchorEnd : contains (word, 'c') ? anchorCentre : anchorStart;

    // A percent sign outranks "R" and "C": "50%R" is read like "50%".
    if (contains (word, '%'))
    {
        positionMode = anchor | fractionFromStart;
        position = *number / 100.0;
    }
    else
    {
        positionMode = anchor | (contains (word, 'R') ? fromEnd : contains (word, 'C') ? fromCentre : fromStart);
        position = *number;
    }

    return true;
}

bool BoundsSpec::Axis::parseSize (const std::string& word)
{
    using bounds_spec_detail::contains;
    const auto number = bounds_spec_detail::readNumber (word, "%M");

    if (! number)
        return false;

    if (contains (word, '%'))
    {
        sizeMode = fractionOfParent;
        size = *number / 100.0;
    }
    else
    {
        sizeMode = contains (word, 'M') ? parentMinus : pixels;
        size = *number;
    }

    return true;
}

juce::String BoundsSpec::toString() const
{
    return x.positionText() + " " + y.positionText() + " " + x.sizeText() + " " + y.sizeText();
}

juce::String BoundsSpec::Axis::positionText() const
{
    using bounds_spec_detail::formatNumber;
    using bounds_spec_detail::nearest;
    const auto reference = positionMode & referenceMask;
    const auto anchor = positionMode & anchorMask;

    // Percentages keep at most three decimals, other numbers two: a stored third becomes 33333 and
    // is written "33.333%".
    auto text = reference == fractionFromStart ? formatNumber (nearest (position * 100000.0) / 1000.0) + "%"
                                               : formatNumber (nearest (position * 100.0) / 100.0);
    if (reference == fromEnd)
        text << "R";
    else if (reference == fromCentre)
        text << "C";

    if (anchor == anchorEnd)
        text << "r";
    else if (anchor == anchorCentre)
        text << "c";

    return text;
}

juce::String BoundsSpec::Axis::sizeText() const
{
    using bounds_spec_detail::formatNumber;
    using bounds_spec_detail::nearest;

    if (sizeMode == fractionOfParent)
        return formatNumber (nearest (size * 100000.0) / 1000.0) + "%";

    return formatNumber (nearest (size * 100.0) / 100.0) + (sizeMode == parentMinus ? "M" : "");
}

// With "50%c" and a size of 540 in a parent that starts at 0 and is 1000 long, point is 500 and
// the position 500 - 270 = 230.
std::pair<double, double> BoundsSpec::Axis::evaluate (int start, int length) const
{
    using bounds_spec_detail::nearest;
    const auto s = (double) start;
    const auto l = (double) length;

    // Rounded before the anchor uses it, so that the anchored edge or centre fits the whole-number
    // size that is returned. "100M" in a parent of 80 gives 0, not -20.
    const auto evaluatedSize = sizeMode == fractionOfParent ? nearest (l * size)
                             : sizeMode == parentMinus      ? std::max (0.0, l - nearest (size))
                                                            : nearest (size);

    const auto reference = positionMode & referenceMask;
    // The centre comes from an integer division, 50 for a length of 101; setFrom must use the same
    // one for its numbers to evaluate back to the same place.
    const auto point = reference == fractionFromStart ? s + l * position
                     : reference == fromEnd           ? s + l - position
                     : reference == fromCentre        ? s + (double) (length / 2) + position
                                                      : s + position;

    const auto anchor = positionMode & anchorMask;
    const auto evaluatedPosition = anchor == anchorEnd    ? point - evaluatedSize
                                 : anchor == anchorCentre ? point - evaluatedSize * 0.5
                                                          : point;
    return { evaluatedPosition, evaluatedSize };
}

// Solves evaluate for the stored numbers: the anchor point is found from the wanted position and
// size, then expressed against the reference. For position 230 and size 540 with "50%c" in a
// length of 1000, point is 500 and the stored fraction 0.5.
void BoundsSpec::Axis::setFrom (double newPosition, double newSize, int start, int length)
{
    const auto s = (double) start;
    const auto l = (double) length;

    if (sizeMode == fractionOfParent)
    {
        // A parent without length would mean a division by zero; the old fraction stays instead.
        if (length > 0)
            size = newSize / l;
    }
    else
    {
        size = sizeMode == parentMinus ? l - newSize : newSize;
    }

    const auto anchor = positionMode & anchorMask;
    const auto point = anchor == anchorEnd    ? newPosition + newSize
                     : anchor == anchorCentre ? newPosition + newSize * 0.5
                                              : newPosition;

    const auto reference = positionMode & referenceMask;

    if (reference == fractionFromStart)
    {
        if (length > 0)
            position = (point - s) / l;
    }
    else
    {
        position = reference == fromEnd    ? s + l - point
                 : reference == fromCentre ? point - (s + (double) (length / 2))
                                           : point - s;
    }
}

juce::Rectangle<double> BoundsSpec::computeUnroundedBounds (juce::Rectangle<int> parent) const
{
    const auto [left, width] = x.evaluate (parent.getX(), parent.getWidth());
    const auto [top, height] = y.evaluate (parent.getY(), parent.getHeight());
    return { left, top, width, height };
}

juce::Rectangle<int> BoundsSpec::computeBounds (juce::Rectangle<int> parent) const
{
    using bounds_spec_detail::toCoordinate;
    const auto bounds = computeUnroundedBounds (parent);
    return { toCoordinate (bounds.getX()), toCoordinate (bounds.getY()),
             toCoordinate (bounds.getWidth()), toCoordinate (bounds.getHeight()) };
}

void BoundsSpec::applyTo (juce::Component& component) const
{
    component.setBounds (computeBounds ({ component.getParentWidth(), component.getParentHeight() }));
}

void BoundsSpec::setFromBounds (juce::Rectangle<int> bounds, juce::Rectangle<int> parent)
{
    setFromValues (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), parent);
}

void BoundsSpec::setFromValues (double newX, double newY, double newW, double newH, juce::Rectangle<int> parent)
{
    x.setFrom (newX, newW, parent.getX(), parent.getWidth());
    y.setFrom (newY, newH, parent.getY(), parent.getHeight());
}

void BoundsSpec::setFromComponent (const juce::Component& component)
{
    // JUCE answers getParentWidth with a display's size when there is no parent. A component that
    // is not on the desktop either gets an empty area instead, and its fractions keep their old
    // values.
    const auto hasParentArea = component.getParentComponent() != nullptr || component.isOnDesktop();
    const auto parent = hasParentArea ? juce::Rectangle<int> (component.getParentWidth(), component.getParentHeight())
                                      : juce::Rectangle<int>();
    setFromBounds (component.getBounds(), parent);
}

void BoundsSpec::setModes (juce::uint8 xAnchor, juce::uint8 xReference, juce::uint8 yAnchor, juce::uint8 yReference,
                           juce::uint8 wMode, juce::uint8 hMode, juce::Rectangle<int> parent)
{
    const auto change = [] (Axis& axis, juce::uint8 positionMode, juce::uint8 sizeMode, int start, int length)
    {
        // evaluate rounds the size, so an unchanged axis sent through it could lose precision:
        // 33.3% of 100 would come back as 33%.
        if (axis.positionMode == positionMode && axis.sizeMode == sizeMode)
            return;

        // Must run before the modes change, because evaluate reads the old numbers through them.
        // Going from "50%c" to the start modes with 540 in 1000 evaluates to 230 and then stores
        // 230.
        const auto [position, size] = axis.evaluate (start, length);
        axis.positionMode = positionMode;
        axis.sizeMode = sizeMode;
        axis.setFrom (position, size, start, length);
    };

    change (x, xAnchor | xReference, wMode, parent.getX(), parent.getWidth());
    change (y, yAnchor | yReference, hMode, parent.getY(), parent.getHeight());
}

} // namespace vice
