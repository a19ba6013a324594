// Lines and particles: camera-facing quads built each frame and drawn in one buffer.
#include "platform/gl/internal/GlFrame.h"

namespace platform::glframe {

void AppendQuad(std::vector<EffectVertex>& out, const Vector3& a, const Vector3& b,
                const Vector3& c, const Vector3& d, const Color& ca, const Color& cb,
                const Color& cc, const Color& cd) {
    // a-b-c-d around the quad; two triangles a b c and a c d.
    auto vertex = [](const Vector3& p, const Color& color, float u, float v) {
        return EffectVertex{{p.x, p.y, p.z}, {color.r, color.g, color.b, color.a}, {u, v}};
    };
    EffectVertex va = vertex(a, ca, 0, 0), vb = vertex(b, cb, 1, 0), vc = vertex(c, cc, 1, 1),
                 vd = vertex(d, cd, 0, 1);
    out.insert(out.end(), {va, vb, vc, va, vc, vd});
}

void BuildLines(GlRenderer::State& s, const Camera& camera) {
    s.lineVertices.clear();
    Vector3 eye = camera.transform()->position();
    for (LineRenderer* line : EnabledSet<LineRenderer>::items()) {
        if (!line->isActiveAndEnabled()) continue;
        line->WorldPoints(s.linePoints);
        size_t count = s.linePoints.size();
        if (count < 2) continue;
        for (size_t i = 0; i + 1 < count; ++i) {
            const Vector3& p0 = s.linePoints[i];
            const Vector3& p1 = s.linePoints[i + 1];
            float t0 = static_cast<float>(i) / (count - 1);
            float t1 = static_cast<float>(i + 1) / (count - 1);
            // The ribbon turns its face to the camera: its side is across the segment and
            // across the view direction.
            Vector3 along = p1 - p0;
            Vector3 side = Vector3::Cross(along, eye - (p0 + p1) * 0.5f).normalized();
            if (side.sqrMagnitude() < 1e-8f) side = Vector3::up();
            float w0 = Mathf::Lerp(line->startWidth, line->endWidth, t0) * 0.5f;
            float w1 = Mathf::Lerp(line->startWidth, line->endWidth, t1) * 0.5f;
            Color c0 = Color::Lerp(line->startColor, line->endColor, t0);
            Color c1 = Color::Lerp(line->startColor, line->endColor, t1);
            AppendQuad(s.lineVertices, p0 - side * w0, p1 - side * w1, p1 + side * w1,
                       p0 + side * w0, c0, c1, c1, c0);
        }
    }
}

void BuildParticles(GlRenderer::State& s, const Camera& camera) {
    s.particleVertices.clear();
    Vector3 right = camera.transform()->right();
    Vector3 up = camera.transform()->up();
    for (ParticleSystem* system : EnabledSet<ParticleSystem>::items()) {
        if (!system->isActiveAndEnabled()) continue;
        for (const ParticleSystem::Particle& particle : system->particles()) {
            float half = system->SizeOf(particle) * 0.5f;
            Color color = system->ColorOf(particle);
            Vector3 r = right * half, u = up * half, p = particle.position;
            AppendQuad(s.particleVertices, p - r - u, p + r - u, p + r + u, p - r + u, color, color,
                       color, color);
        }
    }
}

void DrawEffects(GlRenderer::State& s, const std::vector<EffectVertex>& vertices, bool round) {
    if (vertices.empty()) return;
    glUniform1i(s.effect.U("uRound"), round ? 1 : 0);
    glBindVertexArray(s.effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.effectBuffer);
    // New storage for every upload: lines and particles share the buffer within a frame, and
    // writing over storage that a queued draw still reads would make the GL wait for all the
    // drawing so far to finish first.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++s.stats->drawCalls;
    s.stats->triangles += static_cast<int>(vertices.size() / 3);
}

} // namespace platform::glframe
