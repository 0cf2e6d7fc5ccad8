/*
 * Pins down the life of a lazily made object: its own constructor gets null for it, racing first
 * calls share one object, and a call after destroy() makes a fresh one. The holders are globals
 * and the counters are static or global, so they outlive the objects they count, and each test
 * destroys what it made. The preset tests check order, lookup by name and clearing on a local
 * registry, then deletion and remaking of the shared MIDI one.
 */
#include "control/PresetRegistry.h"
#include "control/LazySingleton.h"
#include "control/midi/MidiPresetRegistry.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace lazy_singleton_tests
{

// The constructor below names the holder, so the holder is declared first, while the type is still
// incomplete.
struct SelfAsking;
control::LazySingleton<SelfAsking> selfAskingHolder;

/** Asks for itself while it is being made, as a registry whose presets look the registry up would. */
struct SelfAsking
{
    SelfAsking()
    {
        seenWhileMade = selfAskingHolder.get();
        ++made;
    }

    static inline SelfAsking* seenWhileMade = nullptr;
    static inline int made = 0;
};

TEST (LazySingleton, ACallFromInsideTheConstructorGetsNull)
{
    auto* first = selfAskingHolder.get();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (SelfAsking::seenWhileMade, nullptr);
    EXPECT_EQ (selfAskingHolder.get(), first);
    // seenWhileMade starts as null too, so this count is what proves that the constructor ran, and
    // ran once for two outer calls and the inner one.
    EXPECT_EQ (SelfAsking::made, 1);

    selfAskingHolder.destroy();
    EXPECT_FALSE (selfAskingHolder.exists());
    EXPECT_NE (selfAskingHolder.get(), nullptr) << "a later call makes a fresh one";
    EXPECT_EQ (SelfAsking::made, 2);
    selfAskingHolder.destroy();
}

struct Slow;
control::LazySingleton<Slow> slowHolder;
std::atomic<int> slowMade { 0 };

/** Takes its time being made, so that other first calls arrive meanwhile. */
struct Slow
{
    Slow()
    {
        // Counted before the wait, so a second construction that starts meanwhile shows in the
        // total even if its object is dropped.
        ++slowMade;
        for (int i = 0; i < 1000; ++i)
            std::this_thread::yield();
        value = 42;
    }
    int value = 0;
};

TEST (LazySingleton, FirstCallsFromManyThreadsMakeOneObject)
{
    std::atomic<bool> go { false };
    std::vector<Slow*> seen (8, nullptr);
    std::vector<int> values (8, 0);
    std::vector<std::thread> threads;

    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back ([&, t] {
            // Holding every thread here until all are started makes their first calls overlap;
            // otherwise the first could finish the object before the last one asks.
            while (! go.load())
                std::this_thread::yield();
            // Each thread writes only its own element of vectors sized beforehand, so no lock is
            // needed; the joins come before the checks read them.
            seen[t] = slowHolder.get();
            values[t] = seen[t]->value;   // a half-made object would show 0
        });

    go.store (true);
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (slowMade.load(), 1);
    for (size_t t = 0; t < seen.size(); ++t)
    {
        EXPECT_EQ (seen[t], seen[0]) << t;
        EXPECT_EQ (values[t], 42) << t;
    }
    slowHolder.destroy();
}

struct NamedPresetCase
{
    const char* find;
    int expectedIndex;   // -1: not found
};

TEST (PresetRegistry, PresetsKeepTheirOrderAndTheFirstOfANameIsFound)
{
    control::PresetRegistry<control::MappingPreset> registry;
    registry.add (std::make_unique<control::MappingPreset> (lube::Id (1), "Trigger"));
    registry.add (std::make_unique<control::MappingPreset> (lube::Id (2), "Holder"));
    registry.add (std::make_unique<control::MappingPreset> (lube::Id (3), "Trigger"));

    ASSERT_EQ (registry.getNumPresets(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (registry.getPreset (i)->getId(), lube::Id ((std::uint64_t) i + 1));
    EXPECT_EQ (registry.getPreset (3), nullptr);
    EXPECT_EQ (registry.getPreset (-1), nullptr);

    // "Trigger" is held at 0 and 2 and must give 0; "trigger" differs in case alone and must give
    // null.
    for (auto [name, index] : { NamedPresetCase { "Trigger", 0 }, { "Holder", 1 }, { "trigger", -1 }, { "", -1 } })
        EXPECT_EQ (registry.findByName (name), index < 0 ? nullptr : registry.getPreset (index)) << name;

    registry.clear();
    EXPECT_EQ (registry.getNumPresets(), 0);
    EXPECT_EQ (registry.findByName ("Trigger"), nullptr);
}

TEST (PresetRegistry, TheMidiRegistryIsMadeAgainEmptyAfterItsDeletion)
{
    auto* midiRegistry = midi::MidiPresetRegistry::getInstance();
    ASSERT_NE (midiRegistry, nullptr);
    EXPECT_EQ (midi::MidiPresetRegistry::getInstance(), midiRegistry);

    midiRegistry->add (std::make_unique<midi::MidiMappingPreset> (lube::Id (1), "Trigger"));
    midi::MidiPresetRegistry::deleteInstance();
    // The preset added above is the witness: a surviving registry would count 1. Comparing
    // pointers would prove nothing, as a new object may get the old address.
    EXPECT_EQ (midi::MidiPresetRegistry::getInstance()->getNumPresets(), 0) << "made again, empty";
    midi::MidiPresetRegistry::deleteInstance();
}

} // namespace lazy_singleton_tests
