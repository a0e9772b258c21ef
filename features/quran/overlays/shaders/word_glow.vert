#version 440

// The word glow's nine-patch (or its directly blurred square): positions and coverage
// coordinates; the tint and blending are the fragment stage's and the pipeline's.
layout(location = 0) in vec4 qt_VertexPosition;
layout(location = 1) in vec2 qt_VertexTexCoord;

layout(location = 0) out vec2 coverageCoord;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    vec4 tint;
    float qt_Opacity;
};

void main()
{
    coverageCoord = qt_VertexTexCoord;
    gl_Position = qt_Matrix * qt_VertexPosition;
}
