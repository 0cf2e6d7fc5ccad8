#pragma once

#include "base/core/PatientThreadPool.h"
#include "control/Controlled.h"
#include "engine/packs/ImportAnalyser.h"
#include "engine/packs/NewPackDetails.h"
#include "engine/packs/PackQuestion.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <map>

namespace samples
{
class Database;
}

namespace marlowfen_engine
{

class ImportContext;

/** The library of sample packs as the performer uses it: the import commands ("Collection" family),
    the pool of background jobs that import, export and analyse, the library's artwork and download
    folders, and the two controls that tell whether an import runs and what it is doing.
    Commands may come from any thread: each is performed on the message thread. */
class PackCollection : public control::Controlled,
                       private juce::MessageListener
{
public:
    enum Command { importFileCommand = 1, importAndLoadFileCommand = 2, showRecordDetailsCommand = 3, deletePackCommand = 6, duplicatePackCommand = 7,
                   resetPackCommand = 8, exportPackCommand = 9, showPackDetailsCommand = 4, showNewPackDialogCommand = 5, deleteSampleTrackCommand = 10, revealSampleTrackCommand = 11,
                   deleteSessionRecordingCommand = 12, importRunningCommand = 13, importStateCommand = 14 };
    static constexpr int family = 29, instance = 1;
    static constexpr int poolThreads = 4;

    using Question = PackQuestion;
    using Answer = PackQuestion::Answer;

    /** The password that older pack archives' entries were encrypted with; archives are written
        without encryption. */
    static constexpr const char* builtInArchivePassword = "7QwRtZkBvE";

    struct Setup
    {
        /** Read archives with this password (the program's setting); never logged. */
        juce::String archivePassword { builtInArchivePassword };
        bool videoProduct = true;
        /** Pictures of video files for the import; null for pictures only. */
        ImportAnalyser::StillFrame stillFrame;
        /** Writes the sound of the source into the target in the format of the target's extension
            (export thread); true when the whole sound was written. Null: no sound can be
            converted, and an export asked to convert leaves the sound files out. */
        std::function<bool (const juce::File& source, const juce::File& target)> convertMedia;
        /** Asks where to save an exported pack, starting from the suggested file, and calls back with
            the choice, or with no file when cancelled (message thread); null opens a file chooser. */
        std::function<void (const juce::File& suggested, std::function<void (const juce::File&)> chosen)> chooseExportFile;
        /** Whether Shift, Ctrl or Alt is held now; null reads the keyboard. */
        std::function<bool()> isModifierHeld;
        /** The loaded pack's tempo (message thread); null for none. */
        std::function<double()> getPackBpm;
        /** Loads a pack of the library into the session (message thread); null for nothing. */
        std::function<void (juce::int64 packId)> loadPack;
        /** Places imported media files into the grid's pads from the cell on (message thread); null
            places nothing. */
        std::function<void (const juce::StringArray& files, int gridType, int column, int row)> placeFiles;
        /** Shows a warning without waiting (message thread); null shows an alert window. */
        std::function<void (const juce::String& title, const juce::String& message)> showWarning;
        /** Asks without waiting and answers later on the message thread; null shows an alert window. */
        PackQuestion::Asker ask;
        /** Shows a file in the system's file browser; null reveals it there. */
        std::function<void (const juce::File&)> reveal;
        /** Sessions of new packs get the drumming grid too. */
        bool drumGrids = false;
        /** Fills in the loaded pack's grid, tempo, key and quantize, for a new pack's defaults
            (message thread); null leaves the defaults of no pack. */
        std::function<void (NewPackDetails::Setup&)> describeLoadedPack;
        /** Whether Ctrl is held now (the dialogs then show the publishing fields); null reads the keyboard. */
        std::function<bool()> isCtrlHeld;
        /** Makes the details panel of the recording whose library id the text holds (message
            thread). The uploads it offers sit above the library, so the program supplies it; null
            shows nothing. */
        std::function<std::unique_ptr<juce::Component> (const juce::String& recordingIdText)> makeRecordDetails;
    };

    /** Registers the commands with the control centre when one exists, and creates the library's
        artwork and download folders. Message thread. */
    explicit PackCollection (Setup setup);
    /** Drops the queued jobs and waits for the running ones. */
    ~PackCollection() override;

    const Setup& getSetup() const noexcept { return setup; }

    /** A context whose analysis follows this collection's product, with the modifier keys read now.
        Message thread. */
    ImportContext makeContext();

    /** Imports one file written as a pad's media path, on the calling thread: the track's id (also
        when it was in the library already), or -1 when it was refused. Message thread. */
    juce::int64 importMediaFile (const juce::File& file);

    /** The commands: import the files and folders of the text ("|" between paths, double quotes
        around a path holding "|") on the job pool; the second also loads the pack produced. */
    void importPath (const juce::String& paths);
    void importAndLoadPath (const juce::String& paths);

    /** The library's commands (PackLibraryCommands.cpp). Each asks first, except duplicatePack and
        revealSampleTrack; an id that names no row does nothing. */
    void deletePack (int packId);
    void duplicatePack (int packId);
    void resetPack (int packId);
    void deleteSampleTrack (int trackId);
    void revealSampleTrack (int trackId);
    void deleteSessionRecording (int recordingId);

    /** The dialogs (PackDialogs.cpp): opened without waiting, each deleted when closed. */
    void showNewPackDialog();
    /** The editor of the pack whose id the text holds. */
    void showPackDetails (const juce::String& packIdText);
    /** The details of the recording whose id the text holds, titled "Record". */
    void showRecordDetails (const juce::String& recordingIdText);

    /** What the analysis of a file needs of this collection's product, with the loaded pack's tempo
        read now. Message thread. */
    ImportAnalyser::Setup makeAnalysisSetup() const;

    /** "Samples/_default packs/<version>": the packs this version of the program installed. */
    static juce::File getDefaultPacksFolder();

    /** The command (PackExportCommand.cpp): asks where to save the pack (with its product id, every
        pack of that id) as a pack archive and exports it there on the job pool. With a modifier key
        held it first asks whether sound is converted and file names cleaned up. */
    void exportPack (int packId);
    /** Exports on the pool; done (may be null) is called on the message thread with the result. */
    void launchExport (const juce::File& target, juce::int64 packId, const juce::String& productId,
                       const ImportContext& context, std::function<void (bool)> done = {});
    /** ".zvkv" in the video product, ".zvkl" in the audio product. */
    juce::String getArchiveExtension() const { return setup.videoProduct ? ".zvkv" : ".zvkl"; }

    /** Runs an import of the paths with the context on the pool; done (may be null) is called on the
        message thread with whether anything was imported, unless the job was stopped. */
    void launchImport (const juce::String& paths, const ImportContext& context, std::function<void (bool)> done = {});

    /** Whether Shift, Ctrl or Alt is held now. */
    bool isModifierHeld() const;

    // For the jobs and contexts; any thread.
    void setImportRunning (bool running, const juce::String& text);
    juce::String getImportState();
    bool isImportRunning() { return importRunning.load(); }
    bool hasJobs() const { return pool.getNumJobs() > 0; }
    int getNumJobs() const { return pool.getNumJobs(); }
    /** The pool deletes the job once it has finished. */
    void addJob (juce::ThreadPoolJob* job);
    /** Loads the pack on the message thread, later. */
    void requestPackLoad (juce::int64 packId);
    /** Places the files into pads from the position (row in the upper 16 bits, column in the lower
        ones) on the message thread, later. */
    void placeImportedFiles (const juce::StringArray& files, int gridType, int position);
    /** Shows the warning on the message thread, later. */
    void warn (const juce::String& title, const juce::String& message);

    /** A new product id for a pack named so: the prefix, the name, and a random UUID, with every byte
        outside letters, digits and ",$_-.*!'()" percent-encoded; unique in the library. */
    static juce::String makeProductId (samples::Database& database, const juce::String& name, const juce::String& prefix);

    /** "Samples/_downloads" of the user content folder. */
    static juce::File getDownloadFolder();

private:
    enum MessageKind { importPathMessage = 1, importAndLoadPathMessage = 2, showRecordDetailsMessage = 3, deletePackMessage = 6, duplicatePackMessage = 7,
                       resetPackMessage = 8, exportPackMessage = 9, showPackDetailsMessage = 4, showNewPackDialogMessage = 5, deleteSampleTrackMessage = 10, revealSampleTrackMessage = 11,
                       deleteSessionRecordingMessage = 12 };

    struct CollectionMessage : juce::Message
    {
        CollectionMessage (int k, const juce::String& t) : kind (k), text (t) {}
        const int kind;
        const juce::String text;
    };

    void registerControls();
    void createFolders();
    void setStringState (std::uint16_t commandId, const juce::String& text);
    bool postUnlessMessageThread (int kind, const juce::String& text);
    /** Asks through the setup; the answer is dropped when the collection is gone by then. */
    void ask (Question question, std::function<void (int)> answer);
    void askHowToDeleteTracks (juce::int64 packId);

    /** What the export command has gathered before its job starts. */
    struct ExportRequest
    {
        juce::int64 packId = -1;
        juce::String productId;
        juce::File suggested;
        juce::String convertFormat;
        bool cleanupNames = false;
    };
    void askExportOptions (ExportRequest request);
    void chooseExportFile (ExportRequest request);
    bool isCtrlHeld() const;
    void openDialog (const juce::String& title, juce::Component* content);
    void handleMessage (const juce::Message& message) override;

    Setup setup;
    juce::CriticalSection stateLock;
    std::map<std::uint16_t, juce::String> stringStates;
    std::atomic<bool> importRunning { false };
    core::PatientThreadPool pool;
    std::unique_ptr<juce::FileChooser> exportChooser;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (PackCollection)
};

} // namespace marlowfen_engine
