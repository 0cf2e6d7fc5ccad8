#pragma once

#include "video/media/IsfPass.h"
#include "video/media/ShaderInput.h"

#include <juce_core/juce_core.h>

namespace video
{

/** The ISF header of a user shader file: the JSON object in the text's first block comment and
    the inputs it declares. The file is the user's or a pack's: the header is read strictly.
    An input is kept only when its NAME is a GLSL identifier of ours to declare (not reserved, not
    a name already declared, at most 64 characters) and its TYPE is an ISF type; its DEFAULT, MIN
    and MAX are kept only when they are finite numbers (colours: 3 or 4 of them), MIN is not above
    MAX and a float's DEFAULT lies between them. At most 64 inputs are read. */
class IsfHeader
{
public:
    static constexpr int maxInputs = 64;
    static constexpr int maxNameLength = 64;
    static constexpr int maxPasses = 16;
    static constexpr int maxImports = 16;

    /** A picture the file imports: the sampler's name and the file's path as the header writes it. */
    struct Import
    {
        juce::String name, path;
    };

    /** Reads the header from a shader text; false (and the header as it was) when the text has no
        block comment holding a JSON object. */
    bool parse (const juce::String& text);
    /** parse for a file's bytes: only strictly valid UTF-8 becomes text; anything else is no header. */
    bool parseBytes (const void* data, std::size_t size);
    bool isValid() const noexcept { return ! json.isVoid(); }

    juce::Array<ShaderInput> getInputs() const { return inputs; }
    void setInputs (const juce::Array<ShaderInput>& newInputs);
    juce::StringArray getCategories() const;
    juce::String getCredit() const;
    juce::String getDescription() const;
    /** The PASSES, in order, at most maxPasses; none when the file lists none (one pass draws the
        picture). A target that is no name of ours to declare, or that an input or an earlier pass
        already takes, is dropped: that pass draws into no buffer of its own. */
    std::vector<IsfPass> getPasses() const;
    /** The IMPORTED pictures, as an object of names to objects with a PATH or as a list of objects
        with NAME and PATH; at most maxImports. A name that is no name of ours to declare, or that
        an input or a pass already takes, and a PATH that is no text, are dropped. */
    std::vector<Import> getImports() const;

    /** True when the text may name a uniform of ours: a GLSL identifier, not reserved by GLSL,
        by the ISF or shadertoy preludes, and not beginning with "gl_". */
    static bool isDeclarableName (const juce::String& name);

private:
    static bool readInput (const juce::var& element, ShaderInput& input);

    juce::var json;
    juce::Array<ShaderInput> inputs;
};

} // namespace video
