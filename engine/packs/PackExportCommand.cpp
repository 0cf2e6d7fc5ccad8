/*
 * Takes the user from the export command to a started export. exportPack gathers an ExportRequest;
 * with a modifier key held, askExportOptions adds the conversion format and the name cleanup to
 * it, otherwise it goes straight on. chooseExportFile then asks for the target and passes
 * everything to launchExport. The questions and the file chooser answer through callbacks, so the
 * request travels by value from one step to the next.
 */
#include "engine/packs/ImportContext.h"
#include "engine/packs/PackCollection.h"
#include "samples/Collection.h"
#include "samples/SamplePack.h"

namespace marlowfen_engine
{

namespace pack_export_command
{
/** The answers of the conversion question, in the window toolkit's numbering of three buttons. */
constexpr int keepOriginal = 1, encodeOgg = 2;
// Any other answer, such as 0 for a closed box, leaves the file names alone.
constexpr int cleanupOk = 1;
} // namespace pack_export_command

// Any one of shift, ctrl or alt is enough. A function in the setup replaces the keyboard check
// entirely.
bool PackCollection::isModifierHeld() const
{
    if (setup.isModifierHeld)
        return setup.isModifierHeld();

    return juce::ModifierKeys::getCurrentModifiers().testFlags (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                                                                | juce::ModifierKeys::altModifier);
}

void PackCollection::exportPack (int packId)
{
    if (postUnlessMessageThread (exportPackMessage, juce::String (packId)))
        return;

    auto* database = samples::Collection::getInstance()->getDatabase();
    auto item = database != nullptr ? database->getSamplePack (packId) : nullptr;

    // The pack may have gone from the library by the time the command runs; nothing is asked then.
    if (item == nullptr)
        return;

    const samples::SamplePack pack (item);
    ExportRequest request;
    request.packId = packId;
    request.productId = pack.getProductId();
    // The base name may hold characters a file name can't, so it is made legal before it becomes
    // the suggestion in the home folder.
    request.suggested = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                            .getChildFile (juce::File::createLegalFileName (pack.getBaseName()) + getArchiveExtension());

    // Without a modifier the request keeps its default conversion and cleanup values, and no
    // question appears.
    if (isModifierHeld())
        askExportOptions (std::move (request));
    else
        chooseExportFile (std::move (request));
}

void PackCollection::askExportOptions (ExportRequest request)
{
    using namespace pack_export_command;
    const PackQuestion convert { juce::MessageBoxIconType::QuestionIcon, juce::translate ("Convert"), juce::translate ("Convert AUDIO samples ?"),
                                 { juce::translate ("Keep original"), juce::translate ("Encode to OGG"), juce::translate ("Encode to FLAC") } };

    // A box closed without a button answers 0, as "Encode to FLAC" does.
    ask (convert, [this, request] (int answer) mutable
    {
        // Answer 1 gives an empty format, which means no conversion, 2 gives "ogg" and the rest
        // "flac". It must be set before the next question, whose callback takes its own copy of
        // the request.
        request.convertFormat = answer == keepOriginal ? juce::String() : answer == encodeOgg ? "ogg" : "flac";
        ask (PackQuestion::okCancel (juce::translate ("Cleanup ?"), juce::translate ("Cleanup filenames ?"), juce::MessageBoxIconType::QuestionIcon),
             [this, request] (int cleanup) mutable
             {
                 request.cleanupNames = cleanup == cleanupOk;
                 chooseExportFile (std::move (request));
             });
    });
}

void PackCollection::chooseExportFile (ExportRequest request)
{
    // The answer can come after the collection is gone. The weak pointer is therefore tested
    // before any member is used, and an empty file means the user cancelled.
    auto chosen = [this, request, alive = std::weak_ptr<bool> (alive)] (const juce::File& target)
    {
        if (alive.expired() || target == juce::File())
            return;

        // Each export gets a new context, so the options of one never carry over to the next.
        auto context = makeContext();
        context.convertFormat = request.convertFormat;
        context.cleanupNames = request.cleanupNames;
        launchExport (target, request.packId, request.productId, context);
    };

    // A chooser from the setup takes the place of the file dialog and gets the same callback.
    if (setup.chooseExportFile)
    {
        setup.chooseExportFile (request.suggested, std::move (chosen));
        return;
    }

    // Kept in a member because the chooser has to outlive this call: destroying it would close the
    // dialog before it answers.
    exportChooser = std::make_unique<juce::FileChooser> (juce::translate ("Please choose save path"), request.suggested,
                                                         "*" + getArchiveExtension());
    constexpr int flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                          | juce::FileBrowserComponent::warnAboutOverwriting;
    exportChooser->launchAsync (flags, [chosen] (const juce::FileChooser& chooser) { chosen (chooser.getResult()); });
}

} // namespace marlowfen_engine
