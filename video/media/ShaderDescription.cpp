#include "video/media/ShaderDescription.h"

#include "base/core/FileWatch.h"
#include "base/vice/TextUtilities.h"
#include "video/core/VideoTextureManager.h"

#include <OGRE/OgreHighLevelGpuProgram.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>

namespace video
{

namespace shader_description
{
constexpr std::int64_t largestFile = 1 << 20;

// The renderer cannot feed uniform arrays that the compiler shrinks (a shader reading only
// iChannelResolution[0] aborts it): the channels' values come as single uniforms and main copies
// them into the arrays shadertoy code reads.
const char* const shadertoyPrelude = R"(#ifdef GL_ES
precision highp float;
#endif
uniform vec3 iResolution;
uniform float iGlobalTime;
uniform float iChannelTime0;
uniform float iChannelTime1;
uniform float iChannelTime2;
uniform float iChannelTime3;
float iChannelTime[4];
uniform vec4 iMouse;
uniform vec4 iDate;
uniform float iSampleRate;
uniform vec3 iChannelResolution0;
uniform vec3 iChannelResolution1;
uniform vec3 iChannelResolution2;
uniform vec3 iChannelResolution3;
vec3 iChannelResolution[4];
uniform int iFrame;
uniform float iTimeDelta;
uniform float iFrameRate;
uniform sampler2D iChannel0;
uniform sampler2D iChannel1;
uniform sampler2D iChannel2;
uniform sampler2D iChannel3;
vec4 texture2DGrad(sampler2D s, vec2 uv, vec2 gx, vec2 gy) { return texture2D(s, uv); }
vec4 texture2DLod(sampler2D s, vec2 uv, float lod) { return texture2D(s, uv); }
vec4 texture(sampler2D s, vec2 uv) { return texture2D(s, uv); }
)";

const char* const shadertoyEpilogue = R"(
void main()
{
    iChannelTime[0] = iChannelTime0;
    iChannelTime[1] = iChannelTime1;
    iChannelTime[2] = iChannelTime2;
    iChannelTime[3] = iChannelTime3;
    iChannelResolution[0] = iChannelResolution0;
    iChannelResolution[1] = iChannelResolution1;
    iChannelResolution[2] = iChannelResolution2;
    iChannelResolution[3] = iChannelResolution3;
    vec4 color = vec4(0.0, 0.0, 0.0, 1.0);
    mainImage(color, gl_FragCoord.xy);
    color.w = 1.0;
    gl_FragColor = color;
}
)";

const char* const isfPrelude = R"(#define isf_FragNormCoord vec2(gl_FragCoord.xy / RENDERSIZE.xy)
#define vv_FragNormCoord vec2(gl_FragCoord.xy / RENDERSIZE.xy)
uniform int PASSINDEX;
uniform vec2 RENDERSIZE;
uniform float TIME;
uniform float TIMEDELTA;
uniform vec4 DATE;
uniform int FRAMEINDEX;
)";

/** A file's text, only when it is strictly valid UTF-8 and of a size a shader may have. */
juce::String readText (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (file.getSize() > largestFile || ! file.loadFileAsData (bytes))
        return {};
    return vice::textFromOutside (static_cast<const char*> (bytes.getData()), bytes.getSize(), vice::InvalidUtf8::refuse)
        .value_or (juce::String());
}

/** Where a shadertoy channel's source may come from: the sound, a built-in picture by its plain
    name, or a file inside the shader's own folder. Empty when none of these. */
juce::String channelSource (const juce::String& source, const juce::File& folder)
{
    if (source == "audio")
        return source;
    if (source.startsWith ("%builtin%"))
    {
        const auto picture = source.fromFirstOccurrenceOf ("%builtin%/", false, false);
        return picture.isNotEmpty() && ! picture.containsAnyOf ("/\\") && picture != ".." ? source : juce::String();
    }
    const auto resolved = folder.getChildFile (source);
    return resolved.isAChildOf (folder) && resolved.getLinkedTarget().isAChildOf (folder) ? resolved.getFullPathName()
                                                                                          : juce::String();
}

juce::String declarations (const juce::Array<ShaderInput>& inputs)
{
    juce::String text;
    for (const auto& input : inputs)
    {
        const auto* parts = input.value.getArray();
        if (input.type == "float")
            text << "uniform float   " << input.name << ";\n";
        else if (input.type == "bool") // the renderer feeds no bool uniforms: an int stands in
            text << "uniform int " << ShaderDescription::boolUniformName (input.name) << ";\n#define " << input.name << " ("
                 << ShaderDescription::boolUniformName (input.name) << " != 0)\n";
        else if (input.type == "color" && parts != nullptr && (parts->size() == 3 || parts->size() == 4))
            text << "uniform vec" << parts->size() << "  " << input.name << ";\n";
    }
    return text;
}
} // namespace shader_description

ShaderDescription::Rewritten ShaderDescription::rewrite (const juce::String& source, const IsfHeader& isfHeader, const juce::File& folder)
{
    using namespace shader_description;
    Rewritten result;
    result.text = source;
    if (result.text.contains ("#pragma shadertoy;"))
    {
        result.text = result.text.replace ("#pragma shadertoy;", shadertoyPrelude);
        while (result.text.contains ("#pragma input"))
        {
            const auto start = result.text.indexOf ("#pragma input");
            const auto end = result.text.indexOf (start, "\n");
            const auto line = result.text.substring (start, end < 0 ? result.text.length() : end + 1);
            juce::StringArray tokens;
            tokens.addTokens (line.replace ("#pragma input ", ""), " ", "\"");
            tokens.removeEmptyStrings();
            if (tokens.size() == 2)
            {
                const auto channel = tokens[0].trim().removeCharacters ("\r\n");
                const auto where = channelSource (tokens[1].trim().removeCharacters ("\r\n").unquoted(), folder);
                if (channel.isNotEmpty() && where.isNotEmpty())
                    result.channels.set (channel, where);
            }
            result.text = result.text.replace (line, "");
        }
        result.kind |= shadertoy;
        result.text << shadertoyEpilogue;
    }
    if (isfHeader.isValid())
    {
        result.text = result.text.replace ("IMG_NORM_PIXEL", "texture2D").replace ("IMG_PIXEL", "texture2DRect");
        result.text = isfPrelude + declarations (isfHeader.getInputs()) + result.text;
        result.kind |= isf;
    }
    return result;
}

ShaderDescription::~ShaderDescription()
{
    if (watchId.load() >= 0)
        core::FileWatch::removeWatch (watchId.exchange (-1));
}

ShaderDescription* ShaderDescription::create (const juce::String& programName, const juce::File& shaderFile)
{
    auto* description = new ShaderDescription();
    if (! VideoTextureManager::getInstance().isRenderThread())
        return description;
    description->name = programName;
    description->loadFile (shaderFile);
    description->autoreload = description->text.contains ("#pragma autoreload;");
    auto rewritten = rewrite (description->text, description->header, shaderFile.getParentDirectory());
    description->text = rewritten.text;
    description->kind = rewritten.kind;
    description->channelInputs = rewritten.channels;
    description->compile();
    return description;
}

void ShaderDescription::compile()
{
    auto& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
    try
    {
        auto program = programs.getByName (name.toStdString(), "General");
        if (program)
            programs.remove (program->getHandle());
        program = programs.createProgram (name.toStdString(), "General", "glsl", Ogre::GPT_FRAGMENT_PROGRAM);
        program->setSource (getText().toStdString());
        program->setParameter ("entry_point", "main");
        program->load();
        // Ogre logs a GLSL compile error and marks the program rather than throwing.
        if (program->hasCompileError() || ! program->isLoaded())
            compileError = "The shader did not compile: " + file.getFileName() + " (see the render log)";
        else
            compiled = true;
    }
    catch (const Ogre::Exception& e)
    {
        compileError = vice::textFromOutside (e.getFullDescription().c_str(), vice::InvalidUtf8::replace).value_or ("");
    }
}

void ShaderDescription::loadFile (const juce::File& newFile)
{
    file = newFile;
    const auto newText = shader_description::readText (file);
    {
        const std::lock_guard<std::mutex> guard (textLock);
        text = newText;
        header.parse (newText);
    }
    updateWatch();
}

juce::String ShaderDescription::getText() const
{
    const std::lock_guard<std::mutex> guard (textLock);
    return text;
}

juce::Array<ShaderInput> ShaderDescription::getInputs() const
{
    const std::lock_guard<std::mutex> guard (textLock);
    return header.getInputs();
}

juce::String ShaderDescription::boolUniformName (const juce::String& inputName)
{
    return inputName + "_isfBool";
}

void ShaderDescription::setInputs (const juce::Array<ShaderInput>& inputs)
{
    const std::lock_guard<std::mutex> guard (textLock);
    header.setInputs (inputs);
}

void ShaderDescription::addListener (Listener* listener)
{
    const std::lock_guard<std::mutex> guard (listenerLock);
    if (std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void ShaderDescription::removeListener (Listener* listener)
{
    const std::lock_guard<std::mutex> guard (listenerLock);
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

bool ShaderDescription::hasListeners()
{
    const std::lock_guard<std::mutex> guard (listenerLock);
    return ! listeners.empty();
}

void ShaderDescription::updateWatch()
{
    if (! hasListeners())
    {
        if (watchId.load() >= 0)
            core::FileWatch::removeWatch (watchId.exchange (-1));
        return;
    }
    if (watchId.load() >= 0)
        return;
    const auto folder = file.isDirectory() ? file : file.getParentDirectory();
    const auto id = core::FileWatch::addDirectoryWatch (folder.getFullPathName(), this);
    if (id >= 0)
    {
        watchId = id;
        core::FileWatch::startWatching();
    }
}

void ShaderDescription::handleFileAction (int, const std::string& directory, const std::string& fileName,
                                          core::FileWatcher::Listener::Action, const std::string&)
{
    const auto folder = vice::textFromOutside (directory.data(), directory.size(), vice::InvalidUtf8::refuse);
    const auto changed = vice::textFromOutside (fileName.data(), fileName.size(), vice::InvalidUtf8::refuse);
    if (! folder.has_value() || ! changed.has_value() || juce::File (*folder) != file.getParentDirectory()
        || *changed != file.getFileName())
        return;
    const auto newText = shader_description::readText (file);
    {
        const std::lock_guard<std::mutex> guard (textLock);
        text = newText;
        header.parse (newText);
    }
    // Listeners only note the change, so they are told under the lock that their removal takes:
    // once removeListener returns, a listener is never called again.
    const std::lock_guard<std::mutex> guard (listenerLock);
    for (auto i = (int) listeners.size() - 1; i >= 0; --i)
        listeners[(size_t) i]->shaderDescriptionChanged (this);
}

} // namespace video
