/*
 * Holds the shader text for three passes: lit or unlit meshes, a sky gradient and a flat 2D
 * overlay. Each vertex source feeds the fragment source of the same pass, so their out and in
 * variables must agree in name and type. Switches such as uLit are floats compared with 0.5.
 */
#include "engine/render/backends/shaders.h"

namespace engine::shaders {

// The mat4 attribute takes locations 4 to 7. Normals need the inverse transpose to stay
// perpendicular under uneven scale; instances carry only the model matrix, so it is worked out per
// vertex.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// Copies of one mesh drawn in one call carry their placement per instance.
layout(location = 4) in mat4 aInstanceModel;
uniform float uInstanced;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    bool instanced = uInstanced > 0.5;
    mat4 model = instanced ? aInstanceModel : uModel;
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    mat3 normalMatrix = instanced ? transpose(inverse(mat3(model))) : mat3(uNormalMatrix);
    vNormal = normalMatrix * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// Light facing side-on still gives 0.4, and diffuse reaches zero at a dot product of -2/3. With
// fog from 10 to 50, a distance of 30 mixes in half the fog colour; alpha is unaffected.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform float uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec4 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 base = texture(uMainTex, vUv) * vColor * uColor;
    vec3 rgb = base.rgb;
    if (uLit > 0.5) {
        float len = length(vNormal);
        vec3 n = len > 1e-4 ? vNormal / len : vec3(0.0, 1.0, 0.0);
        // Wrapped diffuse: a soft terminator suits rounded low-poly shapes.
        float diffuse = clamp(dot(n, uLightDir) * 0.6 + 0.4, 0.0, 1.0);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        rgb *= ambient + uLightColor * diffuse;
    }
    if (uFog.z > 0.5) {
        float d = distance(vWorld, uCameraPos);
        float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
        rgb = mix(rgb, uFogColor, f);
    }
    fragColor = vec4(rgb, base.a);
}
)";

// Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), one triangle covering the screen without
// a vertex buffer. vDir stays unnormalised so that it interpolates linearly.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec2 vNdc;
out vec3 vDir;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    // The view ray through this corner; it varies linearly over the screen.
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Orthographic rays are parallel, so the gradient follows screen height instead of direction.
// Otherwise uTop is reached at about 37 degrees up, and everything below the horizon is uHorizon.
const char* const kSkyFragment = R"(
in vec2 vNdc;
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform float uOrtho;
out vec4 fragColor;
void main() {
    float t = uOrtho > 0.5 ? smoothstep(0.0, 1.0, vNdc.y * 0.5 + 0.5)
                           : smoothstep(0.0, 0.6, normalize(vDir).y);
    fragColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

// Positions share uScreen's units, with y = 0 at the bottom: x = 400 of 800 maps to clip 0.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture is always sampled, so plain coloured shapes need a white one bound.
const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUv) * vColor;
}
)";

}  // namespace engine::shaders
