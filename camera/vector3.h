// The program's three-component vector: positions, directions and the light.
// Rotations take degrees.
#pragma once

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3 negated() const { return {-x, -y, -z}; }

    // Scales to unit length; a zero vector, or one with a component that is
    // not a number, becomes (0, 0, 0).
    void normalize();

    // Turns by `degrees` about `axis` by the right-hand rule. The axis is
    // normalised first, so a zero axis leaves the vector scaled by cos(angle).
    void rotate(float degrees, Vector3 axis);

    // Turns by `degrees` about the world's vertical axis, in the same sense as
    // rotate about (0, 1, 0): a positive angle turns (0, 0, -1) toward (-1, 0, 0).
    void rotateAboutY(float degrees);
};

constexpr float RADIANS_TO_DEGREES = 57.29578f;
constexpr float DEGREES_TO_RADIANS = 0.017453292f;
