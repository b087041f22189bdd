// The glow program, compiled at run time. One text serves both stages: the compiler prepends the version line
// and VO_VERTEX_STAGE or VO_FRAGMENT_STAGE, and appends a main() that calls causticVertex or causticFragment.
// Output is premultiplied RGBA. Pixels that no glow can reach are discarded (they keep the cleared transparent
// value), which lets a software rasteriser skip the rest of the shader for them. Defining one of VO_KIND_BEZEL,
// VO_KIND_NOTCH, VO_KIND_POINTER or VO_KIND_WINDOW fixes the look at compile time (a software rasteriser
// evaluates every branch of a run-time choice); without one, `notchScale` picks the look per draw. For the same
// reason VO_STANDARD_RANGE leaves out the extended-range output and VO_NOTCHLESS the camera housing, for programs
// that never draw either.

// ---------------------------------------------------------------- shared by both stages

layout(std140) uniform Uniforms {
    vec2 resolution;
    float time;
    float duration;
    int colorCount;
    int reduceMotion;
    float edrHeadroom;
    float cornerRadius;
    vec4 notchRect;
    int motionStyle;
    int lightMode;
    float greenlightTime;
    float notchScale;
    vec4 colors[8];
} u;

const float PI = 3.14159265;
const float TAU = 6.28318530718;

// Choreography shared by the bezel, notch and window looks.
struct Choreo {
    float t;
    bool timed;
    float progress;
    bool greenlight;
    float w;
    float envIn;
    float envOut;
    float breathe;
    float filamentGain;
    float rimGain;
    float auraGain;
};

Choreo choreography() {
    Choreo c;
    c.t = u.time;
    c.timed = u.duration >= 0.0;
    c.progress = c.timed ? clamp(c.t / max(u.duration, 0.01), 0.0, 1.0) : clamp(c.t / 2.4, 0.0, 1.0);
    c.greenlight = u.motionStyle == 3 || u.greenlightTime >= 0.0;
    c.w = u.motionStyle == 2 ? 0.62 * c.t : c.t;
    if (c.timed) {
        c.envIn = smoothstep(0.0, 0.19, c.progress);
        c.envOut = 1.0 - smoothstep(0.69, 1.0, c.progress);
        c.breathe = 0.89 + 0.11 * sin(c.progress * TAU * 1.25);
        if (u.motionStyle == 2) {
            c.envIn = smoothstep(0.0, 0.11, c.progress);
            c.envOut = 1.0 - smoothstep(0.55, 1.0, c.progress);
        }
    } else {
        c.envIn = smoothstep(0.0, 0.35, c.t);
        c.envOut = 1.0;
        c.breathe = 0.86 + 0.14 * sin(2.4 * c.t);
    }
    bool light = u.lightMode != 0;
    c.filamentGain = light ? 0.18 : 0.36;
    c.rimGain = light ? 0.22 : 0.40;
    c.auraGain = light ? 0.82 : 1.0;
    return c;
}

float approvalPulse(Choreo c, float a, float b) {
    if (u.motionStyle == 1 && c.timed && u.reduceMotion == 0) {
        float d1 = (c.progress - 0.24) / 0.055;
        float d2 = (c.progress - 0.58) / 0.065;
        return 1.0 + a * exp(-d1 * d1) + b * exp(-d2 * d2);
    }
    return 1.0;
}

// The style's envelopes at this instant, before the weighting around the edge.
float bezelFrameEnvelope(Choreo c, bool calm) {
    float breathe = calm ? 1.0 : c.breathe;
    return c.envIn * c.envOut * breathe * approvalPulse(c, 0.42, 0.26);
}

#ifdef VO_VERTEX_STAGE

// Every vertex has w = 1, so the varyings are interpolated without the per-pixel perspective division.
noperspective out vec2 uv;
#if defined(VO_BEZEL_SCALE_UP)
// Where the soft layer's texture is read: an affine map of uv (scale in xy, offset in zw).
uniform vec4 softMap;
noperspective out vec2 softCoord;
#endif
#if defined(VO_BEZEL_SOFT_LAYER)
// What the choreography makes of this instant, the same for every sample of the soft layer: worked out for each
// of the three vertices instead of each sample (a software rasteriser runs the fragment stage's uniform-only
// arithmetic for every pixel).
flat out vec4 frameChoreo;
flat out vec4 frameGains;
#endif

// One full-screen triangle, no vertex buffer: (-1,-1), (3,-1), (-1,3).
void causticVertex() {
    vec2 pos = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(pos, 0.0, 1.0);
    uv = pos * 0.5 + 0.5;
#if defined(VO_BEZEL_SCALE_UP)
    softCoord = uv * softMap.xy + softMap.zw;
#endif
#if defined(VO_BEZEL_SOFT_LAYER)
    Choreo c = choreography();
    frameChoreo = vec4(c.w, c.envIn, c.envOut, c.breathe);
    frameGains = vec4(bezelFrameEnvelope(c, u.reduceMotion != 0), c.filamentGain, c.rimGain, c.auraGain);
#endif
}

#else

noperspective in vec2 uv;
layout(location = 0) out vec4 fragColor;
#if defined(VO_BEZEL_SOFT_LAYER)
// The soft layer's envelope, and the soft layer as finished pixels for the part of the edge's band that the rim
// does not reach.
layout(location = 1) out vec4 softEnvelopeOut;
layout(location = 2) out vec4 finishedColor;
uniform float finishedAlpha;
flat in vec4 frameChoreo;
flat in vec4 frameGains;
#endif
#if defined(VO_BEZEL_SCALE_UP)
noperspective in vec2 softCoord;
uniform sampler2D finishedLayer;
#endif

layout(std140) uniform PointerTrail {
    int count;
    float maxAge;
    float restAmount;
    float speedNorm;
    vec2 boundsMin;
    vec2 boundsMax;
    vec4 points[24];
} trail;

// The overlay window's opacity, multiplied into every output pixel.
uniform float windowAlpha;

const vec3 WHITE = vec3(1.0);
const vec3 GREEN = vec3(0.16, 0.95, 0.52);
const vec3 LUMA = vec3(0.2126, 0.7152, 0.0722);

// ---------------------------------------------------------------- shared functions

vec3 samplePalette(float t) {
    int n = clamp(u.colorCount, 1, 8);
    float v = fract(t) * float(n);
    int i0 = clamp(int(floor(v)), 0, n - 1); // never an index outside the palette, whatever t is
    int i1 = i0 + 1 == n ? 0 : i0 + 1; // a select: a remainder is a division per pixel
    float f = smoothstep(0.0, 1.0, fract(v));
    return mix(u.colors[i0].rgb, u.colors[i1].rgb, f);
}

float pow3(float x) { return x * x * x; }
float pow4(float x) { float x2 = x * x; return x2 * x2; }
float pow5(float x) { float x2 = x * x; return x2 * x2 * x; }

float sdRoundedBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
}

float smax(float a, float b, float k) {
    float h = max(k - abs(a - b), 0.0) / max(k, 0.0001);
    return max(a, b) + h * h * k * 0.25;
}

float srgbToLinear1(float c) {
    return c <= 0.04045 ? c / 12.92 : pow(max((c + 0.055) / 1.055, 0.0), 2.4);
}

vec3 srgbToLinear(vec3 c) {
    return vec3(srgbToLinear1(c.r), srgbToLinear1(c.g), srgbToLinear1(c.b));
}

vec3 lightContrast(vec3 c) {
    float luma = dot(c, LUMA);
    return clamp(mix(vec3(luma), c, 1.24) * 0.92, 0.0, 1.0);
}

// Standard or extended-range output of the edge-hugging looks.
vec4 edgeOutput(vec3 colour, float alpha, bool linearOut, float headroom, float rim, float filament) {
#if !defined(VO_STANDARD_RANGE)
    if (linearOut) {
        vec3 o = srgbToLinear(clamp(colour, 0.0, 1.0));
        float lift = clamp(headroom, 1.0, 1.75);
        float specular = clamp(0.78 * rim + 0.55 * filament, 0.0, 1.0);
        o *= 1.0 + (lift - 1.0) * specular;
        return vec4(o * alpha, alpha);
    }
#endif
    return vec4(colour * alpha, alpha);
}

// ---------------------------------------------------------------- bezel wash

// Where a pixel lies against the screen's rounded edge (and the camera housing, when there is one).
struct BezelPlace {
    vec2 p;               // pixels from the drawable's centre
    float minDim;
    float dOuter;
    float dScreen;
    float dNotch;
    bool notched;
    float notchProximity;
    float normDist;       // distance inside the edge over the shorter side
};

// False for the pixels no wash can reach: inside the camera housing, or deeper than 0.22 of the shorter side.
bool bezelPlace(vec2 px, out BezelPlace g) {
    vec2 res = u.resolution;
    g.p = px - res * 0.5;
    vec2 halfRes = res * 0.5;
    g.minDim = min(res.x, res.y);

    float R = u.cornerRadius > 0.0 ? u.cornerRadius : 0.032 * g.minDim;
    g.dOuter = sdRoundedBox(g.p, halfRes, R);
    g.dScreen = g.dOuter;
    g.notchProximity = 0.0;
    g.dNotch = 0.0;
#if defined(VO_NOTCHLESS)
    g.notched = false;
#else
    g.notched = u.notchRect.y > 0.0 && u.notchRect.z > 0.0;
    if (g.notched) {
        vec2 centre = vec2(u.notchRect.x, halfRes.y);
        vec2 hs = vec2(u.notchRect.y * 0.5, u.notchRect.z);
        float r = u.notchRect.w;
        g.dNotch = sdRoundedBox(g.p - centre, hs, r);
        float k = max(0.85 * r, 1.0);
        g.dScreen = smax(g.dOuter, -g.dNotch, k);
        if (-g.dNotch > g.dOuter && g.dScreen > 1.5) return false;
        g.notchProximity = 1.0 - smoothstep(0.0, 2.2 * u.notchRect.z, max(g.dNotch, 0.0));
    }
#endif
    g.normDist = max(0.0, -g.dScreen) / g.minDim;
    return g.normDist <= 0.22;
}

// The bright line along the edge: it fades within a few pixels of it.
float bezelRim(float normDist) { return exp(-pow(normDist / 0.0062, 1.85)); }

// The style's weighting around the edge (approval heavier at the top, error at the bottom).
float bezelStyleWeight(float theta) {
    // atan2(p.x, p.y), the angle from the top centre, is π/2 − θ brought back into (−π, π].
    float fromTop = 0.5 * PI - theta;
    if (fromTop > PI) fromTop -= TAU;
    float topDist = clamp(abs(fromTop) / PI, 0.0, 1.0);

    float styleWeight = 1.0;
    if (u.motionStyle == 1) styleWeight = mix(0.72, 1.22, 1.0 - smoothstep(0.0, 0.75, topDist));
    else if (u.motionStyle == 2) styleWeight = mix(0.78, 1.18, smoothstep(0.25, 1.0, topDist));
    return styleWeight;
}

// The weighting around the edge times the envelopes.
float bezelEnvelope(Choreo c, float theta, bool calm) { return bezelFrameEnvelope(c, calm) * bezelStyleWeight(theta); }

// The wash in two layers. The soft layer (palette colour with the filaments' white; the alpha of aura and
// filaments) changes over tens of pixels, so it may be computed at a reduced resolution and scaled up; the rim
// and the greenlight crest are added at full resolution by bezelCompose.
struct BezelSoft {
    vec3 colour;
    float alpha;
    float aura;
    float filament;
};

BezelSoft bezelSoft(BezelPlace g, Choreo c, float theta, float envelope) {
    bool calm = u.reduceMotion != 0;
    float normDist = g.normDist;
    float wave1 = sin(3.0 * theta - 1.85 * c.w + sin(2.0 * theta + 1.05 * c.w));
    float wave2 = cos(4.0 * theta + 2.35 * c.w - 22.0 * normDist);

    float width;
    float phase;
    float c1;
    float c2;
    if (calm) {
        wave1 = 0.0;
        wave2 = 0.0;
        width = 0.036 * mix(1.0, 0.65, g.notchProximity) * (0.72 + 0.28 * c.envIn);
        phase = theta / TAU + 0.45 * normDist;
        c1 = 0.22;
        c2 = 0.14;
    } else {
        width = (0.033 + 0.014 * (0.5 + 0.5 * wave1) + 0.006 * wave2) * (0.58 + 0.42 * c.envIn)
              * mix(1.0, 0.65, g.notchProximity);
        c1 = pow4(0.5 + 0.5 * sin(5.0 * theta + 2.6 * c.w + 1.8 * wave1 - 44.0 * normDist));
        c2 = pow5(0.5 + 0.5 * cos(8.0 * theta - 3.5 * c.w + 1.5 * wave2 + 34.0 * normDist));
        phase = theta / TAU + 0.22 * c.w + 0.075 * wave1 + 1.25 * normDist;
    }

    BezelSoft s;
    s.aura = exp(-pow(normDist / max(width, 0.0035), 1.4));
    s.filament = (0.55 * c1 + 0.45 * c2) * exp(-normDist / 0.030);

    vec3 base = samplePalette(phase);
    vec3 shift = samplePalette(phase + 0.16 + 0.065 * wave2);
    s.colour = mix(base, shift, 0.38 + 0.30 * c1) + WHITE * (s.filament * c.filamentGain);
    s.alpha = (0.68 * s.aura * c.auraGain + 0.34 * s.filament) * envelope;
    return s;
}

float bezelCrest(BezelPlace g, Choreo c) {
    if (!c.greenlight) return 0.0;
    vec2 origin = u.resolution * 0.5;
    float diag = length(g.p - origin) / max(length(u.resolution), 1.0);
    float front = 1.55 * (u.greenlightTime >= 0.0 ? u.greenlightTime : c.progress);
    float x = (diag - front) / 0.09;
    return exp(-x * x);
}

vec4 bezelCompose(BezelPlace g, float rimGain, BezelSoft s, float rim, float envelope, float crest) {
    vec3 colour = s.colour + WHITE * (rim * rimGain);
    colour += GREEN * 0.45 * crest;
    if (u.lightMode != 0) colour = lightContrast(colour);

    float alpha = clamp(s.alpha + 0.52 * rim * envelope, 0.0, 0.90);
    alpha = clamp(alpha + 0.22 * crest * clamp(s.aura + rim, 0.0, 1.0), 0.0, 0.90);

#if !defined(VO_NOTCHLESS)
    if (g.notched && g.dScreen > 0.0 && -g.dNotch > g.dOuter) alpha *= 1.0 - smoothstep(0.0, 1.5, g.dScreen);
#endif

    return edgeOutput(colour, alpha, u.edrHeadroom > 1.0, u.edrHeadroom, rim, s.filament);
}

vec4 bezelFragment(vec2 px) {
    BezelPlace g;
    if (!bezelPlace(px, g)) discard;
    Choreo c = choreography();
    float theta = atan(g.p.y, g.p.x);
    float envelope = bezelEnvelope(c, theta, u.reduceMotion != 0);
    BezelSoft s = bezelSoft(g, c, theta, envelope);
    return bezelCompose(g, c.rimGain, s, bezelRim(g.normDist), envelope, bezelCrest(g, c));
}

#if defined(VO_BEZEL_SOFT_LAYER) || defined(VO_BEZEL_COMPOSITE)
// The soft layer's samples lie on a grid `softStep` pixels apart whose first and last rows and columns run
// through the centres of the drawable's outermost pixels, so that scaling it up never reaches past the edge.
uniform vec2 softStep;
#endif

#if defined(VO_BEZEL_SOFT_LAYER)
// The soft layer alone, for a reduced-resolution target: as values for the rim's composite (the colour halved
// so that its white highlights, up to 1.36, fit an 8-bit channel; the alpha, which the composite clamps to 0.90
// anyway; the envelope, halved: at most 1.73), and as finished pixels (no rim, at the window's opacity) for
// scaling up as they are.
void bezelSoftLayer() {
    vec2 px = 0.5 + (gl_FragCoord.xy - 0.5) * softStep;
    BezelPlace g;
    if (!bezelPlace(px, g)) discard;
    Choreo c;
    c.w = frameChoreo.x;
    c.envIn = frameChoreo.y;
    c.envOut = frameChoreo.z;
    c.breathe = frameChoreo.w;
    c.filamentGain = frameGains.y;
    c.rimGain = frameGains.z;
    c.auraGain = frameGains.w;
    float theta = atan(g.p.y, g.p.x);
    float envelope = frameGains.x * bezelStyleWeight(theta); // as bezelEnvelope multiplies them
    BezelSoft s = bezelSoft(g, c, theta, envelope);
    fragColor = vec4(clamp(s.colour * 0.5, 0.0, 1.0), clamp(s.alpha, 0.0, 1.0));
    softEnvelopeOut = vec4(clamp(envelope * 0.5, 0.0, 1.0), 0.0, 0.0, 1.0);
    finishedColor = bezelCompose(g, c.rimGain, s, 0.0, 0.0, 0.0) * clamp(finishedAlpha, 0.0, 1.0);
}
#endif

#if defined(VO_BEZEL_COMPOSITE)
uniform sampler2D softLayer;
uniform sampler2D softEnvelope;

// The full-resolution wash near the edge, where the rim shows: the scaled-up soft layer plus the rim. Used for
// standard-range, notchless screens outside the greenlight crest; farther in, the finished soft layer is scaled
// up as it is.
vec4 bezelFromSoftLayer(vec2 px) {
    BezelPlace g;
    if (!bezelPlace(px, g)) discard;
    vec2 coord = ((px - 0.5) / softStep + 0.5) / vec2(textureSize(softLayer, 0));
    vec4 layer = texture(softLayer, coord);
    BezelSoft s;
    s.colour = layer.rgb * 2.0;
    s.alpha = layer.a;
    s.aura = 0.0;
    s.filament = 0.0;
    float envelope = texture(softEnvelope, coord).r * 2.0;
    float rimGain = u.lightMode != 0 ? 0.22 : 0.40;
    return bezelCompose(g, rimGain, s, bezelRim(g.normDist), envelope, 0.0);
}
#endif

// ---------------------------------------------------------------- notch halo

vec4 notchFragment(vec2 px) {
    vec2 res = u.resolution;
    float s = max(u.notchScale, 1.0);
    vec2 pt = (px - res * 0.5) / s;
    vec2 halfPt = res * 0.5 / s;
    vec2 N = vec2(u.notchRect.x / s, halfPt.y);
    vec2 H = vec2(u.notchRect.y * 0.5, u.notchRect.z) / s;
    float r = u.notchRect.w / s;
    float k = max(0.85 * r, 1.0);

    float dBezel = pt.y - halfPt.y;
    float dNotch = sdRoundedBox(pt - N, H, r);
    float dScreen = smax(dBezel, -dNotch, k);
    bool inside = -dNotch > dBezel;
    if (inside && dScreen > 1.5 / s) discard;
    float d = max(0.0, -dScreen);

    float chin = 1.0 - smoothstep(halfPt.y - H.y - 4.0, halfPt.y - 4.0, pt.y);
    float behindGlass = mix(0.34, 1.0, chin);
    float earClamp = 1.0 - smoothstep(26.0, 46.0, max(0.0, abs(pt.x - N.x) - H.x));
    float windowFade = smoothstep(0.0, 8.0, min(halfPt.x - abs(pt.x), pt.y + halfPt.y));

    Choreo c = choreography();
    bool calm = u.reduceMotion != 0;
    float envIn = c.envIn;
    float styleEnvelope = approvalPulse(c, 0.45, 0.28);

    float pourCrest = 0.0;
    if (u.motionStyle == 0 && c.timed && !calm) {
        vec2 eLeft = vec2(N.x - H.x, halfPt.y);
        vec2 eRight = vec2(N.x + H.x, halfPt.y);
        float e = min(length(pt - eLeft), length(pt - eRight));
        float front = 180.0 * c.t;
        float pour = smoothstep(e - 18.0, e + 10.0, front);
        float x = (e - front) / 14.0;
        pourCrest = exp(-x * x) * (1.0 - smoothstep(0.55, 0.95, c.t));
        envIn = smoothstep(0.0, 0.14, c.t);
        styleEnvelope = pour;
    }

    float holdBreath = 0.0;
    if (u.motionStyle == 1 && !c.timed && !calm) holdBreath = 1.5 * sin(2.4 * c.t);

    float errorChin = 0.0;
    if (u.motionStyle == 2) errorChin = 3.5 * chin * (1.0 - smoothstep(0.0, max(0.85 * H.x, 0.0001), abs(pt.x - N.x)));

    float greenCrest = 0.0;
    if (c.greenlight) {
        float g = u.greenlightTime >= 0.0 ? u.greenlightTime : 0.6 * c.progress;
        float start = N.x + H.x + 36.0;
        float span = (H.x + 36.0) * 2.2;
        float frontX = start - clamp(g / 0.42, 0.0, 1.35) * span;
        float x = (pt.x - frontX) / 26.0;
        greenCrest = exp(-x * x);
    }

    float wave1 = calm ? 0.0 : sin(0.055 * pt.x - 2.2 * c.w + sin(0.032 * pt.x + 1.2 * c.w));
    float wave2 = calm ? 0.0 : cos(0.085 * pt.x + 2.8 * c.w - 0.18 * d);

    float ribbon = (7.0 + 2.2 * (0.5 + 0.5 * wave1) + 0.9 * wave2) * (0.68 + 0.32 * envIn) + holdBreath + errorChin;
    float rim = exp(-pow(d / 1.25, 1.85));
    float aura = exp(-pow(d / max(ribbon, 1.8), 1.35));

    float c1 = calm ? 0.20 : pow4(0.5 + 0.5 * sin(0.11 * pt.x + 2.8 * c.w + 1.4 * wave1 - 0.35 * d));
    float c2 = calm ? 0.12 : pow5(0.5 + 0.5 * cos(0.17 * pt.x - 3.6 * c.w + 1.2 * wave2 + 0.25 * d));
    float filament = (0.55 * c1 + 0.45 * c2) * exp(-d / 7.5);

    float phase = pt.x / max(2.4 * H.x, 80.0) + (calm ? 0.0 : 0.22 * c.w + 0.06 * wave1) + 0.018 * d;

    vec3 base = samplePalette(phase);
    vec3 shift = samplePalette(phase + 0.16 + 0.065 * wave2);
    vec3 colour = mix(base, shift, 0.38 + 0.30 * c1);
    float mask = clamp(aura + 0.85 * rim, 0.0, 1.0);
    colour += WHITE * (filament * c.filamentGain + rim * c.rimGain + 0.32 * pourCrest * mask);
    colour += GREEN * 0.45 * greenCrest * mask;
    bool light = u.lightMode != 0;
    if (light) colour = lightContrast(colour);

    float maxAlpha = mix(light ? 0.46 : 0.58, light ? 0.76 : 0.90, chin);
    float envelope = envIn * c.envOut * c.breathe * styleEnvelope * behindGlass * earClamp * windowFade;
    float alpha = clamp((0.72 * aura * c.auraGain + 0.36 * filament + 0.56 * rim) * envelope, 0.0, maxAlpha);
    alpha = clamp(alpha + (0.16 * pourCrest + 0.24 * greenCrest) * mask * behindGlass * earClamp * windowFade,
                  0.0, maxAlpha);

    if (inside && dScreen > 0.0) alpha *= 1.0 - smoothstep(0.0, 1.5 / s, dScreen);

    return edgeOutput(colour, alpha, u.edrHeadroom > 1.0, u.edrHeadroom, rim, filament);
}

// ---------------------------------------------------------------- window halo

vec4 windowFragment(vec2 px) {
    if (u.notchRect.z <= 1.0 || u.notchRect.w <= 1.0) discard;

    float visibility = 1.0;
    float headroom = u.edrHeadroom;
    bool linearOut = headroom > 1.0;
    if (u.edrHeadroom < -1.0) {
        visibility = clamp(-(u.edrHeadroom + 1.0), 0.0, 1.0);
        headroom = 1.0;
        linearOut = true;
    } else if (u.edrHeadroom < 0.0) {
        visibility = clamp(-u.edrHeadroom, 0.0, 1.0);
        headroom = 1.0;
        linearOut = false;
    }

    vec2 res = u.resolution;
    float s = max(-u.notchScale - 100.0, 1.0);
    vec2 pt = (px - res * 0.5) / s;
    vec2 C = u.notchRect.xy / s;
    vec2 H = max(u.notchRect.zw / s, vec2(1.0));
    float r = max(u.cornerRadius / s, 1.0);
    vec2 local = pt - C;
    float dWin = sdRoundedBox(local, H, r);
    float minDim = max(2.0 * min(H.x, H.y), 120.0);
    float normDist = max(0.0, -dWin) / minDim;
    if (dWin > 2.0 || normDist > 0.22) discard;

    Choreo c = choreography();
    bool calm = u.reduceMotion != 0;
    float breathe = calm ? 1.0 : c.breathe;
    float styleEnvelope = approvalPulse(c, 0.42, 0.26);

    float holdBreath = 0.0;
    float errorBase = 0.0;
    float styleWeight = 1.0;
    if (u.motionStyle == 1) {
        if (!c.timed && !calm) holdBreath = 1.8 * sin(2.4 * c.t);
        styleWeight = mix(0.72, 1.22, smoothstep(-H.y, H.y, local.y));
    } else if (u.motionStyle == 2) {
        float bottom = 1.0 - smoothstep(-H.y, H.y, local.y);
        errorBase = 3.5 * bottom;
        styleWeight = mix(0.78, 1.18, bottom);
    }

    float greenCrest = 0.0;
    if (c.greenlight) {
        vec2 origin = C + H;
        float diag = length(pt - origin) / max(length(2.0 * H), 1.0);
        float front = 1.55 * (u.greenlightTime >= 0.0 ? u.greenlightTime : c.progress);
        float x = (diag - front) / 0.09;
        greenCrest = exp(-x * x);
    }

    // The angle around the window without atan: harmonics from the unit direction by angle addition.
    vec2 dirRaw = local / max(H, vec2(1.0));
    dirRaw.x += 0.00001;
    vec2 dir = normalize(dirRaw);
    float cs1 = dir.x;
    float sn1 = dir.y;
    float cs2 = cs1 * cs1 - sn1 * sn1;
    float sn2 = 2.0 * sn1 * cs1;
    float cs3 = cs2 * cs1 - sn2 * sn1;
    float sn3 = sn2 * cs1 + cs2 * sn1;
    float cs4 = cs2 * cs2 - sn2 * sn2;
    float sn4 = 2.0 * sn2 * cs2;
    float cs5 = cs4 * cs1 - sn4 * sn1;
    float sn5 = sn4 * cs1 + cs4 * sn1;
    float cs8 = cs4 * cs4 - sn4 * sn4;
    float sn8 = 2.0 * sn4 * cs4;
    float angle01 = acos(clamp(cs1, -1.0, 1.0)) / TAU;
    if (sn1 < 0.0) angle01 = 1.0 - angle01;

    float rim = exp(-pow(normDist / 0.0062, 1.85));

    float wave1;
    float wave2;
    float width;
    float phase;
    float c1;
    float c2;
    if (calm) {
        wave1 = 0.0;
        wave2 = 0.0;
        width = 0.036 * (0.72 + 0.28 * c.envIn);
        phase = angle01 + 0.45 * normDist;
        c1 = 0.22;
        c2 = 0.14;
    } else {
        // sin(2θ + b), then sin(3θ + a) with a = −1.85 w + sin(2θ + 1.05 w)
        float b = 1.05 * c.w;
        float inner = sn2 * cos(b) + cs2 * sin(b);
        float a = -1.85 * c.w + inner;
        wave1 = sn3 * cos(a) + cs3 * sin(a);
        // cos(4θ + x), x = 2.35 w − 22 normDist
        float x = 2.35 * c.w - 22.0 * normDist;
        wave2 = cs4 * cos(x) - sn4 * sin(x);
        width = (0.033 + 0.014 * (0.5 + 0.5 * wave1) + 0.006 * wave2) * (0.58 + 0.42 * c.envIn);
        // sin(5θ + y), y = 2.6 w + 1.8 wave1 − 44 normDist
        float y = 2.6 * c.w + 1.8 * wave1 - 44.0 * normDist;
        c1 = pow4(0.5 + 0.5 * (sn5 * cos(y) + cs5 * sin(y)));
        // cos(8θ + z), z = −3.5 w + 1.5 wave2 + 34 normDist
        float z = -3.5 * c.w + 1.5 * wave2 + 34.0 * normDist;
        c2 = pow5(0.5 + 0.5 * (cs8 * cos(z) - sn8 * sin(z)));
        phase = angle01 + 0.22 * c.w + 0.075 * wave1 + 1.25 * normDist;
    }

    width += (holdBreath + errorBase) / minDim;
    float aura = exp(-pow(normDist / max(width, 0.0035), 1.4));
    float filament = (0.55 * c1 + 0.45 * c2) * exp(-normDist / 0.030);

    vec3 base = samplePalette(phase);
    vec3 shift = samplePalette(phase + 0.16 + 0.065 * wave2);
    vec3 colour = mix(base, shift, 0.38 + 0.30 * c1);
    colour += WHITE * (filament * c.filamentGain + rim * c.rimGain);
    colour += GREEN * 0.45 * greenCrest;
    if (u.lightMode != 0) colour = lightContrast(colour);

    float envelope = c.envIn * c.envOut * breathe * styleEnvelope * styleWeight * visibility;
    float alpha = clamp((0.68 * aura * c.auraGain + 0.34 * filament + 0.52 * rim) * envelope, 0.0, 0.90);
    alpha = clamp(alpha + 0.22 * greenCrest * clamp(aura + rim, 0.0, 1.0) * visibility, 0.0, 0.90);

    if (dWin > 0.0) alpha *= 1.0 - smoothstep(0.0, 1.5, dWin);

    return edgeOutput(colour, alpha, linearOut, headroom, rim, filament);
}

// ---------------------------------------------------------------- pointer ribbon

vec2 projectSegment(vec2 p, vec2 a, vec2 b) {
    vec2 d = b - a;
    float dd = dot(d, d);
    if (dd < 0.000001) return vec2(length(p - a), 0.0);
    float s = clamp(dot(p - a, d) / dd, 0.0, 1.0);
    return vec2(length(p - (a + s * d)), s);
}

float chordDistance(vec2 p, vec2 a, vec2 b) {
    return projectSegment(p, a, b).x;
}

vec2 projectQuadBezier(vec2 p, vec2 a0, vec2 c, vec2 a1) {
    vec2 B = 2.0 * (c - a0);
    vec2 C = a0 - 2.0 * c + a1;
    if (dot(B, B) + dot(C, C) < 0.0001) return vec2(length(p - a0), 0.0);
    float s = 0.16;
    float best = length(a0 + s * (B + s * C) - p);
    float d5 = length(a0 + 0.5 * (B + 0.5 * C) - p);
    if (d5 < best) { best = d5; s = 0.5; }
    float d8 = length(a0 + 0.84 * (B + 0.84 * C) - p);
    if (d8 < best) { best = d8; s = 0.84; }
    for (int i = 0; i < 3; ++i) {
        vec2 e = a0 + s * (B + s * C) - p;
        vec2 g = B + 2.0 * s * C;
        float num = dot(e, g);
        float den = max(dot(g, g) + dot(e, 2.0 * C), 0.25 * dot(g, g) + 0.001);
        s = clamp(s - num / den, 0.0, 1.0);
    }
    return vec2(length(a0 + s * (B + s * C) - p), s);
}

vec4 pointerFragment(vec2 px) {
    vec2 res = u.resolution;
    vec2 pt = (px - res * 0.5) / max(-u.notchScale, 1.0);
    if (pt.x < trail.boundsMin.x || pt.y < trail.boundsMin.y || pt.x > trail.boundsMax.x || pt.y > trail.boundsMax.y)
        discard;
    int n = clamp(trail.count, 0, 24);
    if (n < 1) discard;

    float maxAge = max(trail.maxAge, 0.02);
    float rest = clamp(trail.restAmount, 0.0, 1.0);
    bool calm = u.reduceMotion != 0;
    float t = u.time;
    bool light = u.lightMode != 0;

    bool timed = u.duration >= 0.0;
    float progress = timed ? clamp(t / max(u.duration, 0.3), 0.0, 1.0) : clamp(t / 2.4, 0.0, 1.0);
    bool greenlight = u.motionStyle == 3 || u.greenlightTime >= 0.0;
    float w = u.motionStyle == 2 ? 0.62 * t : t;
    float envIn;
    float envOut;
    float breathe;
    if (timed) {
        envIn = smoothstep(0.0, 0.15, progress);
        envOut = 1.0 - smoothstep(0.70, 1.0, progress);
        breathe = 1.0;
    } else {
        envIn = smoothstep(0.0, 0.32, t);
        envOut = 1.0;
        breathe = 0.90 + 0.10 * sin(2.1 * w);
    }
    float styleGain = 1.0;
    float widthGain = 1.0;
    float pearlRadius = 11.5;
    float exhale = 0.0;
    float emerald = -1.0;
    float tension = 0.0;

    if (u.motionStyle == 0) {
        if (timed && !calm) {
            float settle = smoothstep(0.62, 1.0, progress);
            widthGain = mix(1.10, 0.92, settle);
            exhale = 3.0 * settle;
            pearlRadius += 1.5 * settle;
        }
    } else if (u.motionStyle == 1) {
        if (timed && !calm) {
            float l1 = (progress - 0.24) / 0.055;
            float l2 = (progress - 0.58) / 0.065;
            float lub = exp(-l1 * l1);
            float dub = exp(-l2 * l2);
            styleGain = 1.0 + 0.34 * lub + 0.20 * dub;
            pearlRadius += 2.6 * lub + 1.6 * dub;
            widthGain = 1.0 + 0.22 * lub + 0.12 * dub;
        } else if (!timed && !calm) {
            float h = 0.5 + 0.5 * sin(0.9 * w);
            pearlRadius += 1.4 * h;
            styleGain = 0.92 + 0.10 * h;
        }
    } else if (u.motionStyle == 2) {
        tension = 1.0;
        widthGain = 0.82;
        if (timed) {
            envIn = smoothstep(0.0, 0.10, progress);
            envOut = 1.0 - smoothstep(0.55, 1.0, progress);
        }
        float rx = (w - 0.12) / 0.07;
        float recoil = calm ? 0.0 : exp(-rx * rx);
        pearlRadius -= 2.4 * recoil;
        styleGain += 0.18 * recoil;
    }
    if (greenlight) {
        float g = u.greenlightTime >= 0.0 ? u.greenlightTime : 0.7 * progress;
        emerald = clamp(g / 0.35, 0.0, 1.3);
        float closed = clamp(g / 0.62, 0.0, 1.0);
        float open = 1.0 - (1.0 - closed) * (1.0 - closed) * (1.0 - closed);
        widthGain *= mix(1.0, 1.35, open);
        pearlRadius += 3.0 * open;
    }

    // Head: the tip ages with the node behind it as the pointer comes to rest.
    vec4 P0 = trail.points[0];
    float headAge = n > 1 ? min(trail.points[1].z, maxAge) * smoothstep(0.05, 0.72, rest) : maxAge;
    float dHead = length(pt - P0.xy);
    float D = dHead;
    float bestAge = headAge;
    float bestWidth = P0.w;
    float bestArc = 0.0;

    // Walk the midpoint spline from the tip.
    float arc = 0.0;
    float prevChord = 0.0;
    float liveArc = 0.0;
    for (int k = 0; k < 24; ++k) {
        if (k >= n) break;
        int prev = max(k - 1, 0);
        int next = min(k + 1, n - 1);
        vec4 Pk = trail.points[k];
        vec4 Pprev = trail.points[prev];
        vec4 Pnext = trail.points[next];
        vec2 A = k == 0 ? Pk.xy : 0.5 * (Pprev.xy + Pk.xy);
        vec2 B = k == n - 1 ? Pk.xy : 0.5 * (Pk.xy + Pnext.xy);

        float chord = next > k ? length(Pnext.xy - Pk.xy) : 0.0;
        float ageK = k == 0 ? headAge : Pk.z;
        float ageNext = next == 0 ? headAge : Pnext.z;
        float agePrev = prev == 0 ? headAge : Pprev.z;
        float aliveK = 1.0 - smoothstep(0.55, 1.0, ageK / maxAge);
        float aliveNext = 1.0 - smoothstep(0.55, 1.0, ageNext / maxAge);
        liveArc += chord * min(aliveK, aliveNext);

        float deviation = 0.5 * length(Pk.xy - 0.5 * (A + B));
        if (chordDistance(pt, A, B) - deviation <= D) {
            vec2 ds = (k == 0 || k == n - 1) ? projectSegment(pt, A, B) : projectQuadBezier(pt, A, Pk.xy, B);
            if (ds.x < D) {
                D = ds.x;
                float s = ds.y;
                bestArc = mix(arc - 0.5 * prevChord, arc + 0.5 * chord, s);
                float ageA = k == 0 ? headAge : 0.5 * (agePrev + ageK);
                float ageB = k == n - 1 ? ageK : 0.5 * (ageK + ageNext);
                bestAge = mix(ageA, ageB, s);
                float wA = k == 0 ? P0.w : 0.5 * (Pprev.w + Pk.w);
                float wB = k == n - 1 ? Pk.w : 0.5 * (Pk.w + Pnext.w);
                bestWidth = mix(wA, wB, s);
            }
        }
        prevChord = chord;
        arc += chord;
    }

    // Ribbon.
    float widthScale = clamp(bestWidth, 0.7, 1.4) * widthGain;
    float a = clamp(bestAge / maxAge, 0.0, 1.0);
    float fade = pow(1.0 - a, 1.45) * (1.0 - smoothstep(0.82, 1.0, a));
    float arcFade = smoothstep(2.0, 16.0, liveArc);
    float coreR = mix(2.6, 0.45, a) * widthScale * mix(1.0, 0.80, tension);
    float haloR = (mix(11.5, 3.0, a) * (1.0 + 0.18 * trail.speedNorm) + exhale) * widthScale * mix(1.0, 0.78, tension);
    float rim = exp(-pow(D / max(coreR, 0.35), 1.85));
    float aura = exp(-pow(D / max(haloR, 1.0), 1.35));
    float presence = mix(1.0, 0.35, rest);

    float caustic = calm ? 0.20 : pow3(0.5 + 0.5 * sin(0.085 * bestArc - 2.2 * w - 0.22 * D));
    float filament = caustic * exp(-D / 5.0);

    float headCap = exp(-pow(dHead / 7.5, 1.6)) * arcFade * (1.0 - smoothstep(0.08, 0.68, rest));
    float tipMist = smoothstep(0.60, 0.98, a);

    float arcNorm = clamp(bestArc / 190.0, 0.0, 1.0);
    float phase = (calm ? 0.0 : 0.16 * w) + 0.46 * arcNorm + (calm ? 0.0 : 0.05 * sin(0.047 * bestArc - 2.0 * w));
    vec3 colour = mix(samplePalette(phase), samplePalette(phase + 0.14), 0.35 + 0.25 * caustic);
    colour = mix(colour, WHITE, headCap * (light ? 0.42 : 0.62));
    colour = mix(colour, vec3(dot(colour, LUMA)), 0.20 * tipMist);
    float filamentGain = (light ? 0.16 : 0.30) + 0.25 * trail.speedNorm;
    float rimGain = light ? 0.22 : 0.38;
    float auraGain = light ? 0.78 : 1.0;
    colour += WHITE * (filament * filamentGain + rim * rimGain);

    if (emerald >= 0.0) {
        float ex = (arcNorm - emerald) / 0.18;
        colour += GREEN * exp(-ex * ex) * 0.55 * (rim + 0.40 * aura);
    }

    float silkAlpha = (0.62 * aura * auraGain + 0.30 * filament + 0.80 * rim) * fade * presence * arcFade;

    // Ember: the resting light around the tip.
    float breath = calm ? 0.0 : sin(t * TAU * 0.45);
    float emberR = max(0.72 * pearlRadius + 0.8 * breath, 2.0);
    float soft = 0.64 * exp(-pow(dHead / emberR, 1.65));
    float emberCore = 0.44 * exp(-pow(dHead / max(0.38 * emberR, 1.0), 1.85));
    float glow = (soft + emberCore) * (1.0 - smoothstep(24.0, 34.0, dHead));
    float emberPresence = smoothstep(0.22, 0.96, rest);
    float pearlAlpha = glow * emberPresence * (light ? 0.50 : 0.62);
    vec3 pearlColour = mix(samplePalette(phase + 0.08), WHITE, 0.48 * emberCore);

    vec3 mixed = (colour * silkAlpha + pearlColour * pearlAlpha) / max(silkAlpha + pearlAlpha, 0.0001);
    if (light) mixed = lightContrast(mixed);

    float maxAlpha = timed ? (light ? 0.68 : 0.82) : (light ? 0.56 : 0.70);
    float alpha = clamp((silkAlpha + pearlAlpha) * envIn * envOut * breathe * styleGain, 0.0, maxAlpha);

#if !defined(VO_STANDARD_RANGE)
    if (u.edrHeadroom > 1.0) {
        vec3 o = srgbToLinear(clamp(mixed, 0.0, 1.0));
        float lift = clamp(u.edrHeadroom, 1.0, 1.65);
        float specular = clamp(0.95 * rim * headCap + 0.35 * filament + 0.45 * emberCore * emberPresence, 0.0, 1.0);
        o *= 1.0 + (lift - 1.0) * specular;
        return vec4(o * alpha, alpha);
    }
#endif
    return vec4(mixed * alpha, alpha);
}

// ---------------------------------------------------------------- entry

void causticFragment() {
    vec2 px = uv * u.resolution;
    vec4 c;
#if defined(VO_KIND_WINDOW)
    c = windowFragment(px);
#elif defined(VO_KIND_NOTCH)
    c = notchFragment(px);
#elif defined(VO_KIND_POINTER)
    c = pointerFragment(px);
#elif defined(VO_BEZEL_SOFT_LAYER)
    bezelSoftLayer();
    return;
#elif defined(VO_BEZEL_SCALE_UP)
    fragColor = texture(finishedLayer, softCoord);
    return;
#elif defined(VO_BEZEL_COMPOSITE)
    c = bezelFromSoftLayer(px);
#elif defined(VO_KIND_BEZEL)
    c = bezelFragment(px);
#else
    if (u.notchScale <= -100.0) c = windowFragment(px);
    else if (u.notchScale > 0.0) c = notchFragment(px);
    else if (u.notchScale < 0.0) c = pointerFragment(px);
    else c = bezelFragment(px);
#endif
    fragColor = c * clamp(windowAlpha, 0.0, 1.0);
}

#endif
