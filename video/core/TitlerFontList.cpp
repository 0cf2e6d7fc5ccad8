/*
 * Fills a single-selection list with typeface names and passes each choice to the titler. The
 * constructor settles the starting entry before it listens or registers; from then on a selection
 * change sets the typeface.
 */
#include "video/core/TitlerFontList.h"

#include "maquillage/scripting/DataSourceRegistry.h"
#include "video/core/TitlerCommands.h"

namespace marlowfen_engine_video
{

TitlerFontList::TitlerFontList (TitlerCommands& commands, juce::StringArray typefaces) : titler (commands)
{
    typefaces.removeEmptyStrings();
    // Case is ignored, so "Arial" and "ARIAL" give one entry, the first.
    typefaces.removeDuplicates (true);
    typefaces.sortNatural();
    for (const auto& name : typefaces)
    {
        juce::PropertySet item;
        item.setValue (maquillage::DataSource::defaultKey.toString(), name);
        source.addItem (item, false);
    }
    if (const int current = entryOfCurrentFont(); current >= 0)
    {
        source.setSelected (current, true, false);
        titler.setTextFont (source.getStringAt (current, maquillage::DataSource::defaultKey.toString()));
    }
    // Listening starts after the initial selection, which therefore does not come back through
    // selectionChanged.
    source.addListener (this, false);
    maquillage::DataSourceRegistry::getInstance().registerDataSource (&source, false);
}

TitlerFontList::~TitlerFontList()
{
    source.removeListener (this);
    // The registry may already be gone at shutdown and must not be created again just for this.
    if (auto* registry = maquillage::DataSourceRegistry::getInstanceWithoutCreating())
        registry->unregisterDataSource (&source);
}

int TitlerFontList::entryOfCurrentFont() const
{
    // A typeface the system lacks is drawn in a stand-in: the titler's first, Arial, in the one
    // with its metrics, or in the toolkit's sans serif.
    for (const auto& name : { titler.getTextFont(), juce::String ("Liberation Sans"), juce::String ("DejaVu Sans") })
        if (const int listed = source.indexOfString (name); listed >= 0)
            return listed;
    // With none of the three names listed, the first in sorted order serves; -1 leaves the
    // titler's typeface untouched.
    return source.getNumItems() > 0 ? 0 : -1;
}

void TitlerFontList::selectionChanged (maquillage::DataSourceBase*)
{
    // With nothing selected the title keeps its typeface.
    if (const int chosen = source.getFirstSelectedIndex(); chosen >= 0)
        titler.setTextFont (source.getStringAt (chosen, maquillage::DataSource::defaultKey.toString()));
}

} // namespace marlowfen_engine_video
