// The skin compiled into the program, as the skin engine reads it: through the skin manager.
#include "control/ControlAddress.h"
#include "maquillage/scripting/InternalSettings.h"
#include "maquillage/scripting/SkinManager.h"
#include "maquillage/scripting/SkinUrl.h"
#include "base/vice/XmlFromOutside.h"
#include "program/marlowfen/SkinBinaryData.h"
#include "services/settings/SettingsManager.h"
#include "tests/support/HiddenSettingsProvider.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace skin_binary_data_test
{

// Each call builds a new source over the same compiled-in table. The fixture hands it to the skin
// manager, which takes ownership through setDefaultSource. "application.xml" is the root file:
// asking for the text of an empty path returns this file, and the tests below parse it as the
// application.
std::unique_ptr<marlowfen_program::SkinBinaryData> makeSkin()
{
    return std::make_unique<marlowfen_program::SkinBinaryData> (marlowfen_engine::builtInSkinFiles,
                                                                marlowfen_engine::builtInSkinFilesCount,
                                                                marlowfen_engine::getBinarySkinResource, "application.xml");
}

/** Loads "succeed" by making the source current, as the layout manager does at the start of a load. */
struct SelectingHost : maquillage::SkinManager::Host
{
    // No layout is built here. Making the source current is enough for getSkinSource() to answer
    // with it, which is what source() in the fixture relies on. Returning true reports the load as
    // done.
    bool loadApplication (maquillage::SkinSource& source, int skinIndex) override
    {
        maquillage::SkinManager::getInstance().setSource (&source, skinIndex);
        return true;
    }

    // Counts the request and does no more, so a test can tell that a colour change asked for a
    // reload. Texts read afterwards come straight from the source, not from anything rebuilt here.
    bool reload (int, bool) override { ++reloads; return true; }
    void clearAndUnload() override { maquillage::SkinManager::getInstance().unloadSource(); }
    juce::String evaluateScript (const juce::String&, const juce::String&) override { return {}; }

    int reloads = 0;
};

/** The built-in skin as the skin manager's default source, selected, with parameters kept in a
    settings manager. */
class BuiltInSkin : public ::testing::Test
{
protected:
    // The order matters: the store is attached to a settings manager that already has its
    // provider, and the host and store are in place before setSkin selects the default source,
    // because selecting needs a host to load it.
    BuiltInSkin()
    {
        settingsManager.addProvider (provider);
        store.attach (&settingsManager, 0);
        manager().setHost (&host);
        manager().setInternalSettings (&store);
        manager().setDefaultSource (makeSkin());
        manager().setSkin ({}, 0);
    }

    ~BuiltInSkin() override
    {
        // The manager is a process-wide singleton holding on to this fixture's host and store. It
        // has to go while those members still exist, and the next test's getInstance() then starts
        // with a new one, without this test's colours or source.
        maquillage::SkinManager::deleteInstance();
        settingsManager.removeProvider (provider);
        folder.deleteRecursively();
    }

    // Both helpers go through the singleton each time, so they see whatever source is current at
    // that moment. source() dereferences without a check and needs the selection made by the
    // constructor.
    static maquillage::SkinManager& manager() { return maquillage::SkinManager::getInstance(); }
    static maquillage::SkinSource& source() { return *manager().getSkinSource(); }

    // Members are destroyed in reverse order: the store goes before the settings manager it is
    // attached to, and the settings manager before its provider. Reordering these declarations
    // changes that.
    SelectingHost host;
    test_support::HiddenSettingsProvider provider { { settings::PropertyValue (juce::String()) } };
    settings::SettingsManager settingsManager;
    maquillage::InternalSettings store;
    // createTempFile picks an unused name and creates nothing, so the folder comes into being only
    // when a test exports into it. For the other tests the deletion in the destructor finds
    // nothing to do.
    juce::File folder { juce::File::createTempFile ("exported-skin") };
};

/** A copy of the element in which every element with a "source" whose document has a body stands
    replaced by that body's children, each document read with the arguments of its reference, as
    the layout manager builds the skin. */
std::unique_ptr<juce::XmlElement> withModulesInPlace (maquillage::SkinSource& source, const juce::XmlElement& element, int depth = 0)
{
    // The copy starts with the tag name and attributes only. Children are added one by one below,
    // since each may turn into several elements or stay as it is.
    auto copy = std::make_unique<juce::XmlElement> (element.getTagName());

    for (int i = 0; i < element.getNumAttributes(); ++i)
        copy->setAttribute (element.getAttributeName (i), element.getAttributeValue (i));

    for (const auto* child : element.getChildIterator())
    {
        // A text element has no tag name, so it cannot pass through the recursion, which builds a
        // new element from a tag name. It is cloned as it stands. addChildElement takes ownership
        // of the raw pointer, here and in the release() calls below.
        if (child->isTextElement())
        {
            copy->addChildElement (new juce::XmlElement (*child));
            continue;
        }

        const auto reference = child->getStringAttribute ("source");
        // The depth limit ends modules that include themselves, directly or in a circle. Depth
        // grows on entering a module, not on descending within one document, so references are
        // followed at depths 0 to 31 and one met at depth 32 stays in the tree as a plain element.
        // The whole reference goes to loadTemplate, arguments included.
        const auto module = reference.isNotEmpty() && depth < 32 ? vice::parseXmlFromOutside (source.loadTemplate (reference)) : nullptr;

        // A reference that cannot be parsed as XML, or whose document has no body, gives null
        // here. Such an element falls through to the plain copy at the end of the loop and keeps
        // its "source".
        if (const auto* body = module != nullptr ? module->getChildByName ("body") : nullptr)
        {
            // The body's children are expanded in turn, so a module inside a module is resolved
            // too. The referring element itself disappears along with its attributes and children;
            // the module document stays alive until the loop is over, as body points into it.
            for (const auto* part : body->getChildIterator())
                copy->addChildElement (withModulesInPlace (source, *part, depth + 1).release());

            continue;
        }

        // An ordinary element passes the depth on unchanged, so deep nesting within one file does
        // not use up the module limit.
        copy->addChildElement (withModulesInPlace (source, *child, depth).release());
    }

    return copy;
}

/** Whether the drawing leaves a visible pixel when drawn at its own size: a picture of transparent
    or empty shapes loads but shows nothing. */
bool drawsSomething (const juce::Drawable& drawing)
{
    // Rounds outwards to whole pixels so that no edge is cut off: bounds from 0.5 to 10.2 become 0
    // to 11, a picture 11 pixels wide.
    const auto box = drawing.getDrawableBounds().getSmallestIntegerContainer();

    // An empty box cannot make a valid image. The upper bound keeps the picture to at most 1024 x
    // 1024 pixels, 4 MiB in ARGB; a drawing larger than that on either side is reported as drawing
    // nothing.
    if (box.isEmpty() || box.getWidth() > 1024 || box.getHeight() > 1024)
        return false;

    // The last argument clears the image. Without it the pixels start undefined, and the alpha
    // search below could find something in a picture that was never drawn on.
    juce::Image picture (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
    {
        // The graphics context lives in its own block so that it is finished before the pixels are
        // read.
        juce::Graphics g (picture);
        // Moves the drawing's top left corner to the image's origin. Bounds starting at (-3, 5)
        // are drawn with an offset of (3, -5); without it, shapes away from the origin would land
        // outside the image.
        drawing.drawAt (g, (float) -box.getX(), (float) -box.getY(), 1.0f);
    }

    // Stops at the first pixel with any alpha at all, so even a faint shape counts as visible.
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt (x, y).getAlpha() > 0)
                return true;

    return false;
}

/** The pictures of the skin's file table, by folder: each name stands for "<folder>\\<name>.svg". */
struct PictureFolder
{
    const char* folder;
    const char* names;
};

// The names are split at spaces by the test that reads them, and adjacent literals are joined by
// the compiler. Every line that is continued must therefore end in a space, or the last name of
// one line and the first of the next fuse into a single name the skin does not have.
const PictureFolder tablePictures[] {
    { "images",
      "camera_defaultartwork logo logo_calderwave soundpack_defaultartwork" },
    { "images\\collection",
      "collection_arrow collection_arrow_back collection_arrow_go collection_grid_off collection_grid_on "
      "collection_more collection_play collection_quantize_off collection_quantize_on collection_stop "
      "collection_topbar_clip collection_topbar_clips collection_topbar_custom collection_topbar_custom_on "
      "collection_topbar_drum collection_topbar_folder collection_topbar_generator collection_topbar_generator2 "
      "collection_topbar_live collection_topbar_loop collection_topbar_pack collection_topbar_pack_on "
      "collection_topbar_picture collection_topbar_sequence collection_topbar_sounds collection_topbar_user "
      "collection_topbar_user_on collection_treblekey_off collection_treblekey_on file_audio file_image file_text "
      "file_video navigationdrawer_autopilot navigationdrawer_collection navigationdrawer_collection_on "
      "navigationdrawer_grid navigationdrawer_grid_on navigationdrawer_importitunes "
      "navigationdrawer_importitunes_on navigationdrawer_midi navigationdrawer_midi_on navigationdrawer_news "
      "navigationdrawer_news_on navigationdrawer_recordings navigationdrawer_recordings_on "
      "navigationdrawer_settings navigationdrawer_settings_on navigationdrawer_store navigationdrawer_store_on "
      "samplecollection_createnewpack samplecollection_edit samplecollection_packs" },
    { "images\\edit",
      "artwork_film artwork_folder artwork_reset pad_edit pad_eject pad_gate pad_gate_on pad_loop pad_loop_on "
      "pad_oneshot pad_oneshot_on pad_oneshot_retrigger pad_oneshot_retrigger_on performanceedit_tab_advanced "
      "performanceedit_tab_advanced_off performanceedit_tab_advanced_on performanceedit_tab_basic_off "
      "performanceedit_tab_basic_on performanceedit_tab_quick_off performanceedit_tab_quick_on "
      "performanceedit_tab_record_off performanceedit_tab_record_on" },
    { "images\\fx",
      "fx_active_indicator fx_background fx_cursor_empty fx_cursor_pressed fx_cursor_unpressed fx_cursor_unpressed2 "
      "fx_inactive_indicator fx_indicator_hold fx_lock fx_lock_on" },
    { "images\\knob",
      "knob_background knob_full knob_gauge knob_needle" },
    { "images\\pad",
      "bpm_grey collection_selected_options pad_addmusic pad_duplicate pad_live_video pad_move pad_music" },
    { "images\\selector",
      "tabbutton_collection_hover tabbutton_collection_off tabbutton_collection_on tabbutton_eq_hover "
      "tabbutton_eq_off tabbutton_eq_off_indicator tabbutton_eq_on tabbutton_eq_on_indicator "
      "tabbutton_fx_active_off tabbutton_fx_active_off_indicator tabbutton_fx_active_on "
      "tabbutton_fx_active_on_indicator tabbutton_fx_hover tabbutton_fx_off tabbutton_fx_off_indicator "
      "tabbutton_fx_on tabbutton_fx_on_indicator tabbutton_grid_hover tabbutton_grid_off "
      "tabbutton_grid_off_indicator tabbutton_grid_on tabbutton_grid_on_indicator tabbutton_performanceedit_hover "
      "tabbutton_performanceedit_off tabbutton_performanceedit_off_indicator tabbutton_performanceedit_on "
      "tabbutton_performanceedit_on_indicator tabbutton_sample_collection_off "
      "tabbutton_sample_collection_off_indicator tabbutton_sample_collection_on "
      "tabbutton_sample_collection_on_indicator tabbutton_video_active_off_indicator "
      "tabbutton_video_active_on_indicator tabbutton_video_off_indicator tabbutton_video_on_indicator" },
    { "images\\slider",
      "slider_h_thumb slider_h_thumbAlpha slider_h_thumb_round slider_h_track slider_v_progress_thumb "
      "slider_v_progress_track slider_v_thumb slider_v_track" },
    { "images\\titler",
      "titler_font titler_image titler_imageFile titler_text" },
    { "images\\topbar",
      "bpm_minus bpm_minus_on bpm_plus bpm_plus_on topbar_bpm topbar_dropdown_closed topbar_dropdown_open "
      "topbar_dropup_closed topbar_dropup_open topbar_drum topbar_drumming topbar_liveInputBPM topbar_menu "
      "topbar_menu_on topbar_pad topbar_rec_off topbar_rec_on topbar_rec_warning topbar_resetBPM "
      "topbar_tapeRecorder topbar_tapeRecorder2 topbar_taptempo topbar_video_fullscreen topbar_video_fullscreen_old "
      "topbar_video_fullscreen_on topbar_video_toggle-off topbar_video_toggle-on" },
    { "images\\video",
      "video_fx-grid video_fx-pane video_mix-pane" },
};

/** Every text of an attribute of the element or of its descendants. */
void collectAttributeValues (const juce::XmlElement& element, juce::StringArray& values)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
        values.add (element.getAttributeValue (i));

    for (const auto* child : element.getChildIterator())
        collectAttributeValues (*child, values);
}

/** The quoted texts of a script that name a picture file, with the parameters they pass it. */
juce::StringArray quotedPictureNames (const juce::String& script)
{
    // The first group is the name with its parameters, as in 'images/logo.svg?INK=BDBEBF'. A name
    // may not hold spaces, asterisks or semicolons, which passes over a filter such as
    // "*.png;*.jpg". At least one character must stand before the dot, so a bare '.svg' used to
    // piece a name together does not match. Static, so that the pattern is compiled once.
    static const std::regex quoted (R"(['"]([^'"*;\s]+\.(svg|png|jpg)(\?[^'"]*)?)['"])", std::regex::icase);
    juce::StringArray names;
    // The regex iterators point into this string, so it has to be a named local that outlives the
    // loop.
    const auto text = script.toStdString();

    for (auto it = std::sregex_iterator (text.begin(), text.end(), quoted); it != std::sregex_iterator(); ++it)
        names.add (juce::String ((*it)[1].str()));

    return names;
}

} // namespace skin_binary_data_test

using namespace skin_binary_data_test;

TEST_F (BuiltInSkin, ItsManifestNamesOneSkinWithFourHiddenColourKeywords)
{
    // Asserted before anything else, because source() dereferences this pointer.
    ASSERT_NE (manager().getSkinSource(), nullptr);
    EXPECT_TRUE (manager().isEmbeddedSkin());
    EXPECT_TRUE (source().isEmbedded());
    ASSERT_EQ (manager().getNumSkins(), 1);
    EXPECT_EQ (manager().getSkinName (0), "Marlowfen");
    EXPECT_EQ (source().getSkin (0)->version, "1.0");
    // The same identifier is the key under which the next test finds the saved colours in the
    // store.
    EXPECT_EQ (source().getSkinIdentifier(), "_0");

    struct Case
    {
        const char* name;
        const char* displayName;
        const char* value;
    };

    const auto& parameters = source().getSkin (0)->parameters;
    // Must be an assertion: the loop below takes references by index, which is not valid beyond
    // the end of the array. As the index runs along with the expected cases, the order of the
    // parameters is fixed as well.
    ASSERT_EQ (parameters.size(), 4);
    int i = 0;

    for (const auto& c : { Case { "{{backgroundColor}}", "Background color", "222529" }, Case { "{{activeColor}}", "Active color", "ffffff" },
                           Case { "{{passiveColor}}", "Passive color", "BDBEBF" }, Case { "{{disabledColor}}", "Disabled color", "4E5053" } })
    {
        const auto& p = parameters.getReference (i++);
        EXPECT_EQ (p.type, "keyword") << c.name;
        EXPECT_EQ (p.paramName, c.name);
        EXPECT_EQ (p.displayName, c.displayName);
        EXPECT_EQ (p.paramEditorType, "color") << c.name;
        EXPECT_FALSE (p.visible) << c.name;
        EXPECT_EQ (source().getKeywordArgument (c.name), c.value);
    }
}

TEST_F (BuiltInSkin, TextsHandedOutHaveTheKeywordsReplaced)
{
    const auto style = manager().getSkinFileText ("styles/style.main.xml");
    EXPECT_TRUE (style.contains ("background-color=\"ff222529\"")) << style;
    EXPECT_FALSE (style.contains ("{{")) << style;
    // Texts can be asked for with either separator, unlike the streams tested further down.
    EXPECT_EQ (style, manager().getSkinFileText ("styles\\style.main.xml"));

    // A colour chosen by the user reloads the skin with it, and is kept under the skin's identifier.
    manager().colourParameterChanged ("{{backgroundColor}}", "keyword", juce::Colour (0xff102030));
    // The host only counts, so the new colour in the text below shows that the keyword is replaced
    // when the text is read, with no real reload needed.
    EXPECT_EQ (host.reloads, 1);
    EXPECT_TRUE (manager().getSkinFileText ("styles/style.main.xml").contains ("background-color=\"ff102030\""));
    // The store is examined after an explicit save. The check looks for the colour's digits alone
    // and leaves the rest of the stored form open.
    manager().saveParameters();
    EXPECT_TRUE (store.getValue ("_0").contains ("102030")) << store.getValue ("_0");
}

TEST_F (BuiltInSkin, TheApplicationIsAGridOfPadsBoundToTheirPlayCommands)
{
    const auto text = manager().getSkinFileText ({});
    const auto root = juce::XmlDocument::parse (text);
    ASSERT_NE (root, nullptr);
    ASSERT_TRUE (root->hasTagName ("application"));

    // The pads are one module included once for each pad with its place: read as they are built.
    const auto xml = withModulesInPlace (source(), *root);
    std::set<juce::String> pads;
    // Held in a std::function so that the lambda can call itself by name.
    std::function<void (const juce::XmlElement&)> visit = [&] (const juce::XmlElement& e)
    {
        // Matches the whole attribute value, so an element whose class has further words beside
        // "pad" is not taken for a pad.
        if (e.getStringAttribute ("class") == "pad")
        {
            // For the id "pad_3_5" the text after the first underscore is "3_5", whose leading
            // number is column 3; the text after the last underscore is "5", the row.
            const auto column = e.getStringAttribute ("id").fromFirstOccurrenceOf ("_", false, false).getIntValue();
            const auto row = e.getStringAttribute ("id").fromLastOccurrenceOf ("_", false, false).getIntValue();
            // Addresses do not count from zero as the ids do: columns start at 6 and rows at 1, in
            // lower-case hex. Pad 3, 5 gives "@ctl[0x9][0x6][][", and column 7 gives 0xd. The last
            // bracket is left open for the command that each check appends.
            const auto expected = "@ctl[0x" + juce::String::toHexString (6 + column) + "][0x" + juce::String::toHexString (row + 1) + "][][";
            const auto pressed = e.getStringAttribute ("onLeftMouseDownControlAddressOut");
            control::ControlAddress address;
            EXPECT_TRUE (address.parse (pressed)) << pressed;
            // Comparing the exact text catches an address that parses well but belongs to another
            // pad or command.
            EXPECT_EQ (pressed, expected + "0x21]");
            EXPECT_EQ (e.getStringAttribute ("controlAddress"), expected + "0x21]");
            // The script call takes the column and row counted from zero, as in the id, not the
            // shifted numbers of the address.
            EXPECT_EQ (e.getStringAttribute ("onRightMouseUp"), "editPad(" + juce::String (column) + ", " + juce::String (row) + ")");

            // The face shows the same pad's name and progress.
            const auto* face = e.getChildByAttribute ("class", "padFace empty");
            // The face must be a direct child with exactly this class text. A failed assertion
            // leaves just this call of the lambda, not the test; the pad is then not recorded, so
            // the count at the end fails as well.
            ASSERT_NE (face, nullptr) << e.getStringAttribute ("id");
            const auto inputOf = [face] (const char* part)
            {
                // A missing part yields "(none)", which can match no address, so it shows up as a
                // failed comparison instead of a null dereference.
                const auto* child = face->getChildByAttribute ("class", part);
                return child != nullptr ? child->getStringAttribute ("controlAddressIn") : juce::String ("(none)");
            };
            EXPECT_EQ (inputOf ("padName"), expected + "0x5]");
            EXPECT_EQ (inputOf ("padProgress"), expected + "0x29]");
            EXPECT_EQ (face->getStringAttribute ("id"), "padFace_" + juce::String (column) + "_" + juce::String (row));
            pads.insert (e.getStringAttribute ("id"));
        }

        // Checked on every element of the expanded tree, not just on pads, because the arguments
        // of a module may be used in any attribute within it.
        for (int i = 0; i < e.getNumAttributes(); ++i)
        {
            EXPECT_FALSE (e.getAttributeValue (i).contains ("$column") || e.getAttributeValue (i).contains ("$row"))
                << e.getAttributeValue (i) << " kept a pad's argument unreplaced";
        }

        for (const auto* child : e.getChildIterator())
            visit (*child);
    };
    visit (*xml);

    // Eight columns of eight rows, each pad once.
    for (int column = 0; column < 8; ++column)
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ (pads.count ("pad_" + juce::String (column) + "_" + juce::String (row)), 1u) << column << ", " << row;
    // With all 64 expected ids present, a size of 64 also means that no pad lies outside the grid.
    EXPECT_EQ (pads.size(), 64u);
}

TEST_F (BuiltInSkin, EveryModuleScriptAndStyleIsReachedFromTheRootFile)
{
    // The skin's parts by name: each pane's layout, its script and its style.
    const juce::StringArray parts {
        "modules\\module.channelSelector.xml", "modules\\module.dialog.xml", "modules\\module.edit.xml", "modules\\module.editPad.xml",
        "modules\\module.fx.xml", "modules\\module.gridFocusSelector.xml", "modules\\module.gridFocusSelectorPad.xml", "modules\\module.init.xml",
        "modules\\module.inited.xml", "modules\\module.lists.xml", "modules\\module.menu.xml", "modules\\module.mixer.xml",
        "modules\\module.mixerColumn.xml", "modules\\module.notification.xml", "modules\\module.paneselector.xml",
        "modules\\module.samplecollection.xml", "modules\\module.sampler.xml", "modules\\module.samplerColumn.xml",
        "modules\\module.samplerPad.xml", "modules\\module.samplerPadVideo.xml", "modules\\module.sequenceRecordTools.xml",
        "modules\\module.session.xml", "modules\\module.toolbar.xml", "modules\\module.video.xml", "modules\\module.vumeter.xml",
        "modules\\module.vumeters.xml",
        "scripts\\message.js", "scripts\\script.dialog.js", "scripts\\script.edit.js", "scripts\\script.fx.js", "scripts\\script.init.js",
        "scripts\\script.inited.js", "scripts\\script.main.js", "scripts\\script.menu.js", "scripts\\script.mixer.js",
        "scripts\\script.mixerColumn.js", "scripts\\script.notification.js", "scripts\\script.paneselector.js",
        "scripts\\script.samplecollection.js", "scripts\\script.samplePad.js", "scripts\\script.samplePadVideo.js",
        "scripts\\script.sampler.js", "scripts\\script.sequenceRecordTools.js", "scripts\\script.session.js", "scripts\\script.toolbar.js",
        "scripts\\script.tools.js", "scripts\\script.video.js", "scripts\\script.vumeter.js",
        "styles\\lookAndFeel.xml", "styles\\style.dialog.xml", "styles\\style.edit.xml", "styles\\style.fx.xml", "styles\\style.generic.xml",
        "styles\\style.gridFocusSelector.xml", "styles\\style.lists.xml", "styles\\style.main.xml", "styles\\style.menu.xml",
        "styles\\style.mixer.xml", "styles\\style.notification.xml", "styles\\style.paneselector.xml", "styles\\style.samplecollection.xml",
        "styles\\style.sampler.xml", "styles\\style.samplerSwatch.xml", "styles\\style.samplerVideo.xml",
        "styles\\style.samplerVideoSwatch.xml", "styles\\style.sequenceRecordTools.xml", "styles\\style.session.xml",
        "styles\\style.toolbar.xml", "styles\\style.video.xml", "styles\\style.vumeters.xml" };

    // Followed from the root as the layout manager follows them: every "source" of every file
    // reached, each file read once; an XML file that does not parse is reported.
    juce::StringArray reached { "application.xml" };
    // The list grows while it is walked: files named by the current one are appended and visited
    // later. The size is therefore read anew on each pass and entries are reached by index. Since
    // a path is added once at most, modules that refer to each other do not keep the loop going.
    for (int i = 0; i < reached.size(); ++i)
    {
        const auto text = manager().getSkinFileText (reached[i]);
        ASSERT_TRUE (text.isNotEmpty()) << reached[i] << " is named but not in the skin";
        // Scripts are followed no further; for them it is enough that they are present and not
        // empty. Styles are XML and are searched for references like the modules.
        if (! reached[i].endsWithIgnoreCase (".xml"))
            continue;
        const auto xml = vice::parseXmlFromOutside (text);
        ASSERT_NE (xml, nullptr) << reached[i] << " does not parse";
        // Paths are brought to the stored form before they are compared: "modules/module.edit.xml"
        // becomes "modules\module.edit.xml". Otherwise one file could be listed twice, and the
        // lookups against the file table below would miss it.
        std::function<void (const juce::XmlElement&)> visit = [&] (const juce::XmlElement& e)
        {
            // A module included with arguments is the same file whatever its arguments.
            if (const auto path = maquillage::SkinUrl::parse (e.getStringAttribute ("source")).path.replace ("/", "\\"); path.isNotEmpty())
                reached.addIfNotAlreadyThere (path);
            for (const auto* child : e.getChildIterator())
                visit (*child);
        };
        visit (*xml);
    }

    // The two loops check opposite directions: the first that the listed parts exist and are
    // reached, the second that the skin holds no module, script or style beyond those reached.
    const auto files = source().getAllFiles();
    for (const auto& part : parts)
    {
        EXPECT_TRUE (files.contains (part)) << part << " is not in the skin";
        EXPECT_TRUE (reached.contains (part)) << part << " is reached from no file of the skin";
    }
    // No module of the skin is left unreached either.
    for (const auto& file : files)
    {
        // Files outside the three folders, such as pictures and the root file, pass without being
        // reached, as they are not loaded through "source".
        const auto loaded = ! (file.startsWith ("modules\\") || file.startsWith ("scripts\\") || file.startsWith ("styles\\")) || reached.contains (file);
        EXPECT_TRUE (loaded) << file << " is in the skin but nothing loads it";
    }
}

TEST_F (BuiltInSkin, EveryPictureOfTheFileTableIsInTheSkinAndDraws)
{
    const auto files = source().getAllFiles();

    for (const auto& folder : tablePictures)
    {
        for (const auto& name : juce::StringArray::fromTokens (folder.names, " ", {}))
        {
            // For example, "images\knob" and "knob_full" give "images\knob\knob_full.svg". The
            // file table is searched with this form, while the reader is asked with forward
            // slashes.
            const auto stored = juce::String (folder.folder) + "\\" + name + ".svg";
            const auto asStylesName = stored.replaceCharacter ('\\', '/');
            EXPECT_TRUE (files.contains (stored)) << stored << " is not in the skin";

            // Through the skin's own reader, as a style names it: plain and with the ink colour the
            // pictograms take.
            for (const auto& asked : { asStylesName, asStylesName + "?INK=BDBEBF" })
            {
                const auto drawing = manager().getDrawable (asked);
                // Asserted because the next check dereferences the drawing; the first picture that
                // does not load ends the test.
                ASSERT_NE (drawing, nullptr) << asked << " does not load";
                EXPECT_TRUE (drawsSomething (*drawing)) << asked << " draws nothing";
            }
        }
    }
}

TEST_F (BuiltInSkin, EveryPictureTheSkinNamesIsInItAndDraws)
{
    const auto files = source().getAllFiles();
    // Counts the pictures actually checked, so that a search that finds none cannot pass as a
    // success.
    int named = 0;

    for (const auto& file : files)
    {
        // Read as the layout reads them: with the skin's colours in place of its keywords.
        const auto text = manager().getSkinFileText (file);
        juce::StringArray values;

        if (file.endsWithIgnoreCase (".xml"))
        {
            // In XML any attribute may name a picture, so all values are collected and sorted out
            // below. In scripts only quoted texts are considered. Other files leave the list
            // empty.
            const auto xml = vice::parseXmlFromOutside (text);
            ASSERT_NE (xml, nullptr) << file << " does not parse";
            collectAttributeValues (*xml, values);
        }
        else if (file.endsWithIgnoreCase (".js"))
        {
            values = quotedPictureNames (text);
        }

        for (const auto& value : values)
        {
            // The bare path is used to look the file up, while the full value with its parameters
            // goes to the reader, so the picture is drawn as the skin will show it.
            const auto path = maquillage::SkinUrl::parse (value).path;

            // A file dialog's filter ("*.png;*.jpg") names kinds of files, not a picture of the skin.
            const auto isPicture = path.endsWithIgnoreCase (".svg") || path.endsWithIgnoreCase (".png") || path.endsWithIgnoreCase (".jpg");

            if (! isPicture || path.containsAnyOf ("*;"))
                continue;

            ++named;
            EXPECT_TRUE (files.contains (path.replaceCharacter ('/', '\\'))) << file << " names " << path << ", which is not in the skin";
            const auto drawing = manager().getDrawable (value);
            ASSERT_NE (drawing, nullptr) << file << " names " << value << ", which does not load";
            EXPECT_TRUE (drawsSomething (*drawing)) << file << " names " << value << ", which draws nothing";
        }
    }

    EXPECT_GT (named, 0) << "no picture found named in the skin: the search no longer sees how the skin names them";
}

TEST_F (BuiltInSkin, PathsWithEitherSeparatorGiveTheSameDrawingButStreamsTakeStoredPathsOnly)
{
    const auto forward = source().getDrawable ("images/logo.svg?FILLCOLOUR=ff0000");
    const auto backward = source().getDrawable ("images\\logo.svg?FILLCOLOUR=ff0000");
    ASSERT_NE (forward, nullptr);
    ASSERT_NE (backward, nullptr);
    EXPECT_EQ (forward->getDrawableBounds(), backward->getDrawableBounds());
    EXPECT_EQ (forward->getProperties()["slice-map"].toString(), "4 4 4 4");

    // The parameter's name is replaced throughout the file's text before it is read.
    juce::Image picture (juce::Image::ARGB, 40, 20, true);
    {
        juce::Graphics g (picture);
        forward->drawAt (g, 0.0f, 0.0f, 1.0f);
    }
    // The point lies in the middle of the 40 x 20 picture. FILLCOLOUR=ff0000 must come out as
    // opaque red there, which shows that the parameter reached the shape and that the shape covers
    // the centre.
    EXPECT_EQ (picture.getPixelAt (20, 10), juce::Colours::red);

    // Streams take the path exactly as the table stores it, with backslashes; the same name with a
    // forward slash finds nothing.
    EXPECT_EQ (source().createInputStream ("images/logo.svg"), nullptr);
    auto stream = source().createInputStream ("images\\logo.svg");
    ASSERT_NE (stream, nullptr);
    // A stream delivers the stored text, in which the parameter's name still stands. Replacing
    // happens in the drawing reader, not here.
    EXPECT_TRUE (stream->readEntireStreamAsString().contains ("FILLCOLOUR"));

    EXPECT_NE (source().getDrawable ("images/pixels.png"), nullptr) << "pictures that are not SVG become drawings too";
}

TEST_F (BuiltInSkin, PicturesAreDecodedOnceAndCachedUnderTheirPath)
{
    const auto image = manager().getImage ("images/pixels.png");
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 2);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::red);
    // The cache key is the hash of the path as it was asked for. Comparing two juce::Image objects
    // tests whether they share the same pixel data, so this shows that the decoded picture itself
    // was cached, not an equal copy.
    EXPECT_EQ (juce::ImageCache::getFromHashCode (juce::String ("images/pixels.png").hashCode64()), image);
    EXPECT_FALSE (manager().getImage ("images/logo.svg").isValid()) << "an SVG is no bitmap";
}

TEST_F (BuiltInSkin, PathsNotInTheTableGiveNothing)
{
    // Near misses of real names: one cut short, one with a trailing space, one in other case, a
    // bare folder, a leading separator, a path that climbs out, a trailing slash, and a name
    // ending in an incomplete UTF-8 sequence. The lookup must match whole names exactly.
    for (const auto* missing : { "application.xm", "application.xml ", "Application.xml", "images\\", "\\application.xml",
                                 "../program/skin/application.xml", "images/logo.svg/", "manifest.xml\xc3" })
    {
        // Starts at -1 so that the 0 expected below proves the lookup set the size itself on
        // failure.
        int size = -1;
        EXPECT_EQ (marlowfen_engine::getBinarySkinResource (missing, size), nullptr) << missing;
        EXPECT_EQ (size, 0) << missing;
        EXPECT_EQ (manager().getSkinFileText (missing), "") << missing;
        EXPECT_FALSE (manager().getImage (missing).isValid()) << missing;
        EXPECT_EQ (manager().getDrawable (missing), nullptr) << missing;
        EXPECT_EQ (source().createInputStream (missing), nullptr) << missing;
    }
}

TEST_F (BuiltInSkin, ExportingWritesEveryFileAsStoredIntoTheFolderTree)
{
    ASSERT_TRUE (manager().exportCurrentSkin (folder));

    for (const auto& stored : source().getAllFiles())
    {
        // Stored names use backslashes, which on Linux would be ordinary characters of a single
        // file name. Converting them finds the file in the sub-folder where the export has to put
        // it.
        const auto file = folder.getChildFile (stored.replaceCharacter ('\\', '/'));
        int size = 0;
        // The comparison is with the raw table, not with getSkinFileText, whose keywords are
        // already replaced. An exported skin has to keep its placeholders for its colours to
        // remain adjustable.
        const auto* bytes = marlowfen_engine::getBinarySkinResource (stored, size);
        ASSERT_NE (bytes, nullptr) << stored;
        juce::MemoryBlock written;
        ASSERT_TRUE (file.loadFileAsData (written)) << file.getFullPathName();
        // Compares length and content, so a truncated file or one with altered line ends fails
        // too.
        EXPECT_EQ (written, juce::MemoryBlock (bytes, (size_t) size)) << stored;
    }

    EXPECT_TRUE (folder.getChildFile ("images/logo.svg").existsAsFile());
    // A successful export also enters the folder in the list of the user's skins, by its full
    // path.
    EXPECT_EQ (store.getUserSkins(), juce::StringArray (folder.getFullPathName()));
}
