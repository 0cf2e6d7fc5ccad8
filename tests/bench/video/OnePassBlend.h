#pragma once

#include <OGRE/OgreGpuProgramParams.h>
#include <OGRE/OgreHighLevelGpuProgram.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreTechnique.h>

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace video_bench
{

/** A material of one pass drawn by the fragment program compiled from the source, with nothing
    else: no lighting, no depth. Render thread. */
inline Ogre::MaterialPtr makeFragmentMaterial (const std::string& materialName, const std::string& programName, const std::string& source)
{
    auto program = Ogre::HighLevelGpuProgramManager::getSingleton().createProgram (programName, "General", "glsl", Ogre::GPT_FRAGMENT_PROGRAM);
    program->setSource (source);
    program->load();
    auto material = Ogre::MaterialManager::getSingleton().create (materialName, "General");
    auto* pass = material->getTechnique (0)->getPass (0);
    pass->setLightingEnabled (false);
    pass->setDepthCheckEnabled (false);
    pass->setDepthWriteEnabled (false);
    pass->setFragmentProgram (programName);
    return material;
}

/** How a premultiplied layer c is laid on the stack below it in GLSL, for the columns' blend
    modes: 1 adds, 2 multiplies, 3 screens, any other lays it over. */
inline const char* blendStatement (int mode)
{
    switch (mode)
    {
        case 1: return "stack = vec4 (stack.rgb + c.rgb, c.a + stack.a * (1.0 - c.a));";
        case 2: return "stack = c * stack + c * (1.0 - stack.a) + stack * (1.0 - c.a);";
        case 3: return "stack = c + stack - c * stack;";
        default: return "stack = c + stack * (1.0 - c.a);";
    }
}

/** The reference the mixer is measured against: the layers blended in one shader pass, each
    premultiplied by its alpha and laid on those after it in its blend mode (modes, first layer
    onwards; a layer past them is laid over), the last at the bottom, as the mixer stacks its
    columns, with nothing else a mix does: each layer's mode is written into the program, not
    chosen as it runs. The material is made once per name, its fragment program compiled on the
    render thread (the caller's). */
inline Ogre::MaterialPtr makeOnePassBlend (const std::string& name, const std::vector<std::string>& layerTextures,
                                           const std::vector<int>& modes = {})
{
    juce::String source ("#version 120\n");
    const auto layers = (int) layerTextures.size();
    for (int i = 0; i < layers; ++i)
        source << "uniform sampler2D layer" << i << ";\n";
    source << "void main()\n{\n    vec2 uv = gl_TexCoord[0].xy;\n    vec4 stack = vec4 (0.0);\n    vec4 c;\n";
    for (int i = layers - 1; i >= 0; --i)
        source << "    c = texture2D (layer" << i << ", uv); c.rgb *= c.a; "
               << blendStatement (i < (int) modes.size() ? modes[(size_t) i] : 0) << "\n";
    source << "    gl_FragColor = stack;\n}\n";

    auto material = makeFragmentMaterial (name, name + " program", source.toStdString());
    auto* pass = material->getTechnique (0)->getPass (0);
    auto parameters = pass->getFragmentProgramParameters();
    for (int i = 0; i < layers; ++i)
    {
        pass->createTextureUnitState (layerTextures[(size_t) i]);
        parameters->setNamedConstant ("layer" + std::to_string (i), i);
    }
    return material;
}

} // namespace video_bench
