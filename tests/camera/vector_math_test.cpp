/*
 * Checks the vector and matrix arithmetic with small inputs whose results can be worked out by
 * hand. Results that involve rounding are compared within a tolerance, while values that must come
 * through untouched are compared exactly. The vector operations `normalize`, `rotate` and
 * `rotateAboutY` change the object in place, so the tests work on copies or fresh vectors. Angles
 * are in degrees, and the matrix is indexed as sixteen elements, column after column.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "camera/matrix4.h"
#include "camera/vector3.h"

namespace {

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void expectExactly(const Vector3& actual, const Vector3& expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TEST(Vector3, NegatedLeavesTheVectorAlone)
{
    const Vector3 v{1.5f, -2.0f, 0.25f};
    expectExactly(v.negated(), Vector3{-1.5f, 2.0f, -0.25f});
    expectExactly(v, Vector3{1.5f, -2.0f, 0.25f});
}

// The first row has length 5, so 3 becomes 0.6 and -4 becomes -0.8. A zero vector, or one with a
// NaN component, has no usable length and must come out as all zeros, so that no NaN spreads into
// later arithmetic.
TEST(Vector3, NormalizeScalesToUnitLengthAndZeroesWhatHasNoLength)
{
    struct Case {
        Vector3 in;
        Vector3 out;
    } cases[] = {
        {{3.0f, 0.0f, -4.0f}, {0.6f, 0.0f, -0.8f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{NaN, 1.0f, 2.0f}, {0.0f, 0.0f, 0.0f}},
        {{1.0f, 2.0f, NaN}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.in.x << ", " << c.in.y << ", " << c.in.z);
        Vector3 v = c.in;
        v.normalize();
        expectNear(v, c.out);
        EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
    }
}

TEST(Vector3, RotateTurnsByTheRightHandRule)
{
    struct Case {
        Vector3 v;
        float degrees;
        Vector3 axis;
        Vector3 expected;
    } cases[] = {
        {{1, 0, 0}, 90, {0, 0, 1}, {0, 1, 0}},
        {{1, 0, 0}, 90, {0, 0, 5}, {0, 1, 0}},          // the axis length does not count
        {{0, 0, -1}, 90, {0, 1, 0}, {-1, 0, 0}},
        // A third of a turn about the diagonal moves x to y, y to z and z to x;
        // it goes wrong if a component is overwritten before the others read it.
        {{1, 2, 3}, 120, {1, 1, 1}, {3, 1, 2}},
        {{1, 2, 3}, 60, {0, 0, 0}, {0.5f, 1.0f, 1.5f}},  // a zero axis leaves cos(angle) of the vector
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.degrees << " about " << c.axis.x << ", " << c.axis.y << ", "
                                          << c.axis.z);
        Vector3 v = c.v;
        v.rotate(c.degrees, c.axis);
        expectNear(v, c.expected, 2e-6f);
    }
}

// Compared exactly: cos(0) is 1 and sin(0) is 0, so even a zero or unnormalised axis must leave
// every bit of the value alone, large or small.
TEST(Vector3, RotateByZeroChangesNothing)
{
    const Vector3 vectors[] = {{1.25f, -7.5f, 3.0f}, {0.0f, 0.0f, 0.0f}, {-1e-3f, 4e5f, 2.0f}};
    const Vector3 axes[] = {{0.3f, -0.4f, 0.87f}, {0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
    for (const Vector3& original : vectors)
        for (const Vector3& axis : axes) {
            Vector3 v = original;
            v.rotate(0.0f, axis);
            expectExactly(v, original);
        }
}

TEST(Vector3, RotateAboutYTurnsLikeRotateAboutTheVertical)
{
    Vector3 v{0.0f, 7.0f, -1.0f};
    v.rotateAboutY(90.0f);
    expectNear(v, Vector3{-1.0f, 7.0f, 0.0f});
    // Exact, because a turn about the vertical has no reason to touch y. The general `rotate` is
    // held only to a tolerance below.
    EXPECT_EQ(v.y, 7.0f);

    for (float degrees : {-135.0f, 17.5f, 200.0f}) {
        SCOPED_TRACE(degrees);
        Vector3 a{0.3f, -2.0f, 1.7f};
        Vector3 b = a;
        a.rotateAboutY(degrees);
        b.rotate(degrees, Vector3{0.0f, 1.0f, 0.0f});
        expectNear(a, b, 2e-6f);
        EXPECT_EQ(a.y, -2.0f);
    }
}

TEST(Matrix4, StartsAsTheIdentity)
{
    const Matrix4 m;
    // The diagonal elements are 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << "element " << i;
}

TEST(Matrix4, SetRowsWritesTheUpperLeftRowsInColumnOrderOnly)
{
    Matrix4 m;
    // Each element gets its own marker, so an element written by mistake shows up. 3, 7, 11 and 12
    // to 15 must keep theirs.
    for (int i = 0; i < 16; ++i)
        m[i] = 100.0f + static_cast<float>(i);
    m.setRows(Vector3{1, 2, 3}, Vector3{4, 5, 6}, Vector3{7, 8, 9});
    // Row i, column j is element 4j + i.
    const float expected[16] = {1, 4, 7, 103, 2, 5, 8, 107, 3, 6, 9, 111, 112, 113, 114, 115};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], expected[i]) << "element " << i;
}
