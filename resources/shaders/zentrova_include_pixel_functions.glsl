// Colour helpers shared by the FX and the master controls.
const float pi = 3.14159265;

float luminance (vec3 c) { return dot (c, vec3 (0.299, 0.587, 0.114)); }

vec3 rgbToHsv (vec3 c)
{
    vec4 k = vec4 (0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = c.g < c.b ? vec4 (c.bg, k.wz) : vec4 (c.gb, k.xy);
    vec4 q = c.r < p.x ? vec4 (p.xyw, c.r) : vec4 (c.r, p.yzx);
    float d = q.x - min (q.w, q.y);
    return vec3 (abs (q.z + (q.w - q.y) / (6.0 * d + 1.0e-10)), d / (q.x + 1.0e-10), q.x);
}

vec3 hsvToRgb (vec3 c)
{
    vec3 p = abs (fract (c.xxx + vec3 (1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);
    return c.z * mix (vec3 (1.0), clamp (p - 1.0, 0.0, 1.0), c.y);
}

vec3 hueColour (float hue) { return hsvToRgb (vec3 (fract (hue), 1.0, 1.0)); }

/** Brightness, saturation and contrast as factors: 1 leaves the colour as it is. */
vec3 brightnessSaturationContrast (vec3 c, float brightness, float saturation, float contrast)
{
    vec3 bright = c * brightness;
    vec3 saturated = mix (vec3 (luminance (bright)), bright, saturation);
    return mix (vec3 (0.5), saturated, contrast);
}

/** Hue, contrast, brightness and saturation controls, each 0..1 with 0.5 leaving the colour as it is. */
vec3 pictureControls (vec3 c, float hue, float contrast, float brightness, float saturation)
{
    vec3 hsv = rgbToHsv (c);
    hsv.x = fract (hsv.x + hue - 0.5);
    vec3 shifted = hsvToRgb (hsv);
    return clamp (brightnessSaturationContrast (shifted, brightness * 2.0, saturation * 2.0, contrast * 2.0), 0.0, 1.0);
}

/** Where a point of the output picture comes from when its corners are moved by the perspective
    controls (1 leaves a corner where it is). */
vec2 perspectiveCorrected (vec2 uv, vec4 xs, vec4 ys)
{
    vec2 c0 = vec2 (0.0, 0.0) + (1.0 - vec2 (xs.x, ys.x));
    vec2 c1 = vec2 (1.0, 0.0) - vec2 (1.0 - xs.y, -(1.0 - ys.y));
    vec2 c2 = vec2 (1.0, 1.0) - (1.0 - vec2 (xs.z, ys.z));
    vec2 c3 = vec2 (0.0, 1.0) + vec2 (1.0 - xs.w, -(1.0 - ys.w));
    vec2 top = mix (c0, c1, uv.x);
    vec2 bottom = mix (c3, c2, uv.x);
    return mix (top, bottom, uv.y);
}

vec4 screenBlend (vec4 a, vec4 b) { return vec4 (1.0) - (vec4 (1.0) - a) * (vec4 (1.0) - b); }
