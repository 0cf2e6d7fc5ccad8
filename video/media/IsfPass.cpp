/*
 * Turns the size an ISF pass writes, such as "$WIDTH/2", into a number of pixels. pixels() calls
 * evaluate(), which runs one SizeExpression over the text and takes the fallback when the reading
 * fails. The reader's methods call each other from the loosest binding to the tightest: sum(),
 * product(), unary(), primary(). They share one cursor into the text and one flag, ok, which
 * fail() clears for good; the value counts only if that flag still stands at the end.
 */
#include "video/media/IsfPass.h"

#include <cmath>

namespace video
{

namespace isf_pass
{
/** Reads a size expression by recursive descent. Its text is a file's: nesting is bounded, and
    anything it does not know makes the whole expression fail. */
class SizeExpression
{
public:
    // Keeps a cursor into text and a reference to names, so both must outlive the reader.
    SizeExpression (const juce::String& text, const std::map<juce::String, double>& names) : p (text.getCharPointer()), variables (names) {}

    // Text left over fails the reading: "2 3" stops after the 2 with the cursor on the 3. A
    // division by zero is not stopped where it happens; an infinite or undefined end result is
    // refused here.
    bool read (double& value)
    {
        value = sum();
        skipBlanks();
        return ok && p.isEmpty() && std::isfinite (value);
    }

private:
    static constexpr int maxDepth = 32;

    // Folds from the left: "8-2-1" gives 6, then 5.
    double sum()
    {
        auto value = product();
        for (skipBlanks(); ok && (*p == '+' || *p == '-'); skipBlanks())
            value = p.getAndAdvance() == '+' ? value + product() : value - product();
        return value;
    }

    double product()
    {
        auto value = unary();
        for (skipBlanks(); ok && (*p == '*' || *p == '/'); skipBlanks())
            value = p.getAndAdvance() == '*' ? value * unary() : value / unary();
        return value;
    }

    // Each sign goes through nested() because it is a recursion of its own: a long row of "-"
    // would deepen the stack without any bracket.
    double unary()
    {
        skipBlanks();
        if (*p == '-' || *p == '+')
            return p.getAndAdvance() == '-' ? -nested ([this] { return unary(); }) : nested ([this] { return unary(); });
        return primary();
    }

    double primary()
    {
        skipBlanks();
        if (*p == '(')
        {
            ++p;
            const auto value = nested ([this] { return sum(); });
            return expect (')') ? value : fail();
        }
        if (*p == '$')
        {
            ++p;
            const auto found = variables.find (name());
            return found != variables.end() ? found->second : fail();
        }
        if (juce::CharacterFunctions::isDigit (*p) || *p == '.')
            return number();
        // For a stray character name() is empty, and call() then fails for want of a bracket.
        return call (name());
    }

    double call (const juce::String& function)
    {
        if (! expect ('('))
            return fail();
        const auto first = nested ([this] { return sum(); });
        const auto two = function == "min" || function == "max" || function == "pow";
        const auto second = two && expect (',') ? nested ([this] { return sum(); }) : 0.0;
        if (! expect (')'))
            return fail();
        if (function == "floor") return std::floor (first);
        if (function == "ceil") return std::ceil (first);
        if (function == "round") return std::round (first);
        if (function == "abs") return std::abs (first);
        if (function == "min") return std::min (first, second);
        if (function == "max") return std::max (first, second);
        if (function == "pow") return std::pow (first, second);
        return fail();
    }

    // Knows no exponent: of "1e3" only the 1 is read, and the e left behind fails the expression.
    double number()
    {
        juce::String digits;
        while (juce::CharacterFunctions::isDigit (*p) || *p == '.')
            digits << p.getAndAdvance();
        // A number of the size of a picture: more digits than that is no size.
        if (digits.length() > 12 || digits.containsOnly (".") || digits.indexOfChar ('.') != digits.lastIndexOfChar ('.'))
            return fail();
        return digits.getDoubleValue();
    }

    juce::String name()
    {
        juce::String text;
        while (text.length() <= 64 && (juce::CharacterFunctions::isLetterOrDigit (*p) || *p == '_'))
            text << p.getAndAdvance();
        return text;
    }

    // Counts the levels open at once, not those met in all: the 33rd inside one another fails.
    template <typename Read>
    double nested (Read&& read)
    {
        if (++depth > maxDepth)
            return fail();
        const auto value = read();
        --depth;
        return value;
    }

    bool expect (juce::juce_wchar c)
    {
        skipBlanks();
        if (*p != c)
            return false;
        ++p;
        return true;
    }

    void skipBlanks()
    {
        while (juce::CharacterFunctions::isWhitespace (*p))
            ++p;
    }

    // The 0.0 only lets the callers unwind; the loops in sum() and product() stop once ok is
    // false.
    double fail()
    {
        ok = false;
        return 0.0;
    }

    juce::String::CharPointerType p;
    const std::map<juce::String, double>& variables;
    int depth = 0;
    bool ok = true;
};
} // namespace isf_pass

double IsfPass::evaluate (const juce::String& expression, const std::map<juce::String, double>& variables, double fallback)
{
    if (expression.trim().isEmpty() || expression.length() > 1024)
        return fallback;
    double value = 0.0;
    return isf_pass::SizeExpression (expression, variables).read (value) ? value : fallback;
}

// With $WIDTH at 1281, "$WIDTH/2" is 640.5 and gives 641. The fallback passes through the same
// limits, so a fallback of 0 becomes 1.
int IsfPass::pixels (const juce::String& expression, const std::map<juce::String, double>& variables, int fallback)
{
    const auto value = evaluate (expression, variables, (double) fallback);
    return (int) juce::jlimit (1.0, (double) maxSide, std::round (value));
}

} // namespace video
