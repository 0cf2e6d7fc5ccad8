#include "video/media/ShaderDescription.h"

#include "base/core/FileWatch.h"
#include "base/vice/TextUtilities.h"
#include "maquillage/widgets/DeveloperConsole.h"
#include "services/notices/UserNotices.h"
#include "video/media/ShaderTrial.h"
#include "video/core/VideoTextureManager.h"

#include <OGRE/OgreHighLevelGpuProgram.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>
#include <OGRE/OgreLogManager.h>

#include <functional>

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

// The prelude's declaration that a pass's own program replaces by the pass's number.
const char* const passIndexUniform = "uniform int PASSINDEX;";

const char* const isfPrelude = R"(#define isf_FragNormCoord vec2(gl_FragCoord.xy / RENDERSIZE.xy)
#define vv_FragNormCoord vec2(gl_FragCoord.xy / RENDERSIZE.xy)
uniform int PASSINDEX;
uniform vec2 RENDERSIZE;
uniform float TIME;
uniform float TIMEDELTA;
uniform vec4 DATE;
uniform int FRAMEINDEX;
)";

// What an ISF vertex shader reads and calls: its own isf_FragNormCoord, set with the position by
// isf_vertShaderInit before the file's main goes on.
const char* const isfVertexPrelude = R"(uniform int PASSINDEX;
uniform vec2 RENDERSIZE;
uniform float TIME;
uniform float TIMEDELTA;
uniform vec4 DATE;
uniform int FRAMEINDEX;
vec2 isf_FragNormCoord;
vec2 vv_FragNormCoord;
void isf_vertShaderInit()
{
    gl_Position = ftransform();
    isf_FragNormCoord = (gl_Position.xy + vec2(1.0)) / 2.0;
    vv_FragNormCoord = isf_FragNormCoord;
}
#define vv_vertShaderInit isf_vertShaderInit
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

/** The full path of a file the shader names relative to its folder; empty when the name, or a
    link it goes through, leads out of the folder. */
juce::String fileInside (const juce::String& relativePath, const juce::File& folder)
{
    const auto resolved = folder.getChildFile (relativePath);
    return resolved.isAChildOf (folder) && resolved.getLinkedTarget().isAChildOf (folder) ? resolved.getFullPathName() : juce::String();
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
    return fileInside (source, folder);
}

bool isSwitchType (const juce::String& inputType)
{
    return inputType == "bool" || inputType == "event";
}

/** The renderer feeds no bool uniforms, so a switch comes as an int: a main of ours sets the
    shader's bool from it, then runs the shader's own main, renamed. A macro standing for the bool
    instead would also replace a field of that name (srcPixel.r for an input "r"). */
juce::String withSwitchesSet (const juce::String& text, const juce::Array<ShaderInput>& inputs)
{
    juce::String setting;
    for (const auto& input : inputs)
        if (isSwitchType (input.type))
            setting << "    " << input.name << " = " << ShaderDescription::boolUniformName (input.name) << " != 0;\n";
    if (setting.isEmpty())
        return text;
    return "#define main isf_shaderMain\n" + text + "\n#undef main\nvoid main()\n{\n" + setting + "    isf_shaderMain();\n}\n";
}

/** A picture the shader samples, with its size in pixels. */
juce::String pictureDeclaration (const juce::String& name)
{
    return "uniform sampler2D " + name + ";\nuniform vec2 " + ShaderDescription::pictureSizeUniformName (name) + ";\n";
}

juce::String declarations (const juce::Array<ShaderInput>& inputs)
{
    juce::String text;
    for (const auto& input : inputs)
    {
        const auto* parts = input.value.getArray();
        if (input.type == "float")
            text << "uniform float   " << input.name << ";\n";
        else if (isSwitchType (input.type)) // set from its int stand-in before the shader's own main runs
            text << "uniform int " << ShaderDescription::boolUniformName (input.name) << ";\nbool " << input.name << ";\n";
        else if (input.type == "long")
            text << "uniform int  " << input.name << ";\n";
        else if (input.type == "point2D")
            text << "uniform vec2  " << input.name << ";\n";
        else if (input.type == "color" && parts != nullptr && (parts->size() == 3 || parts->size() == 4))
            text << "uniform vec" << parts->size() << "  " << input.name << ";\n";
        else if (ShaderDescription::isPictureType (input.type))
            text << pictureDeclaration (input.name);
    }
    return text;
}

/** The buffers the passes draw into and the pictures the file imports are sampled by their names. */
juce::String pictureDeclarations (const IsfHeader& header)
{
    juce::String text;
    for (const auto& pass : header.getPasses())
        if (pass.target.isNotEmpty())
            text << pictureDeclaration (pass.target);
    for (const auto& picture : header.getImports())
        text << pictureDeclaration (picture.name);
    return text;
}

bool isIdentifierCharacter (juce::juce_wchar c)
{
    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_';
}

/** The arguments of the call whose "(" is at `open`, split at its top-level commas and trimmed;
    `close` becomes the index of its ")". Empty when the parentheses are not balanced. */
juce::StringArray callArguments (const juce::String& text, int open, int& close)
{
    juce::StringArray arguments;
    int depth = 0, start = open + 1;
    for (int i = open; i < text.length(); ++i)
    {
        const auto c = text[i];
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0)
        {
            arguments.add (text.substring (start, i).trim());
            close = i;
            return arguments;
        }
        else if (c == ',' && depth == 1)
        {
            arguments.add (text.substring (start, i).trim());
            start = i + 1;
        }
    }
    return {};
}

/** Replaces every call of the ISF macro `name` that has `count` arguments by what `expand` makes
    of them; a call written otherwise stays as it is, for the compiler to report. */
juce::String expandCalls (const juce::String& text, const juce::String& name, int count,
                          const std::function<juce::String (const juce::StringArray&)>& expand)
{
    juce::String result;
    int from = 0;
    for (int at = text.indexOf (name); at >= 0; at = text.indexOf (at + 1, name))
    {
        const auto after = at + name.length();
        if ((at > 0 && isIdentifierCharacter (text[at - 1])) || isIdentifierCharacter (text[after]))
            continue;
        auto open = after;
        while (juce::CharacterFunctions::isWhitespace (text[open]))
            ++open;
        int close = -1;
        const auto arguments = text[open] == '(' ? callArguments (text, open, close) : juce::StringArray();
        if (arguments.size() != count)
            continue;
        result << text.substring (from, at) << expand (arguments);
        from = close + 1;
        at = close;
    }
    return result + text.substring (from);
}

/** The ISF sampling macros as texture reads of our declarations. Pixel coordinates are divided by
    the picture's size, which comes in a uniform of its own. */
juce::String expandSamplingMacros (juce::String text)
{
    const auto size = [] (const juce::String& picture) { return ShaderDescription::pictureSizeUniformName (picture); };
    text = expandCalls (text, "IMG_NORM_PIXEL", 2, [] (const auto& a) { return "texture2D(" + a[0] + ", " + a[1] + ")"; });
    text = expandCalls (text, "IMG_PIXEL", 2, [&] (const auto& a) { return "texture2D(" + a[0] + ", (" + a[1] + ") / " + size (a[0]) + ")"; });
    text = expandCalls (text, "IMG_THIS_NORM_PIXEL", 1, [] (const auto& a) { return "texture2D(" + a[0] + ", isf_FragNormCoord)"; });
    text = expandCalls (text, "IMG_THIS_PIXEL", 1, [] (const auto& a) { return "texture2D(" + a[0] + ", isf_FragNormCoord)"; });
    return expandCalls (text, "IMG_SIZE", 1, [&] (const auto& a) { return size (a[0]); });
}

/** A "#version" line must come first: the one a file gives is taken out of its text to lead the
    rewritten one. Without one, ISF files are compiled as GLSL 1.30, the first version that takes the
    precision qualifiers and array constructors they use while still reading GLSL 1.10 code. */
juce::String takeVersionLine (juce::String& text)
{
    juce::StringArray lines;
    lines.addLines (text);
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].trimStart().startsWith ("#version"))
        {
            const auto version = lines[i].trim();
            lines.set (i, {}); // kept as an empty line, so that the compiler's line numbers still match the file's
            text = lines.joinIntoString ("\n");
            return version + "\n";
        }
    return "#version 130\n";
}
} // namespace shader_description

namespace shader_description
{
/** Keeps the first error line Ogre logs while a program compiles: the GLSL compiler's report goes
    only to the render log, and the performer must learn why a pad stays magenta. */
class CompileReport final : public Ogre::LogListener
{
public:
    CompileReport()
    {
        if (auto* logs = Ogre::LogManager::getSingletonPtr())
            if ((log = logs->getDefaultLog()) != nullptr)
                log->addListener (this);
    }

    ~CompileReport() override
    {
        if (log != nullptr)
            log->removeListener (this);
    }

    juce::String getFirstError() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return firstError;
    }

private:
    // Other threads may log meanwhile; a compiler's line says "error" where it reports one.
    void messageLogged (const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (firstError.isNotEmpty())
            return;
        juce::StringArray lines;
        lines.addLines (vice::textFromOutside (message.data(), message.size(), vice::InvalidUtf8::replace).value_or (""));
        for (const auto& line : lines)
            if (line.containsIgnoreCase ("error"))
            {
                firstError = line.trim().substring (0, 300);
                return;
            }
    }

    Ogre::Log* log = nullptr;
    mutable std::mutex lock;
    juce::String firstError;
};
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
        result.text = expandSamplingMacros (result.text);
        const auto version = takeVersionLine (result.text);
        const auto inputs = isfHeader.getInputs();
        result.text = version + isfPrelude + declarations (inputs) + pictureDeclarations (isfHeader) + withSwitchesSet (result.text, inputs);
        for (const auto& picture : isfHeader.getImports())
            result.imports.set (picture.name, fileInside (picture.path, folder));
        result.kind |= isf;
    }
    return result;
}

juce::String ShaderDescription::rewriteVertex (const juce::String& source, const IsfHeader& isfHeader)
{
    using namespace shader_description;
    auto text = expandSamplingMacros (source);
    const auto version = takeVersionLine (text);
    const auto inputs = isfHeader.getInputs();
    return version + isfVertexPrelude + declarations (inputs) + pictureDeclarations (isfHeader) + withSwitchesSet (text, inputs);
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
    description->importedPictures = rewritten.imports;
    description->readVertexShader();
    // A file is compiled here only once a trial elsewhere showed that it cannot hang this thread.
    description->trialVerdict = ShaderTrial::verdictFor (shaderFile);
    if (description->trialVerdict == ShaderTrial::Verdict::safe)
        description->compile();
    else if (description->trialVerdict != ShaderTrial::Verdict::pending)
        description->refuse (ShaderTrial::describe (description->trialVerdict, shaderFile));
    return description;
}

ShaderDescription::Programs ShaderDescription::readPrograms (const juce::File& shaderFile)
{
    const auto source = shader_description::readText (shaderFile);
    IsfHeader parsed;
    parsed.parse (source);
    const auto rewritten = rewrite (source, parsed, shaderFile.getParentDirectory());
    Programs programs { rewritten.text, {} };
    if ((rewritten.kind & isf) != 0 && shaderFile.hasFileExtension (".fs"))
        if (const auto vertexSource = shader_description::readText (shaderFile.withFileExtension (".vs")); vertexSource.isNotEmpty())
            programs.vertex = rewriteVertex (vertexSource, parsed);
    return programs;
}

void ShaderDescription::readVertexShader()
{
    const auto vertexFile = vertexShaderFile();
    if ((kind & isf) == 0 || ! vertexFile.existsAsFile())
        return;
    const auto source = shader_description::readText (vertexFile);
    if (source.isNotEmpty())
        vertexText = rewriteVertex (source, header);
}

juce::File ShaderDescription::vertexShaderFile() const
{
    return file.hasFileExtension (".fs") ? file.withFileExtension (".vs") : juce::File();
}

void ShaderDescription::compile()
{
    compiled = compileProgram (name, getText(), true)
               && (vertexText.isEmpty() || compileProgram (vertexProgramName (name), vertexText, true, Stage::vertex));
    if (compiled)
        compilePassPrograms();
}

juce::String ShaderDescription::vertexProgramName (const juce::String& programName)
{
    return programName + "_vertex";
}

juce::String ShaderDescription::getVertexProgramName() const
{
    return vertexText.isNotEmpty() && compiled ? vertexProgramName (name) : juce::String();
}

bool ShaderDescription::compileProgram (const juce::String& programName, const juce::String& source, bool tellErrors, Stage stage)
{
    auto& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
    try
    {
        auto program = programs.getByName (programName.toStdString(), "General");
        if (program)
            programs.remove (program->getHandle());
        program = programs.createProgram (programName.toStdString(), "General", "glsl",
                                          stage == Stage::vertex ? Ogre::GPT_VERTEX_PROGRAM : Ogre::GPT_FRAGMENT_PROGRAM);
        program->setSource (source.toStdString());
        program->setParameter ("entry_point", "main");
        const shader_description::CompileReport report;
        program->load();
        // Ogre logs a GLSL compile error and marks the program rather than throwing.
        if (! program->hasCompileError() && program->isLoaded())
            return true;
        if (tellErrors)
            reportCompileError (report.getFirstError());
    }
    catch (const Ogre::Exception& e)
    {
        if (tellErrors)
            reportCompileError (vice::textFromOutside (e.getFullDescription().c_str(), vice::InvalidUtf8::replace).value_or (""));
    }
    return false;
}

void ShaderDescription::compilePassPrograms()
{
    const auto passes = getPasses();
    if ((kind & isf) == 0 || passes.size() < 2)
        return;
    const auto source = getText();
    for (size_t index = 0; index < passes.size(); ++index)
    {
        // With PASSINDEX a constant the compiler drops the other passes' branches, which a
        // software rasteriser would otherwise run for every pixel of every pass.
        const auto variant = source.replaceFirstOccurrenceOf (shader_description::passIndexUniform,
                                                              "const int PASSINDEX = " + juce::String ((int) index) + ";");
        if (! compileProgram (passProgramName (name, index), variant, false))
        {
            removePassPrograms();
            return;
        }
        ++passPrograms;
    }
}

juce::String ShaderDescription::passProgramName (const juce::String& programName, size_t passIndex)
{
    return programName + "_pass" + juce::String ((int) passIndex);
}

std::vector<std::string> ShaderDescription::getPassProgramNames() const
{
    std::vector<std::string> names;
    for (size_t index = 0; index < passPrograms; ++index)
        names.push_back (passProgramName (name, index).toStdString());
    return names;
}

void ShaderDescription::removePassPrograms()
{
    auto& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
    for (const auto& programName : getPassProgramNames())
        if (programs.resourceExists (programName, "General"))
            programs.remove (programName, "General");
    // A variant that failed to compile is not counted but may still be registered.
    const auto failed = passProgramName (name, passPrograms).toStdString();
    if (programs.resourceExists (failed, "General"))
        programs.remove (failed, "General");
    passPrograms = 0;
}

void ShaderDescription::removePrograms()
{
    removePassPrograms();
    auto& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
    for (const auto& programName : { name, vertexProgramName (name) })
        if (programs.resourceExists (programName.toStdString(), "General"))
            programs.remove (programName.toStdString(), "General");
}

void ShaderDescription::reportCompileError (const juce::String& firstError)
{
    refuse ("The shader " + file.getFileName() + " did not compile"
            + (firstError.isNotEmpty() ? ": " + firstError : juce::String (" (see the render log)")));
}

void ShaderDescription::refuse (const juce::String& why)
{
    compileError = why;
    tellFailure (file.getFileName(), compileError);
}

void ShaderDescription::tellFailure (const juce::String& fileName, const juce::String& why)
{
    notices::UserNotices::getInstance().post ({ fileName, why });
    // The console is a component: it is made and written on the message thread.
    juce::MessageManager::callAsync ([line = fileName + ": " + why] {
        maquillage::DeveloperConsole::getInstance().log (line, maquillage::DeveloperConsole::error);
    });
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

std::vector<IsfPass> ShaderDescription::getPasses() const
{
    const std::lock_guard<std::mutex> guard (textLock);
    return header.getPasses();
}

juce::String ShaderDescription::boolUniformName (const juce::String& inputName)
{
    return inputName + "_isfBool";
}

bool ShaderDescription::isPictureType (const juce::String& inputType)
{
    return inputType == "image" || inputType == "audio" || inputType == "audioFFT";
}

juce::String ShaderDescription::pictureSizeUniformName (const juce::String& inputName)
{
    return inputName + "_isfSize";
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
        || (*changed != file.getFileName() && *changed != vertexShaderFile().getFileName()))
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
