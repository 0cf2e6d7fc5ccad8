/*
 * Follows the list of installed fonts from its publication in the DataSourceRegistry to its
 * deletion. Creating the LayoutManager publishes the list and deleting it takes the list away,
 * while a registrar used on its own must manage without a registry. The last test covers the small
 * Request base class.
 */
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/DataSourceRegistrar.h"
#include "maquillage/scripting/DataSourceRegistry.h"
#include "maquillage/scripting/Request.h"
#include "tests/maquillage/scripting/RecordingDataSourceListener.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace maquillage;
using maquillage_test::RecordingDataSourceListener;

namespace DataSourceRegistrarTest
{

TEST (DataSourceRegistrar, PublishesTheInstalledFontsToWidgetsBoundBeforeIt)
{
    RecordingDataSourceListener fontChooser;
    // Nothing is registered under this URI yet, so the listener attaches to a placeholder and has
    // to be moved when the real list appears.
    DataSourceRegistry::getInstance().getDataSource (DataSourceRegistrar::fontsUri)->addListener (&fontChooser, false);

    LayoutManager::getInstance();
    auto* fonts = DataSourceRegistry::getInstance().getDataSource (DataSourceRegistrar::fontsUri);

    const auto names = juce::Font::findAllTypefaceNames();
    ASSERT_EQ (fonts->getNumItems(), names.size());
    EXPECT_EQ (fonts->getStringAt (0, {}), names[0]);
    // With no fonts installed nothing is selected, which is -1; otherwise the first font is.
    EXPECT_EQ (fonts->getFirstSelectedIndex(), names.isEmpty() ? -1 : 0);
    EXPECT_FALSE (fonts->isSelectionSaved());
    EXPECT_EQ (fontChooser.getSource(), fonts);
    EXPECT_EQ (fontChooser.heard, juce::StringArray ("replaced", "changed"));

    // The layout manager takes the list, the registry and the developer log with it.
    LayoutManager::deleteInstance();
    EXPECT_EQ (fontChooser.heard[fontChooser.heard.size() - 1], "deleted");
    EXPECT_EQ (DataSourceRegistry::getInstanceWithoutCreating(), nullptr);
    EXPECT_TRUE (test_support::runPostedMessages());
}

TEST (DataSourceRegistrar, OutlivingTheRegistryDeletesTheListWithoutIt)
{
    auto registrar = std::make_unique<DataSourceRegistrar>();
    RecordingDataSourceListener widget;
    registrar->getFontsSource()->addListener (&widget, false);

    // The order is the point of the test: the registry goes first, and the registrar then has to
    // delete its list by itself.
    DataSourceRegistry::deleteInstance();
    registrar.reset();

    EXPECT_EQ (widget.heard, juce::StringArray ("deleted"));
    EXPECT_EQ (DataSourceRegistry::getInstanceWithoutCreating(), nullptr) << "no registry made again to unregister from";
    EXPECT_TRUE (test_support::runPostedMessages());
}

TEST (Request, KeepsItsName)
{
    struct Echo : Request
    {
        Echo() : Request ("echo") {}
        bool getAnswer (const juce::String& argument) override { return argument == juce::String (juce::CharPointer_UTF8 ("\xc3\xa9\n")); }
    };

    Echo echo;
    EXPECT_EQ (echo.getName(), "echo");
    EXPECT_TRUE (echo.getAnswer (juce::CharPointer_UTF8 ("\xc3\xa9\n")));
    // Differs from the accepted argument only in the accent, so the text must reach getAnswer
    // unconverted.
    EXPECT_FALSE (echo.getAnswer ("e\n"));
}

} // namespace DataSourceRegistrarTest
