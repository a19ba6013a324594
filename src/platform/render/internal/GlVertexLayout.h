#pragma once

// The vertex layout shared by meshes and terrain chunks (internal to the render module).

#include <epoxy/gl.h>

namespace platform::gl {

/// Floats per vertex: position 3, normal 3, uv 2, colour 4.
inline constexpr int kMeshFloatsPerVertex = 12;

/// Points attributes 0-3 of the bound vertex array at the bound buffer in that layout.
inline void EnableMeshVertexLayout() {
    const GLsizei stride = kMeshFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
}

} // namespace platform::gl
