/*
 * Parses a command line in two phases that share one position index, which each parser moves past
 * the words it takes. The options are scanned first, and the argument parsers then run once each
 * in the order they were added, taking words greedily. A false from a parser ends the whole parse,
 * while a stopping flag ends it early with success and skips the arguments. The usage text comes
 * from the same two lists, so it follows the order of declaration. Copies of the parser clone
 * their elements and share none.
 */
#include "program/framework/CommandLineParser.h"

#include "lube/model/Value.h"

namespace program
{

namespace command_line_parser
{
    bool hasWordAt (const juce::StringArray& words, int position)
    {
        return position >= 0 && position < words.size();
    }

    // Clamped because position may lie past the end: with no words at all and position 1 the
    // difference is -1, which would fail even a parser whose minimum is 0.
    int wordsLeft (const juce::StringArray& words, int position)
    {
        return juce::jmax (0, words.size() - position);
    }

    // The elements are held by base class pointer, so clone() is what keeps their concrete type;
    // each new object is owned by the returned list.
    template <typename Parser>
    std::vector<std::unique_ptr<Parser>> cloneAll (const std::vector<std::unique_ptr<Parser>>& parsers)
    {
        std::vector<std::unique_ptr<Parser>> copies;

        for (const auto& parser : parsers)
            copies.emplace_back (parser->clone());

        return copies;
    }
} // namespace command_line_parser

//==============================================================================
CommandLineParser::OptionParser::OptionParser (bool stops, juce::juce_wchar shortLetter, const juce::String& longText)
    : stopsOptionParsing (stops), shortName (shortLetter), longName (longText)
{
}

// Compares the whole word, case included: for the long name "help", "--help" matches but
// "--help=1" and "--hel" do not.
bool CommandLineParser::OptionParser::matches (const juce::String& word) const
{
    return word == "--" + longName || word == "-" + juce::String::charToString (shortName);
}

CommandLineParser::FlagParser::FlagParser (const juce::String& property, const juce::String& longText,
                                           juce::juce_wchar shortLetter, bool stops)
    : OptionParser (stops, shortLetter, longText), propertyName (property)
{
}

void CommandLineParser::FlagParser::appendUsage (juce::String& usage) const
{
    usage << "[ -" << juce::String::charToString (shortName) << " | " << longName << " ]";
}

bool CommandLineParser::FlagParser::parse (const juce::StringArray& words, int& position, bool& stop,
                                           lube::Properties& options) const
{
    // No match is a success with the position unchanged, which parseOptions reads as "try the next
    // option".
    if (! command_line_parser::hasWordAt (words, position) || ! matches (words[position]))
        return true;

    if (stopsOptionParsing)
        stop = true;

    // The flag's word is used up before the value is stored; if the property set refuses the
    // value, the false ends the parse.
    ++position;
    return options.setProperty (propertyName, lube::Value (true));
}

//==============================================================================
void CommandLineParser::SingleArgumentParser::appendUsage (juce::String& usage) const
{
    usage << "<" << name << ">";
}

bool CommandLineParser::SingleArgumentParser::parse (const juce::StringArray& words, int& position,
                                                     lube::Values& arguments) const
{
    // parseArguments has already checked the minimum; this keeps the access in range for a direct
    // call too.
    if (! command_line_parser::hasWordAt (words, position))
        return false;

    arguments.add (lube::Value (words[position++]));
    return true;
}

void CommandLineParser::ArgumentListParser::appendUsage (juce::String& usage) const
{
    // Required places come first, then the optional ones: minimum 1 and maximum 3 with the name
    // "n" give "< n > [ n ] [ n ] ". With maximum 0 a single "[ ... ] " stands for the open end.
    for (int i = 0; i < minimum; ++i)
        usage << "< " << name << " > ";

    if (maximum == 0)
        usage << "[ ... ] ";
    else
        for (int i = minimum; i < maximum; ++i)
            usage << "[ " << name << " ] ";
}

bool CommandLineParser::ArgumentListParser::parse (const juce::StringArray& words, int& position,
                                                   lube::Values& arguments) const
{
    // Takes as many words as the maximum allows and holds none back for later parsers. An
    // unlimited list therefore leaves nothing, and a required argument declared after it fails.
    // The minimum is not tested here, as parseArguments does that beforehand.
    for (int taken = 0; command_line_parser::hasWordAt (words, position) && (maximum == 0 || taken < maximum); ++taken)
        arguments.add (lube::Value (words[position++]));

    return true;
}

void CommandLineParser::InputListParser::appendUsage (juce::String& usage) const
{
    const bool optional = minimum <= 0;
    usage << (optional ? "<" : "[") << "file." << name;

    if (maximum == 0)
        usage << " ... ";

    usage << (optional ? ">" : "]");
}

bool CommandLineParser::InputListParser::parse (const juce::StringArray& words, int& position,
                                                lube::Values& arguments) const
{
    int counted = 0;

    // The position moves on in the loop header, so words skipped by continue are passed as well. A
    // false from inside the loop leaves it on the word that failed.
    for (; command_line_parser::hasWordAt (words, position) && (maximum == 0 || counted < maximum); ++position)
    {
        const auto& word = words[position];
        ++counted;

        if (word.startsWith ("-"))
            continue;

        const auto file = juce::File::isAbsolutePath (word) ? juce::File (word)
                                                            : juce::File::getCurrentWorkingDirectory().getChildFile (word);

        // One missing or unreadable file fails the parse; streams opened for earlier words are
        // already in arguments and stay there.
        if (! file.existsAsFile())
            return false;

        auto stream = std::make_unique<juce::FileInputStream> (file);

        if (! stream->openedOk())
            return false;

        lube::Value value;
        // release() gives up the unique_ptr's ownership so that the Owned wrapper takes over the
        // stream; only one of them may delete it.
        value.setInputStream (core::Owned<juce::InputStream> (stream.release()));
        arguments.add (value);
    }

    // Skipped words count towards the minimum: with minimum 2, "-x" and one existing file pass but
    // add a single stream.
    return counted >= minimum;
}

//==============================================================================
CommandLineParser::CommandLineParser (const CommandLineParser& other)
    : optionParsers (command_line_parser::cloneAll (other.optionParsers)),
      argumentParsers (command_line_parser::cloneAll (other.argumentParsers))
{
}

CommandLineParser& CommandLineParser::operator= (const CommandLineParser& other)
{
    if (this != &other)
    {
        // cloneAll finishes the new list before the assignment destroys the old elements.
        optionParsers = command_line_parser::cloneAll (other.optionParsers);
        argumentParsers = command_line_parser::cloneAll (other.argumentParsers);
    }

    return *this;
}

void CommandLineParser::addStoppingFlag (const juce::String& propertyName, const juce::String& longName, juce::juce_wchar shortName)
{
    addOptionParser (std::make_unique<FlagParser> (propertyName, longName, shortName, true));
}

void CommandLineParser::addFlag (const juce::String& propertyName, const juce::String& longName, juce::juce_wchar shortName)
{
    addOptionParser (std::make_unique<FlagParser> (propertyName, longName, shortName, false));
}

void CommandLineParser::addArgument (const juce::String& name)
{
    addArgumentParser (std::make_unique<SingleArgumentParser> (name));
}

void CommandLineParser::addOptionalArgument (const juce::String& name)
{
    // A list of zero or one word: it takes the next word if there is one and succeeds without it.
    addArgumentList (name, 0, 1);
}

void CommandLineParser::addArgumentList (const juce::String& name, int minimum, int maximum)
{
    addArgumentParser (std::make_unique<ArgumentListParser> (minimum, maximum, name));
}

void CommandLineParser::addInputList (const juce::String& name, int minimum, int maximum)
{
    addArgumentParser (std::make_unique<InputListParser> (minimum, maximum, name));
}

void CommandLineParser::addOptionParser (std::unique_ptr<OptionParser> parser)
{
    optionParsers.push_back (std::move (parser));
}

void CommandLineParser::addArgumentParser (std::unique_ptr<ArgumentParser> parser)
{
    argumentParsers.push_back (std::move (parser));
}

bool CommandLineParser::parse (const juce::StringArray& words, lube::Properties& options, lube::Values& arguments) const
{
    // Starts behind the executable's name in word 0.
    int position = 1;
    bool stop = false;

    if (! parseOptions (words, position, stop, options))
        return false;

    // After a stopping flag the argument parsers do not run, so a flag such as "--help" succeeds
    // even when required arguments are absent.
    return stop || parseArguments (words, position, arguments);
}

bool CommandLineParser::parseOptions (const juce::StringArray& words, int& position, bool& stop,
                                      lube::Properties& options) const
{
    // Each match starts the scan again from the first option, so options may come in any order.
    for (size_t i = 0; i < optionParsers.size();)
    {
        const int before = position;

        if (! optionParsers[i]->parse (words, position, stop, options))
            return false;

        // Checked before the scan restarts, so options behind a stopping flag are not read.
        if (stop)
            return true;

        // Progress shows only in the position. With flags a and b declared and the words "-b -a",
        // b matches on the second try, the scan returns to a, and a then matches. It ends once a
        // full pass over the options matches nothing, so an unknown word such as "-z" is left for
        // the arguments.
        i = position != before ? 0 : i + 1;

        if (command_line_parser::hasWordAt (words, position) && words[position] == "--")
        {
            // Steps over the "--" itself, so the words behind it reach the argument parsers even
            // if they look like options.
            ++position;
            return true;
        }
    }

    return true;
}

bool CommandLineParser::parseArguments (const juce::StringArray& words, int& position, lube::Values& arguments) const
{
    for (const auto& parser : argumentParsers)
    {
        // Each minimum is tested against the words left at that moment, after earlier parsers took
        // theirs. An optional argument before a required one therefore takes a lone word, and the
        // required one fails here.
        if (command_line_parser::wordsLeft (words, position) < parser->getMinimumCount())
            return false;

        if (! parser->parse (words, position, arguments))
            return false;
    }

    // Words still left after the last parser do not make the parse fail.
    return true;
}

// Appends to the caller's string without clearing it, so text already there, such as a program
// name, stays in front.
void CommandLineParser::getUsage (juce::String& usage) const
{
    for (const auto& parser : optionParsers)
    {
        parser->appendUsage (usage);
        usage << " ";
    }

    usage << "[ -- ] ";

    for (const auto& parser : argumentParsers)
    {
        parser->appendUsage (usage);
        usage << " ";
    }
}

} // namespace program
