#version 120

// A place to try a shader out: draws nothing of its own.
void main()
{
    gl_FragColor = vec4 (0.0);
}
