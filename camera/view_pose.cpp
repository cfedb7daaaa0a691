#include "camera/view_pose.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "camera/camera.h"

namespace {

const char* const WORDS[] = {"eye", "right", "up", "forward", "light"};
const char* const AXES[] = {"x", "y", "z"};

Vector3* field(ViewPose& pose, int word)
{
    Vector3* fields[] = {&pose.eye, &pose.right, &pose.up, &pose.forward, &pose.light};
    return fields[word];
}

void append(std::string& text, float value)
{
    char number[32];
    std::snprintf(number, sizeof number, " %.9g", static_cast<double>(value));
    text += number;
}

Vector3 normalized(Vector3 v)
{
    v.normalize();
    return v;
}

bool same(const Vector3& a, const Vector3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// A vector that normalize() takes to `wanted`: the wanted one itself when it
// is such, else the nearest one a few steps of the floats away; `wanted`
// itself when there is none (its scaled self is then what the camera shows).
Vector3 scaledTo(const Vector3& wanted)
{
    if (same(normalized(wanted), wanted))
        return wanted;
    constexpr int STEPS = 3;
    auto step = [](float v, int k) {
        for (; k > 0; --k)
            v = std::nextafter(v, HUGE_VALF);
        for (; k < 0; ++k)
            v = std::nextafter(v, -HUGE_VALF);
        return v;
    };
    for (int reach = 1; reach <= STEPS; ++reach)
        for (int i = -reach; i <= reach; ++i)
            for (int j = -reach; j <= reach; ++j)
                for (int k = -reach; k <= reach; ++k) {
                    const Vector3 v{step(wanted.x, i), step(wanted.y, j), step(wanted.z, k)};
                    if (same(normalized(v), wanted))
                        return v;
                }
    return wanted;
}

// A centre coordinate c with c - offset == eye in floats; false when the
// nearest to eye + offset is not one.
bool centreFor(float eye, float offset, float& centre)
{
    centre = eye + offset;
    return centre - offset == eye;
}

// The centre for the eye at `distance` along `forward`, where every
// coordinate comes back exactly.
bool centreAt(const Vector3& eye, const Vector3& forward, float distance, Vector3& centre)
{
    const bool x = centreFor(eye.x, distance * forward.x, centre.x);
    const bool y = centreFor(eye.y, distance * forward.y, centre.y);
    const bool z = centreFor(eye.z, distance * forward.z, centre.z);
    return x && y && z;
}

}  // namespace

std::string poseText(const ViewPose& pose)
{
    std::string text;
    ViewPose copy = pose;
    for (int word = 0; word < 5; ++word) {
        if (word)
            text += ' ';
        text += WORDS[word];
        const Vector3& v = *field(copy, word);
        append(text, v.x);
        append(text, v.y);
        append(text, v.z);
    }
    return text;
}

bool readPose(const std::string& text, ViewPose& pose, std::string& error)
{
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    ViewPose read;
    std::size_t at = 0;
    for (int word = 0; word < 5; ++word) {
        if (at >= tokens.size()) {
            error = std::string("'") + WORDS[word] + "' and its three numbers are missing";
            return false;
        }
        if (tokens[at] != WORDS[word]) {
            error = std::string("'") + WORDS[word] + "' expected where it says '" + tokens[at] + "'";
            return false;
        }
        ++at;
        float* values[] = {&field(read, word)->x, &field(read, word)->y, &field(read, word)->z};
        for (int axis = 0; axis < 3; ++axis) {
            const std::string what = std::string("the ") + AXES[axis] + " of '" + WORDS[word] + "'";
            if (at >= tokens.size()) {
                error = what + " is missing";
                return false;
            }
            const std::string& token = tokens[at++];
            char* end = nullptr;
            errno = 0;
            const float value = std::strtof(token.c_str(), &end);
            if (end == token.c_str() || *end != '\0' || !std::isfinite(value) || errno == ERANGE) {
                error = what + " is not a finite number: '" + token + "'";
                return false;
            }
            *values[axis] = value;
        }
    }
    if (at < tokens.size()) {
        error = "'" + tokens[at] + "' after the light's three numbers";
        return false;
    }
    for (int word = 1; word < 4; ++word) {
        const Vector3 v = normalized(*field(read, word));
        if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) {
            error = std::string("'") + WORDS[word] + "' has length 0";
            return false;
        }
    }
    pose = read;
    return true;
}

void placeAtPose(Camera& camera, const ViewPose& pose)
{
    camera.right = scaledTo(pose.right);
    camera.up = scaledTo(pose.up);
    camera.forward = scaledTo(pose.forward);
    camera.position = pose.eye;
    // The eye comes back exactly from a centre at the camera's distance
    // whenever the pose came from a frame at that distance; from a frame at
    // another, the centre may have to come nearer for the floats to meet,
    // down to the eye itself at distance 0.
    const Vector3 forward = normalized(camera.forward);
    const float start = camera.distance;
    constexpr int STEPS = 64;
    for (int k = 0; k <= STEPS; ++k) {
        const float distance = start * static_cast<float>(STEPS - k) / STEPS;
        if (centreAt(pose.eye, forward, distance, camera.center) || k == STEPS) {
            camera.distance = distance;
            return;
        }
    }
}
