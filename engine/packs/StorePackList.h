#pragma once

#include "engine/packs/StoreListComponent.h"

namespace marlowfen_engine
{

class PreviewPad;

/** The store's list of sample packs, or of video packs in the video product. */
class StorePackList : public StoreListComponent
{
public:
    /** previewPad may be null (no auditioning). */
    StorePackList (Store& store, PreviewPad* previewPad, bool videoPacks);

private:
    int getNumRows() override;
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;

    PreviewPad* const previewPad;
    const bool videoPacks;
};

} // namespace marlowfen_engine
