// Counts the primitives the program hands to OpenGL, by an OpenGL query of
// the context itself, so the count is the same whether the geometry goes out
// vertex by vertex, from arrays or from display lists. Meant for drawing whose
// picture cannot show a fault: geometry that draws nothing visible, or draws
// over itself.
#pragma once

#include <cstdint>

class PrimitiveCounter {
public:
    // Needs a current context; the query's entry points are looked up there.
    PrimitiveCounter();
    ~PrimitiveCounter();
    PrimitiveCounter(const PrimitiveCounter&) = delete;
    PrimitiveCounter& operator=(const PrimitiveCounter&) = delete;

    // False when the context offers no query that counts primitives.
    bool available() const { return query != 0; }

    // Counts everything drawn from start to stop.
    void start();
    std::uint64_t stop();

private:
    unsigned query = 0;
};
