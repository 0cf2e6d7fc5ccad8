#pragma once

#include "engine/session/FocusedPadView.h"
#include "maquillage/scripting/DataSource.h"
#include "samples/sqlite_wrapper/Database.h"

#include <array>
#include <atomic>
#include <memory>

namespace marlowfen_engine
{
class Session;
}

namespace samples
{
class Database;
}

namespace marlowfen_program
{

/** Publishes the session's lists that the skin's pad and effect panels show: the mini effects'
    names ("data://focusedFxNames", whose selection follows the focused FX place and picks its
    effect), and for each focused pad ("loop" and "drum") the library's instruments, sample types,
    keys and video categories. The library lists are rebuilt when their tables change (instruments
    and video categories only). With the video product it also keeps one library track per live
    video device listed under "data://video/devices".

    It lives in the shell because it joins the engine's session and the skin's data sources, which
    know nothing of each other. Made after the session, before the skin; destroyed before both.
    Message thread; table notices, which come on the writing thread, are handed to it. */
class DataSourceRegistrar final : private maquillage::DataSourceListener,
                                  private marlowfen_engine::FocusedPadView,
                                  private sqlite_wrapper::Database::TableListener,
                                  private juce::AsyncUpdater
{
public:
    static constexpr const char* fxNamesUri = "data://focusedFxNames";
    static constexpr const char* devicesUri = "data://video/devices";

    explicit DataSourceRegistrar (marlowfen_engine::Session& session);
    ~DataSourceRegistrar() override;

    /** Refills the effect names from the first column's FX place (the master's without columns),
        each enabled when its effect is available, and selects the focused place's effect. */
    void refreshFxNames();

    /** A list of the library as both focused pads see it: "loop" first, then "drum". */
    enum LibraryList { instruments, types, keys, videoCategories, numLists };
    maquillage::DataSource* getLibrarySource (LibraryList list, int padKind) const;
    maquillage::DataSource* getFxNamesSource() const noexcept { return fxNames.get(); }

private:
    marlowfen_engine::Session& session;
    samples::Database* const database;
    const bool audioFx, videoProduct;
    std::unique_ptr<maquillage::DataSource> fxNames;
    std::array<std::array<std::unique_ptr<maquillage::DataSource>, 2>, numLists> lists;
    maquillage::DataSourceBase* devices = nullptr;
    std::atomic<bool> instrumentsChanged { false }, videoCategoriesChanged { false };

    void createFxNames();
    void createLibraryList (LibraryList list);
    void rebuild (LibraryList list);
    void synchroniseDeviceTracks();
    /** The list's pick of an effect goes to the focused FX place. */
    void pickFocusedEffect();
    /** A pick in one of a focused pad's lists: written to its pad when it differs. */
    void pickForFocusedPad (maquillage::DataSourceBase* source);
    /** The focused pad's lists select what its pad has. */
    void focusedPadChanged (marlowfen_engine::FocusedPad& pad) override;

    void dataSourceChanged (maquillage::DataSourceBase* source) override;
    void selectionChanged (maquillage::DataSourceBase* source) override;
    void dataSourceReplaced (maquillage::DataSourceBase* oldSource, maquillage::DataSourceBase* newSource) override;
    void dataSourceDeleted (maquillage::DataSourceBase* source) override;
    void tableChanged (int operation, const juce::String& databaseName, const juce::String& tableName, juce::int64 rowId) override;
    void handleAsyncUpdate() override;

    JUCE_DECLARE_NON_COPYABLE (DataSourceRegistrar)
};

} // namespace marlowfen_program
