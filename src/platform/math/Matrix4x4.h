#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <cassert>

namespace platform {

/// A 4x4 matrix acting on column vectors (M * v), stored column-major as OpenGL expects:
/// element (row, col) is m[col * 4 + row]. Default-constructed it is all zeros.
struct Matrix4x4 {
    float m[16] = {};

    static Matrix4x4 zero() { return {}; }
    static Matrix4x4 identity();

    float& operator()(int row, int col) {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }
    float operator()(int row, int col) const {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }
    /// The 16 floats in column-major order, for uploading to the GPU.
    const float* data() const { return m; }

    Vector4 GetColumn(int col) const;
    Vector4 GetRow(int row) const;
    void SetColumn(int col, const Vector4& v);
    void SetRow(int row, const Vector4& v);

    /// Translation * rotation * scale: scales first, then rotates, then moves to pos.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& offset);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);

    /// Perspective projection to OpenGL clip space: the camera looks down -z of its view space,
    /// and depth from near to far maps to -1..1. fovDegrees is the vertical field of view.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    /// Orthographic projection to OpenGL clip space (looking down -z, depth -1..1).
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);

    /// Transforms a point including the projective divide by w.
    Vector3 MultiplyPoint(const Vector3& point) const;
    /// Transforms a point by the affine part only (rotation, scale, translation); faster than
    /// MultiplyPoint and right for every TRS matrix.
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    /// Transforms a direction: the upper 3x3 only, no translation.
    Vector3 MultiplyVector(const Vector3& direction) const;

    float determinant() const;
    /// The inverse matrix; all zeros when the matrix is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);

} // namespace platform
