#pragma once

#include "mapping/control/ControllerDocument.h"

namespace control
{

/** A controller document in the mapping file format: root "main" with "version" and "controller"
    ("kind", then "id", "properties", "icon" and "mappings"). Files are outside input: read as strict
    UTF-8 within bounds, every number range-checked, and written through a temporary file. A
    read-only document (built into the program) never marks itself changed, so it is never saved.
    Message thread. */
class XmlControllerDocument : public ControllerDocument
{
public:
    enum Kind
    {
        unknownKind = -1,
        keyboardKind = 0,
        midiKind = 1
    };

    /** Bound to the file (made when missing) and loaded; with kindOnly the load learns only the kind. */
    XmlControllerDocument (const juce::File& file, int kind, bool kindOnly);
    /** Parsed from UTF-8 text, bound to no file. */
    XmlControllerDocument (const char* text, size_t length, bool readOnly);
    /** The empty structure. */
    explicit XmlControllerDocument (int kind);
    ~XmlControllerDocument() override;

    /** Loads the bound file; a failure leaves the empty structure. Saves when the load changed the document. */
    bool loadFully();

    int getKind() override;
    bool isReadOnly() const override { return readOnly; }
    const juce::XmlElement* getRoot() const noexcept { return root.get(); }

    juce::String getDocumentTitle() override;
    juce::Result loadDocument (const juce::File& file) override;
    juce::Result saveDocument (const juce::File& file) override;
    juce::File getLastDocumentOpened() override;
    void setLastDocumentOpened (const juce::File&) override {}

    /** The position of the kind text in ("keyboard", "midi"); -1 for anything else. */
    static int kindIndex (const juce::String& text);
    static juce::String kindName (int kind);

    /** The largest mapping file read. */
    static constexpr size_t maxFileBytes = 8 * 1024 * 1024;

private:
    std::unique_ptr<juce::XmlElement> root;
    int kind = unknownKind;
    bool readOnly = false;
    bool kindOnly = false;
    // The icon as it was last read or written, and its text: an unchanged icon is written back as
    // it came, since encoding the picture again need not give the same bytes.
    juce::Image storedIcon;
    juce::String storedIconData;

    bool parse (const juce::String& text);
    bool readController (const juce::XmlElement& controller, int major, int minor);
    void makeEmptyStructure();
};

} // namespace control
