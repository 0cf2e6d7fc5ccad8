/*{
  "DESCRIPTION": "Vertical stripes whose width and colour are inputs",
  "CREDIT": "test fixture",
  "CATEGORIES": ["Generator"],
  "INPUTS": [
    { "NAME": "width", "TYPE": "float", "DEFAULT": 0.25, "MIN": 0.01, "MAX": 1.0 },
    { "NAME": "tint", "TYPE": "color", "DEFAULT": [1.0, 0.5, 0.0, 1.0] },
    { "NAME": "invert", "TYPE": "bool", "DEFAULT": false }
  ]
}*/
void main()
{
    float on = step(0.5, fract(isf_FragNormCoord.x / width));
    if (invert)
        on = 1.0 - on;
    gl_FragColor = vec4(tint.rgb * on, 1.0);
}
