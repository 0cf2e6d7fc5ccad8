#version 120
#pragma include("zentrova_include_fx.glsl");
#pragma include("zentrova_include_pixel_functions.glsl");

// Brighter, more saturated and flatter.
void main()
{
    vec4 c = picture();
    vec3 changed = brightnessSaturationContrast (c.rgb, 1.0 + 5.0 * audioEnergy * intensity, 1.0 + intensity, 1.0 - 0.5 * parameter);
    gl_FragColor = vec4 (clamp (changed, 0.0, 1.0), c.a);
}
