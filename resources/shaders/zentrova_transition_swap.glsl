#version 120
#pragma include("zentrova_include_pixel_functions.glsl");
#pragma include("zentrova_include_transition_variables.glsl");

// The pictures change places, turning in perspective with a reflection below.
void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    float depth = 3.0, perspective = 0.2, reflection = 0.4;
    float turn = progress < 0.5 ? progress * 2.0 : (1.0 - progress) * 2.0;
    float scale = 1.0 / (1.0 + turn * perspective * depth);
    vec2 p = (uv - 0.5) / scale + 0.5;
    vec4 c = progress < 0.5 ? leftAt (p) : rightAt (p);
    bool inside = p.x >= 0.0 && p.x <= 1.0 && p.y >= 0.0 && p.y <= 1.0;
    vec2 mirrored = vec2 (p.x, 2.0 - p.y);
    vec4 reflected = (progress < 0.5 ? leftAt (mirrored) : rightAt (mirrored)) * reflection;
    finish (inside ? c : (p.y > 1.0 && mirrored.y >= 0.0 ? reflected : vec4 (0.0, 0.0, 0.0, 1.0)));
}
