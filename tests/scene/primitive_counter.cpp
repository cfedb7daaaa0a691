#include "tests/scene/primitive_counter.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/platform.h"

namespace {

// The primitives the vertex stage hands on, counted before clipping and
// culling, so that primitives at infinity or turned away count as well.
constexpr GLenum COUNTED = GL_PRIMITIVES_GENERATED;

PFNGLGENQUERIESPROC genQueries = nullptr;
PFNGLDELETEQUERIESPROC deleteQueries = nullptr;
PFNGLBEGINQUERYPROC beginQuery = nullptr;
PFNGLENDQUERYPROC endQuery = nullptr;
PFNGLGETQUERYOBJECTUI64VPROC queryResult = nullptr;

template <typename Function>
bool load(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(platform().getProcAddress(name));
    return function != nullptr;
}

}  // namespace

PrimitiveCounter::PrimitiveCounter()
{
    // Counting primitives without transform feedback came with OpenGL 3.0.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || version[0] < '3' || version[1] != '.')
        return;
    if (!load(genQueries, "glGenQueries") || !load(deleteQueries, "glDeleteQueries") ||
        !load(beginQuery, "glBeginQuery") || !load(endQuery, "glEndQuery") ||
        !load(queryResult, "glGetQueryObjectui64v"))
        return;
    GLuint name = 0;
    genQueries(1, &name);
    query = name;
}

PrimitiveCounter::~PrimitiveCounter()
{
    if (query) {
        const GLuint name = query;
        deleteQueries(1, &name);
    }
}

void PrimitiveCounter::start()
{
    beginQuery(COUNTED, query);
}

std::uint64_t PrimitiveCounter::stop()
{
    endQuery(COUNTED);
    GLuint64 count = 0;
    queryResult(query, GL_QUERY_RESULT, &count);
    return count;
}
