#pragma once

#include "base/core/Clonable.h"
#include "lube/model/Properties.h"
#include "lube/model/Values.h"

#include <memory>
#include <vector>

namespace program
{

/** Turns the words of a command line into named option values and a list of argument values, and
    writes the usage text of what was declared. Options come first (flags, matched exactly as "--long"
    or "-s"); "--" ends them; the argument elements then take the remaining words in declaration order.
    Word 0 is the executable and is never looked at. */
class CommandLineParser
{
public:
    /** One declared element; appends its usage text. */
    class ElementParser
    {
    public:
        virtual ~ElementParser() = default;
        virtual void appendUsage (juce::String& usage) const = 0;
    };

    /** An option: matches the word at the position or leaves everything as it was. */
    class OptionParser : public ElementParser, public core::Clonable<OptionParser>
    {
    public:
        OptionParser (bool stopsOptionParsing, juce::juce_wchar shortName, const juce::String& longName);

        /** False fails the whole parse. On a match moves position on and may set stop. */
        virtual bool parse (const juce::StringArray& words, int& position, bool& stop, lube::Properties& options) const = 0;

    protected:
        bool matches (const juce::String& word) const;

        bool stopsOptionParsing;
        juce::juce_wchar shortName;
        juce::String longName;
    };

    /** A flag: stores true under its property name when met. */
    class FlagParser : public OptionParser
    {
    public:
        FlagParser (const juce::String& propertyName, const juce::String& longName, juce::juce_wchar shortName, bool stops);

        OptionParser* clone() const override { return new FlagParser (*this); }
        void appendUsage (juce::String& usage) const override;
        bool parse (const juce::StringArray& words, int& position, bool& stop, lube::Properties& options) const override;

    private:
        juce::String propertyName;
    };

    /** Takes words from the position on; at least getMinimumCount words remain when it runs. */
    class ArgumentParser : public ElementParser, public core::Clonable<ArgumentParser>
    {
    public:
        virtual int getMinimumCount() const { return 0; }
        virtual bool parse (const juce::StringArray& words, int& position, lube::Values& arguments) const = 0;
    };

    /** Exactly one word, as text. */
    class SingleArgumentParser : public ArgumentParser
    {
    public:
        explicit SingleArgumentParser (const juce::String& name) : name (name) {}

        ArgumentParser* clone() const override { return new SingleArgumentParser (*this); }
        void appendUsage (juce::String& usage) const override;
        int getMinimumCount() const override { return 1; }
        bool parse (const juce::StringArray& words, int& position, lube::Values& arguments) const override;

    private:
        juce::String name;
    };

    /** Between minimum and maximum words (maximum 0: no limit). */
    class ListParser : public ArgumentParser
    {
    public:
        ListParser (int minimum, int maximum, const juce::String& name) : minimum (minimum), maximum (maximum), name (name) {}

        int getMinimumCount() const override { return minimum; }

    protected:
        int minimum, maximum;
        juce::String name;
    };

    /** Words as texts. */
    class ArgumentListParser : public ListParser
    {
    public:
        using ListParser::ListParser;

        ArgumentParser* clone() const override { return new ArgumentListParser (*this); }
        void appendUsage (juce::String& usage) const override;
        bool parse (const juce::StringArray& words, int& position, lube::Values& arguments) const override;
    };

    /** Files opened for reading, one input-stream value each; words starting with "-" are counted
        but add nothing. Relative names are taken under the working folder at the time of parsing. */
    class InputListParser : public ListParser
    {
    public:
        using ListParser::ListParser;

        ArgumentParser* clone() const override { return new InputListParser (*this); }
        void appendUsage (juce::String& usage) const override;
        bool parse (const juce::StringArray& words, int& position, lube::Values& arguments) const override;
    };

    CommandLineParser() = default;
    CommandLineParser (const CommandLineParser& other);
    CommandLineParser& operator= (const CommandLineParser& other);

    void addStoppingFlag (const juce::String& propertyName, const juce::String& longName, juce::juce_wchar shortName);
    void addFlag (const juce::String& propertyName, const juce::String& longName, juce::juce_wchar shortName);
    void addArgument (const juce::String& name);
    void addOptionalArgument (const juce::String& name);
    void addArgumentList (const juce::String& name, int minimum, int maximum);
    void addInputList (const juce::String& name, int minimum, int maximum);

    void addOptionParser (std::unique_ptr<OptionParser> parser);
    void addArgumentParser (std::unique_ptr<ArgumentParser> parser);

    /** False for a bad command line; values stored before the failure stay. */
    bool parse (const juce::StringArray& words, lube::Properties& options, lube::Values& arguments) const;

    /** Appends every option's usage, "[ -- ] ", then every argument's usage, each followed by a blank. */
    void getUsage (juce::String& usage) const;

private:
    /** False when an option failed; stop when a stopping flag was met. */
    bool parseOptions (const juce::StringArray& words, int& position, bool& stop, lube::Properties& options) const;
    bool parseArguments (const juce::StringArray& words, int& position, lube::Values& arguments) const;

    std::vector<std::unique_ptr<OptionParser>> optionParsers;
    std::vector<std::unique_ptr<ArgumentParser>> argumentParsers;
};

} // namespace program
