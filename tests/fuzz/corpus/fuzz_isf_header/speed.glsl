/*{
  "CREDIT": "test",
  "CATEGORIES": ["Generator"],
  "INPUTS": [
    { "NAME": "speed", "TYPE": "float", "DEFAULT": 0.25, "MIN": 0.0, "MAX": 2.0 },
    { "NAME": "tint", "TYPE": "color", "DEFAULT": [1.0, 0.5, 0.0, 1.0] },
    { "NAME": "invert", "TYPE": "bool", "DEFAULT": true }
  ]
}*/
void main() { gl_FragColor = vec4(tint.rgb * speed, 1.0); }
