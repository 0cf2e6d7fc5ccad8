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

/** Hue, contrast, brightness and saturation controls as the picture commands send them: hue
    turns the colour by half a turn per unit (0 leaves it), the others multiply (1 leaves the colour
    as it is, below 0 counts as 0). */
vec3 pictureControls (vec3 c, float hue, float contrast, float brightness, float saturation)
{
    vec3 hsv = rgbToHsv (c);
    hsv.x = fract (hsv.x + hue * 0.5);
    vec3 shifted = hsvToRgb (hsv);
    return clamp (brightnessSaturationContrast (shifted, max (brightness, 0.0), max (saturation, 0.0), max (contrast, 0.0)),
                  0.0, 1.0);
}

float cross2 (vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }

/** Where a point of the output picture comes from when the picture's corners are moved to the
    given positions (corners 0..3: top left, top right, bottom right, bottom left; 0, 1, 1, 0 and
    0, 0, 1, 1 leave the picture where it is): the inverse of the bilinear map of the unit square
    onto the four corners. Outside the moved picture the answer lies outside 0..1. */
vec2 perspectiveCorrected (vec2 p, vec4 xs, vec4 ys)
{
    vec2 a = vec2 (xs.x, ys.x), b = vec2 (xs.y, ys.y), c = vec2 (xs.z, ys.z), d = vec2 (xs.w, ys.w);
    vec2 e = b - a, f = d - a, g = a - b + c - d, h = p - a;
    float k2 = cross2 (g, f);
    float k1 = cross2 (e, f) + cross2 (h, g);
    float k0 = cross2 (h, e);
    float v;
    if (abs (k2) < 1.0e-5)
    {
        if (abs (k1) < 1.0e-8)
            return vec2 (-1.0); // the corners lie on one line: no picture
        v = -k0 / k1;
    }
    else
    {
        float w = k1 * k1 - 4.0 * k0 * k2;
        if (w < 0.0)
            return vec2 (-1.0);
        w = sqrt (w);
        v = (-k1 - w) / (2.0 * k2);
        if (v < 0.0 || v > 1.0)
            v = (-k1 + w) / (2.0 * k2);
    }
    vec2 across = e + g * v;
    if (abs (across.x) < 1.0e-8 && abs (across.y) < 1.0e-8)
        return vec2 (-1.0);
    float u = abs (across.x) > abs (across.y) ? (h.x - f.x * v) / across.x : (h.y - f.y * v) / across.y;
    return vec2 (u, v);
}

vec4 screenBlend (vec4 a, vec4 b) { return vec4 (1.0) - (vec4 (1.0) - a) * (vec4 (1.0) - b); }
