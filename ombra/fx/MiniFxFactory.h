#pragma once

#include "fx/fx/MacroFx.h"
#include "ombra/fx/MiniFxCatalogue.h"

#include <memory>

namespace ombra
{

/** Makes the effects a mini FX hosts. The engine provides the real one. Message thread. */
class MiniFxFactory
{
public:
    virtual ~MiniFxFactory() = default;

    /** A new effect of the category, or null when the factory has none. */
    virtual std::unique_ptr<fx::MacroFx> createEffect (int category) = 0;
    /** Applies a catalogue entry's creation data to an effect this factory made. */
    virtual void configureEffect (fx::MacroFx& effect, int fxKind, int presetNumber) = 0;
    /** The catalogue of set false or true, owned by the factory's creator. */
    virtual const MiniFxCatalogue& getCatalogue (bool set) const = 0;
};

/** Builds the process-wide mini-FX factory over two catalogues (one per set) that it fills; the
    caller keeps the catalogues alive while the factory is in use. Message thread. */
class MiniFxFactoryCreator
{
public:
    virtual ~MiniFxFactoryCreator() = default;

    /** Deletes the factory it built before, if any, and returns the new one (which it owns). */
    virtual MiniFxFactory* createFactory (MiniFxCatalogue& firstSet, MiniFxCatalogue& secondSet) = 0;
};

} // namespace ombra
