#include "mapping/control/XmlControllerDocument.h"

#include "base/vice/PictureFromOutside.h"
#include "base/vice/TextUtilities.h"
#include "base/vice/XmlFromOutside.h"

namespace control
{

namespace xml_controller_document
{
/** A whole decimal number, optionally signed, within [minimum, maximum]. */
bool readInteger (const juce::String& text, juce::int64 minimum, juce::int64 maximum, juce::int64& value)
{
    const auto digits = text.startsWithChar ('-') || text.startsWithChar ('+') ? text.substring (1) : text;

    if (digits.isEmpty() || digits.length() > 12 || ! digits.containsOnly ("0123456789"))
        return false;

    const auto number = text.getLargeIntValue();

    if (number < minimum || number > maximum)
        return false;

    value = number;
    return true;
}

/** An int attribute; a missing one reads as its default. False for a text that is no such number. */
bool readVersionNumber (const juce::XmlElement& element, const char* name, int& value)
{
    if (! element.hasAttribute (name))
        return true;

    juce::int64 number = 0;

    if (! readInteger (element.getStringAttribute (name), 0, std::numeric_limits<int>::max(), number))
        return false;

    value = (int) number;
    return true;
}

/** The icon's bytes: JUCE's base-64 form "<count>.<characters>", with a count that the characters
    can hold (the toolkit would allocate whatever the count says). */
bool decodeIcon (const juce::String& text, juce::MemoryBlock& bytes)
{
    const auto dot = text.indexOfChar ('.');
    juce::int64 count = 0;

    if (dot <= 0 || ! readInteger (text.substring (0, dot), 0, (juce::int64) XmlControllerDocument::maxFileBytes, count))
        return false;

    const auto characters = text.length() - dot - 1;

    if (count > (juce::int64) characters * 6 / 8 + 1)
        return false;

    return bytes.fromBase64Encoding (text);
}
} // namespace xml_controller_document

XmlControllerDocument::XmlControllerDocument (const juce::File& file, int documentKind, bool onlyKind)
    : kind (documentKind), kindOnly (onlyKind)
{
    makeEmptyStructure();
    file.create();
    setFile (file);
    loadFully();
}

XmlControllerDocument::XmlControllerDocument (const char* text, size_t length, bool isReadOnly) : readOnly (isReadOnly)
{
    makeEmptyStructure();

    if (const auto decoded = vice::textFromOutside (text, length, vice::InvalidUtf8::refuse))
        parse (*decoded);
}

XmlControllerDocument::XmlControllerDocument (int documentKind) : kind (documentKind)
{
    makeEmptyStructure();
}

XmlControllerDocument::~XmlControllerDocument()
{
    flushPendingSave();
}

void XmlControllerDocument::makeEmptyStructure()
{
    resetContent();
    root = std::make_unique<juce::XmlElement> ("main");
    root->createNewChildElement ("version");
    auto* controller = root->createNewChildElement ("controller");
    controller->createNewChildElement ("id");
    controller->createNewChildElement ("properties");
    controller->createNewChildElement ("icon");
    controller->addChildElement (makeEmptyMappings().release());
}

bool XmlControllerDocument::loadFully()
{
    if (loadFrom (getFile(), false, false).failed())
    {
        makeEmptyStructure();
        return false;
    }

    if (hasChangedSinceSaved())
        save (false, true);

    return true;
}

int XmlControllerDocument::kindIndex (const juce::String& text)
{
    return text == "keyboard" ? keyboardKind : text == "midi" ? midiKind : unknownKind;
}

juce::String XmlControllerDocument::kindName (int documentKind)
{
    return documentKind == keyboardKind ? "keyboard" : documentKind == midiKind ? "midi" : "";
}

int XmlControllerDocument::getKind()
{
    if (kind != keyboardKind && kind != midiKind && root != nullptr)
        if (const auto* controller = root->getChildByName ("controller"))
            kind = kindIndex (controller->getStringAttribute ("kind"));

    return kind;
}

juce::String XmlControllerDocument::getDocumentTitle()
{
    return getInfo().getProperty (ControllerInfo::model) + "(" + getInfo().getProperty (ControllerInfo::manufacturer) + ")";
}

juce::Result XmlControllerDocument::loadDocument (const juce::File& file)
{
    if (! file.existsAsFile())
        return juce::Result::fail ("File does not exist.");

    juce::MemoryBlock bytes;

    if (file.getSize() > (juce::int64) maxFileBytes || ! file.loadFileAsData (bytes))
        return juce::Result::fail ("Loading Failed");

    const auto text = vice::textFromOutside (static_cast<const char*> (bytes.getData()), bytes.getSize(), vice::InvalidUtf8::refuse);
    return text && parse (*text) ? juce::Result::ok() : juce::Result::fail ("Loading Failed");
}

bool XmlControllerDocument::parse (const juce::String& text)
{
    vice::OutsideXmlBounds bounds;
    bounds.maxBytes = maxFileBytes;
    juce::String error;
    auto parsed = vice::parseXmlFromOutside (text, error, bounds);

    if (parsed == nullptr || ! parsed->hasTagName ("main"))
        return false;

    const auto* version = parsed->getChildByName ("version");
    const auto* controller = parsed->getChildByName ("controller");
    int major = 0, minor = 0;

    if (version == nullptr || controller == nullptr || ! xml_controller_document::readVersionNumber (*version, "major", major)
        || ! xml_controller_document::readVersionNumber (*version, "minor", minor))
        return false;

    if (kindOnly)
    {
        root = std::move (parsed);
        kind = unknownKind;
        getKind();
        kindOnly = false;
        return true;
    }

    if (! readController (*controller, major, minor))
        return false;

    root = std::move (parsed);
    return true;
}

bool XmlControllerDocument::readController (const juce::XmlElement& controller, int major, int minor)
{
    const auto k = kindIndex (controller.getStringAttribute ("kind"));
    const auto* idElement = controller.getChildByName ("id");
    const auto* properties = controller.getChildByName ("properties");
    const auto* icon = controller.getChildByName ("icon");
    const auto* mappingsElement = controller.getChildByName ("mappings");
    const auto* input = mappingsElement != nullptr ? mappingsElement->getChildByName ("input-mappings") : nullptr;
    const auto* output = mappingsElement != nullptr ? mappingsElement->getChildByName ("output-mappings") : nullptr;
    juce::int64 number = 0;
    juce::MemoryBlock iconBytes;
    const auto iconText = icon != nullptr ? icon->getStringAttribute ("Data") : juce::String();

    // Everything is checked before anything changes: a refused file leaves the document as it was.
    if ((kind != unknownKind && k != kind) || (major != 1 && minor != 0) || idElement == nullptr || properties == nullptr
        || icon == nullptr || input == nullptr || output == nullptr
        || ! xml_controller_document::readInteger (idElement->getStringAttribute ("ID"), std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::uint32_t>::max(), number)
        || (iconText.isNotEmpty() && ! xml_controller_document::decodeIcon (iconText, iconBytes)))
        return false;

    if (kind == unknownKind)
    {
        kind = k;

        if (! readOnly)
            changed();
    }

    setId ((std::int32_t) (std::uint32_t) (number & 0xffffffff));
    auto info = getInfo();

    for (int i = 0; i < ControllerInfo::getPropertyCount (false); ++i)
        if (properties->hasAttribute (ControllerInfo::getPropertyName (i)))
            info.setProperty (i, properties->getStringAttribute (ControllerInfo::getPropertyName (i)));

    if (iconBytes.getSize() > 0)
    {
        storedIcon = vice::loadPictureFromOutside (iconBytes.getData(), iconBytes.getSize());
        storedIconData = iconText;
        info.setIcon (storedIcon);
    }

    takeInfo (info);
    setInputMappings (*input, false);
    setOutputMappings (*output, false);
    return true;
}

juce::Result XmlControllerDocument::saveDocument (const juce::File& file)
{
    if (! file.existsAsFile() && file.create().failed())
        return juce::Result::fail ("File could not be created");

    auto* version = root->getChildByName ("version");
    auto* controller = root->getChildByName ("controller");
    version->setAttribute ("major", 1);
    version->setAttribute ("minor", 0);

    if (const auto k = kindIndex (controller->getStringAttribute ("kind")); k != unknownKind)
        kind = k;

    if (kind == keyboardKind || kind == midiKind)
        controller->setAttribute ("kind", kindName (kind));

    auto* idElement = controller->getChildByName ("id");
    idElement->setAttribute ("ID", juce::String (getId()));
    auto* properties = controller->getChildByName ("properties");

    for (int i = 0; i < ControllerInfo::getPropertyCount (false); ++i)
        properties->setAttribute (ControllerInfo::getPropertyName (i), getInfo().getProperty (i));

    auto icon = std::make_unique<juce::XmlElement> ("icon");

    if (const auto picture = getInfo().getIcon(); picture.isValid())
    {
        if (picture != storedIcon)
        {
            juce::MemoryOutputStream png;
            juce::PNGImageFormat().writeImageToStream (picture, png);
            storedIcon = picture;
            storedIconData = png.getMemoryBlock().toBase64Encoding();
        }

        icon->setAttribute ("Data", storedIconData);
    }

    controller->replaceChildElement (controller->getChildByName ("icon"), icon.release());
    controller->replaceChildElement (controller->getChildByName ("mappings"), new juce::XmlElement (getMappings()));

    // Written beside the file and moved over it: a failed write never leaves half a file.
    juce::TemporaryFile temporary (file);
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 60;

    if (! root->writeTo (temporary.getFile(), format) || ! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("Saving Failed");

    return juce::Result::ok();
}

juce::File XmlControllerDocument::getLastDocumentOpened()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

} // namespace control
