/*
 * Builds, multiplies, applies and inverts 4x4 matrices that act on column vectors. Translate,
 * Rotate and Scale are TRS with neutral values for the other two parts, while Perspective and
 * Ortho fill their projection entries directly. Element access goes through operator(), which
 * hides the column-major layout and asserts the index range. The determinant and the inverse share
 * one set of 2x2 minors, so their index order and signs must change together. Results are built in
 * fresh objects; only the two setters modify a matrix in place.
 */
#include "platform/math/Matrix4x4.h"

namespace platform {

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 result;
    // With the col * 4 + row layout, the diagonal sits at multiples of 5.
    result.m[0] = result.m[5] = result.m[10] = result.m[15] = 1.0f;
    return result;
}

Vector4 Matrix4x4::GetColumn(int col) const {
    const Matrix4x4& a = *this;
    return {a(0, col), a(1, col), a(2, col), a(3, col)};
}

Vector4 Matrix4x4::GetRow(int row) const {
    const Matrix4x4& a = *this;
    return {a(row, 0), a(row, 1), a(row, 2), a(row, 3)};
}

void Matrix4x4::SetColumn(int col, const Vector4& v) {
    for (int row = 0; row < 4; ++row)
        (*this)(row, col) = v[row];
}

void Matrix4x4::SetRow(int row, const Vector4& v) {
    for (int col = 0; col < 4; ++col)
        (*this)(row, col) = v[col];
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rotation, const Vector3& scale) {
    // The columns of a rotation matrix are the rotated axes; scaling multiplies each column.
    Matrix4x4 result;
    Vector3 axes[3] = {rotation * Vector3::right() * scale.x, rotation * Vector3::up() * scale.y,
                       rotation * Vector3::forward() * scale.z};
    for (int col = 0; col < 3; ++col)
        result.SetColumn(col, Vector4(axes[col]));
    // Column 3 is multiplied by a vector's w, so a point (w 1) is moved by pos and a vector with w
    // 0 is not.
    result.SetColumn(3, Vector4(pos.x, pos.y, pos.z, 1.0f));
    return result;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
    return TRS(offset, Quaternion::identity(), Vector3::one());
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
    return TRS(Vector3::zero(), rotation, Vector3::one());
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
    return TRS(Vector3::zero(), Quaternion::identity(), scale);
}

// Requires zNear and zFar to differ and aspect to be non-zero, since both end up in divisors. Only
// x is divided by aspect, because the angle is vertical: 90 degrees with aspect 2 gives focal 1
// and an x scale of 0.5.
Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    float focal = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    float depth = zNear - zFar;
    Matrix4x4 result;
    result(0, 0) = focal / aspect;
    result(1, 1) = focal;
    // With zNear 1 and zFar 3, depth is -2 and this row becomes -2z - 3. At z = -1 that is -1 over
    // w 1, giving -1; at z = -3 it is 3 over w 3, giving 1.
    result(2, 2) = (zFar + zNear) / depth;
    result(2, 3) = 2.0f * zFar * zNear / depth;
    // Makes w equal to -z, so the later divide by w shrinks things with distance in front of the
    // camera.
    result(3, 2) = -1.0f;
    return result;
}

// Each axis is scaled to a length of 2 and then shifted to centre on 0: left 0 and right 4 give
// 0.5x - 1, which maps 0 to -1 and 4 to 1. Opposite planes must differ. The bottom row stays that
// of the identity, so w remains 1.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    Matrix4x4 result = identity();
    result(0, 0) = 2.0f / (right - left);
    result(1, 1) = 2.0f / (top - bottom);
    result(2, 2) = -2.0f / (zFar - zNear);
    result(0, 3) = -(right + left) / (right - left);
    result(1, 3) = -(top + bottom) / (top - bottom);
    result(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return result;
}

// Needs a non-zero w after the multiplication; with a Perspective matrix that excludes points at z
// = 0.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const {
    Vector4 result = *this * Vector4(point.x, point.y, point.z, 1.0f);
    float inverseW = 1.0f / result.w;
    return {result.x * inverseW, result.y * inverseW, result.z * inverseW};
}

// Ignores the bottom row, so it agrees with MultiplyPoint only where that row is 0, 0, 0, 1, which
// rules out Perspective matrices.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& point) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * point.x + a(0, 1) * point.y + a(0, 2) * point.z + a(0, 3),
            a(1, 0) * point.x + a(1, 1) * point.y + a(1, 2) * point.z + a(1, 3),
            a(2, 0) * point.x + a(2, 1) * point.y + a(2, 2) * point.z + a(2, 3)};
}

// The result keeps any scale in the matrix and is not renormalised.
Vector3 Matrix4x4::MultiplyVector(const Vector3& direction) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * direction.x + a(0, 1) * direction.y + a(0, 2) * direction.z,
            a(1, 0) * direction.x + a(1, 1) * direction.y + a(1, 2) * direction.z,
            a(2, 0) * direction.x + a(2, 1) * direction.y + a(2, 2) * direction.z};
}

namespace {

// The 2x2 minors of the top two rows (s) and the bottom two rows (c) of a 4x4 matrix. The
// determinant and every cofactor are sums of products of one s and one c (Laplace expansion
// along the first two rows), which keeps the inverse to 12 minors instead of 16 3x3 ones.
struct Minors {
    // Indices 0 to 5 stand for the column pairs 01, 02, 03, 12, 13, 23, in both arrays.
    float s[6];
    float c[6];
};

Minors ComputeMinors(const Matrix4x4& a) {
    Minors minors;
    minors.s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    minors.s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    minors.s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    minors.s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    minors.s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    minors.s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    minors.c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    minors.c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    minors.c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    minors.c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    minors.c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    minors.c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    return minors;
}

// Each product pairs s[i] with c[5 - i], whose column pairs together cover all four columns once.
// For Scale(2, 4, 5), s[0] is 8 and c[5] is 5, the other products vanish, and the result is 40.
float DeterminantOf(const Minors& k) {
    return k.s[0] * k.c[5] - k.s[1] * k.c[4] + k.s[2] * k.c[3] + k.s[3] * k.c[2] - k.s[4] * k.c[1] +
           k.s[5] * k.c[0];
}

} // namespace

float Matrix4x4::determinant() const { return DeterminantOf(ComputeMinors(*this)); }

Matrix4x4 Matrix4x4::inverse() const {
    const Matrix4x4& a = *this;
    Minors k = ComputeMinors(a);
    float det = DeterminantOf(k);
    // Avoids dividing by zero, for example when a scale has a zero component. Callers can detect
    // this by the all-zero result.
    if (det == 0.0f) return zero();
    float invDet = 1.0f / det;
    const float* s = k.s;
    const float* c = k.c;

    Matrix4x4 r;
    // Each entry is a signed cofactor, already transposed, over the determinant. Result columns 0
    // and 1 combine c with entries of the top two rows; columns 2 and 3 combine s with the bottom
    // two. Result row n uses no minor containing source column n. For Scale(2, 4, 5) this entry is
    // 4 * 5 / 40 = 0.5.
    r(0, 0) = (a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3]) * invDet;
    r(0, 1) = (-a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3]) * invDet;
    r(0, 2) = (a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3]) * invDet;
    r(0, 3) = (-a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]) * invDet;

    r(1, 0) = (-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1]) * invDet;
    r(1, 1) = (a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1]) * invDet;
    r(1, 2) = (-a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1]) * invDet;
    r(1, 3) = (a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]) * invDet;

    r(2, 0) = (a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0]) * invDet;
    r(2, 1) = (-a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0]) * invDet;
    r(2, 2) = (a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0]) * invDet;
    r(2, 3) = (-a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]) * invDet;

    r(3, 0) = (-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0]) * invDet;
    r(3, 1) = (a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0]) * invDet;
    r(3, 2) = (-a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0]) * invDet;
    r(3, 3) = (a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]) * invDet;
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            result(row, col) = (*this)(col, row);
    return result;
}

// The product applies b first and a second when it multiplies a vector, so the operand order
// matters.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int i = 0; i < 4; ++i)
                sum += a(row, i) * b(i, col);
            result(row, col) = sum;
        }
    return result;
}

// Leaves w undivided; MultiplyPoint builds on this and does the divide itself.
Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    Vector4 result;
    for (int row = 0; row < 4; ++row)
        result[row] = a(row, 0) * v.x + a(row, 1) * v.y + a(row, 2) * v.z + a(row, 3) * v.w;
    return result;
}

} // namespace platform
