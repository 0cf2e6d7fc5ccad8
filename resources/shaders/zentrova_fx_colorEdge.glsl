#version 120
#pragma include("zentrova_include_fx.glsl");
#pragma include("zentrova_include_pixel_functions.glsl");

// The edges drawn over the picture in a hue set by the energy.
void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    float d = 0.001 + 0.01 * intensity;
    vec3 c = picture().rgb;
    float edge = length (pictureAt (uv + vec2 (d, 0.0)).rgb - pictureAt (uv - vec2 (d, 0.0)).rgb)
               + length (pictureAt (uv + vec2 (0.0, d)).rgb - pictureAt (uv - vec2 (0.0, d)).rgb);
    float threshold = 0.4 + 0.5 * (1.0 - parameter);
    gl_FragColor = vec4 (edge > threshold ? hueColour (audioEnergy) : c, picture().a);
}
