#pragma once

#include "maquillage/scripting/DataSource.h"
#include "maquillage/scripting/DataSourceListener.h"

#include <juce_graphics/juce_graphics.h>

namespace marlowfen_engine_video
{

class TitlerCommands;

/** The skin's list of the typefaces a title can be set in ("data://titler/fonts"): the ones this
    system has, sorted, with the title's chosen (a stand-in, which becomes the title's, when the
    system lacks it). Choosing one sets the title's typeface. Message thread. */
class TitlerFontList final : private maquillage::DataSourceListener
{
public:
    static constexpr const char* uri = "data://titler/fonts";

    /** Lists the typefaces (or the given names, for a test) and registers the list with the skin's
        registry. */
    explicit TitlerFontList (TitlerCommands& titler, juce::StringArray typefaces = juce::Font::findAllTypefaceNames());
    ~TitlerFontList() override;

    maquillage::DataSource& getSource() noexcept { return source; }

private:
    /** The entry of the titler's typeface, or of its stand-in; -1 when nothing is listed. */
    int entryOfCurrentFont() const;
    void selectionChanged (maquillage::DataSourceBase*) override;

    TitlerCommands& titler;
    maquillage::DataSource source { uri, maquillage::DataSource::singleSelection, maquillage::DataSource::allAvailable };

    JUCE_DECLARE_NON_COPYABLE (TitlerFontList)
};

} // namespace marlowfen_engine_video
