/*
 * Checks the 4x4 transform matrix by reaching each result in two ways: applying scale, rotation
 * and position by hand, multiplying separate matrices, or undoing a transform with its inverse.
 * Shared sample points go through both ways, and whole matrices are compared element by element.
 * Storage order and projection ranges are pinned by single elements and chosen points.
 */
#include "MathPrinters.h"

#include "platform/math/Matrix4x4.h"

#include <gtest/gtest.h>

using platform::Matrix4x4;
using platform::Quaternion;
using platform::Vector3;
using platform::Vector4;

namespace {

// Reports the first element beyond the tolerance by its storage index, which runs down the
// columns: 12 is row 0 of column 3. A tolerance of 0 asks for equal values.
testing::AssertionResult NearMatrix(const Matrix4x4& actual, const Matrix4x4& expected,
                                    float tolerance) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(actual.m[i] - expected.m[i]) > tolerance)
            return testing::AssertionFailure()
                   << "element " << i << " is " << actual.m[i] << ", expected " << expected.m[i];
    return testing::AssertionSuccess();
}

// The origin isolates the translation, the unit points isolate the x and y columns, and the last
// two mix all components and signs.
const Vector3 kPoints[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-2, 3.5f, 7}, {10, -4, 0.25f}};

} // namespace

TEST(Matrix4x4, TrsAgreesWithScaleThenRotateThenMove) {
    Vector3 position(3, -1, 2), scale(2, 0.5f, 3);
    Quaternion rotation = Quaternion::Euler(30, 45, 60);
    Matrix4x4 trs = Matrix4x4::TRS(position, rotation, scale);
    for (const Vector3& p : kPoints) {
        // The scale differs per axis, so scaling after the rotation would give another result and
        // the order really is tested.
        Vector3 expected = position + rotation * Vector3::Scale(scale, p);
        EXPECT_EQ(trs.MultiplyPoint3x4(p), expected) << p;
        EXPECT_EQ(trs.MultiplyPoint(p), expected) << p;
        // A vector is a direction: it is scaled and rotated but not moved, so position is left
        // out.
        EXPECT_EQ(trs.MultiplyVector(p), rotation * Vector3::Scale(scale, p)) << p;
    }
    EXPECT_TRUE(NearMatrix(
        trs, Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(scale),
        1e-6f));
}

TEST(Matrix4x4, StorageIsColumnMajor) {
    Matrix4x4 trs = Matrix4x4::TRS(Vector3(5, 6, 7), Quaternion::identity(), Vector3(2, 3, 4));
    // The translation is the last column, contiguous at the end as OpenGL expects.
    EXPECT_EQ(trs.data()[12], 5);
    EXPECT_EQ(trs.data()[13], 6);
    EXPECT_EQ(trs.data()[14], 7);
    // The call operator takes row, then column, so (0, 3) is the same element as index 12.
    EXPECT_EQ(trs(0, 3), 5);
    EXPECT_EQ(trs(1, 1), 3);
    EXPECT_EQ(trs.GetColumn(3), Vector4(5, 6, 7, 1));
    EXPECT_EQ(trs.GetRow(0), Vector4(2, 0, 0, 5));
    EXPECT_EQ(trs.transpose().GetRow(3), Vector4(5, 6, 7, 1));

    Matrix4x4 edited = Matrix4x4::identity();
    edited.SetRow(1, Vector4(1, 2, 3, 4));
    // Row r, column c sits at r + c * 4, so the fourth value of row 1 is at index 13.
    EXPECT_EQ(edited.m[1 * 1 + 3 * 4], 4);
}

TEST(Matrix4x4, ProductComposesRightToLeft) {
    Matrix4x4 a = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0), Vector3::one());
    Matrix4x4 b = Matrix4x4::TRS(Vector3(0, 0, 5), Quaternion::Euler(90, 0, 0), Vector3(2, 2, 2));
    for (const Vector3& p : kPoints)
        EXPECT_EQ((a * b).MultiplyPoint3x4(p), a.MultiplyPoint3x4(b.MultiplyPoint3x4(p))) << p;
    Vector4 v(1, 2, 3, 1);
    // With w = 1 the translations take part in the product too.
    EXPECT_EQ((a * b) * v, a * (b * v));
}

TEST(Matrix4x4, InverseUndoesTheTransform) {
    Matrix4x4 trs =
        Matrix4x4::TRS(Vector3(3, -1, 2), Quaternion::Euler(30, 45, 60), Vector3(2, 0.5f, 3));
    Matrix4x4 inverse = trs.inverse();
    for (const Vector3& p : kPoints)
        EXPECT_EQ(inverse.MultiplyPoint3x4(trs.MultiplyPoint3x4(p)), p) << p;
    EXPECT_TRUE(NearMatrix(trs * inverse, Matrix4x4::identity(), 1e-5f));

    // A general matrix with a projective row, where no rigid-transform shortcut applies.
    Matrix4x4 general = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100) * trs;
    // The bottom row produces w, so this gives w an extra share of x.
    general(3, 0) += 0.25f;
    EXPECT_TRUE(NearMatrix(general.inverse() * general, Matrix4x4::identity(), 1e-4f));
    // Rotation and translation leave the determinant alone, so it is the product of the scales, 3.
    EXPECT_NEAR(trs.determinant(), 2 * 0.5f * 3, 1e-5f);

    // A zero scale flattens y, so the determinant is 0 and no inverse exists; the result is the
    // zero matrix.
    Matrix4x4 singular = Matrix4x4::Scale(Vector3(1, 0, 1));
    EXPECT_TRUE(NearMatrix(singular.inverse(), Matrix4x4::zero(), 0));
}

TEST(Matrix4x4, ProjectionsMapTheViewVolumeToClipSpace) {
    // The view space looks down -z; near maps to depth -1 and far to +1.
    float nearPlane = 0.5f, farPlane = 50, fov = 60, aspect = 2;
    Matrix4x4 perspective = Matrix4x4::Perspective(fov, aspect, nearPlane, farPlane);
    // Half the height seen at the near plane: 0.5 * tan(30 degrees), about 0.289. The field of
    // view is vertical, so the half width is this times the aspect.
    float halfHeight = nearPlane * std::tan(fov * 0.5f * platform::Mathf::Deg2Rad);
    EXPECT_TRUE(Near(perspective.MultiplyPoint(Vector3(0, 0, -nearPlane)), {0, 0, -1}, 1e-5f));
    EXPECT_TRUE(Near(perspective.MultiplyPoint(Vector3(0, 0, -farPlane)), {0, 0, 1}, 1e-4f));
    EXPECT_TRUE(
        Near(perspective.MultiplyPoint(Vector3(halfHeight * aspect, halfHeight, -nearPlane)),
             {1, 1, -1}, 1e-5f));
    // Twice as far away, the same offset appears half as large.
    Vector3 far = perspective.MultiplyPoint(Vector3(halfHeight, halfHeight, -2 * nearPlane));
    // At distance 1 the visible half height is about 0.577, and 0.289 is half of that.
    EXPECT_NEAR(far.y, 0.5f, 1e-5f);

    // Near and far are distances, so they lie at z = -1 and z = -11. Depth is linear here, which
    // puts the midpoint z = -6 at 0.
    Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_TRUE(Near(ortho.MultiplyPoint(Vector3(-4, -2, -1)), {-1, -1, -1}, 1e-6f));
    EXPECT_TRUE(Near(ortho.MultiplyPoint(Vector3(4, 2, -11)), {1, 1, 1}, 1e-6f));
    EXPECT_TRUE(Near(ortho.MultiplyPoint(Vector3(0, 0, -6)), {0, 0, 0}, 1e-6f));
}
