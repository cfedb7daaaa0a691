// An axis-aligned box of the world.
#pragma once

#include <algorithm>

#include "camera/vector3.h"

struct Box3 {
    Vector3 low{1e30f, 1e30f, 1e30f};
    Vector3 high{-1e30f, -1e30f, -1e30f};

    bool empty() const { return low.x > high.x || low.y > high.y || low.z > high.z; }
    void add(const Vector3& p)
    {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    void add(const Box3& other)
    {
        if (other.empty())
            return;
        add(other.low);
        add(other.high);
    }
    // Corner k: bit 0 the high x, bit 1 the high y, bit 2 the high z.
    Vector3 corner(int k) const
    {
        return {k & 1 ? high.x : low.x, k & 2 ? high.y : low.y, k & 4 ? high.z : low.z};
    }
};
