#version 440

// The glow colour (premultiplied) where the blurred coverage is; the pipeline blends it over
// the page with screen or multiply factors.
layout(location = 0) in vec2 coverageCoord;

layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    vec4 tint;
    float qt_Opacity;
};

layout(binding = 1) uniform sampler2D coverage;

void main()
{
    fragColor = tint * (texture(coverage, coverageCoord).a * qt_Opacity);
}
