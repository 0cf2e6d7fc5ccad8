#include "lube/text/Automaton.h"

#include "lube/text/IteratorRangeSource.h"
#include "lube/text/PrettyLinePrinter.h"
#include "lube/text/StandardOutputLineWriter.h"

#include <utility>

namespace lube
{

/** The compiled state graph, with the fragment stack used while building it and the candidate
    lists used while matching. States refer to one another by index; every traversal is
    iterative, so no rule or input depth can exhaust the call stack. */
class Automaton::Graph
{
public:
    struct State
    {
        enum class Kind : std::uint8_t { empty, symbols, forking, token };

        Kind kind;
        int next = -1;              // successor; a fork's first branch
        int second = -1;            // a fork's second branch
        std::int64_t from = 0;      // accepted codes of a symbols state
        std::int64_t to = -1;
        int token = 0;
        std::int64_t mark = -1;     // step at which the state last joined a candidate list
    };

    /** A successor field still unset: the state's index times two, plus one for `second`. */
    using Exit = int;

    struct Fragment
    {
        int start;
        std::vector<Exit> exits;
    };

    Graph() { states.reserve (2048); }

    //==============================================================================
    void pushSymbols (std::int64_t from, std::int64_t to)
    {
        const auto s = addState ({ State::Kind::symbols, -1, -1, from, to });
        fragments.push_back ({ s, { s * 2 } });
    }

    void pushEmpty()
    {
        const auto s = addState ({ State::Kind::empty });
        fragments.push_back ({ s, { s * 2 } });
    }

    void concatenate()
    {
        auto b = pop();
        auto& a = fragments.back();
        pointExits (a, b.start);
        a.exits = std::move (b.exits);
    }

    void alternate()
    {
        auto b = pop();
        auto& a = fragments.back();
        a.start = addState ({ State::Kind::forking, a.start, b.start });
        a.exits.insert (a.exits.end(), b.exits.begin(), b.exits.end());
    }

    void repeat()
    {
        auto& a = fragments.back();
        const auto fork = addState ({ State::Kind::forking, a.start });
        pointExits (a, fork);
        a.start = fork;
        // Only the fork's second branch leaves the loop, also when the body can match the
        // empty text (the marks of the closure stop the loop of empty moves that makes).
        a.exits.assign (1, fork * 2 + 1);
    }

    void tokenize (int token)
    {
        auto& a = fragments.back();
        State state { State::Kind::token };
        state.token = token;
        pointExits (a, addState (state));
        a.exits.clear();
    }

    /** Chains the pushed fragments with forks, first pushed first, into the graph's start. */
    void finish()
    {
        while (fragments.size() > 1)
            alternate();

        start = fragments.back().start;
        fragments.clear();
        follow (start, initialClosure, ++step);
    }

    //==============================================================================
    int match (core::Source<unsigned int>& source, std::vector<unsigned int>& text, int endToken, int noMatchToken)
    {
        text.clear();

        if (! hasInput (source))
            return endToken;

        restart (current);

        for (;;)
        {
            if (! hasInput (source))
            {
                const auto* accepted = firstToken (current);

                if (accepted == nullptr)
                    return noMatchToken;

                return accepted->token == separatorToken ? endToken : accepted->token;
            }

            const auto c = take (source);
            advance (c);
            text.push_back (c);

            // While candidates survive, read on. With a single character read, nothing starts
            // with it: the rest of the input becomes one no-match token.
            if (! current.empty() || text.size() == 1)
                continue;

            const auto* accepted = firstToken (previous);

            if (accepted == nullptr)
                continue;

            source.pushedBack.push_back (c);
            text.pop_back();

            if (accepted->token != separatorToken)
                return accepted->token;

            text.clear();
            restart (current);
        }
    }

private:
    int addState (const State& state)
    {
        states.push_back (state);
        return (int) states.size() - 1;
    }

    Fragment pop()
    {
        auto top = std::move (fragments.back());
        fragments.pop_back();
        return top;
    }

    void pointExits (const Fragment& fragment, int target)
    {
        for (const auto exit : fragment.exits)
        {
            auto& state = states[(size_t) (exit / 2)];
            (exit % 2 == 0 ? state.next : state.second) = target;
        }
    }

    static bool hasInput (core::Source<unsigned int>& source)
    {
        return ! source.pushedBack.empty() || source.hasMore();
    }

    static unsigned int take (core::Source<unsigned int>& source)
    {
        if (source.pushedBack.empty())
            return source.read();

        const auto c = source.pushedBack.back();
        source.pushedBack.pop_back();
        return c;
    }

    /** Fills the list with the states reachable from start without input. The graph does not
        change while it is compiled, so neither does that list: it is worked out once. */
    void restart (std::vector<int>& list)
    {
        list = initialClosure;
    }

    /** Moves the candidates over one character into `current`; the old list becomes `previous`. */
    void advance (unsigned int c)
    {
        ++step;
        next.clear();

        for (const auto s : current)
        {
            const auto& state = states[(size_t) s];

            if (state.kind == State::Kind::symbols && state.from <= c && c <= state.to)
                follow (state.next, next, step);
        }

        std::swap (previous, current);
        std::swap (current, next);
    }

    /** Appends, in depth-first order (a fork's first branch before its second), every symbols or
        token state reachable from s through empty moves, each at most once per step. The step
        counter never restarts, so marks from earlier matches need no clearing. */
    void follow (int s, std::vector<int>& list, std::int64_t stepNumber)
    {
        pending.clear();
        pending.push_back (s);

        while (! pending.empty())
        {
            const auto index = pending.back();
            pending.pop_back();

            if (index < 0)
                continue;

            auto& state = states[(size_t) index];

            if (state.mark == stepNumber)
                continue;

            state.mark = stepNumber;

            switch (state.kind)
            {
                case State::Kind::symbols:
                case State::Kind::token:    list.push_back (index); break;
                case State::Kind::empty:    pending.push_back (state.next); break;
                case State::Kind::forking:  pending.push_back (state.second);
                                            pending.push_back (state.next); break;
            }
        }
    }

    const State* firstToken (const std::vector<int>& list) const
    {
        for (const auto s : list)
            if (states[(size_t) s].kind == State::Kind::token)
                return &states[(size_t) s];

        return nullptr;
    }

    std::vector<State> states;
    std::vector<Fragment> fragments;
    int start = -1;

    std::vector<int> initialClosure;

    std::int64_t step = 0;
    std::vector<int> current, next, previous, pending;
};

//==============================================================================
namespace detail_automaton
{

/** A code as printed in a rule: the character itself, or its hex value where that would not show. */
juce::String symbolText (std::int64_t code)
{
    if (code >= 0x20 && code <= 0x10ffff && code != 0x7f && ! (code >= 0xd800 && code <= 0xdfff))
        return juce::String::charToString ((juce::juce_wchar) code);

    return "0x" + juce::String::toHexString (code);
}

void printBranches (PrettyLinePrinter& printer, const juce::String& name,
                    const Automaton::Rule& first, const Automaton::Rule* second)
{
    printer.writeLine (name + "(");
    {
        PrettyLinePrinter::Indent indent (printer);
        first.print (printer);

        if (second != nullptr)
        {
            printer.writeLine (",");
            second->print (printer);
        }
    }
    printer.writeLine (")");
}

Automaton::RulePtr cloneOf (const Automaton::RulePtr& rule)
{
    return Automaton::RulePtr (rule->clone());
}

} // namespace detail_automaton

//==============================================================================
Automaton::Rule* Automaton::EmptyRule::clone() const              { return new EmptyRule(); }
void Automaton::EmptyRule::build (Graph& graph) const              { graph.pushEmpty(); }
void Automaton::EmptyRule::print (PrettyLinePrinter& printer) const { printer.writeLine ("EmptyRule"); }

Automaton::SymbolMatchingRule::SymbolMatchingRule (int s) : symbol (s) {}
Automaton::Rule* Automaton::SymbolMatchingRule::clone() const { return new SymbolMatchingRule (symbol); }
void Automaton::SymbolMatchingRule::build (Graph& graph) const { graph.pushSymbols (symbol, symbol); }

void Automaton::SymbolMatchingRule::print (PrettyLinePrinter& printer) const
{
    printer.writeLine ("SymbolMatchingRule(" + detail_automaton::symbolText (symbol) + ")");
}

Automaton::SymbolRangeRule::SymbolRangeRule (int f, int t) : from (f), to (t) {}
Automaton::Rule* Automaton::SymbolRangeRule::clone() const { return new SymbolRangeRule (from, to); }
void Automaton::SymbolRangeRule::build (Graph& graph) const { graph.pushSymbols (from, to); }

void Automaton::SymbolRangeRule::print (PrettyLinePrinter& printer) const
{
    printer.writeLine ("SymbolRangeRule(" + detail_automaton::symbolText (from) + "-"
                       + detail_automaton::symbolText (to) + ")");
}

Automaton::UnaryRule::UnaryRule (const char* n, RulePtr c) : name (n), child (std::move (c)) {}

void Automaton::UnaryRule::print (PrettyLinePrinter& printer) const
{
    detail_automaton::printBranches (printer, name, *child, nullptr);
}

Automaton::RepetitionRule::RepetitionRule (RulePtr c) : UnaryRule ("RepetitionRule", std::move (c)) {}
Automaton::Rule* Automaton::RepetitionRule::clone() const { return new RepetitionRule (detail_automaton::cloneOf (child)); }

void Automaton::RepetitionRule::build (Graph& graph) const
{
    child->build (graph);
    graph.repeat();
}

Automaton::BinaryRule::BinaryRule (const char* n, RulePtr l, RulePtr r)
    : name (n), left (std::move (l)), right (std::move (r))
{
}

void Automaton::BinaryRule::print (PrettyLinePrinter& printer) const
{
    detail_automaton::printBranches (printer, name, *left, right.get());
}

Automaton::AlternationRule::AlternationRule (RulePtr l, RulePtr r)
    : BinaryRule ("AlternationRule", std::move (l), std::move (r))
{
}

Automaton::Rule* Automaton::AlternationRule::clone() const
{
    return new AlternationRule (detail_automaton::cloneOf (left), detail_automaton::cloneOf (right));
}

void Automaton::AlternationRule::build (Graph& graph) const
{
    left->build (graph);
    right->build (graph);
    graph.alternate();
}

Automaton::ConcatenationRule::ConcatenationRule (RulePtr l, RulePtr r)
    : BinaryRule ("ConcatenationRule", std::move (l), std::move (r))
{
}

Automaton::Rule* Automaton::ConcatenationRule::clone() const
{
    return new ConcatenationRule (detail_automaton::cloneOf (left), detail_automaton::cloneOf (right));
}

void Automaton::ConcatenationRule::build (Graph& graph) const
{
    left->build (graph);
    right->build (graph);
    graph.concatenate();
}

Automaton::TokenRule::TokenRule (int t, RulePtr r) : token (t), rule (std::move (r)) {}
Automaton::Rule* Automaton::TokenRule::clone() const { return new TokenRule (token, detail_automaton::cloneOf (rule)); }

void Automaton::TokenRule::build (Graph& graph) const
{
    rule->build (graph);
    graph.tokenize (token);
}

void Automaton::TokenRule::print (PrettyLinePrinter& printer) const
{
    printer.writeLine ("TokenRule(");
    {
        PrettyLinePrinter::Indent indent (printer);
        printer.writeLine (juce::String (token) + ",");
        rule->print (printer);
    }
    printer.writeLine (")");
}

//==============================================================================
Automaton::Automaton (int end, int noMatch) : endToken (end), noMatchToken (noMatch) {}

Automaton::~Automaton() = default;

void Automaton::addTokenRule (std::vector<std::unique_ptr<TokenRule>>& list, int token, RulePtr rule)
{
    if (rule == nullptr)
        return;

    list.push_back (std::make_unique<TokenRule> (token, std::move (rule)));
    graph.reset();
}

void Automaton::addRule (int token, RulePtr rule)            { addTokenRule (rules, token, std::move (rule)); }
void Automaton::addLowPriorityRule (int token, RulePtr rule) { addTokenRule (lowPriorityRules, token, std::move (rule)); }
void Automaton::addSeparatorRule (RulePtr rule)              { addRule (separatorToken, std::move (rule)); }

void Automaton::compile()
{
    graph = std::make_unique<Graph>();

    for (const auto& rule : rules)
        rule->build (*graph);

    for (const auto& rule : lowPriorityRules)
        rule->build (*graph);

    graph->finish();
}

int Automaton::match (core::Source<unsigned int>& source, std::vector<unsigned int>& text)
{
    if (rules.empty() && lowPriorityRules.empty())
    {
        text.clear();
        return noMatchToken;
    }

    if (graph == nullptr)
        compile();

    return graph->match (source, text, endToken, noMatchToken);
}

int Automaton::match (const unsigned int* codes, size_t numCodes, std::vector<unsigned int>& text)
{
    core::IteratorRangeSource<const unsigned int*> source (codes, codes + numCodes);
    return match (source, text);
}

bool Automaton::matchesSequence (core::Source<unsigned int>& source, const int* expected, size_t count)
{
    std::vector<unsigned int> text;

    for (size_t i = 0; i < count; ++i)
        if (match (source, text) != expected[i])
            return false;

    return true;
}

bool Automaton::matchesSequence (const unsigned int* codes, size_t numCodes, const int* expected, size_t count)
{
    core::IteratorRangeSource<const unsigned int*> source (codes, codes + numCodes);
    return matchesSequence (source, expected, count);
}

void Automaton::printRules (LineWriter& target) const
{
    PrettyLinePrinter printer (target, " ", 1, 0);

    for (const auto& rule : rules)
        rule->print (printer);

    for (const auto& rule : lowPriorityRules)
        rule->print (printer);
}

void Automaton::printRules() const
{
    StandardOutputLineWriter out;
    printRules (out);
}

//==============================================================================
Automaton::RulePtr Automaton::symbol (int code) { return std::make_unique<SymbolMatchingRule> (code); }
Automaton::RulePtr Automaton::empty()           { return std::make_unique<EmptyRule>(); }

Automaton::RulePtr Automaton::alternation (RulePtr a, RulePtr b)
{
    return std::make_unique<AlternationRule> (std::move (a), std::move (b));
}

Automaton::RulePtr Automaton::concatenation (RulePtr a, RulePtr b)
{
    return std::make_unique<ConcatenationRule> (std::move (a), std::move (b));
}

Automaton::RulePtr Automaton::repetition (RulePtr a) { return std::make_unique<RepetitionRule> (std::move (a)); }
Automaton::RulePtr Automaton::optional (RulePtr a)   { return alternation (std::move (a), empty()); }

namespace detail_automaton
{

/** The bytes of text, first to last, folded from the right: join (b0, join (b1, ... bn)). */
template <typename Join>
Automaton::RulePtr foldBytes (const juce::String& text, Join join)
{
    const char* bytes = text.toRawUTF8();
    auto i = (int) text.getNumBytesAsUTF8();

    if (i == 0)
        return Automaton::empty();

    auto rule = Automaton::symbol ((signed char) bytes[--i]);

    while (i > 0)
        rule = join (Automaton::symbol ((signed char) bytes[--i]), std::move (rule));

    return rule;
}

} // namespace detail_automaton

Automaton::RulePtr Automaton::literal (const juce::String& text)
{
    return detail_automaton::foldBytes (text, [] (RulePtr a, RulePtr b) { return concatenation (std::move (a), std::move (b)); });
}

Automaton::RulePtr Automaton::anyOf (const juce::String& chars)
{
    return detail_automaton::foldBytes (chars, [] (RulePtr a, RulePtr b) { return alternation (std::move (a), std::move (b)); });
}

Automaton::RulePtr Automaton::range (int from, int to) { return std::make_unique<SymbolRangeRule> (from, to); }

Automaton::RulePtr Automaton::anyExcept (int a, int b)
{
    // Codes outside 0-255 exclude nothing; clamping them keeps the sums below from overflowing.
    // Pieces left empty by adjacent or equal exceptions match nothing; none reaches past 255.
    const auto lo = juce::jlimit (-1, 256, juce::jmin (a, b));
    const auto hi = juce::jlimit (-1, 256, juce::jmax (a, b));

    return alternation (alternation (range (0, juce::jmin (lo - 1, 255)),
                                     range (juce::jmax (lo + 1, 0), juce::jmin (hi - 1, 255))),
                        range (juce::jmax (hi + 1, 0), 255));
}

Automaton::RulePtr Automaton::digit()         { return range ('0', '9'); }
Automaton::RulePtr Automaton::letter()        { return alternation (range ('a', 'z'), range ('A', 'Z')); }
Automaton::RulePtr Automaton::letterOrDigit() { return alternation (letter(), digit()); }

} // namespace lube
