/*
 * Fills the store list with either the video or the sample packs of the catalogue; titles, header,
 * row count and row items all follow the one flag given to the constructor. Row cells are reused:
 * refreshComponentForRow() hands an existing cell its new item and makes one only when there is
 * none of the right type.
 */
#include "engine/packs/StorePackList.h"

#include "engine/packs/ListFooter.h"
#include "engine/packs/StorePackListCell.h"
#include "engine/packs/StorePictures.h"

namespace marlowfen_engine
{

StorePackList::StorePackList (Store& s, PreviewPad* pad, bool video) : StoreListComponent (s), previewPad (pad), videoPacks (video)
{
    setTitles (juce::translate (videoPacks ? "VIDEO PACKS" : "SAMPLE PACKS"),
               juce::translate (videoPacks ? "Play with more video" : "Play with more music"));
    setHeader (StorePictures::header (videoPacks));
    setFooter (std::make_unique<ListFooter> (store.getCatalogue()));
    // Comes last, as attaching makes the list box call getNumRows(), which reads videoPacks and
    // the catalogue.
    attachModel();
}

int StorePackList::getNumRows()
{
    auto& catalogue = store.getCatalogue();
    return videoPacks ? catalogue.getNumVideoPacks() : catalogue.getNumSamplePacks();
}

juce::Component* StorePackList::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    auto& catalogue = store.getCatalogue();

    // The list box may ask for rows past the end; the component it passes in is then ours to
    // delete.
    if (row < 0 || row >= getNumRows())
    {
        delete existing;
        return nullptr;
    }

    auto* cell = dynamic_cast<StorePackListCell*> (existing);

    if (cell == nullptr)
    {
        delete existing;
        cell = new StorePackListCell (store, previewPad, videoPacks);
    }

    cell->setItem (videoPacks ? catalogue.getVideoPack (row) : catalogue.getSamplePack (row));
    cell->resized();
    return cell;
}

} // namespace marlowfen_engine
