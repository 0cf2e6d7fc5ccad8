/*
 * Serves a few small files from memory: the texts are compile-time constants, a table pairs their
 * names with their bytes, and the lookup walks that table in order. The caller gets a pointer
 * straight into the constants, so there is nothing to free. As the data never changes, lookups
 * need no lock.
 */
#include "maquillage/widgets/NamedResources.h"

#include "maquillage/widgets/TextHash.h"

#include <array>
#include <string_view>

namespace maquillage
{

namespace NamedResourcesData
{

// The layout debug window's own small skin: a tool bar over the element tree and the style panel.
constexpr std::string_view debugWindowSkin = R"(<?xml version="1.0" encoding="UTF-8"?>
<application>
  <head>
    <style>
      .toolbar { height: 28px; width: 100%; background-color: 2b2d30; padding: 4px; }
      .tool { width: 24px; height: 20px; margin-right: 4px; }
      .panel { width: 100%; height: 100%; background-color: 1e1f22; color: d0d0d0; }
      .tree { width: 60%; height: 100%; }
      .properties { width: 40%; height: 100%; border-left: 1px solid 3c3f41; }
    </style>
  </head>
  <body id="debugBody" class="panel" width="900" height="600">
    <block id="debugToolbar" class="toolbar">
      <block id="debugReloadLayout" class="tool" tooltip="Reload layout"/>
      <block id="debugReloadStyle" class="tool" tooltip="Reload style"/>
      <block id="debugWatches" class="tool" tooltip="Watches"/>
    </block>
    <block id="debugContent" class="panel">
      <block id="debugTree" class="tree"/>
      <block id="debugProperties" class="properties"/>
    </block>
  </body>
</application>
)";

// An ordinary literal with escaped line breaks; it ends without one, unlike the raw strings around
// it, whose last byte is a line feed.
constexpr std::string_view engineManifest = "<manifest>\n    <name>Maquillage</name>\n    <description>Maquillage</description>\n"
                                            "    <version>1.0</version>\n</manifest>";

constexpr std::string_view attachDebuggerIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
  <path fill="#c8c8c8" d="M8 1.5a2.5 2.5 0 0 1 2.45 2h1.3l1.6-1.6.7.7-1.5 1.5c.3.5.45 1.05.45 1.65V6h2v1h-2v2h2v1h-2v.25c0 .6-.15 1.15-.45 1.65l1.5 1.5-.7.7-1.6-1.6h-1.3a2.5 2.5 0 0 1-4.9 0h-1.3l-1.6 1.6-.7-.7 1.5-1.5A3.2 3.2 0 0 1 3 10.25V10H1V9h2V7H1V6h2v-.25c0-.6.15-1.15.45-1.65l-1.5-1.5.7-.7 1.6 1.6h1.3A2.5 2.5 0 0 1 8 1.5z"/>
  <circle cx="8" cy="8" r="1.5" fill="#2b2d30"/>
</svg>
)";

constexpr std::string_view reloadSkinIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
  <path fill="none" stroke="#c8c8c8" stroke-width="1.5" d="M13 8a5 5 0 1 1-1.46-3.54"/>
  <path fill="#c8c8c8" d="M13.5 1.5v4.5H9z"/>
</svg>
)";

constexpr std::string_view clearIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
  <circle cx="8" cy="8" r="6" fill="none" stroke="#c8c8c8" stroke-width="1.5"/>
  <path stroke="#c8c8c8" stroke-width="1.5" d="M3.8 12.2l8.4-8.4"/>
</svg>
)";

// Both members refer to string literals, so a row owns nothing and the whole table can be built at
// compile time.
struct Entry
{
    const char* name;
    std::string_view bytes;
};

// The count must match the rows: more than 5 rows do not compile, and with fewer the spare ones
// would hold null names, which the lookup would then hash.
constexpr std::array<Entry, 5> entries { { { "application.xml", debugWindowSkin },
                                           { "manifest.xml", engineManifest },
                                           { "attachDebugger.svg", attachDebuggerIcon },
                                           { "reloadSkin.svg", reloadSkinIcon },
                                           { "clear.svg", clearIcon } } };

} // namespace NamedResourcesData

const char* getNamedResource (const juce::String& name, int& sizeInBytes)
{
    using namespace NamedResourcesData;

    // The hash picks the entry; the name is compared as well, so a text that only shares an
    // entry's hash finds nothing.
    const auto hash = hashOfText (name);

    for (const auto& entry : entries)
    {
        // The comparison is exact, capitals included: "clear.svg" is found, "Clear.svg" is not.
        if (hashOfText (entry.name) == hash && name == entry.name)
        {
            // The size leaves out the literal's closing zero byte, though that byte does follow
            // the data.
            sizeInBytes = static_cast<int> (entry.bytes.size());
            return entry.bytes.data();
        }
    }

    // Written on failure too, so the caller does not read an unset size.
    sizeInBytes = 0;
    return nullptr;
}

} // namespace maquillage
