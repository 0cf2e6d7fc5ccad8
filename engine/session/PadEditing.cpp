// What the pad's command table does to a pad's contents: files written as its media path, media
// identifiers (library rows, copies and moves of other pads), renames, keys, artwork, unloading,
// copies to the drumming grid, selection and the pad's triggers.
#include "engine/session/Pad.h"

#include "base/vice/FileUtilities.h"
#include "engine/media/MediaLoader.h"
#include "engine/session/Session.h"
#include "samples/Collection.h"
#include "samples/SamplePad.h"
#include "samples/SampleTrack.h"
#include "services/notices/UserNotices.h"

namespace marlowfen_engine
{

namespace pad_editing
{

/** Reads "C<column>L<row>" (both from 1); false for anything else. */
bool parsePosition (const juce::String& text, int& column, int& row)
{
    const auto upper = text.trim().toUpperCase();
    const int l = upper.indexOfChar ('L');

    if (! upper.startsWithChar ('C') || l < 2 || l == upper.length() - 1)
        return false;

    const auto columnText = upper.substring (1, l), rowText = upper.substring (l + 1);

    if (! columnText.containsOnly ("0123456789") || ! rowText.containsOnly ("0123456789")
        || columnText.length() > 4 || rowText.length() > 4)
        return false;

    column = columnText.getIntValue() - 1;
    row = rowText.getIntValue() - 1;
    return column >= 0 && row >= 0;
}

} // namespace pad_editing

juce::String Pad::getSettingText (int command)
{
    switch (command)
    {
        case mediaPathCommand: return mediaPath;
        case substitutePathCommand: return audioSubstituteTrack != nullptr ? audioSubstitutePath : juce::String();
        case videoKeyColorCommand: return getVideoKeyColorText();
        case videoFxCommand: return videoFx;
        default: return getPublishedString (command);
    }
}

void Pad::setSettingText (int command, const juce::String& text)
{
    switch (command)
    {
        case mediaPathCommand: setMediaPathText (text); break;
        case mediaIdCommand: setMediaId (text); break;
        case mediaNameCommand: setMediaName (text); break;
        case mediaKeyCommand: setMediaKey (text); break;
        case artworkPathCommand: setArtworkPath (text); break;
        case videoKeyColorCommand: setVideoKeyColorText (text); break;
        case videoFxCommand: setVideoFx (text); break;
        default: break;
    }
}

void Pad::performTrigger (int command)
{
    switch (command)
    {
        case revealMediaCommand: revealFile (mediaPath); break;
        case revealAudioCommand: revealFile (getAudioFilePath()); break;
        case editMediaCommand:
            if (getSetting (mediaEditableCommand) >= 0.5 && MediaLoader::isLocalFileName (mediaPath))
                juce::File (mediaPath).startAsProcess();
            break;
        case reloadMediaCommand:
            if (mediaPath.isNotEmpty() || audioSubstitutePath.isNotEmpty())
                notifyAllListeners();
            break;
        case unloadCommand: clear (true); break;
        case unloadKeepingRowCommand: clear (false); break;
        case unloadSubstituteCommand: unloadAudioSubstitute(); break;
        case selectCommand: select(); break;
        case resetArtworkCommand:
            if (mediaTrack == nullptr)
                break;

            // The new artwork reaches the pad through its track's row once the analysis wrote it.
            if (auto* session = Session::getInstance())
                session->analyseTrack (mediaTrack->getId());

            publishString (artworkThumbCommand, mediaTrack->getArtworkFile (true));
            break;
        case resetEnvelopeCommand: resetEnvelope(); break;
        case dropBpmCommand: dropBpm(); break;
        case calcBpmCommand: calcBpm(); break;
        case toggleBpmCommand: toggleBpm(); break;
        case doubleBpmCommand: doubleBpm(); break;
        case halveBpmCommand: halveBpm(); break;
        default: break;
    }
}

//==============================================================================
bool Pad::refusedForWantOfAPack (const juce::String& media) const
{
    auto* session = Session::getInstance();

    if (media.isEmpty() || ! hasGridPosition() || session == nullptr || session->getSamplePack() != nullptr)
        return false;

    // A file is named by its name; a library row or another pad by what is missing.
    const auto path = media.startsWith ("filesystem|") ? media.fromFirstOccurrenceOf ("|", false, false) : media;
    const auto title = juce::File::isAbsolutePath (path) ? juce::File (path).getFileName() : TRANS ("No pack loaded");
    notices::UserNotices::getInstance().post ({ title, TRANS ("Load or make a pack before putting media on its pads.") });
    return true;
}

void Pad::setMediaPathText (const juce::String& path)
{
    // A path from a controller or a drop names a regular local file: never an address, a device or
    // a pipe, which the importer would otherwise open.
    if (path.isEmpty() || path == mediaPath || ! MediaLoader::isLocalFileName (path) || refusedForWantOfAPack (path))
        return;

    auto* session = Session::getInstance();
    auto* database = samples::Collection::getInstance()->getDatabase();
    const auto trackId = session != nullptr ? session->importMediaFile (juce::File (path)) : -1;

    if (trackId >= 0 && database != nullptr)
        attachRow (database->getSampleTrack (trackId), false, true);
}

void Pad::setMediaId (const juce::String& text)
{
    if (refusedForWantOfAPack (text))
        return;

    // A file's path is all that follows the kind: a folder's or a file's name may hold "|" or quotes.
    if (text.startsWith ("filesystem|"))
    {
        setMediaPathText (text.fromFirstOccurrenceOf ("|", false, false));
        return;
    }

    juce::StringArray tokens;
    tokens.addTokens (text, "|", "\"");

    if (tokens.size() != 2)
    {
        if (text.isEmpty())
            clear (true);
        return;
    }

    const auto kindOfId = tokens[0].unquoted(), value = tokens[1].unquoted();

    if (kindOfId == "duplicate" || kindOfId == "move")
    {
        auto* other = findPadAt (value);
        if (other != nullptr && other != this)
            kindOfId == "duplicate" ? (void) copyFrom (*other) : (void) swap (*this, *other);
        return;
    }

    // Only the two tables a pad takes rows of are named to the library.
    auto* database = samples::Collection::getInstance()->getDatabase();
    const bool known = kindOfId == samples::SampleTrack::tableName || kindOfId == samples::SamplePad::tableName;

    if (database == nullptr || ! known || ! value.containsOnly ("0123456789") || value.isEmpty() || value.length() > 18)
        return;

    if (attachRow (database->getItem (kindOfId, value.getLargeIntValue()), false, true))
        publishString (mediaIdCommand, text);
}

Pad* Pad::findPadAt (const juce::String& position) const
{
    int padColumn = 0, padRow = 0;
    auto* session = Session::getInstance();

    if (session == nullptr || ! pad_editing::parsePosition (position, padColumn, padRow))
        return nullptr;

    return session->getGridPad (kind, padColumn, padRow);
}

bool Pad::copyFrom (Pad& source)
{
    if (&source == this)
        return false;

    // The copy is made from the library: settings still waiting for their delayed save go first.
    for (auto* element : source.getRowObjects())
        if (element != nullptr)
            element->savePendingChanges();

    if (source.padRow != nullptr)
        return attachRow (source.padRow->getItem(), false, false);

    if (source.mediaTrack != nullptr)
        return attachRow (source.mediaTrack->getItem(), false, true);

    return false;
}

bool Pad::moveTo (Pad& target)
{
    if (&target == this)
        return false;

    // The source lets go of its row only once the target holds a copy of it.
    const auto moved = takePlayToMove(), replaced = target.takePlayToMove();
    target.expectMovedClip (moved);

    if (! target.copyFrom (*this))
    {
        target.expectMovedClip ({});
        requestAgain (moved);
        target.requestAgain (replaced);
        return false;
    }

    target.loadSettingsFromRows();
    clear (true);
    takeMovedPlay ({}, moved);
    target.takeMovedPlay (moved, replaced);
    return true;
}

bool Pad::swap (Pad& a, Pad& b)
{
    if (&a == &b)
        return false;

    if (a.padRow == nullptr)
        return b.moveTo (a);

    if (b.padRow == nullptr)
        return a.moveTo (b);

    // The clips are loaded again in their new cells: what each was playing, or waiting to do on
    // the beat, goes with it.
    const auto aPlay = a.takePlayToMove(), bPlay = b.takePlayToMove();
    a.expectMovedClip (bPlay);
    b.expectMovedClip (aPlay);

    auto aValues = a.padRow->toValues(), bValues = b.padRow->toValues();

    for (const auto& entry : a.placeOfThisPad())
        bValues.set (entry.name, entry.value);

    for (const auto& entry : b.placeOfThisPad())
        aValues.set (entry.name, entry.value);

    a.padRow->loadFromValues (bValues, false);
    b.padRow->loadFromValues (aValues, false);
    const bool saved = a.padRow->save() && b.padRow->save();

    for (auto* pad : { &a, &b })
    {
        pad->attachRow (pad->padRow->getItem(), false, false);
        pad->loadSettingsFromRows();
    }

    a.takeMovedPlay (bPlay, aPlay);
    b.takeMovedPlay (aPlay, bPlay);
    return saved;
}

void Pad::sendToDrumPad (int packedPosition)
{
    int drumColumn = 0, drumRow = 0;
    unpackPosition (packedPosition, drumColumn, drumRow);
    auto* session = Session::getInstance();
    auto* target = session != nullptr && mediaTrack != nullptr ? session->getGridPad (drummingPad, drumColumn, drumRow) : nullptr;

    if (target != nullptr && target != this && target->getKind() == drummingPad)
        target->copyFrom (*this);
}

//==============================================================================
void Pad::setMediaName (const juce::String& name)
{
    const auto trimmed = name.trim();

    if (mediaTrack == nullptr || trimmed.isEmpty() || trimmed.length() > 512)
        return;

    mediaTrack->setName (trimmed, saveToDatabase);
    publishString (mediaNameCommand, trimmed);
}

void Pad::setMediaKey (const juce::String& name)
{
    auto* library = samples::Collection::getInstance();
    const auto id = mediaTrack != nullptr ? library->getSampleKeyId (name) : -1;

    if (id < 0)
        return;

    mediaTrack->setKeyId (id, saveToDatabase);
    publishString (mediaKeyCommand, library->getSampleKeyName ((int) id));
}

void Pad::setArtworkPath (const juce::String& path)
{
    if (mediaTrack == nullptr || ! MediaLoader::isLocalFileName (path))
        return;

    mediaTrack->setArtwork (juce::File (path), saveToDatabase);
    publishString (artworkPathCommand, mediaTrack->getArtworkFile (false));
    publishString (artworkThumbCommand, mediaTrack->getArtworkFile (true));
}

void Pad::revealFile (const juce::String& path)
{
    // Its folder, through xdg-open with the path as one argument: the toolkit's own reveal hands
    // a shell a command line, which a media file's name could add commands to.
    if (MediaLoader::isLocalFileName (path))
        vice::revealInExplorer (juce::File (path));
}

void Pad::select()
{
    auto* session = Session::getInstance();

    if (session != nullptr && hasGridPosition() && column >= 0 && row >= 0)
        session->focusCell (kind, getColumn() + 1, row + 1);
}

bool Pad::mayPlay()
{
    auto* session = Session::getInstance();

    if (kind != gridPad || session == nullptr || session->canTriggerFromFocusedPad())
        return true;

    publishState (playDeniedCommand, control::ControlValue::trigger());
    return false;
}

void Pad::publishPlayingTrack()
{
    const bool on = isPlaying();
    publishString (playingTrackCommand, on && mediaTrack != nullptr ? mediaTrack->getDescription() : juce::String());
    publishString (playingPackTrackCommand, on && padRow != nullptr ? padRow->getDescription() : juce::String());
}

void Pad::setPlayModeCommand (int id)
{
    if (id != -1)
        id = kind == drummingPad ? juce::jlimit (1, 3, id) : juce::jlimit (0, 2, id);

    setPlayModeId (id);
}

} // namespace marlowfen_engine
